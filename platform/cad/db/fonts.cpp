// Font lookup for text styles and the vertical-text test of font files.
#include "platform/cad/db/fonts.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "host/ads.h"
#include "platform/cad/db/database.h"

namespace cad {

namespace {

const char *const built_in_names[] = {
    "txt",     "simplex", "romans",  "romanc",  "romand",  "romant",  "italic",  "italicc",
    "italict", "complex", "scripts", "scriptc", "greeks",  "greekc",  "gothice", "gothicg",
    "gothici", "syastro", "symath",  "symusic", "symap",   "symeteo", "isocp",   "isocp2",
    "isocp3",  "isoct",   "isoct2",  "isoct3",  "monotxt",
};

unsigned u16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

unsigned long u32(std::string_view b, std::size_t at)
{
    return u16(b, at) | static_cast<unsigned long>(u16(b, at + 2)) << 16;
}

// The modes byte of a font-description shape that starts at `at`.
bool description_is_vertical(std::string_view b, std::size_t at, std::size_t length)
{
    std::size_t end = at + length;
    if (end > b.size())
        return false;
    std::size_t nul = b.find('\0', at);
    if (nul == std::string_view::npos || nul + 3 >= end)
        return false;
    return static_cast<unsigned char>(b[nul + 3]) == 2;
}

bool starts_with(std::string_view b, std::string_view prefix)
{
    return b.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::string> built_in_font(std::string_view name)
{
    std::string base = upper(name);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".SHX") == 0)
        base.resize(base.size() - 4);
    for (const char *f : built_in_names)
        if (upper(f) == base)
            return std::string(f);
    return std::nullopt;
}

bool font_bytes_support_vertical(std::string_view b)
{
    std::size_t header = b.find('\x1a');
    if (header == std::string_view::npos || header > 40)
        return false;
    std::size_t at = header + 1;
    if (starts_with(b, "AutoCAD-86 shapes 1.")) {
        if (at + 6 > b.size())
            return false;
        unsigned count = u16(b, at + 4);
        std::size_t index = at + 6;
        std::size_t data = index + 4ul * count;
        if (data > b.size())
            return false;
        for (unsigned i = 0; i < count; ++i) {
            unsigned number = u16(b, index + 4ul * i);
            unsigned length = u16(b, index + 4ul * i + 2);
            if (number == 0)
                return description_is_vertical(b, data, length);
            data += length;
        }
        return false;
    }
    if (starts_with(b, "AutoCAD-86 bigfont 1.")) {
        if (at + 6 > b.size())
            return false;
        unsigned count = u16(b, at + 2);
        unsigned ranges = u16(b, at + 4);
        std::size_t index = at + 6 + 4ul * ranges;
        if (index + 8ul * count > b.size())
            return false;
        for (unsigned i = 0; i < count; ++i) {
            std::size_t entry = index + 8ul * i;
            if (u16(b, entry) == 0)
                return description_is_vertical(b, u32(b, entry + 4), u16(b, entry + 2));
        }
        return false;
    }
    return false;
}

std::optional<FontInfo> find_font(std::string_view name)
{
    if (auto b = built_in_font(name))
        return FontInfo{*b, true, true};
    std::string n(name);
    if (n.empty())
        return std::nullopt;
    char path[ADS_MAX_PATH];
    bool found = ads_findfile(n.c_str(), path) == RTNORM;
    if (!found && n.find('.') == std::string::npos) {
        // A shape font first, then the outline fonts: TrueType, and
        // PostScript under its eight-character name filled with "_".
        const std::string filled = n + std::string(n.size() < 8 ? 8 - n.size() : 0, '_');
        for (const std::string &candidate : {n + ".shx", n + ".ttf", filled + ".pfb", filled + ".pfa"})
            if ((found = ads_findfile(candidate.c_str(), path) == RTNORM))
                break;
    }
    if (!found)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FontInfo{path, false, font_bytes_support_vertical(bytes)};
}

}  // namespace cad
