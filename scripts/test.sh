#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GPU tests run offscreen; window and
# GUI tests run under an Xvfb server, and sweeps on a cluster go to a single-node Slurm cluster, both of
# which this script starts and stops itself.
#
# Four build folders: build/ (the program, tests, benchmarks and tools as shipped, warnings checked), where
# the whole suite runs; build-asan (address and undefined-behaviour sanitizers, assertions on), where it runs
# again; build-tsan (ThreadSanitizer), where the tests of threaded code run a third time; and build-fuzz
# (clang's libFuzzer), where the PLY and project fuzz targets run for a minute each. Any sanitizer report
# fails the run.
# Arguments go to the ctest runs of the whole suite (for example -R Ply).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
started=$SECONDS

# Test folders (ctest labels) whose code runs worker threads or reads what they publish: parameters and
# simulation nodes, background mesh loading, venation, the drawables and the nodes downstream of a run,
# the editor's stress test, projects saved while a run plays. A folder with threaded code joins this list.
# (command_line runs the program itself, which is not built for this sanitizer; its runs go through the
# same simulation nodes as headless.)
tsan_labels=(node mesh mesh_nodes venation diffusion_nodes reaction_diffusion_nodes venation_nodes node_graph_stress project
  headless)

"$root/scripts/build.sh"
ORVESSA_BUILD_DIR="$root/build-asan" ORVESSA_BUILD_TYPE=Asan "$root/scripts/build.sh"
tsan_targets=()
for label in "${tsan_labels[@]}"; do
  tsan_targets+=("test_$label")
done
ORVESSA_BUILD_DIR="$root/build-tsan" ORVESSA_BUILD_TYPE=Tsan "$root/scripts/build.sh" "${tsan_targets[@]}"
echo "test: builds done after $((SECONDS - started)) s"

# Xvfb picks a free display number itself and writes it once it accepts connections.
number_file="$(mktemp)"
slurm_dir="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"; "$root/scripts/slurm_cluster.sh" stop "$slurm_dir"; rm -rf "$slurm_dir"' EXIT
for _ in $(seq 1 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test: Xvfb failed to start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "test: Xvfb did not come up" >&2; exit 1; }
display=":$(head -n 1 "$number_file")"
export DISPLAY="$display"

# A single-node Slurm cluster for the sweeps that run through sbatch; with ORVESSA_REQUIRE_SLURM set, their
# test fails rather than skips when it finds no cluster.
SLURM_CONF="$("$root/scripts/slurm_cluster.sh" start "$slurm_dir")"
export SLURM_CONF
export ORVESSA_REQUIRE_SLURM=1

ctest --test-dir "$root/build" --output-on-failure --timeout 600 "$@"
echo "test: suite as shipped done after $((SECONDS - started)) s"

# Every sanitizer report of every process, the test programs and the programs they start, is written to
# a file of its own in <build>/sanitizer-reports. A report also ends its process with a failing status,
# but a whole-program test may not look at its program's status, so the files decide: any file fails
# the run, after its text is shown. The suppression files name only reports from the GPU driver and the
# WebGPU library, which are not built here.
suppressions="$root/tests/sanitizers"
# Runs ctest in a sanitizer build folder (arguments go to ctest) and fails on any report it left.
sanitized_ctest() {
  local build="$1"
  shift
  local reports="$build/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  local status=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23:log_path=$reports/asan" \
    LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan" \
    TSAN_OPTIONS="halt_on_error=1:exitcode=66:die_after_fork=0:suppressions=$suppressions/tsan.supp:print_suppressions=0:log_path=$reports/tsan" \
    ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$(nproc)" "$@" || status=$?
  if [ -n "$(ls -A "$reports")" ]; then
    for report in "$reports"/*; do
      echo "test: sanitizer report $report:" >&2
      cat "$report" >&2
    done
    return 1
  fi
  return "$status"
}

# Display tests hold a resource lock and the program tests run alone, so the rest may share the cores.
sanitized_ctest "$root/build-asan" "$@"
echo "test: address/undefined suite done after $((SECONDS - started)) s"
label_pattern="^($(
  IFS='|'
  echo "${tsan_labels[*]}"
))\$"
sanitized_ctest "$root/build-tsan" -L "$label_pattern"
echo "test: thread suite done after $((SECONDS - started)) s"
"$root/scripts/fuzz.sh" 60
echo "test: all done after $((SECONDS - started)) s"
