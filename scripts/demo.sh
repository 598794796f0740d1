#!/usr/bin/env bash
# Runs the host's exchange with the library on its built-in data, in a fresh
# data root; builds first when needed.
#   scripts/demo.sh [--windows] [info | dictionary | init]
#   scripts/demo.sh [--windows] zta [DATA_CODE]
# "zta" first leaves a per-lens source file for the data code (default 8719)
# in the default download folder, as the host's download would, then has the
# library build the lens's camera ZTA data file from it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

ZTA_DOWNLOADS="C:/Users/Public/Documents/Ostrel/Pelorix/Downloads"
ZTA_OUT="C:/Users/Public/Documents/camera.zta"

# zta_source RUNNER TOOL [DATA_CODE]: writes the source file and prints its data code.
zta_source() {
  local runner=$1 tool=$2 code=${3:-8719}
  $runner "$tool" "$code" "$ZTA_DOWNLOADS/$code.bin" >&2
  echo "$code"
}

# --windows: the real DLL and host under Wine, in a fresh prefix.
if [ "${1:-}" = "--windows" ]; then
  shift
  if [ ! -e build-win32/bin/Quvax.dll ] || [ ! -e build-win32/bin/quvax-host.exe ] ||
     [ ! -e build-win32/bin/quvax-zta-source.exe ]; then
    ensure_packages cmake make libgtest-dev
    ensure_windows_packages
    configure_windows_build >/dev/null
  fi
  prepare_wine_prefix
  if [ "${1:-}" = "zta" ]; then
    code=$(zta_source wine build-win32/bin/quvax-zta-source.exe "${2:-}")
    wine build-win32/bin/quvax-host.exe zta "$code" "$ZTA_OUT"
    exit $?
  fi
  wine build-win32/bin/quvax-host.exe "${@:-info}"
  exit $?
fi

if [ ! -x build/bin/quvax-host ] || [ ! -e build/bin/libquvax.so ] || [ ! -x build/bin/quvax-zta-source ]; then
  ensure_packages cmake g++ make libgtest-dev
  configure_and_build build >/dev/null
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export QUVAX_ROOT="$root"
if [ "${1:-}" = "zta" ]; then
  code=$(zta_source env build/bin/quvax-zta-source "${2:-}")
  build/bin/quvax-host zta "$code" "$ZTA_OUT"
  exit $?
fi
build/bin/quvax-host "${@:-info}"
