#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and runs the whole test suite.
#   ./test.sh              normal build in build/
#   ./test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
#   ./test.sh --fuzz       the readers' libFuzzer programs (clang) for a minute each, in build-fuzz/
# Extra arguments after the options go to ctest (e.g. -L ngspice).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$RUDEVI_ROOT"

if [ "${1:-}" = "--fuzz" ]; then
  shift
  RUDEVI_PACKAGES+=(clang)
  rudevi_install_packages
  exec "$RUDEVI_ROOT/scripts/fuzz.sh" "$@"
fi

build_dir=build
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build_dir=build-asan
  cmake_args+=(-DRUDEVI_SANITIZE=ON -DRUDEVI_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

rudevi_install_packages
rudevi_build "$build_dir" "${cmake_args[@]}"
ctest --test-dir "$build_dir" -j "$(nproc)" --output-on-failure --timeout 300 "$@"
