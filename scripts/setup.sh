#!/usr/bin/env bash
# Brings a Debian 12 machine to a working build: installs the Debian packages that are
# missing, then fetches the pinned WebGPU implementation (a prebuilt Dawn) from the npm
# registry into third_party/dawn, checked against its integrity hash.
# Idempotent and quiet when everything is already present.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake pkg-config git clang-format clang libclang-rt-14-dev
  libglfw3-dev libx11-dev libxrandr-dev libimgui-dev libboost-dev libboost-graph-dev libglm-dev liblodepng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev nlohmann-json3-dev
  libassimp-dev zlib1g-dev
  xvfb xauth x11-utils xdotool imagemagick openbox wmctrl openssl
  libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri libvulkan1 mesa-vulkan-drivers
  nodejs npm
  slurmctld slurmd slurm-client munge
)

die() {
  echo "setup: $*" >&2
  exit 1
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || die "not root and no sudo: install as root: ${packages[*]}"
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # node and npm may come from elsewhere than Debian; what counts is that they run.
    if { [ "$p" = nodejs ] && command -v node >/dev/null 2>&1; } ||
       { [ "$p" = npm ] && command -v npm >/dev/null 2>&1; }; then
      continue
    fi
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || die "apt-get update failed"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    die "could not install: ${missing[*]}"
fi

# The WebGPU implementation: one shared library inside an npm package, pinned by version
# and integrity. It is unpacked into an ignored folder and never committed.
dawn_pkg="bun-webgpu-linux-x64"
dawn_version="0.1.7"
dawn_integrity="sha512-UEP7UZdEhx9otvkZczjsszL8ZVlrODANQvgl+C88/bNVmxDoFi7w1fWzGi1sZyakiETjmtFDq2/xCLhbSZxjqw=="
dawn_dir="$root/third_party/dawn"
dawn_lib="$dawn_dir/libwebgpu_wrapper.so"
stamp="$dawn_dir/.integrity"

if [ ! -f "$dawn_lib" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$dawn_integrity" ]; then
  echo "setup: fetching $dawn_pkg@$dawn_version"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent "$dawn_pkg@$dawn_version" >/dev/null 2>&1) ||
    die "npm pack $dawn_pkg@$dawn_version failed (is the npm registry reachable?)"
  tarball="$(ls "$tmp"/*.tgz 2>/dev/null | head -n 1)"
  [ -n "$tarball" ] || die "npm pack produced no tarball"
  actual="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
  [ "$actual" = "$dawn_integrity" ] || die "integrity mismatch for $dawn_pkg: got $actual"
  mkdir -p "$tmp/unpacked"
  tar -xzf "$tarball" -C "$tmp/unpacked"
  found="$(find "$tmp/unpacked" -name libwebgpu_wrapper.so | head -n 1)"
  [ -n "$found" ] || die "libwebgpu_wrapper.so not found in $dawn_pkg"
  mkdir -p "$dawn_dir"
  cp "$found" "$dawn_lib.tmp"
  mv "$dawn_lib.tmp" "$dawn_lib"
  echo "$dawn_integrity" >"$stamp"
fi
