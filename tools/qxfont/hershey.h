// The Hershey fonts in James Hurt's text form (.jhf): one glyph a record,
// its number in columns 1-5, the count of coordinate pairs in 6-8, then the
// pairs as characters, each coordinate its letter's distance from "R".  The
// first pair is the glyph's left and right edge; " R" lifts the pen.  A
// record may go on over further lines.  The y axis points down; the roman
// fonts' baseline is at 9 and their capitals reach -12.
#ifndef QX_TOOLS_QXFONT_HERSHEY_H
#define QX_TOOLS_QXFONT_HERSHEY_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/qxfont/glyph_encoder.h"

namespace qxfont {

struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<Stroke> strokes;  // Hershey coordinates
};

struct HersheyFont {
    std::vector<HersheyGlyph> glyphs;  // in file order: ASCII 32 on
    std::string error;
};

HersheyFont read_hershey(std::string_view text);

}  // namespace qxfont

#endif
