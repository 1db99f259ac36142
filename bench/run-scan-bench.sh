#!/usr/bin/env bash
# Builds the benchmarks and measures choosing the encoding + reading + tab
# expansion + C scanning over about 20 MB of real C sources: first those
# that are ASCII throughout (read byte for byte), then all of them (UTF-8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
ascii=$("$root/bench/kernel-sources.sh" ascii)
source=$("$root/bench/kernel-sources.sh")
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target bench_scan
for file in "$ascii" "$source"; do
  echo "source: $file ($(du -m "$file" | cut -f1) MB)"
  "$root/build-bench/bench/bench_scan" "$file"
done
