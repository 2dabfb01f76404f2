#!/usr/bin/env bash
# Proves the README's two commands on a fresh machine: builds a minimal Debian 12 root with debootstrap
# (only git added), gives it this machine's package-client settings (Debian sources and apt options,
# certificate authorities, the npm configuration), clones the committed checkout into it and runs there,
# as root, the test command and then the start command under a virtual display until the window is up.
#
# Run it whenever scripts/setup.sh, a CMake dependency or the README's commands change. It takes about as
# long as the test command plus the installs, so it is not part of the test command.
#
#   sudo tools/fresh_machine.sh [FOLDER]     FOLDER receives the new root (default: a new one in /var/tmp)
#
# The root is kept afterwards for a look inside (chroot FOLDER); remove it with rm -rf once done.
set -euo pipefail
checkout="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-$(mktemp -d /var/tmp/orvessa-fresh.XXXXXX)}"
started=$SECONDS

say() { echo "fresh-machine: $*"; }
die() {
  echo "fresh-machine: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || die "debootstrap and chroot need root: run it with sudo"
if ! command -v debootstrap >/dev/null 2>&1; then
  say "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; } ||
    die "could not install debootstrap"
fi

# The Debian mirror this machine's apt uses, so that the new root reaches the same one.
mirror="$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)"
[ -n "$mirror" ] || mirror="http://deb.debian.org/debian"

mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

if [ ! -x "$target/usr/bin/git" ]; then
  say "debootstrap bookworm (minbase, with git) into $target from $mirror"
  debootstrap --variant=minbase --include=git bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
    die "debootstrap failed; its log is $target.debootstrap.log"
fi

# This machine's package-client settings, where present: apt's sources and options, the certificate
# authorities (a registry reached through an inspecting proxy needs its CA), npm's configuration.
copy_in() {
  local path
  for path in "$@"; do
    [ -e "$path" ] || continue
    mkdir -p "$target$(dirname "$path")"
    cp -a "$path" "$target$path"
  done
}
copy_in /etc/apt/sources.list /etc/apt/sources.list.d /etc/apt/apt.conf.d /etc/apt/trusted.gpg.d
copy_in /usr/local/share/ca-certificates /etc/ssl/certs /etc/npmrc /usr/etc/npmrc /root/.npmrc
copy_in /etc/resolv.conf /etc/hosts

bind() {
  mkdir -p "$target$2"
  mount "${@:3}" "$1" "$target$2"
  mounts+=("$target$2")
}
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --rbind
# Unmounting the root's view of /dev must never reach the machine's own.
mount --make-rslave "$target/dev"
bind tmpfs /dev/shm -t tmpfs
bind tmpfs /tmp -t tmpfs

rm -rf "$target/root/orvessa"
git clone -q --no-hardlinks "$checkout" "$target/root/orvessa"
say "cloned $(git -C "$checkout" rev-parse --short HEAD) into /root/orvessa; the uncommitted changes are not tested"

# A login-like environment: nothing of this shell's variables leaks into the root.
in_root() {
  chroot "$target" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

say "the test command: ./scripts/test.sh"
in_root /bin/bash -c 'cd /root/orvessa && ./scripts/test.sh' || die "the test command failed"
say "the test command passed after $((SECONDS - started)) s"

say "the start command under a virtual display: DISPLAY=:99 ./scripts/run.sh"
in_root /bin/bash -c '
  cd /root/orvessa
  Xvfb :99 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap "kill \$program \$xvfb 2>/dev/null" EXIT
  sleep 2
  DISPLAY=:99 ./scripts/run.sh >/tmp/run.log 2>&1 &
  program=$!
  for _ in $(seq 1 240); do
    if window=$(DISPLAY=:99 xdotool search --name "Orvessa" 2>/dev/null | head -n 1) && [ -n "$window" ]; then
      echo "fresh-machine: window up: \"$(DISPLAY=:99 xdotool getwindowname "$window")\""
      exit 0
    fi
    kill -0 $program 2>/dev/null || { echo "fresh-machine: the program ended early:" >&2; cat /tmp/run.log >&2; exit 1; }
    sleep 1
  done
  echo "fresh-machine: no window within 4 minutes:" >&2
  cat /tmp/run.log >&2
  exit 1' || die "the start command failed"
say "both commands passed in $((SECONDS - started)) s"
