// Reading compiled shape files (shape_file.h).  Every read goes through a
// cursor that knows where the bytes end, so a short or lying file stops
// with a message instead of a read past its end.
#include "platform/cad/shape/shape_file.h"

#include <algorithm>
#include <optional>

namespace cad::shape {

namespace {

constexpr std::string_view shapes_10 = "AutoCAD-86 shapes 1.0\r\n\x1a";
constexpr std::string_view shapes_11 = "AutoCAD-86 shapes 1.1\r\n\x1a";
constexpr std::string_view bigfont_10 = "AutoCAD-86 bigfont 1.0\r\n\x1a";
constexpr std::string_view unifont_10 = "AutoCAD-86 unifont 1.0\r\n\x1a";

struct Cursor {
    std::string_view bytes;
    std::size_t at = 0;

    bool has(std::size_t n) const { return at <= bytes.size() && bytes.size() - at >= n; }
    std::optional<unsigned> u16()
    {
        if (!has(2))
            return std::nullopt;
        unsigned v = static_cast<unsigned char>(bytes[at]) |
                     static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        at += 2;
        return v;
    }
    std::optional<std::uint32_t> u32()
    {
        auto lo = u16();
        auto hi = lo ? u16() : std::nullopt;
        if (!hi)
            return std::nullopt;
        return *lo | static_cast<std::uint32_t>(*hi) << 16;
    }
};

}  // namespace

struct ShapeFileReader {
    ShapeFile &font;
    std::string_view file_name;
    std::string error;

    bool fail(const std::string &what)
    {
        error = std::string(file_name) + ": " + what;
        return false;
    }

    std::string_view bytes() const { return font.bytes_; }
    void take(std::string b) { font.bytes_ = std::move(b); }

    bool add(std::uint32_t number, std::size_t offset, std::size_t length)
    {
        if (offset > bytes().size() || bytes().size() - offset < length)
            return fail("shape " + std::to_string(number) + " lies past the end of the file");
        if (length == 0 || length > 0xFFFF)
            return fail("shape " + std::to_string(number) + " has no bytes");
        std::string_view shape = bytes().substr(offset, length);
        if (shape.find('\0') == std::string_view::npos)
            return fail("shape " + std::to_string(number) + " has no name ending");
        if (!font.index_.emplace(number, ShapeEntry{static_cast<std::uint32_t>(offset),
                                                    static_cast<std::uint16_t>(length)})
                 .second)
            return fail("shape " + std::to_string(number) + " is defined twice");
        return true;
    }

    // Takes the font's description from shape 0, which the index then drops.
    bool describe(std::string_view desc)
    {
        std::size_t nul = desc.find('\0');
        if (nul == std::string_view::npos || desc.size() - nul - 1 < 3)
            return fail("the font description is too short");
        font.name = std::string(desc.substr(0, nul));
        auto byte = [&](std::size_t i) {
            return nul + 1 + i < desc.size() ? static_cast<unsigned char>(desc[nul + 1 + i]) : 0;
        };
        font.is_font = true;
        font.above = byte(0);
        font.below = byte(1);
        font.modes = byte(2);
        if (font.kind == FontKind::bigfont)
            font.width = byte(3);
        if (font.above == 0)
            return fail("the font description gives no height");
        return true;
    }

    bool describe_from_shape_zero()
    {
        auto it = font.index_.find(0);
        if (it == font.index_.end())
            return true;
        std::string_view desc = bytes().substr(it->second.offset, it->second.length);
        font.index_.erase(it);
        return describe(desc);
    }

    bool read_shapes(std::size_t start)
    {
        Cursor c{bytes(), start};
        auto first = c.u16(), last = first ? c.u16() : std::nullopt,
             count = last ? c.u16() : std::nullopt;
        if (!count)
            return fail("the file ends inside its header");
        if (!c.has(4ul * *count))
            return fail("the file ends inside its index");
        std::size_t data = c.at + 4ul * *count;
        for (unsigned i = 0; i < *count; ++i) {
            unsigned number = *c.u16(), length = *c.u16();
            if (!add(number, data, length))
                return false;
            data += length;
        }
        return describe_from_shape_zero();
    }

    bool read_bigfont(std::size_t start)
    {
        Cursor c{bytes(), start};
        // The first number is the source's estimate of its characters, which
        // sized the index; the second counts the index's entries.
        auto estimate = c.u16(), entries = estimate ? c.u16() : std::nullopt,
             ranges = entries ? c.u16() : std::nullopt;
        if (!ranges)
            return fail("the file ends inside its header");
        if (!c.has(4ul * *ranges + 8ul * *entries))
            return fail("the file ends inside its escape ranges or index");
        for (unsigned i = 0; i < *ranges; ++i) {
            unsigned first = *c.u16(), last = *c.u16();
            if (first > last || last > 0xFF)
                return fail("escape range " + std::to_string(i + 1) + " is not a range of bytes");
            font.escapes.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)});
        }
        for (unsigned i = 0; i < *entries; ++i) {
            unsigned number = *c.u16(), length = *c.u16();
            std::uint32_t offset = *c.u32();
            if (number == 0 && length == 0)
                continue;  // an empty slot
            if (!add(number, offset, length))
                return false;
        }
        if (!font.index_.count(0))
            return fail("the big font has no font description");
        return describe_from_shape_zero();
    }

    bool read_unifont(std::size_t start)
    {
        Cursor c{bytes(), start};
        auto count = c.u32();
        auto desc_length = count ? c.u16() : std::nullopt;
        if (!desc_length)
            return fail("the file ends inside its header");
        if (*count == 0)
            return fail("the unifont has no font description");
        if (!c.has(*desc_length))
            return fail("the file ends inside the font description");
        if (!describe(bytes().substr(c.at, *desc_length)))
            return false;
        c.at += *desc_length;
        for (std::uint32_t i = 1; i < *count; ++i) {
            auto number = c.u16(), length = number ? c.u16() : std::nullopt;
            if (!length)
                return fail("the file ends inside the entry of shape " + std::to_string(i));
            if (!add(*number, c.at, *length))
                return false;
            c.at += *length;
        }
        font.index_.erase(0);
        return true;
    }
};

ReadResult read_shape_file(std::string bytes, std::string_view file_name)
{
    auto font = std::make_shared<ShapeFile>();
    ShapeFileReader r{*font, file_name, {}};
    std::string_view b = bytes;
    auto starts = [&](std::string_view s) { return b.substr(0, s.size()) == s; };
    bool ok;
    if (starts(shapes_10) || starts(shapes_11)) {
        font->kind = FontKind::shapes;
        r.take(std::move(bytes));
        ok = r.read_shapes(shapes_10.size());
    } else if (starts(bigfont_10)) {
        font->kind = FontKind::bigfont;
        r.take(std::move(bytes));
        ok = r.read_bigfont(bigfont_10.size());
    } else if (starts(unifont_10)) {
        font->kind = FontKind::unifont;
        r.take(std::move(bytes));
        ok = r.read_unifont(unifont_10.size());
    } else {
        ok = r.fail("not a compiled shape file");
    }
    if (!ok)
        return {nullptr, r.error};
    return {std::move(font), {}};
}

std::string_view ShapeFile::program(std::uint32_t number) const
{
    auto it = index_.find(number);
    if (it == index_.end())
        return {};
    std::string_view shape = std::string_view(bytes_).substr(it->second.offset, it->second.length);
    return shape.substr(shape.find('\0') + 1);
}

std::string_view ShapeFile::shape_name(std::uint32_t number) const
{
    auto it = index_.find(number);
    if (it == index_.end())
        return {};
    std::string_view shape = std::string_view(bytes_).substr(it->second.offset, it->second.length);
    return shape.substr(0, shape.find('\0'));
}

std::vector<std::uint32_t> ShapeFile::numbers() const
{
    std::vector<std::uint32_t> n;
    n.reserve(index_.size());
    for (const auto &e : index_)
        n.push_back(e.first);
    std::sort(n.begin(), n.end());
    return n;
}

bool ShapeFile::is_escape(unsigned char byte) const
{
    for (EscapeRange r : escapes)
        if (byte >= r.first && byte <= r.last)
            return true;
    return false;
}

}  // namespace cad::shape
