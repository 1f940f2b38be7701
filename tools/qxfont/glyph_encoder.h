// Pen strokes on the integer grid of a font turned into shape bytes: every
// stroke is reached with the pen up and drawn with it down, with vector
// bytes where a displacement is one of the sixteen directions and
// displacement runs (code 9) elsewhere; the pen then moves, up, to where
// the glyph ends.  Vertical-only moves (code 14) take the pen from the top
// centre of a character cell to the glyph's start and from its end to the
// top centre of the next cell.
#ifndef QX_TOOLS_QXFONT_GLYPH_ENCODER_H
#define QX_TOOLS_QXFONT_GLYPH_ENCODER_H

#include <optional>
#include <string>
#include <vector>

namespace qxfont {

struct Step {
    int x = 0, y = 0;
    bool operator==(const Step &) const = default;
};
using Stroke = std::vector<Step>;

struct GlyphDraft {
    std::vector<Stroke> strokes;  // absolute points from the glyph's start
    Step end;                     // where the pen ends
    std::optional<Step> vertical_in, vertical_out;  // vertical text's moves
    // Points and end in 1/divisor units of the font: the glyph divides its
    // vector lengths by it (code 3) and multiplies them back at its end.
    int divisor = 1;
};

// The definition bytes, ending in 0.
std::string encode_glyph(const GlyphDraft &glyph);

}  // namespace qxfont

#endif
