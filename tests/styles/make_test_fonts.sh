#!/bin/sh
# Writes the font files the style tests find on their support path, beside
# the product's own fonts, into the folder given: a shape font that cannot
# be written vertically (flat), outline fonts (arial.ttf, a PostScript
# cour____.pfb), and big fonts that are no list's entries (velot2) or that
# have no bold companions (temp$).  Each holds only its font-description
# shape, enough for the host and the application to find it and tell its
# kind.
#
#   "AutoCAD-86 shapes 1.0" CR LF 0x1A, lowest 0, highest 0, count 1,
#   index: shape 0 and its length, shape 0: name NUL, above, below, modes, 0
#   "AutoCAD-86 bigfont 1.0" CR LF 0x1A, entries 1, shapes 1, ranges 1,
#   range 127..127, index: shape 0, length, offset 43, shape 0 as above
set -e
out=$1
mkdir -p "$out"

u16() { printf '\\%03o\\%03o' $(($1 % 256)) $(($1 / 256)); }

shape_font() {  # file modes
    name="$(basename "$1") test font"
    {
        printf 'AutoCAD-86 shapes 1.0\r\n\032'
        printf "$(u16 0)$(u16 0)$(u16 1)$(u16 0)$(u16 $((${#name} + 5)))"
        printf '%s' "$name"
        printf "\000\010\002$(printf '\\%03o' "$2")\000"
    } > "$out/$1"
}

big_font() {  # file
    name="$(basename "$1") test font"
    {
        printf 'AutoCAD-86 bigfont 1.0\r\n\032'
        printf "$(u16 1)$(u16 1)$(u16 1)$(u16 127)$(u16 127)"
        printf "$(u16 0)$(u16 $((${#name} + 5)))$(u16 43)$(u16 0)"
        printf '%s\000\010\002\000\000' "$name"
    } > "$out/$1"
}

shape_font flat.shx 0
printf '\000\001\000\000' > "$out/arial.ttf"
printf '\200\001' > "$out/cour____.pfb"
big_font velot2.shx
big_font 'temp$.shx'
