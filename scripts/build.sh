#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $ORVESSA_BUILD_DIR): every target,
# or only the targets named as arguments (run.sh builds just the program).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${ORVESSA_BUILD_DIR:-$root/build}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${ORVESSA_BUILD_TYPE:-RelWithDebInfo}" \
  -DORVESSA_WERROR="$werror" >/dev/null
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" -j"$(nproc)" "${targets[@]}" -- --no-print-directory
