#!/usr/bin/env bash
# A start that the editor refuses (its start-up checks fail) never showed a page, so it
# leaves no recovery copy and does not push the kept copies out.
#   recovery_refused_starts.sh EDITOR WORK
set -u
editor=$1 work=$2
fail() { echo "recovery refused starts: $*" >&2; exit 1; }
rm -rf "$work"
folder="$work/state/tessaron/recovery"
mkdir -p "$folder" "$work/empty"
export XDG_STATE_HOME="$work/state"
# The ten copies kept, as earlier runs left them, and already told of.
for i in $(seq 10 19); do echo "copy $i" >"$folder/010000$i.TIF"; done
echo 01000019.TIF >"$folder/.told"
before=$(ls -A "$folder" | sort)

# options | what the editor says
cases=(
  "--no-mouse|Tamber Mouse Driver not installed."
  "--no-mouse --adapter ega|Tamber Mouse Driver not installed."
  "--no-mouse --adapter cga|Tamber Mouse Driver not installed."
  "--no-mouse --adapter hercules|Tamber Mouse Driver not installed."
  "--memory 1|Not enough memory."
  "--memory 300|Not enough memory."
  "--no-mouse --memory 1|Tamber Mouse Driver not installed."
  "--adapter ega-mono|Not correct video mode."
  "--adapter vga-mono|Not correct video mode."
  "--data-dir $work/empty|Cannot open ZOL8X8.FNT file."
)
for c in "${cases[@]}"; do
  options=${c%%|*} said=${c#*|}
  # shellcheck disable=SC2086
  "$editor" --headless $options >"$work/out.txt" 2>"$work/err.txt" </dev/null
  grep -qF "$said" "$work/out.txt" "$work/err.txt" || fail "$options: not '$said': $(cat "$work/out.txt" "$work/err.txt")"
  ! grep -q "copy is in\|cannot write the recovery copy" "$work/err.txt" || fail "$options: $(cat "$work/err.txt")"
  after=$(ls -A "$folder" | sort)
  [ "$after" = "$before" ] || fail "$options changed the recovery folder: $after"
done
echo "recovery refused starts: ok"
