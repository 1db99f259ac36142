#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once as built (then
# printing through CUPS, scripts/cups-test.sh, and the Debian package,
# scripts/package-test.sh), once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
"$root/scripts/build.sh" plain
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
# Real printing through CUPS; needs root, which CI has.
"$root/scripts/cups-test.sh" "$root/build/src/corvena"
# The Debian package: built, installed with apt, checked, removed (needs root, which CI has).
"$root/scripts/package-test.sh"

"$root/scripts/build.sh" sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# Fuzzing: each libFuzzer target for a bounded time (FUZZ_SECONDS, default 60).
echo "== Fuzz targets"
"$root/scripts/fuzz.sh"
