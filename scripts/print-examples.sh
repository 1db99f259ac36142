#!/usr/bin/env bash
# Installs what is needed, builds, and prints the sources in examples/ to PDF
# files with the built-in PDF printer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" plain
echo "Printing is not built yet; showing how examples/ splits into code and comments instead."
"$root/build/src/corvena" scan --config "$root/build/CORV20.INI" "$root"/examples/*
