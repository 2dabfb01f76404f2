#!/usr/bin/env bash
# A single-node Slurm cluster in a folder of its own, for the tests of sweeps on a cluster:
#
#   scripts/slurm_cluster.sh start DIR   starts munged, slurmctld and slurmd with their keys, sockets,
#                                        state and logs in DIR, waits until the node takes jobs, and
#                                        prints the SLURM_CONF to use
#   scripts/slurm_cluster.sh stop DIR    stops them
#
# The daemons run as the user who starts them (root on the CI machines) and listen on two free ports of
# the loopback address, so the cluster leaves the machine's own Slurm and munge, if any, alone.
set -euo pipefail

command="${1:-}"
dir="${2:-}"
die() {
  echo "slurm_cluster: $*" >&2
  exit 1
}
[ -n "$dir" ] || die "usage: slurm_cluster.sh start|stop DIR"

stop() {
  if [ -f "$dir/slurm.conf" ]; then
    SLURM_CONF="$dir/slurm.conf" scontrol shutdown >/dev/null 2>&1 || true
  fi
  for pidfile in "$dir/slurmd.pid" "$dir/slurmctld.pid" "$dir/munged.pid"; do
    if [ -s "$pidfile" ]; then
      pid="$(cat "$pidfile")"
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        kill "$pid" 2>/dev/null || true
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
}

# A TCP port nobody listens on: drawn at random, checked against the kernel's listening sockets.
free_port() {
  local port hex
  while true; do
    port=$((20000 + RANDOM % 20000))
    hex="$(printf ':%04X ' "$port")"
    if ! grep -q "$hex" /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

start() {
  for program in munged slurmctld slurmd sbatch sinfo scontrol; do
    command -v "$program" >/dev/null 2>&1 || die "$program is missing (scripts/setup.sh installs it)"
  done
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  rm -rf "$dir/state" "$dir/spool" "$dir/log"
  mkdir -p "$dir/state" "$dir/spool" "$dir/log"
  chmod 755 "$dir"
  if [ ! -s "$dir/munge.key" ]; then
    head -c 1024 /dev/urandom >"$dir/munge.key"
  fi
  chmod 400 "$dir/munge.key"
  munged --key-file="$dir/munge.key" --socket="$dir/munge.socket" --pid-file="$dir/munged.pid" \
    --log-file="$dir/log/munged.log" --seed-file="$dir/munged.seed" ||
    die "munged did not start: $(tail -n 3 "$dir/log/munged.log" 2>/dev/null)"

  local host user
  host="$(hostname -s)"
  user="$(id -un)"
  cat >"$dir/slurm.conf" <<CONF
ClusterName=orvessa-tests
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
PlugStackConfig=/dev/null
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
NodeName=orvessa-node NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=sweeps Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  # The tasks run unconfined (task/none, proctrack/linuxproc), but slurmd still sets up a cgroup plugin,
  # and its default looks for a cgroup file system, which a container or a chroot may not mount. The
  # version-1 plugin starts without one.
  echo "CgroupPlugin=cgroup/v1" >"$dir/cgroup.conf"
  export SLURM_CONF="$dir/slurm.conf"
  slurmctld -f "$SLURM_CONF" || die "slurmctld did not start: $(tail -n 3 "$dir/log/slurmctld.log" 2>/dev/null)"
  slurmd -f "$SLURM_CONF" -N orvessa-node || die "slurmd did not start: $(tail -n 3 "$dir/log/slurmd.log" 2>/dev/null)"
  for _ in $(seq 1 300); do
    if [ "$(sinfo --noheader --format=%t 2>/dev/null)" = "idle" ]; then
      echo "$SLURM_CONF"
      return
    fi
    sleep 0.1
  done
  die "the node did not come up: $(tail -n 3 "$dir/log/slurmctld.log" "$dir/log/slurmd.log" 2>/dev/null)"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) die "usage: slurm_cluster.sh start|stop DIR" ;;
esac
