#!/usr/bin/env bash
# Installs what is needed, builds, and prints the sources in examples/ to PDF
# files with the built-in PDF printer, one document per source, into out/examples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" plain
out="$root/out/examples"
mkdir -p "$out"
"$root/build/src/corvena" print --output "$out" "$root"/examples/*
echo "Printed to $out:"
ls -1 "$out"
