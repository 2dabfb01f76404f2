#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvessa from the checkout, whose data/ folder
# holds the icon and the preset petals.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
build="${ORVESSA_BUILD_DIR:-$root/build}"
program="$build/app/orvessa"
if [ ! -x "$program" ]; then
  echo "run: built; the program itself does not exist yet"
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no DISPLAY. Start a virtual display first, for example:" >&2
  echo "  Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 $0" >&2
  exit 1
fi
cd "$root"
exec "$program"
