#!/usr/bin/env bash
# Builds the editor and the banner for the browser into build/web/, a static site
# (index.html, page.js, the programs' .js and .wasm, the font files). Installs what
# the web build needs with apt-get (scripts/web-packages.txt) when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh scripts/web-packages.txt
# emscripten's JavaScript optimizer finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
# emscripten builds its system libraries into a cache on first use; Debian's is only
# writable by root.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tessaron-emscripten"
fi
cmake --preset web >/dev/null
cmake --build --preset web -j "${WEB_JOBS:-$(nproc)}"
echo "web build: $(pwd)/build/web"
