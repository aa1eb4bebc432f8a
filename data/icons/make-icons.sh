#!/usr/bin/env bash
# Redraws the program's pictures with ImageMagick; the PNGs are committed, so
# building needs neither this script nor ImageMagick.
#   brelu.png       the program's icon for the desktop menu (hicolor/256x256), 256 x 256
#   brelu-48.png    the same at 48 x 48: the window icon and hicolor/48x48
#   background.png  the 16 x 16 picture at the top-left corner of the window
set -euo pipefail
cd "$(dirname "$0")"

# A letter tile: a hidden letter "*" beside a found one "B".
convert -size 256x256 xc:none \
    -fill '#2F4A8A' -draw 'roundrectangle 8,8 247,247 40,40' \
    -fill '#F4F1E6' -draw 'roundrectangle 28,52 124,204 14,14' \
    -fill '#F4F1E6' -draw 'roundrectangle 132,52 228,204 14,14' \
    -font DejaVu-Sans-Mono-Bold -pointsize 120 \
    -fill '#FF0000' -annotate +44+185 '*' \
    -fill '#2F4A8A' -annotate +144+172 'B' \
    -strip PNG32:brelu.png
convert brelu.png -resize 48x48 -strip PNG32:brelu-48.png

convert -size 16x16 xc:'#BFCDDB' \
    -fill '#2F4A8A' -draw 'roundrectangle 1,1 14,14 3,3' \
    -fill '#F4F1E6' -draw 'rectangle 4,4 11,11' \
    -fill '#FF0000' -draw 'rectangle 7,5 8,10' -draw 'rectangle 5,7 10,8' \
    -strip PNG32:background.png
