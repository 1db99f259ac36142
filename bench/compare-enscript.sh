#!/usr/bin/env bash
# Prints the C files of the kernel's kernel/, mm/ and lib/ (about 22 MB) with
# `corvena print` to PDF and with GNU enscript (comment highlighting,
# PostScript) in one run, and reports both times, their ratio, pages per
# second and peak memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
need=()
for package in enscript time; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
"$root/bench/kernel-sources.sh" >/dev/null
list=${CORVENA_BENCH_DIR:-/tmp/corvena-bench}/kernel-files.txt
mapfile -t files <"$list"

cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target corvena >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pdf"
bytes=$(cat "${files[@]}" | wc -c)
echo "sources: ${#files[@]} files, $((bytes / 1000000)) MB"

measure() {  # label, then the command; prints seconds and peak kB
  local label=$1; shift
  if ! /usr/bin/time -f "%e %M" -o "$work/$label.time" "$@" >/dev/null 2>"$work/$label.err"; then
    echo "$label failed:" >&2
    tail -5 "$work/$label.err" >&2
    return 1
  fi
  read -r seconds peak < <(tail -n 1 "$work/$label.time")
  echo "$seconds $peak"
}

# Both print every file: the kernel's comments hold a few non-ASCII names.
read -r corvenaSeconds corvenaPeak < <(measure corvena "$root/build-bench/src/corvena" print \
  --config "$work/CORV20.INI" --quiet --binary print --output "$work/pdf" "${files[@]}")
read -r enscriptSeconds enscriptPeak < <(measure enscript enscript -E --color=0 -q \
  -o "$work/out.ps" "${files[@]}")

corvenaPages=0
for pdf in "$work"/pdf/*.pdf; do
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  corvenaPages=$((corvenaPages + ${pages:-0}))
done
enscriptPages=$(grep -c '^%%Page:' "$work/out.ps" || true)

awk -v cs="$corvenaSeconds" -v es="$enscriptSeconds" -v cp="$corvenaPages" \
    -v ep="$enscriptPages" -v cm="$corvenaPeak" -v em="$enscriptPeak" -v b="$bytes" 'BEGIN {
  printf "corvena print (PDF):  %7.2f s  %6d pages  %7.0f pages/s  %6.1f MB/s  peak %6.1f MB\n", cs, cp, cp / cs, b / cs / 1e6, cm / 1024
  printf "enscript -E (PS):     %7.2f s  %6d pages  %7.0f pages/s  %6.1f MB/s  peak %6.1f MB\n", es, ep, ep / es, b / es / 1e6, em / 1024
  printf "ratio corvena/enscript: %.2f\n", cs / es
}'
