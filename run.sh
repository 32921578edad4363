#!/usr/bin/env bash
# Installs what is missing, builds the editor and runs it; arguments go to the editor
# (host options and its own DOS argument, see README.md).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessaron tessaron-banner
program=tessaron
if [ "${1:-}" = "--banner" ]; then
  program=tessaron-banner
  shift
fi
exec "build/release/$program" "$@"
