#!/usr/bin/env bash
# Installs what the build needs with apt-get, builds the programs (no tests, no
# benchmarks: the install preset, in build/install) and installs them; works from any
# folder.
#   bash install.sh [PREFIX]     default /usr/local as root, else ~/.local
#   bash install.sh --deb [DIR]  the Debian packages instead, into DIR (default: here)
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
build="$checkout/build/install"
deb=0
if [ "${1:-}" = "--deb" ]; then
  deb=1
  shift
  out=$(cd "${1:-.}" && pwd)
else
  if [ $# -gt 0 ]; then
    prefix=$1
  elif [ "$(id -u)" -eq 0 ]; then
    prefix=/usr/local
  else
    prefix="$HOME/.local"
  fi
fi
(
  cd "$checkout"
  bash scripts/deps.sh
  cmake --preset install >/dev/null
  cmake --build --preset install
) >&2
if [ $deb -eq 1 ]; then
  (cd "$build" && cpack -G DEB -B "$out" >&2)
  rm -rf "$out/_CPack_Packages"
  ls "$out"/tessaron*.deb
else
  cmake --install "$build" --prefix "$prefix"
fi
