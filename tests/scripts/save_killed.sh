#!/usr/bin/env bash
# A save over an existing file, the editor killed (SIGKILL, injected by strace) at each
# system call that replaces the file: the saved name must hold the old page or the new
# one, whole, and the next save must still work whatever the kill left behind.
#   save_killed.sh EDITOR WORK
set -u
editor=$1 work=$2
if ! command -v strace >/dev/null; then
  echo "save_killed: strace is not installed (apt-get install strace)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/disk"
cd "$work/disk" || exit 1
run() { "$editor" --headless --no-recovery --script "$1" >/dev/null 2>&1; }
printf 'drag 100 100 300 100\nclick 127 15\nclick 150 68\nclick 190 66\ntype "scene\\r"\nwait 2\n' >../first.txt
printf 'drag 100 200 300 200\nclick 127 15\nclick 150 68\nclick 190 66\ntype "scene\\r"\nwait 2\n' >../second.txt
# The page of each save, made without a kill.
run ../second.txt && mv SCENE.TIF ../new.tif
run ../first.txt && cp SCENE.TIF ../old.tif
if [ ! -s ../old.tif ] || [ ! -s ../new.tif ] || cmp -s ../old.tif ../new.tif; then
  echo "save_killed: the two saves did not give two pages" >&2
  exit 1
fi
failed=0
# Each point: the system calls, and which of them (the first, the second...) is killed.
for point in link,linkat:1 rename,renameat,renameat2:1 rename,renameat,renameat2:2 unlink,unlinkat:1 unlink,unlinkat:2 fsync:1 fsync:2 fsync:3 \
  openat:40 write:3 close:30; do
  calls=${point%:*} when=${point#*:}
  rm -f ./*
  cp ../old.tif SCENE.TIF
  { strace -f -o /dev/null -e "inject=$calls:signal=SIGKILL:when=$when" \
    "$editor" --headless --no-recovery --script ../second.txt >/dev/null 2>&1; } 2>/dev/null
  if cmp -s SCENE.TIF ../old.tif; then
    holds=old
  elif cmp -s SCENE.TIF ../new.tif; then
    holds=new
  else
    echo "save_killed: killed at $point, SCENE.TIF is neither page: $(ls -l)" >&2
    failed=1
    continue
  fi
  # The next save, over whatever is left.
  if ! run ../second.txt || ! cmp -s SCENE.TIF ../new.tif; then
    echo "save_killed: after a kill at $point (the name held the $holds page), the next save failed" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "save_killed: the saved name held a whole page after every kill"
exit $failed
