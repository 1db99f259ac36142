#!/usr/bin/env bash
# Builds the benchmarks and measures reading + tab expansion + C scanning
# over about 25 MB of real C sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
source=$("$root/bench/kernel-sources.sh")
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target bench_scan
echo "source: $source ($(du -m "$source" | cut -f1) MB)"
"$root/build-bench/bench/bench_scan" "$source"
