#!/usr/bin/env bash
# Redraws the program's icons from brelu.svg with rsvg-convert (package
# librsvg2-bin), and with --background the window's picture with ImageMagick;
# the PNGs are committed, so building needs neither this script nor its tools.
#   brelu.svg          the source, installed as hicolor/scalable
#   brelu.png          256 x 256: hicolor/256x256 and beside the program
#   brelu-N.png        N x N for N = 16, 24, 32, 48, 64, 128: hicolor/NxN; the
#                      window icon takes 16 to 64
#   background.png     the 16 x 16 picture at the top-left corner of the window
set -euo pipefail
cd "$(dirname "$0")"

render() { # render SIZE FILE
    rsvg-convert --width "$1" --height "$1" --format png --output "$2" brelu.svg
}
render 256 brelu.png
for size in 16 24 32 48 64 128; do
    render "$size" "brelu-$size.png"
done

if [ "${1:-}" = --background ]; then
    convert -size 16x16 xc:'#BFCDDB' \
        -fill '#2F4A8A' -draw 'roundrectangle 1,1 14,14 3,3' \
        -fill '#F4F1E6' -draw 'rectangle 4,4 11,11' \
        -fill '#FF0000' -draw 'rectangle 7,5 8,10' -draw 'rectangle 5,7 10,8' \
        -strip PNG32:background.png
fi
