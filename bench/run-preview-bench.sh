#!/usr/bin/env bash
# The print preview of a 5,000-page source: the first page (the whole source
# laid out once), a page in the middle and the last, and the peak memory
# while paging through 200 pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target bench_preview >/dev/null
CUPS_SERVER=/nonexistent.sock PAPERSIZE=letter "$root/build-bench/bench/bench_preview"
