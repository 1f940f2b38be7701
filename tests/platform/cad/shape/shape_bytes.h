// Compiled shape files built byte by byte for the tests: a shapes file, a
// big font with the escape byte 127 and a unifont, each from a list of
// shapes (number and definition bytes, ending in 0).
#ifndef QX_TESTS_PLATFORM_CAD_SHAPE_SHAPE_BYTES_H
#define QX_TESTS_PLATFORM_CAD_SHAPE_SHAPE_BYTES_H

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace shape_bytes {

using Shapes = std::vector<std::pair<unsigned, std::string>>;

inline std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string le32(unsigned long v) { return le16(v & 0xFFFF) + le16(v >> 16); }

inline std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += static_cast<char>(v & 0xFF);
    return s;
}

// The record of a shape: a name ending in NUL, then its bytes.
inline std::string record(const std::string &spec) { return std::string("s") + '\0' + spec; }

inline std::string shapes_file(const Shapes &shapes, int above = 10, int below = 2, int modes = 0)
{
    std::string desc = std::string("Test") + '\0' + bytes({above, below, modes, 0});
    std::string out = std::string("AutoCAD-86 shapes 1.0\r\n\x1a", 24);
    out += le16(0) + le16(shapes.empty() ? 0 : shapes.back().first) + le16(static_cast<unsigned>(shapes.size()) + 1);
    out += le16(0) + le16(static_cast<unsigned>(desc.size()));
    for (const auto &s : shapes)
        out += le16(s.first) + le16(static_cast<unsigned>(record(s.second).size()));
    out += desc;
    for (const auto &s : shapes)
        out += record(s.second);
    return out;
}

inline std::string big_font(const Shapes &shapes, int height = 10, int modes = 0)
{
    std::string desc = std::string("Big") + '\0' + bytes({height, 0, modes, height, 0});
    std::string head = std::string("AutoCAD-86 bigfont 1.0\r\n\x1a", 25);
    unsigned count = static_cast<unsigned>(shapes.size()) + 1;
    std::string out = head + le16(count) + le16(count) + le16(1) + le16(127) + le16(127);
    std::size_t offset = out.size() + 8ul * count;
    out += le16(0) + le16(static_cast<unsigned>(desc.size())) + le32(offset);
    offset += desc.size();
    for (const auto &s : shapes) {
        out += le16(s.first) + le16(static_cast<unsigned>(record(s.second).size())) + le32(offset);
        offset += record(s.second).size();
    }
    out += desc;
    for (const auto &s : shapes)
        out += record(s.second);
    return out;
}

inline std::string unifont(const Shapes &shapes, int above = 10, int below = 2)
{
    std::string desc = std::string("Uni") + '\0' + bytes({above, below, 0, 0, 0, 0});
    std::string out = std::string("AutoCAD-86 unifont 1.0\r\n\x1a", 25);
    out += le32(shapes.size() + 1) + le16(static_cast<unsigned>(desc.size())) + desc;
    for (const auto &s : shapes)
        out += le16(s.first) + le16(static_cast<unsigned>(record(s.second).size())) + record(s.second);
    return out;
}

}  // namespace shape_bytes

#endif
