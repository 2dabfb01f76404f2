#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. GPU tests run offscreen; window and
# GUI tests run under an Xvfb server that this script starts and stops itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
build="${ORVESSA_BUILD_DIR:-$root/build}"

display=""
for n in $(seq 90 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "test: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test: Xvfb failed to start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY="$display"

ctest --test-dir "$build" --output-on-failure --timeout 600 "$@"
