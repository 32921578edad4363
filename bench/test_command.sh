#!/usr/bin/env bash
# Times the test command the way a developer meets it: `bash test.sh` in a fresh clone
# of this checkout's HEAD with nothing cached (ccache off), then a second time with
# nothing changed. Prints wall and CPU time of each and the machine's load before and
# after, since the machine may be shared. Usage: bash bench/test_command.sh [FOLDER]
# (default: a new temporary folder, removed at the end).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-}
if [ -z "$dir" ]; then
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi
git clone -q "$here" "$dir/tessaron"
cd "$dir/tessaron"
load() { cut -d' ' -f1-3 /proc/loadavg; }
run() {
  local name=$1
  shift
  local before
  before=$(load)
  /usr/bin/time -f "%e %U %S" -o "$dir/$name.time" env "$@" bash test.sh >"$dir/$name.log" 2>&1 ||
    { echo "$name: test.sh failed, see $dir/$name.log"; tail -n 30 "$dir/$name.log"; exit 1; }
  read -r wall user sys <"$dir/$name.time"
  printf '%-12s %7.1f s wall %8.1f s CPU (user %.1f, sys %.1f)  load %s -> %s  (%s cores)\n' \
    "$name" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$user" "$sys" "$before" "$(load)" "$(nproc)"
}
run fresh CCACHE_DISABLE=1
run unchanged CCACHE_DISABLE=1
