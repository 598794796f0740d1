#!/usr/bin/env bash
# Builds the library natively (also under the sanitizers) and runs the suites,
# a short run of every fuzz target among them.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

ensure_packages cmake g++ make libgtest-dev libbenchmark-dev python3 tzdata

log "native build"
configure_and_build build -DQUVAX_WERROR=ON
(cd build && ctest -j "$QUVAX_JOBS" --output-on-failure)

log "native build under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-asan -DQUVAX_WERROR=ON -DQUVAX_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest -j "$QUVAX_JOBS" --output-on-failure)

log "racing hosts under ThreadSanitizer"
# Only the small program of racing hosts: seconds to build on top of nothing else.
cmake -S "$QUVAX_TOP" -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUVAX_WERROR=ON -DQUVAX_TSAN=ON \
  -DQUVAX_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$QUVAX_JOBS" --target racing_hosts_tests >/dev/null
# Without address-space randomisation: some kernels map memory where the
# sanitizer's shadow must go.
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/racing_hosts_tests --gtest_brief=1

log "fuzz targets, a short run each"
scripts/fuzz.sh 20

log "Windows build (MinGW-w64 i686), tests under Wine"
ensure_windows_packages
prepare_wine_prefix
configure_windows_build -DQUVAX_WERROR=ON
(cd build-win32 && ctest -j "$QUVAX_JOBS" --timeout 300 --output-on-failure)

log "demo"
scripts/demo.sh >/dev/null
# With --keep the demo leaves the data root it names.
kept=$(scripts/demo.sh --keep info | sed -n '1s/^data root (QUVAX_ROOT): \(.*\) (kept)$/\1/p')
[ -n "$kept" ] && [ -d "$kept" ] || { echo "scripts/demo.sh --keep named no data root it kept" >&2; exit 1; }
rm -rf "$kept"
log "all suites passed"
