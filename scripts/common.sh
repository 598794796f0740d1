# Shared by the README commands: paths, build helpers and package installs.
# Sourced, not run.

QUVAX_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUVAX_JOBS=${QUVAX_JOBS:-$(nproc 2>/dev/null || echo 4)}

log() { printf '== %s\n' "$*"; }

# Installs the Debian packages that are missing; succeeds without apt-get
# when everything is already present.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$QUVAX_TOP" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$QUVAX_JOBS"
}

# The Windows build's packages: the MinGW-w64 cross compiler and 32-bit Wine.
ensure_windows_packages() {
  ensure_packages g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
}

# A throwaway 32-bit Wine prefix for this run, removed on exit. One
# wineserver stays up for the whole run: without it every program pays the
# server's start, and CTest waits for Wine's helper processes to let go of
# the output pipe.
prepare_wine_prefix() {
  export WINEARCH=win32 WINEDEBUG=-all
  # No prompts to install browser or .NET stand-ins, no desktop menu entries.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quvax-wine.XXXXXX")
  export WINEPREFIX
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
  wineboot -i >/dev/null 2>&1 </dev/null
  wineserver -w
  wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd.exe /c exit >/dev/null 2>&1 </dev/null || true
}

# The fuzz build's packages: clang and its sanitizer and libFuzzer runtimes.
ensure_fuzz_packages() {
  ensure_packages cmake make clang libclang-rt-14-dev
}

configure_windows_build() {
  configure_and_build build-win32 -DCMAKE_TOOLCHAIN_FILE="$QUVAX_TOP/cmake/mingw-i686.cmake" \
    -DQUVAX_GTEST_SOURCE=/usr/src/googletest "$@"
}
