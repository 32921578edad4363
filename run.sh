#!/usr/bin/env bash
# Installs what is missing, builds the editor and runs it; arguments go to the editor
# (host options and its own DOS argument, see README.md). `--web` builds the browser
# build instead and serves it.
set -euo pipefail
cd "$(dirname "$0")"
# --web [--port N]: builds the browser build and serves it on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  shift
  bash web.sh
  exec python3 scripts/serve_web.py "$@" build/web
fi
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessaron tessaron-banner
program=tessaron
if [ "${1:-}" = "--banner" ]; then
  program=tessaron-banner
  shift
fi
exec "build/release/$program" "$@"
