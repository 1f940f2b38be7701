// One line of text drawn as the host draws it, in the text's own frame:
// the pen starts at (0, 0) on the baseline, x runs along the line, before
// any rotation or mirroring.
//
//   - A byte goes through the primary font (its shape of that number; a
//     unifont's shape of the byte's character in code page 1256); a byte
//     the primary font lacks is looked up among the big font's one-byte
//     shapes, and a byte neither has draws nothing.
//   - An escape byte of the big font's ranges and the byte after it are one
//     character of the big font, shape escape * 256 + byte; a lone escape
//     byte at the end is dropped.
//   - The control codes of the primary font's text: "%%d" degree, "%%p"
//     plus-minus, "%%c" diameter (shapes 256, 257, 258, else the bytes
//     B0, B1 and nothing), "%%%" a percent sign, "%%nnn" the byte of that
//     decimal value, "%%o" and "%%u" overline and underline on and off.
//   - Each glyph ends where its shape leaves the pen, which is where the
//     next one starts: a font whose glyphs move the pen leftwards draws its
//     characters right to left.
//   - The text height is the primary font's "above" (a big font's
//     character height) scaled to `height`; the width factor stretches x,
//     the obliquing angle slants the line by moving every point right by
//     y * tan(angle).
//   - Vertical text runs the shapes' vertical-only commands, which stack
//     the characters downwards.
#ifndef QX_PLATFORM_CAD_SHAPE_TEXT_LAYOUT_H
#define QX_PLATFORM_CAD_SHAPE_TEXT_LAYOUT_H

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/shape_program.h"

namespace cad::shape {

// A font as text drawing uses it: the file and its glyphs, each shape
// interpreted once (horizontal and vertical apart).
class Font {
public:
    explicit Font(std::shared_ptr<const ShapeFile> file) : file_(std::move(file)) {}
    const ShapeFile &file() const { return *file_; }
    // The glyph of a shape; null when the font has no such shape.
    const Glyph *glyph(std::uint32_t number, bool vertical) const;

private:
    std::shared_ptr<const ShapeFile> file_;
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

struct FontPair {
    const Font *primary = nullptr;  // no primary font: nothing is drawn
    const Font *big = nullptr;
};

struct TextShape {
    double height = 0.2;
    double width_factor = 1.0;
    double oblique = 0.0;  // radians
    bool vertical = false;
};

struct Line {
    std::vector<Polyline> strokes;  // empty when only measured
    Bounds ink;                     // the strokes' extents
    Bounds box;                     // the ink and the pen's path from (0, 0) to its end
    Point pen_end;
    double top = 0;                 // the cap line: the text height
    double bottom = 0;              // the primary font's descender line (negative)
};

// Lays out a line; with `strokes` false only the extents are worked out.
Line lay_out_line(std::string_view text, const FontPair &fonts, const TextShape &shape,
                  bool strokes = true);

}  // namespace cad::shape

#endif
