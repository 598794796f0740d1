#!/usr/bin/env bash
# Runs the host's exchanges with the library on its built-in data, in a fresh
# data root; builds first when needed. --windows: the real DLL under Wine.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

if [ "${1:-}" = "--windows" ]; then
  shift
  if [ ! -e build-win32/bin/Quvax.dll ] || [ ! -e build-win32/bin/quvax-host.exe ]; then
    ensure_packages cmake make libgtest-dev python3
    ensure_windows_packages
    configure_windows_build >/dev/null
  fi
  prepare_wine_prefix
  host() { wine build-win32/bin/quvax-host.exe "$@"; }
  data_folder="$WINEPREFIX/drive_c/ProgramData/Ostrel_Inc_QM/KAVU"
  downloads="$WINEPREFIX/drive_c/Users/Public/Documents/Ostrel/Pelorix/Downloads"
else
  if [ ! -x build/bin/quvax-host ] || [ ! -e build/bin/libquvax.so ]; then
    ensure_packages cmake g++ make libgtest-dev libbenchmark-dev python3
    configure_and_build build >/dev/null
  fi
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  export QUVAX_ROOT="$root"
  host() { build/bin/quvax-host "$@"; }
  data_folder="$root/drive_c/ProgramData/Ostrel_Inc_QM/KAVU"
  downloads="$root/drive_c/Users/Public/Documents/Ostrel/Pelorix/Downloads"
fi

if [ $# -gt 0 ]; then
  host "$@"
  exit $?
fi

mkdir -p "$data_folder" "$downloads"
log "references of each kind"
host info
log "the lens dictionary (built-in records)"
host dictionary | sed -n 1,6p
echo "  ..."
log "initialisation with an empty data folder"
host init
log "the '.TOV' lens list, with one per-lens file downloaded"
code=$(host lenses | awk 'NR == 2 { print $5 }')
printf 'downloaded file %s/%s.bin\n' "$downloads" "$code"
printf 'per-lens file\n' > "$downloads/$code.bin"
host lenses | sed -n 1,4p
host lenses | tail -1
