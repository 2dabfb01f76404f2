#!/usr/bin/env bash
# Builds the PLY fuzz target with clang's libFuzzer into build-fuzz/ and runs it for the given number of
# seconds (60 by default) from the seeds in tests/fuzz/seeds. A crash fails the run and leaves the input
# in build-fuzz/crashes/: fix the fault, then keep the input in tests/fuzz/crashes/, where test_mesh
# replays it as an ordinary test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/setup.sh"
build="$root/build-fuzz"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
# Asan is the address and undefined-behaviour build type, with assertions on.
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Asan \
  -DORVESSA_FUZZ=ON -DORVESSA_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)" --target ply_fuzz -- --no-print-directory
mkdir -p "$build/corpus" "$build/crashes"
# Inputs stay small: the reader's costs are per byte, and large inputs only slow the search down. A fixed
# seed makes a run repeatable as far as its time bound allows.
"$build/tests/fuzz/ply_fuzz" -seed=13 -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/crashes/" "$build/corpus" "$root/tests/fuzz/seeds" 2>"$build/fuzz.log" || {
  tail -n 60 "$build/fuzz.log" >&2
  echo "fuzz: ply_fuzz found a crash; the input is in $build/crashes/" >&2
  exit 1
}
grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz.log" || true
