#!/usr/bin/env bash
# Renders the PNG icons from corvena.svg (needs rsvg-convert, package
# librsvg2-bin). The PNGs are kept in the repository, so building does not
# need this; run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" corvena.svg --output "corvena-$size.png"
done
