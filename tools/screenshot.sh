#!/usr/bin/env bash
# Refreshes docs/screenshot.png, the README's picture, from the real program: builds it and the tool that
# drives it, which starts the program under a private Xvfb with Openbox, adds Reaction-Diffusion > Gray-Scott,
# presses Play and saves the window once the pattern has grown (after $1 seconds, 30 by default). The picture
# is scaled down so that it stays small in the repository.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" orvessa readme_screenshot
build="${ORVESSA_BUILD_DIR:-$root/build}"
shot="$(mktemp --suffix=.png)"
trap 'rm -f "$shot"' EXIT
"$build/tests/readme_screenshot" "$shot" "${1:-30}"
mkdir -p "$root/docs"
convert "$shot" -resize 1280x -strip -define png:compression-level=9 "$root/docs/screenshot.png"
echo "docs/screenshot.png: $(du -k "$root/docs/screenshot.png" | cut -f1) KB"
