#!/usr/bin/env bash
# Builds the readers' libFuzzer programs with clang, AddressSanitizer and UBSan
# in build-fuzz/ (FUZZ_JOBS compile jobs, all cores by default) and runs each
# for a while (FUZZ_SECONDS, 60 by default) on a copy of its seed corpus. An
# input that makes a program fail is left as
# build-fuzz/findings/<family>/crash-*: add it to tests/fuzz/corpus/<family>/
# once mended, so that the ordinary suite replays it. Called by ./test.sh --fuzz;
# the options after --fuzz go to every libFuzzer program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRUDEVI_FUZZ=ON -DRUDEVI_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target rudevi_fuzzers

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
  family="$(basename "$corpus")"
  work="$build/corpus/$family"
  findings="$build/findings/$family"
  mkdir -p "$work" "$findings"
  cp -n "$corpus"* "$work"/ 2>/dev/null || true
  echo "== fuzz_$family for ${seconds} s"
  if ! "$build/tests/fuzz/fuzz_$family" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -max_len=65536 -artifact_prefix="$findings/" "$@" "$work" 2>"$build/fuzz_$family.log"; then
    failed+=("$family")
    tail -n 40 "$build/fuzz_$family.log"
  else
    grep -E "^(Done|#[0-9]+ *DONE)" "$build/fuzz_$family.log" | tail -n 1 || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found failures in: ${failed[*]} (inputs under $build/findings/)"
  exit 1
fi
echo "Fuzzing found no failure."
