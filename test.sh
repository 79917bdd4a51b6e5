#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and runs the whole test suite.
#   ./test.sh              normal build in build/
#   ./test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
#   ./test.sh --clang      build with Clang in build-clang/
#   ./test.sh --fuzz       the readers' libFuzzer programs (clang) for a minute each, in build-fuzz/
# Extra arguments after the option go to ctest (e.g. -L ngspice; -L peer_reference runs the
# recompute of the stored 3-D panel references, which is left out otherwise).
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
elif [ "${1:-}" = "--clang" ]; then
  shift
  build_dir=build-clang
  RUDEVI_PACKAGES+=(clang)
  # The project compiles C++ only; the C compiler is set too so that nothing
  # of GCC enters this build, and CMake is told not to warn that it is unused.
  cmake_args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ --no-warn-unused-cli)
fi

rudevi_install_packages
rudevi_build "$build_dir" "${cmake_args[@]}"
# The tests that recompute stored references with the peer scripts (label peer_reference)
# run only when asked for by that label.
skip=(-LE peer_reference)
[[ " $* " == *peer_reference* ]] && skip=()
ctest --test-dir "$build_dir" -j "$(nproc)" --output-on-failure --timeout 300 "${skip[@]}" "$@"
