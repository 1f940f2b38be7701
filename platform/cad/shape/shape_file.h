// Compiled shape files (.SHX), the fonts the host draws text with, read
// from their bytes.  Three kinds, each opening with its signature line,
// CR LF and the byte 0x1A; the numbers of the headers and indexes are
// little-endian (a shape's own two-byte numbers are not: shape_program.h):
//
//   shapes   "AutoCAD-86 shapes 1.0" (or 1.1): 16-bit lowest shape number,
//            highest, count; the index, count pairs of 16-bit shape number
//            and byte length; then the shapes' bytes in index order,
//            optionally followed by "EOF".
//   big font "AutoCAD-86 bigfont 1.0": 16-bit number of characters the
//            source expected (an estimate), number of index entries and
//            number of escape ranges; the ranges (two 16-bit codes each,
//            first and last escape byte); the index, entries of 16-bit shape
//            number, 16-bit byte length and 32-bit file offset (entries with
//            number and length 0 are empty slots).  A two-byte character
//            (escape byte E, then byte B) is shape E * 256 + B.
//   unifont  "AutoCAD-86 unifont 1.0": 32-bit entry count (the font
//            description included), 16-bit length of the description, the
//            description, then per shape a 16-bit Unicode shape number, a
//            16-bit byte length and the bytes.
//
// A shape's bytes are its name ending in NUL, then its definition bytes
// (shape_program.h), ending in 0.  Shape 0 of a shapes file or big font,
// and the unifont's description, describe the font: its name ending in NUL,
// then
//   shapes:   above, below, modes (0 horizontal, 2 also vertical), 0
//   big font: character height, 0, modes, character width, 0
//   unifont:  above, below, modes, encoding, embedding type, 0
// A shapes file without shape 0 is a shape file, not a font.
//
// Reading never looks past the end of the bytes; a file that does not hold
// together is refused with a message naming the file and what is wrong.
#ifndef QX_PLATFORM_CAD_SHAPE_SHAPE_FILE_H
#define QX_PLATFORM_CAD_SHAPE_SHAPE_FILE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad::shape {

enum class FontKind { shapes, bigfont, unifont };

struct EscapeRange {
    std::uint16_t first, last;
};

// Where a shape's bytes lie in the file.
struct ShapeEntry {
    std::uint32_t offset;  // of its name
    std::uint16_t length;  // name, NUL and definition bytes
};

class ShapeFile {
public:
    FontKind kind = FontKind::shapes;
    std::string name;              // the font's description name
    int above = 0;                 // units above the baseline (big font: height)
    int below = 0;                 // units below it
    int modes = 0;                 // 2: the font also draws vertical text
    int width = 0;                 // big font: character width
    bool is_font = false;          // it has a font description
    std::vector<EscapeRange> escapes;  // big font: the escape byte ranges

    bool vertical() const { return modes == 2; }
    bool has(std::uint32_t number) const { return index_.count(number) != 0; }
    // The definition bytes of a shape (after its name), empty when the
    // font has no such shape.
    std::string_view program(std::uint32_t number) const;
    std::string_view shape_name(std::uint32_t number) const;
    // Every shape number, ascending (the description's 0 not among them).
    std::vector<std::uint32_t> numbers() const;
    // Whether a byte opens a two-byte character of this big font.
    bool is_escape(unsigned char byte) const;

private:
    friend struct ShapeFileReader;
    std::string bytes_;
    std::unordered_map<std::uint32_t, ShapeEntry> index_;
};

struct ReadResult {
    std::shared_ptr<const ShapeFile> file;
    std::string error;  // "FILE: what is wrong" when the file is refused
    bool ok() const { return file != nullptr; }
};

// Reads a compiled shape file held in memory; `file_name` names it in errors.
ReadResult read_shape_file(std::string bytes, std::string_view file_name);

}  // namespace cad::shape

#endif
