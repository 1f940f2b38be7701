// Compiled shape and big fonts as bytes, for the tests of font lookups and
// of STYLE: only their font-description shape (and a letter), which is
// where a font tells whether it can be written vertically (modes 2).
#ifndef QX_TESTS_PLATFORM_CAD_DB_FONT_BYTES_H
#define QX_TESTS_PLATFORM_CAD_DB_FONT_BYTES_H

#include <string>

inline std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string le32(unsigned long v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A compiled shape font with shape 0 (the font description) and shape 65.
inline std::string shape_font(int modes)
{
    std::string desc = std::string("Test font") + '\0' + "\x15\x07" + static_cast<char>(modes) + '\0';
    std::string letter = std::string("A") + '\0' + "\x01\x14" + '\0';
    return std::string("AutoCAD-86 shapes 1.0\r\n\x1a", 24) + le16(0) + le16(65) + le16(2) +
           le16(65) + le16(letter.size()) + le16(0) + le16(desc.size()) + letter + desc;
}

// A big font with one escape range (0x80) and its description shape.
inline std::string big_font(int modes)
{
    std::string head("AutoCAD-86 bigfont 1.0\r\n\x1a", 25);
    std::string desc = std::string("Big") + '\0' + "\x08\x02" + static_cast<char>(modes) + '\0';
    // entry count, shape count, one escape range, the range, one index entry.
    std::size_t offset = head.size() + 6 + 4 + 8;
    return head + le16(1) + le16(1) + le16(1) + le16(0x80) + le16(0x80) + le16(0) +
           le16(desc.size()) + le32(offset) + desc;
}

#endif
