#!/bin/sh
# The Qalamix tour: the CAD host qxcad starts with the application on a new
# drawing and runs tools/demo.scr, which makes an Arabic-capable text style
# in the QXSTYLE dialog (drawn with its font previews into out/qxstyle.svg),
# types two lines of Arabic with numbers and a Latin word live through
# DTEXT (one mended with Backspace), continues below with Enter at the first
# prompt, types a line in a Latin-only style through the host's own DTEXT,
# fills in a title block of Arabic attributes through DDATTE, corrects a
# line through DDEDIT, writes a multiline Arabic note with QXMTEXT (the
# dialogs shown as the terminal shows them), shows the stored texts
# converted back with (QX_CONV ... 0), turns a few English labels into
# Arabic with QXDICT and teaches it a new term, makes the title block's
# title bold with QXBOLDEN, and saves the drawing as out/demo.dxf, with its
# pictures out/demo.png and out/demo.svg.  The tour runs on a copy of the
# product folder (out/tour-product), so that neither the term it teaches nor
# the font list file QXSTYLE writes reaches the product's own.  The
# transcript is shown in UTF-8.
# Usage: sh tools/demo.sh BUILD_DIR
set -e
build=${1:-build}
here=$(dirname "$0")
qxcad="$build/bin/qxcad"
if [ ! -x "$qxcad" ] || [ ! -x "$build/bin/qxplot" ] || [ ! -f "$build/qalamix/QALAMIX.ARX" ]; then
    echo "demo: $qxcad, $build/bin/qxplot or $build/qalamix/QALAMIX.ARX is not built (run make first)" >&2
    exit 1
fi
mkdir -p out
rm -f out/demo.dxf out/demo.png out/demo.svg out/qxstyle.svg
rm -rf out/tour-product
cp -R "$build/qalamix" out/tour-product
rm -f out/tour-product/QALAMIX.INI out/tour-product/QALAMIX.OLD
QALAMIX_PRODUCT=out/tour-product "$qxcad" --script "$here/demo.scr"
echo
if [ -f out/qxstyle.svg ]; then
    echo "demo: the style dialog is drawn in out/qxstyle.svg"
fi
if [ -f out/demo.dxf ]; then
    echo "demo: the drawing is saved in out/demo.dxf"
else
    echo "demo: out/demo.dxf was not written" >&2
    exit 1
fi
# Its pictures, drawn by qxplot as the host draws the drawing.
for picture in out/demo.png out/demo.svg; do
    "$build/bin/qxplot" out/demo.dxf "$picture"
    echo "demo: its picture is $picture"
done
