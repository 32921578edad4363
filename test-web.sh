#!/usr/bin/env bash
# The browser tests: builds the web build (web.sh) and the native programs, then runs
# the headless scenarios' scripts in headless Chromium and compares what the page
# shows, saves and prints with the native headless run; then the page by touch, on a
# phone's screen and offline (tests/web/phone_cases.py). Arguments go to the test
# program (-k NAME runs the cases whose name contains NAME).
set -euo pipefail
cd "$(dirname "$0")"
bash web.sh
bash scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "${WEB_JOBS:-$(nproc)}" --target tessaron tessaron-banner tessaron-convert
# Debian's Python, which has Debian's selenium.
exec /usr/bin/python3 tests/web/browser_test.py --site build/web --editor build/debug/tessaron "$@"
