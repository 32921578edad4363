#!/bin/sh
# Runs the editor (the arguments) in its window and writes the window's title, as the
# window manager sees it, to the file $TITLE_FILE; exits with the editor's status.
"$@" &
editor=$!
i=0
while [ $i -lt 200 ]; do
  if command -v xdotool >/dev/null && xdotool search --name 'tessaron' getwindowname >"$TITLE_FILE" 2>/dev/null; then
    break
  fi
  i=$((i + 1))
  sleep 0.05
done
wait $editor
