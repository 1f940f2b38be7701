// Glyph artwork between its sources and the shape bytes: strokes in the
// target font's units with the point where the pen ends, moved, scaled and
// rounded onto the integer grid the shape bytes hold.
#ifndef QX_TOOLS_QXFONT_GLYPH_ART_H
#define QX_TOOLS_QXFONT_GLYPH_ART_H

#include <string>
#include <vector>

#include "platform/cad/shape/shape_file.h"
#include "tools/qxfont/font_source.h"
#include "tools/qxfont/glyph_encoder.h"
#include "tools/qxfont/outline_font.h"

namespace qxfont {

struct Art {
    std::vector<Path> strokes;
    cad::shape::Point end;
};

// Every point moved by (dx, dy) after scaling by (sx, sy).
Art transformed(const Art &art, double sx, double sy, double dx, double dy);
cad::shape::Bounds ink_of(const Art &art);

// Rounded onto the grid of 1/divisor units, repeated points dropped.
GlyphDraft draft_of(const Art &art, int divisor = 1);

// A shape of a compiled font drawn back into artwork (horizontal text).
Art art_of_shape(const cad::shape::ShapeFile &font, std::uint32_t number);

// Reads a compiled font; null and an error when it cannot.
std::shared_ptr<const cad::shape::ShapeFile> read_font_file(const std::string &path, std::string &error);

// The path of an input file: as given, else in one of the folders.
std::string find_input(const std::string &name, const std::vector<std::string> &folders);

}  // namespace qxfont

#endif
