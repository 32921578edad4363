#!/bin/sh
# Runs a command on a virtual X server of its own. The server picks a free display
# itself (-displayfd), so runs at the same time do not race for a display number;
# -noreset keeps it from restarting (and refusing connections) whenever the last
# window of one test closes before the next test opens its own.
# Listing a GoogleTest program's cases opens no window.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
dir=$(mktemp -d) || exit 2
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
i=0
while [ ! -s "$dir/display" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 $server 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 2
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
