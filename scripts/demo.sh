#!/usr/bin/env bash
# Runs the host's exchanges with the library on its built-in data, in a fresh
# data root; builds first when needed. --windows: the real DLL under Wine.
# The data root (a Wine prefix with --windows) is named first and removed at
# the end; --keep keeps it.
#   scripts/demo.sh [--windows] [--keep]               the whole tour
#   scripts/demo.sh [--windows] [--keep] COMMAND ...   one host command
# "zta [CODE]" first leaves a per-lens source file for the data code (default
# 8719) in the default download folder, as the host's download would, then
# has the library build the lens's camera ZTA data file from it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

windows=0
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --windows) windows=1 ;;
    --keep) keep=1 ;;
    *) break ;;
  esac
  shift
done

if [ $windows -eq 1 ]; then
  if [ ! -e build-win32/bin/Quvax.dll ] || [ ! -e build-win32/bin/quvax-host.exe ] ||
     [ ! -e build-win32/bin/quvax-zta-source.exe ]; then
    ensure_packages cmake make libgtest-dev python3
    ensure_windows_packages
    configure_windows_build >/dev/null
  fi
  prepare_wine_prefix
  if [ $keep -eq 1 ]; then
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  fi
  host() { wine build-win32/bin/quvax-host.exe "$@"; }
  zta_source() { wine build-win32/bin/quvax-zta-source.exe "$@"; }
  # Wine's own folders differ in case from the drive paths ("users").
  unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
  root=$WINEPREFIX
  where="data root (the Wine prefix, WINEPREFIX)"
else
  if [ ! -x build/bin/quvax-host ] || [ ! -e build/bin/libquvax.so ] || [ ! -x build/bin/quvax-zta-source ]; then
    ensure_packages cmake g++ make libgtest-dev libbenchmark-dev python3
    configure_and_build build >/dev/null
  fi
  root=$(mktemp -d "${TMPDIR:-/tmp}/quvax-demo.XXXXXX")
  if [ $keep -eq 0 ]; then
    trap 'rm -rf "$root"' EXIT
  fi
  export QUVAX_ROOT="$root"
  host() { build/bin/quvax-host "$@"; }
  zta_source() { build/bin/quvax-zta-source "$@"; }
  unix_path() { printf '%s\n' "$root/drive_c/${1#C:/}"; }
  where="data root (QUVAX_ROOT)"
fi
if [ $keep -eq 1 ]; then
  echo "$where: $root (kept)"
else
  echo "$where: $root (removed at the end; --keep keeps it)"
fi
downloads_path="C:/Users/Public/Documents/Ostrel/Pelorix/Downloads"

# The camera ZTA data file of the lens with data code $1, from a source file
# generated into the default download folder.
camera_zta() {
  zta_source "$1" "$downloads_path/$1.bin"
  host zta "$1" "C:/Users/Public/Documents/camera.zta"
}

# The '.LDT' exchange with camera $1 (a model id): an empty camera block made
# by the library, a lens added by name and its 1.4x extender variant by its
# index in the master list, the block written and read back, and the status
# of both with their downloads (a partner pair: the variant's file counts
# only with the lens's own). With a ZTA list ($2 = "zta"), the camera's list
# of the data it holds is handed over, and the camera ZTA data file of the
# variant is built from its download.
ldt_exchange() {
  local camera=$1 docs="C:/Users/Public/Documents"
  local block="$docs/camera-$camera.blk" list="$docs/camera-$camera.zta-list"
  host ldt empty "$camera" "$block"
  host ldt master "$camera" | sed -n 1,2p
  echo "  ..."
  local variant
  variant=$(host ldt master "$camera" | tr -d '\r' | awk '$3 == 5913 && !found { print "#" $1; found = 1 }')
  host ldt set "$camera" "$block" 0 "Tele 600mm f5.6" | sed -n 1,1p
  host ldt set "$camera" "$block" 1 "$variant" | sed -n 1,2p
  zta_source 5913 "$downloads_path/5913.bin" --version 12 >/dev/null
  echo "-- the variant's file downloaded, not yet the lens's own"
  host ldt show "$camera" "$block"
  zta_source 7289 "$downloads_path/7289.bin" --version 12 >/dev/null
  echo "-- both downloaded (version 12)"
  if [ "${2:-}" != "zta" ]; then
    host ldt show "$camera" "$block"
    return
  fi
  echo "-- the camera holds the lens's data at version 12, the variant's at 10"
  host ldt zta-list "$camera" "$block" "$list" 0:12 1:10
  host ldt show "$camera" "$block" --zta-list "$list"
  host ldt zta "$camera" "$block" "$list" 1 "$docs/camera-$camera.zta"
}

if [ "${1:-}" = "zta" ]; then
  camera_zta "${2:-8719}"
  exit $?
fi
if [ $# -gt 0 ]; then
  host "$@"
  exit $?
fi

log "references of each kind"
host info
log "the lens dictionary (built-in records)"
host dictionary | sed -n 1,6p
echo "  ..."
log "initialisation without a data folder"
host init
log "the '.TOV' lens list, with one per-lens file downloaded"
zta_source 8719 "$downloads_path/8719.bin" | sed -n 1p
host lenses | sed -n 1,4p
host lenses | tr -d '\r' | awk '$5 == 8719'
host lenses | tail -1
log "a camera ZTA data file from a generated per-lens source file (no collect table yet: the build answers 2)"
camera_zta 8719 || echo "  (quvax-host zta exited $?: the collect table loads with the 3900 Ex exchange below)"
log "the '.AUM' exchange with a camera: generated containers A and B, ZTA list and CAMZTA files"
camera="C:/Users/Public/Documents/camera"
sample=$(host aum sample "$camera" | tr -d '\r')
printf '%s\n' "$sample"
camera_data=(--container-a "$camera/container-a.bin" --container-b "$camera/container-b.bin" --zta-list "$camera/zta-list.bin")
host aum status "${camera_data[@]}" | tr -d '\r' | sed -n '/^index/,+8p;/lens status records/p'
mapfile -t wanted < <(printf '%s\n' "$sample" | sed -n 's/^  want: //p')
host aum slots --zta-list "$camera/zta-list.bin" --want "${wanted[0]}" --want "${wanted[1]}" --files "$camera/slots" |
  tr -d '\r' | sed -n '/^slot /,/^  slot 3/p'
host aum image --container-b "$camera/container-b.bin" --container-a "$camera/container-a.bin" \
  "$camera/lens-correction.bin" | tr -d '\r' | sed -n '/^entry/,$p'
host aum possessed | tr -d '\r' | sed -n '/^Detect/,/possessed lenses/p'
log "the '.LDT' exchange with a camera of the 3500 generation (0x3012)"
ldt_exchange 0x3012
rm -f "$(unix_path "$downloads_path/5913.bin")" "$(unix_path "$downloads_path/7289.bin")"
log "the '.LDT' exchange with a 3900 Ex camera (0x4001), its ZTA list and a camera ZTA data file"
ldt_exchange 0x4001 zta
