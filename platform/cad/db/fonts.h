// Finding the fonts a text style names.  The host's own shape fonts are
// built in (txt, simplex, romans, ... monotxt); any other font is a file
// found with ads_findfile, by the name as given and, when it has no
// extension, as a shape font (".shx"), a TrueType font (".ttf") or a
// PostScript font (the name filled with "_" to eight characters, ".pfb" or
// ".pfa").
//
// Whether a font can draw vertical text: the built-in fonts can.  A font
// file tells by its header:
//   - a shape font begins "AutoCAD-86 shapes 1.0" (or 1.1), CR LF, 0x1A,
//     then three little-endian 16-bit numbers (lowest shape number, highest,
//     count), the index (count pairs of 16-bit shape number and byte length)
//     and the shapes' bytes in index order.  Shape 0 describes the font: its
//     name ending in a zero byte, then the bytes above, below and modes;
//     modes 2 means horizontal and vertical, 0 horizontal only.
//   - a big font begins "AutoCAD-86 bigfont 1.0", CR LF, 0x1A, then 16-bit
//     numbers: the index entry count, the shape count and the number of
//     escape-code ranges, the ranges (two 16-bit codes each) and the index
//     (16-bit shape number, 16-bit byte length, 32-bit file offset per
//     entry).  Shape 0 reads as in a shape font.
// A file that cannot tell (another header, no shape 0, a damaged index:
// TrueType fonts among them) does not support vertical text.
#ifndef QX_PLATFORM_CAD_DB_FONTS_H
#define QX_PLATFORM_CAD_DB_FONTS_H

#include <optional>
#include <string>
#include <string_view>

namespace cad {

struct FontInfo {
    std::string name;   // the built-in font's name, or the file's full path
    bool built_in = false;
    bool vertical = false;
};

// Nothing when the font is neither built in nor found.
std::optional<FontInfo> find_font(std::string_view name);

// The base name of a built-in font ("simplex" for "SIMPLEX.SHX"), or nothing.
std::optional<std::string> built_in_font(std::string_view name);

// What a font file's bytes say about vertical text (see above).
bool font_bytes_support_vertical(std::string_view bytes);

}  // namespace cad

#endif
