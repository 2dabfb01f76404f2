#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GPU tests run offscreen; window and
# GUI tests run under an Xvfb server that this script starts and stops itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
build="${ORVESSA_BUILD_DIR:-$root/build}"

# Xvfb picks a free display number itself and writes it once it accepts connections.
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test: Xvfb failed to start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "test: Xvfb did not come up" >&2; exit 1; }
display=":$(head -n 1 "$number_file")"
export DISPLAY="$display"

ctest --test-dir "$build" --output-on-failure --timeout 600 "$@"
