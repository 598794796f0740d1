#!/bin/sh
# The tools' exit codes and messages, one table row a case, each run in a
# fresh data root: help, unknown words and bad values named, files and folders
# made or their failures named with the cause, a library code shown as one
# only where the library answered it.
#   tool_commands.sh QUVAX_HOST QUVAX_STORE QUVAX_ZTA_SOURCE
set -u
host_program=$1
store_program=$2
zta_program=$3
host() { "$host_program" "$@"; }
store() { "$store_program" "$@"; }
zta() { "$zta_program" "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
T=$work/files
mkdir "$T"
# The data root's drive C (each row's root starts empty, without it), and
# the places the rows use.
D=
kavu=C:/ProgramData/Ostrel_Inc_QM/KAVU
downloads=C:/Users/Public/Documents/Ostrel/Pelorix/Downloads
camera_data="--container-a C:/cam/container-a.bin --container-b C:/cam/container-b.bin --zta-list C:/cam/zta-list.bin"

# The command's status, or 99 when it left FILE behind.
leaves_no() {
  file=$1
  shift
  "$@"
  status=$?
  [ ! -e "$file" ] || { echo "left $file behind"; return 99; }
  return $status
}
# The command's status, or 99 when FILE changed.
keeps() {
  file=$1
  shift
  cp "$file" "$work/kept"
  "$@"
  status=$?
  cmp -s "$file" "$work/kept" || { echo "changed $file"; return 99; }
  return $status
}
sample() { host aum sample C:/cam >/dev/null; }

# exit status | pattern the output (stdout and stderr) holds, "-" for none | command
rows=$(cat <<'EOF'
0|^usage: quvax-host |host --help
0|^usage: quvax-host |host -h
0|^usage: quvax-host |host help
0|^usage: quvax-host aum |host aum help
0|^usage: quvax-host aum |host aum -h
0|ldt empty CAMERA OUT|host ldt --help
0|^usage: quvax-store |store --help
0|^usage: quvax-store |store -h
0|^usage: quvax-store |store help
0|^usage: quvax-zta-source |zta --help
0|^usage: quvax-zta-source |zta -h
0|^usage: quvax-zta-source |zta help
2|^quvax-host: unknown command: bogus|host bogus
2|^quvax-host: unknown aum action: bogus|host aum bogus
2|^quvax-host: unknown ldt command: bogus|host ldt bogus
2|^quvax-host: unknown option: --bogus|host aum status --bogus
2|^quvax-store: unknown command: bogus|store bogus
2|^quvax-zta-source: unknown option: --bogus|zta 8719 C:/x.bin --bogus 1
2|^quvax-host: bad camera id: 0xZZ|host ldt master 0xZZ
2|^quvax-host: bad camera id: zz|host aum status --camera zz
2|^quvax-host: bad camera id: nope|host ldt empty nope C:/b.blk
2|^quvax-host: usage: quvax-host zta CODE OUT$|host zta 8719
2|^quvax-host: usage: quvax-host ldt set CAMERA BLOCK INDEX LENS \[OUT\]$|host ldt set 0x4001 C:/b.blk
2|^quvax-store: usage: quvax-store lens-store TEXT OUT \[DATA_VERSION\]$|store lens-store C:/t.txt
2|^quvax-store: bad data version: ten|store lens-store C:/t.txt C:/s.bin ten
2|^quvax-zta-source: bad data code: abc|zta abc C:/x.bin
2|^quvax-zta-source: bad value for --edge: x|zta 8719 C:/x.bin --edge x
1|^quvax-zta-source: no collect row names data code 1$|zta 1 C:/x.bin
1|QuvaxGetCameraZTA\(data code 8719, OUT\) answered 34: file not found|host zta 8719 C:/out/camera.zta
1|QuvaxGetCameraZTA\(data code 8719, OUT\) answered 2: |zta 8719 $downloads/8719.bin >/dev/null && host zta 8719 C:/out/camera.zta
1|^quvax-host: QuvaxCreateEmptyRef\(.LDT, 0x2001\) answered 96: invalid parameter$|host ldt empty 0x2001 C:/b.blk
2|^quvax-host: unknown switch: foo \(camera or download\)$|host aum switch foo 1
2|^quvax-host: aum switch camera takes 0 or 1, not 2$|host aum switch camera 2
0|^DetectLensFromCamera 0,|host aum switch camera 0
0|download detection \(0x2027\) ran$|host aum detect
1|^quvax-host: index 5 is past the end of the camera's 0 lenses \(0 adds one\): C:/b.blk not rewritten$|host ldt empty 0x4001 C:/b.blk >/dev/null && keeps "$D/b.blk" host ldt set 0x4001 C:/b.blk 5 '#0'
0|^rebuilt camera block written to C:/new/b.blk$|host ldt empty 0x4001 C:/b.blk >/dev/null && host ldt set 0x4001 C:/b.blk 0 '#0' C:/new/b.blk
0|written to C:/deep/folder/b.blk$|host ldt empty 0x4001 C:/deep/folder/b.blk
1|^quvax-host: cannot make folder C:/f: a file stands where a folder should be$|mkdir -p "$D" && touch "$D/f" && host ldt empty 0x4001 C:/f/b.blk
1|^quvax-host: cannot read C:/missing.blk: no such file$|host ldt show 0x4001 C:/missing.blk
1|^quvax-host: cannot read C:/missing.bin: no such file$|host aum image --container-b C:/missing.bin C:/out.bin
1|^quvax-host: cannot read C:/cam: a folder stands there$|sample && host aum status --container-a C:/cam
0|^  C:/cam/zta-list.bin \([0-9]+ bytes\)|host aum sample C:/cam
0|^  slot 0: C:/slots/new/slot-00.bin|sample && host aum slots --zta-list C:/cam/zta-list.bin --files C:/slots/new
0|^[0-9]+ +5 camera ZTA current|sample && host aum status $camera_data --status-only
0|^POSSESSIONLENSES.TXT: [0-9]+ bytes, the list above$|host aum possessed add "A lens"
0|^  0   A lens$|host aum possessed add "A lens"
1|^quvax-host: cannot save the possessed lenses to C:/ProgramData/Ostrel_Inc_QM/KAVU/POSSESSIONLENSES.TXT: a folder stands there$|mkdir -p "$D/ProgramData/Ostrel_Inc_QM/KAVU/POSSESSIONLENSES.TXT" && host aum possessed add "A lens"
1|^quvax-host: cannot make folder C:/ProgramData/Ostrel_Inc_QM/KAVU: a file stands where a folder should be$|mkdir -p "$D/ProgramData/Ostrel_Inc_QM" && touch "$D/ProgramData/Ostrel_Inc_QM/KAVU" && host aum switch download 0
0|-|store lens-store-builtin C:/s/a.bin && store lens-text C:/s/a.bin >"$T/a.txt" && store lens-store "$T/a.txt" C:/s/b.bin && store lens-text C:/s/b.bin | cmp - "$T/a.txt"
0|-|store lens-store-builtin C:/s/a.bin && store lens-text C:/s/a.bin >"$T/a.txt" && store lens-store "$T/a.txt" C:/s/c.bin 7 && store lens-text C:/s/c.bin | awk -F, '$8 != 7 { bad = 1 } END { exit bad }'
0|-|printf '0x1,10,10,0x1,2.8,A,12\n' >"$T/a.txt" && store lens-store "$T/a.txt" C:/s/c.bin && store lens-text C:/s/c.bin | grep -q '^0x0001,10,10,0x00000001,2.8,A,12,0$'
1|^quvax-store: .*/bad.txt:3: not a lens record|printf '0x1,10,10,0x1,2.8,A,12,3\n/ a comment\nnot a record\n' >"$T/bad.txt" && leaves_no "$D/s/x.bin" store lens-store "$T/bad.txt" C:/s/x.bin
1|^quvax-store: .*/bad.txt:1: not a lens record|printf '0x1,10,10,0x1,2.8,A,12,three\n' >"$T/bad.txt" && leaves_no "$D/s/x.bin" store lens-store "$T/bad.txt" C:/s/x.bin
1|^quvax-store: cannot read C:/none.bin: no such file$|store lens-text C:/none.bin
1|^quvax-store: .*/h.txt is not a dictionary store|printf 'hello' >"$T/h.txt" && store lens-text "$T/h.txt"
1|^quvax-store: the library cannot parse .*/h.txt as lens master data|printf 'hello' >"$T/h.txt" && leaves_no "$D/m.bin" store master-store "$T/h.txt" C:/m.bin
0|-|store master-store-builtin C:/m/e.bin && store scramble C:/m/e.bin C:/m/image.bin && store master-store C:/m/image.bin C:/m/again.bin && cmp "$D/m/e.bin" "$D/m/again.bin"
EOF
)

failures=0
number=0
while IFS='|' read -r expected pattern command; do
  number=$((number + 1))
  QUVAX_ROOT=$work/root
  rm -rf "$QUVAX_ROOT"
  mkdir "$QUVAX_ROOT"
  export QUVAX_ROOT
  D=$QUVAX_ROOT/drive_c
  out=$(eval "$command" 2>&1)
  status=$?
  problem=
  if [ "$status" -ne "$expected" ]; then
    problem="exit $status, not $expected"
  elif [ "$pattern" != "-" ] && ! printf '%s\n' "$out" | tr -d '\r' | grep -Eq -- "$pattern"; then
    problem="no line matches /$pattern/"
  elif [ "$expected" -eq 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" -gt 1 ]; then
    problem="a refused command line takes more than one line to say why"
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    printf 'row %d: %s\n  %s\n%s\n' "$number" "$problem" "$command" "$(printf '%s\n' "$out" | sed -n '1,12s/^/  | /p')" >&2
  fi
done <<EOF
$rows
EOF
[ "$failures" -eq 0 ] || { echo "tool_commands: $failures of $number rows failed" >&2; exit 1; }
echo "tool_commands: $number rows"
