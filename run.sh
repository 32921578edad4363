#!/usr/bin/env bash
# Installs what is missing, builds the editor in the checkout and runs it in the
# caller's folder, so that C:, --script, --screenshot and the other file names mean
# what they say there; arguments go to the editor (host options and its own DOS
# argument, see README.md). --banner, anywhere before a "--", runs the banner instead.
# `--web` builds the browser build instead and serves it.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
# --web [--port N]: builds the browser build and serves it on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  shift
  (cd "$checkout" && bash web.sh)
  exec python3 "$checkout/scripts/serve_web.py" "$@" "$checkout/build/web"
fi
program=tessaron
args=()
options_ended=0
for arg in "$@"; do
  if [ $options_ended -eq 0 ] && [ "$arg" = "--banner" ]; then
    program=tessaron-banner
    continue
  fi
  [ "$arg" = "--" ] && options_ended=1
  args+=("$arg")
done
# The build's messages go to standard error: standard output is the program's.
(
  cd "$checkout"
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target tessaron tessaron-banner
) >&2
exec "$checkout/build/release/$program" ${args[@]+"${args[@]}"}
