#!/usr/bin/env bash
# Times the desktop program from its start to a visible main window holding
# 1,000 entries restored from the configuration file, under Xvfb with a
# window manager. Usage: bench/startup-bench.sh [corvena executable] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/src/corvena}
runs=${2:-7}

for tool in Xvfb xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt install xvfb xdotool openbox)" >&2; exit 2; }
done

work=$(mktemp -d)
display=:$((RANDOM % 500 + 100))
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# A configuration made by the program itself, then 1,000 files added to it.
"$exe" printers --config "$work/CORV20.INI" >/dev/null
{
  echo "[Files]"
  echo "Number=1000"
  for i in $(seq 0 999); do printf 'File%d=/home/user/src/module%04d.c\n' "$i" "$i"; done
} >>"$work/CORV20.INI"

times=()
for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  DISPLAY=$display XDG_RUNTIME_DIR=$work "$exe" --config "$work/CORV20.INI" >/dev/null 2>&1 &
  app=$!
  # Polled every few milliseconds (xdotool's own --sync waits half a second).
  until DISPLAY=$display xdotool search --onlyvisible --name '^Corvena$' >/dev/null 2>&1; do
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
  times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to a visible main window with 1000 entries, ms: ${times[*]}"
echo "median: ${sorted[$((runs / 2))]} ms (target: under 500 ms)"
