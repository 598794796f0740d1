#!/bin/sh
# The host's '.LDT' commands against a fresh data root: a camera block made,
# edited and read back, a refused call reported with the library's code and
# its meaning and a non-zero exit, the camera ZTA data file built after the
# camera's ZTA list.   host_ldt.sh QUVAX_HOST QUVAX_ZTA_SOURCE
set -u
host=$1
zta_source=$2
QUVAX_ROOT=$(mktemp -d)
export QUVAX_ROOT
trap 'rm -rf "$QUVAX_ROOT"' EXIT
docs="$QUVAX_ROOT/drive_c/Users/Public/Documents"
block=C:/Users/Public/Documents/camera.blk
list=C:/Users/Public/Documents/camera.zta-list
fail() { echo "host_ldt: $*" >&2; exit 1; }

out=$("$host" ldt empty 0x2001 "$block" 2>&1) && fail "a body without lens data was taken"
printf '%s' "$out" | grep -q 'answered 96: invalid parameter' || fail "no code and meaning: $out"

"$host" ldt empty 0x4001 "$block" >/dev/null || fail "no empty camera"
[ "$(wc -c < "$docs/camera.blk")" -eq 55152 ] || fail "the empty block is not 55,152 bytes"
"$host" ldt set 0x4001 "$block" 0 "Tele 600mm f5.6" >/dev/null || fail "lens not added by name"
out=$("$host" ldt set 0x4001 "$block" 1 "No such lens" 2>&1) && fail "an unknown lens was added"
printf '%s' "$out" | grep -q 'answered 96' || fail "no code for an unknown lens: $out"
variant=$("$host" ldt master 0x4001 | awk '$3 == 5913 && !found { print "#" $1; found = 1 }')
"$host" ldt set 0x4001 "$block" 1 "$variant" >/dev/null || fail "lens not added by master index"
"$host" ldt show 0x4001 "$block" | grep -q '^  1 .*Tele 600mm f5.6 +1.4x$' || fail "the block does not read back"

"$zta_source" 5913 C:/Users/Public/Documents/Ostrel/Pelorix/Downloads/5913.bin --version 12 >/dev/null
"$zta_source" 7289 C:/Users/Public/Documents/Ostrel/Pelorix/Downloads/7289.bin --version 12 >/dev/null
"$host" ldt zta-list 0x4001 "$block" "$list" 1:10 >/dev/null || fail "no ZTA list"
"$host" ldt show 0x4001 "$block" --zta-list "$list" | grep -q '^  1 .* 4 in camera, newer file downloaded' ||
  fail "the status of the list's lens is not 4"
"$host" ldt zta 0x4001 "$block" "$list" 1 C:/Users/Public/Documents/camera.zta | grep -q 'answered 0: success' ||
  fail "no camera ZTA data file"
[ -s "$docs/camera.zta" ] || fail "the camera ZTA data file is empty"
exit 0
