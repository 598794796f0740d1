#!/usr/bin/env bash
# Runs the host's exchange with the library on its built-in data, in a fresh
# data root; builds first when needed.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

# --windows: the real DLL and host under Wine, in a fresh prefix.
if [ "${1:-}" = "--windows" ]; then
  shift
  if [ ! -e build-win32/bin/Quvax.dll ] || [ ! -e build-win32/bin/quvax-host.exe ]; then
    ensure_packages cmake make libgtest-dev
    ensure_windows_packages
    configure_windows_build >/dev/null
  fi
  prepare_wine_prefix
  wine build-win32/bin/quvax-host.exe "${@:-info}"
  exit $?
fi

if [ ! -x build/bin/quvax-host ] || [ ! -e build/bin/libquvax.so ]; then
  ensure_packages cmake g++ make libgtest-dev
  configure_and_build build >/dev/null
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export QUVAX_ROOT="$root"
build/bin/quvax-host "${@:-info}"
