// An outline font (TrueType, OpenType) read with FreeType, its glyphs
// chosen by character or, through HarfBuzz, by the shaping of a character
// in context, and drawn as strokes: the outlines flattened, or a single
// line through the middle of each stroke (the glyph rasterised and thinned
// to its skeleton).
#ifndef QX_TOOLS_QXFONT_OUTLINE_FONT_H
#define QX_TOOLS_QXFONT_OUTLINE_FONT_H

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/shape/shape_program.h"

namespace qxfont {

using Path = cad::shape::Polyline;

// Font units to the target grid: x' = (x + shift) * scale, y' = y * scale.
struct Placement {
    double scale = 1;
    double shift = 0;
};

class OutlineFont {
public:
    // Null, with the reason in `error`, when the file cannot be read.
    static std::unique_ptr<OutlineFont> open(const std::string &path, std::string &error);
    ~OutlineFont();
    OutlineFont(const OutlineFont &) = delete;
    OutlineFont &operator=(const OutlineFont &) = delete;

    // The glyph the font maps the character to; 0 for none.
    unsigned glyph_of(char32_t ch) const;
    // The glyphs HarfBuzz chooses for text[at, at + count) when it shapes
    // the whole text right to left as Arabic, each placed (font units) from
    // the left end of the group, and the group's advance; empty when those
    // characters have no glyph.
    struct Placed {
        unsigned glyph;
        double x, y;
    };
    struct Shaped {
        std::vector<Placed> glyphs;
        double advance = 0;
    };
    Shaped shaped(const std::u32string &text, std::size_t at, std::size_t count) const;
    double advance(unsigned glyph) const;  // font units
    // The glyph's top (font units), for sizing.
    double top(unsigned glyph) const;

    // The closed outlines on the target grid, flattened to within
    // `tolerance` there.
    std::vector<Path> outlines(unsigned glyph, Placement p, double tolerance) const;
    std::vector<Path> outlines(const Shaped &glyphs, Placement p, double tolerance) const;
    // The skeleton of the glyph rasterised with `oversample` pixels per
    // target unit; the dots of letters (solid figures that fit in a `dot`
    // units square, each contour on its own) are drawn as small marks.
    std::vector<Path> skeleton(unsigned glyph, Placement p, int oversample, double dot) const;
    std::vector<Path> skeleton(const Shaped &glyphs, Placement p, int oversample, double dot) const;

private:
    OutlineFont() = default;
    struct Impl;
    std::vector<Path> skeleton_of(const std::vector<Placed> &glyphs, Placement p, int oversample, double dot) const;
    std::unique_ptr<Impl> impl_;
};

// Drops points that lie within `tolerance` of the line through their
// neighbours (Douglas-Peucker).
Path simplify(const Path &path, double tolerance);

}  // namespace qxfont

#endif
