#!/usr/bin/env bash
# Measures the print job over about 20 MB of real C sources, first those
# that are ASCII throughout, then all of them (UTF-8): on the test device
# with its trace discarded (layout and device calls) and into a PDF (MB of
# source per second, pages per second); then the peak memory of `corvena
# print` writing one PDF of 10,000 pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dpkg-query -W -f='${Status}' time 2>/dev/null | grep -q "install ok installed" || {
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends time >/dev/null
}
ascii=$("$root/bench/kernel-sources.sh" ascii)
source=$("$root/bench/kernel-sources.sh")
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target bench_print corvena >/dev/null
for file in "$ascii" "$source"; do
  echo "source: $file ($(du -m "$file" | cut -f1) MB)"
  "$root/build-bench/bench/bench_print" "$file"
done

# Over 10,000 pages: the PDF printer's default page holds 55 rows.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { for (i = 0; i < 560000; i++)
  printf "static int value_%06d = %6d; /* row %d of a long generated table */\n", i, i % 997, i }' \
  >"$work/table.c"
/usr/bin/time -f "%e %M" -o "$work/time" "$root/build-bench/src/corvena" print \
  --config "$work/CORV20.INI" --quiet --output "$work" "$work/table.c"
read -r seconds peak <"$work/time"
pages=$(pdfinfo "$work/table.c.pdf" | awk '/^Pages:/ { print $2 }')
echo "one PDF of $pages pages: $seconds s, peak memory $((peak / 1024)) MB," \
  "file $(du -m "$work/table.c.pdf" | cut -f1) MB"
