#!/usr/bin/env bash
# Takes the screenshots the README shows: the main window holding the
# examples, and the preview of one of them. Runs the desktop program on a
# private X server (Xvfb) with a window manager, so it needs a build and the
# packages xvfb, openbox, xdotool and imagemagick.
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/images}
corvena=$build/src/corvena
[ -x "$corvena" ] || { echo "no program at $corvena: build first" >&2; exit 1; }
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt install xvfb openbox xdotool imagemagick)" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" ${made:+"$made"}
}
pids=()
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display XDG_RUNTIME_DIR=$work
sleep 1
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

# A fresh configuration, so the shots show the defaults.
# The list shows whole paths: give the examples a short one when it is free.
projects=/tmp/projects
if mkdir "$projects" 2>/dev/null; then
  made=$projects
else
  projects=$work/projects; mkdir "$projects"
fi
cp -r "$root/examples" "$projects/examples"
(cd "$projects" && exec "$corvena" --config "$work/CORV20.INI" examples/*) >"$work/log" 2>&1 & pids+=($!)
window() {  # waits for a window whose title matches, prints its id
  local id=""
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "no window \"$1\" appeared" >&2; cat "$work/log" >&2
  exit 1
}
main=$(window '^Corvena')
sleep 1
import -window "$main" -frame "$out/main-window.png"

# Select the C example (the last) and open its preview from the keyboard.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 150 139 click 1
xdotool key ctrl+shift+p
preview=$(window 'Preview')
sleep 2
xdotool windowsize --sync "$preview" 900 800
sleep 1
import -window "$preview" -frame "$out/preview.png"
echo "screenshots in $out"
