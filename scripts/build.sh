#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $ORVESSA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${ORVESSA_BUILD_DIR:-$root/build}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${ORVESSA_BUILD_TYPE:-RelWithDebInfo}" \
  -DORVESSA_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)" -- --no-print-directory
