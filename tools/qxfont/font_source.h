// A font as qxfont builds it: its description and its shapes' bytes, which
// become a compiled shape file, and the shape source text (.SHP) that
// describes the same, read and written.
//
// Shape source, as the host's shape compiler reads it: lines; ";" starts a
// comment; "*BIGFONT n,r,first,last,..." opens a big font (n shapes, r
// escape ranges); "*UNIFONT,6,name" and then "above,below,modes,encoding,
// type,0" a unifont; every shape is "*number,defbytes,name" and then its
// definition bytes, comma-separated, over as many lines as it takes,
// ending in 0.  Numbers are decimal, or hexadecimal with a leading 0 ("012"
// is 18); parentheses only group.  Every value is one byte, and must fit
// what its byte holds, but the two-byte shape numbers: the one after a
// unifont's code 7 (written as one number, 7,020AC, or as its two bytes
// when the high one is 0, 7,(0,041)) and the one of a big font's extended
// subshape, 7,0,number,x,y,width,height; both are stored high byte first.
// The arguments of the arc codes 10 and 11 that give the direction,
// "(-)0SC", are written signed and stored with the sign in the top bit;
// every other negative value is a signed byte (two's complement).
#ifndef QX_TOOLS_QXFONT_FONT_SOURCE_H
#define QX_TOOLS_QXFONT_FONT_SOURCE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/shape/shape_file.h"

namespace qxfont {

struct SourceShape {
    std::uint32_t number = 0;
    std::string name;
    std::string bytes;  // the definition bytes, ending in 0
};

struct FontSource {
    cad::shape::FontKind kind = cad::shape::FontKind::shapes;
    std::string name;
    int above = 0, below = 0, modes = 0;
    int width = 0;  // big font: character width
    std::vector<cad::shape::EscapeRange> escapes;
    std::vector<SourceShape> shapes;  // without the description
};

// The compiled shape file; shapes in ascending order of number.
std::string compile(const FontSource &font);

struct ParseResult {
    FontSource font;
    std::string error;  // "line N: ..." when the source is malformed
    bool ok() const { return error.empty(); }
};
ParseResult parse_source(std::string_view text);

// The shape source of a compiled file, one command to a group.
std::string source_text(const cad::shape::ShapeFile &file);

// The font of a compiled file, its shapes' bytes as they are.
FontSource from_file(const cad::shape::ShapeFile &file);

}  // namespace qxfont

#endif
