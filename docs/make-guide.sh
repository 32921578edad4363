#!/bin/bash
# Remakes the pictures of docs/guide.md, headless, on VGA. Every docs/guide/NAME.script
# runs on its own in a fresh folder, which is its drive C: and where its `screenshot`
# lines write: each `screenshot FILE.png` line gives FILE.png, and a script without such
# lines gives its screen at the end as NAME.png. Lines of a script that steer its run:
#   # host: OPTION...           more host options (split into words, no shell)
#   # program: banner           run the banner program instead of the editor
#   # picture: FILE NAME.png    keep a picture the run wrote elsewhere (a printer's page)
#
#   bash docs/make-guide.sh [--out DIR] [--editor PATH] [--banner PATH] [NAME...]
#
# --out: where the pictures go (default docs/guide); the programs default to the debug
# build, else the release build, else tessaron and tessaron-banner on the PATH.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="$here/guide"
editor=""
banner=""
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --editor) editor="$2"; shift 2 ;;
    --banner) banner="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-guide.sh: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done

find_program() {
  local name="$1" preset
  for preset in debug release install; do
    if [ -x "$root/build/$preset/$name" ]; then echo "$root/build/$preset/$name"; return; fi
  done
  command -v "$name" || { echo "make-guide.sh: $name not found: build it first (cmake --build --preset debug)" >&2; exit 2; }
}
[ -n "$editor" ] || editor="$(find_program tessaron)"
[ -n "$banner" ] || banner="$(find_program tessaron-banner)"

if [ ${#names[@]} -eq 0 ]; then
  for s in "$here"/guide/*.script; do names+=("$(basename "$s" .script)"); done
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for name in "${names[@]}"; do
  script="$here/guide/$name.script"
  [ -f "$script" ] || { echo "make-guide.sh: no script $script" >&2; status=2; continue; }
  program="$editor"
  host=()
  keep=()
  while IFS= read -r line; do
    case "$line" in
      "# host: "*) read -r -a words <<< "${line#\# host: }"; host+=("${words[@]}") ;;
      "# program: banner") program="$banner" ;;
      "# picture: "*) keep+=("${line#\# picture: }") ;;
    esac
  done < "$script"
  run="$work/$name"
  mkdir -p "$run"
  # No recovery copies of the demonstration pages.
  [ "$program" = "$banner" ] || host=(--no-recovery "${host[@]}")
  if ! (cd "$run" && "$program" --headless --adapter vga "${host[@]}" \
          --script "$script" --screenshot "$work/$name-end.png" > "$run/output.txt" 2>&1); then
    echo "make-guide.sh: $name: the run failed:" >&2
    cat "$run/output.txt" >&2
    status=1
    continue
  fi
  # A script with screenshot lines has those pictures alone.
  if ! compgen -G "$run/*.png" > /dev/null; then mv "$work/$name-end.png" "$run/$name.png"; fi
  for pair in "${keep[@]}"; do
    read -r from to <<< "$pair"
    case "$from/$to" in
      /*|*..*) echo "make-guide.sh: $name: '$pair': pictures stay inside the run's folder" >&2; status=2; continue ;;
    esac
    if [ -f "$run/$from" ]; then cp "$run/$from" "$run/$to"
    else echo "make-guide.sh: $name: the run wrote no $from" >&2; status=1; fi
  done
  for picture in "$run"/*.png; do
    cp "$picture" "$out/"
  done
done
exit $status
