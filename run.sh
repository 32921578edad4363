#!/usr/bin/env bash
# Installs what is missing, builds the editor in the checkout and runs it in the
# caller's folder, so that C:, --script, --screenshot and the other file names mean
# what they say there; arguments go to the editor (host options and its own DOS
# argument, see README.md). run.sh's own switches, anywhere before a "--":
#   --banner     run the banner program instead
#   --web        build the browser build and serve it on 127.0.0.1 instead
#   --port N     with --web: the port to serve on (default: a free one)
# --help prints these, then the editor's own --help.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)

usage() {
  cat <<'USAGE'
Usage: bash run.sh [--banner | --web [--port N]] [HOST OPTIONS] [ARGUMENT]
run.sh's own switches (anywhere before a "--"):
  --banner      run the banner program (tessaron-banner) instead of the editor
  --web         build the browser build and serve it on 127.0.0.1 (prints the address)
  --port N      with --web: serve on port N (a port in use or 0 takes a free one)
Everything else goes to the program; the editor's options follow.

USAGE
}

program=tessaron
web=0
help=0
port=()
args=()
options_ended=0
while [ $# -gt 0 ]; do
  arg=$1
  shift
  if [ $options_ended -eq 0 ]; then
    case $arg in
      --banner) program=tessaron-banner; continue ;;
      --web) web=1; continue ;;
      --port)
        if [ $# -eq 0 ]; then
          echo "run.sh: --port needs a number (see --help)" >&2
          exit 2
        fi
        port=(--port "$1"); shift; continue ;;
      --port=*) port=(--port "${arg#--port=}"); continue ;;
      --help) help=1 ;;
      --) options_ended=1 ;;
    esac
  fi
  args+=("$arg")
done
if [ ${#port[@]} -gt 0 ] && [ $web -eq 0 ]; then
  echo "run.sh: --port is for --web (see --help)" >&2
  exit 2
fi
[ $help -eq 1 ] && usage

# TESSARON_RUN_DRY=1 prints what would be run, without installing or building (tests).
if [ "${TESSARON_RUN_DRY:-0}" = 1 ]; then
  run() { printf '%s\n' "$*"; exit 0; }
else
  run() { exec "$@"; }
fi
# The build's messages go to standard error: standard output is the program's.
if [ $web -eq 1 ]; then
  if [ $help -eq 1 ]; then
    run python3 "$checkout/scripts/serve_web.py" --help
  fi
  if [ ${#args[@]} -gt 0 ]; then
    echo "run.sh: --web takes no program arguments: ${args[*]} (see --help)" >&2
    exit 2
  fi
  [ "${TESSARON_RUN_DRY:-0}" = 1 ] || (cd "$checkout" && bash web.sh) >&2
  run python3 "$checkout/scripts/serve_web.py" ${port[@]+"${port[@]}"} "$checkout/build/web"
fi
[ "${TESSARON_RUN_DRY:-0}" = 1 ] || (
  cd "$checkout"
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target tessaron tessaron-banner
) >&2
run "$checkout/build/release/$program" ${args[@]+"${args[@]}"}
