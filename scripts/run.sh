#!/usr/bin/env bash
# Installs what is missing, builds the program (tests and benchmarks are left to test.sh), and starts
# Orvessa from the checkout, whose data/ folder holds the icon and the preset petals.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" orvessa
build="${ORVESSA_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display (DISPLAY is not set). On a machine without one, start a virtual display:" >&2
  echo "  Xvfb :99 -screen 0 1920x1080x24 &" >&2
  echo "  DISPLAY=:99 $0" >&2
  exit 1
fi
cd "$root"
exec "$build/app/orvessa"
