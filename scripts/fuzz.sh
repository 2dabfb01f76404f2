#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ and runs each for the given number of
# seconds (60 by default): the PLY reader from the seeds in tests/fuzz/seeds, the project reader from
# those in tests/fuzz/project_seeds, and the importers of OBJ, glTF, STL and OFF files from the import
# tests' files (written by import_fuzz_seeds). A crash fails the run and leaves the input in build-fuzz/crashes/:
# fix the fault, then keep the input in tests/fuzz/crashes/ (PLY, replayed by test_mesh) or
# tests/fuzz/project_crashes/ (projects, replayed by test_project) as an ordinary test.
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
importers=(obj gltf stl off)
targets=(ply_fuzz project_fuzz import_fuzz_seeds)
for format in "${importers[@]}"; do
  targets+=("import_${format}_fuzz")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" -- --no-print-directory
mkdir -p "$build/crashes"

# fuzz <target> <seed folder> <largest input> [options]: inputs stay small, since the readers' costs are
# per byte and large inputs only slow the search down. A fixed seed makes a run repeatable as far as its
# time bound allows; the targets' own output (the mesh loader's notes) is dropped.
fuzz() {
  local target="$1" seeds="$2" max_len="$3"
  shift 3
  mkdir -p "$build/corpus-$target"
  LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" "$build/tests/fuzz/$target" -seed=13 -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
    "$@" "$build/corpus-$target" "$seeds" 2>"$build/$target.log" || {
    tail -n 60 "$build/$target.log" >&2
    echo "fuzz: $target found a crash; the input is in $build/crashes/" >&2
    exit 1
  }
  echo "$target:"
  grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" || true
}

fuzz ply_fuzz "$root/tests/fuzz/seeds" 4096
fuzz project_fuzz "$root/tests/fuzz/project_seeds" 8192
rm -rf "$build/import_seeds"
"$build/tests/fuzz/import_fuzz_seeds" "$build/import_seeds"
# The importers read in a child process, which inherits the fuzzer's limit on single allocations: a
# malformed file may make Assimp ask for gigabytes there, which costs the child, not the target.
for format in "${importers[@]}"; do
  fuzz "import_${format}_fuzz" "$build/import_seeds/$format" 4096 -malloc_limit_mb=16384
done
