#!/usr/bin/env bash
# Turns the SVG sources of the page's pictures into the WebP files that the build embeds.
# The WebP files are committed; run this after changing a picture.
set -euo pipefail
"$(dirname "$0")/pakete-installieren.sh" bilder
cd "$(dirname "$0")/../oberflaeche/seite"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in logo wasserzeichen didoda; do
  rsvg-convert "bilder/$name.svg" -o "$tmp/$name.png"
  cwebp -quiet -q 88 -alpha_q 100 -exact "$tmp/$name.png" -o "$name.webp"
done
