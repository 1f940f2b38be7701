// The slide and slide library reader.
//
// Records keep a "last point": an absolute vector sets it to its first
// point, an offset vector (both ends as signed byte offsets from the last
// point) to its adjusted first point, and a common-endpoint vector (drawn
// from the last point to an offset from it) to its new end.  Solid fills
// are runs of vertex records between two records with a negative y.
#include "platform/cad/slide/slide_reader.h"

#include <cctype>
#include <cstring>

#include "platform/cad/slide/slide_format.h"

namespace cad::slide {

namespace {

class Bytes {
public:
    explicit Bytes(std::string_view data, std::size_t pos = 0) : data_(data), pos_(pos) {}

    bool has(std::size_t n) const { return pos_ <= data_.size() && data_.size() - pos_ >= n; }
    std::size_t pos() const { return pos_; }
    void skip(std::size_t n) { pos_ += n; }

    unsigned byte() { return static_cast<unsigned char>(data_[pos_++]); }
    int signed_byte() { return static_cast<signed char>(static_cast<unsigned char>(data_[pos_++])); }

    unsigned word(ByteOrder order)
    {
        unsigned a = byte(), b = byte();
        return order == ByteOrder::LowFirst ? (a | b << 8) : (a << 8 | b);
    }
    int signed_word(ByteOrder order)
    {
        unsigned w = word(order);
        return w >= 0x8000 ? static_cast<int>(w) - 0x10000 : static_cast<int>(w);
    }
    std::uint32_t low_first_long()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }

private:
    std::string_view data_;
    std::size_t pos_;
};

// Points of a slide lie in 0..32767 each way, the screen it was made on.
bool on_slide(Point p)
{
    return p.x >= 0 && p.x <= format::max_coordinate && p.y >= 0 && p.y <= format::max_coordinate;
}

// The point at an offset from the last one, false when it leaves the slide
// (summed wide: a long run of offsets in one direction would overflow).
bool offset_point(Point last, int dx, int dy, Point &out)
{
    long long x = static_cast<long long>(last.x) + dx, y = static_cast<long long>(last.y) + dy;
    if (x < 0 || x > format::max_coordinate || y < 0 || y > format::max_coordinate)
        return false;
    out = {static_cast<int>(x), static_cast<int>(y)};
    return true;
}

ReadResult fail(std::string message)
{
    ReadResult r;
    r.error = std::move(message);
    return r;
}

bool read_header(Bytes &in, std::string_view bytes, Slide &slide, std::string &error)
{
    if (bytes.size() < format::slide_id.size() + 2 ||
        bytes.substr(0, format::slide_id.size()) != format::slide_id) {
        error = "not a slide file";
        return false;
    }
    in.skip(format::slide_id.size());
    in.byte();  // type indicator: 86 now, 56 in older files; neither matters
    slide.level = static_cast<int>(in.byte());
    if (slide.level == 2) {
        if (bytes.size() < format::header_size) {
            error = "slide header cut short";
            return false;
        }
        // The test number at the end of the header says the byte order.
        Bytes probe(bytes, format::header_size - 2);
        unsigned test = probe.word(ByteOrder::LowFirst);
        if (test == format::test_number)
            slide.order = ByteOrder::LowFirst;
        else if (test == 0x3412)
            slide.order = ByteOrder::HighFirst;
        else {
            error = "slide header has no valid test number";
            return false;
        }
        slide.high_x = static_cast<int>(in.word(slide.order));
        slide.high_y = static_cast<int>(in.word(slide.order));
        slide.aspect = in.low_first_long() / format::aspect_scale;
        slide.hardware_fill = static_cast<int>(in.word(slide.order));
        in.skip(2);
        return true;
    }
    if (slide.level == 1) {
        // The old header: numbers in the writing machine's order, which for
        // the files still about is the low byte first; the aspect ratio as
        // an IEEE double.
        if (bytes.size() < format::old_header_size) {
            error = "slide header cut short";
            return false;
        }
        slide.order = ByteOrder::LowFirst;
        slide.high_x = static_cast<int>(in.word(slide.order));
        slide.high_y = static_cast<int>(in.word(slide.order));
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(in.byte()) << (8 * i);
        double aspect;
        std::memcpy(&aspect, &bits, sizeof aspect);
        slide.aspect = aspect;
        slide.hardware_fill = static_cast<int>(in.word(slide.order));
        in.skip(1);
        return true;
    }
    error = "unknown slide level " + std::to_string(slide.level);
    return false;
}

}  // namespace

ReadResult read_slide(std::string_view bytes)
{
    Slide slide;
    std::string error;
    Bytes in(bytes);
    if (!read_header(in, bytes, slide, error))
        return fail(error);

    const ByteOrder order = slide.order;
    Point last;
    int color = 7;
    bool in_fill = false;
    std::vector<Point> fill;
    ReadResult result;
    for (;;) {
        if (!in.has(2)) {
            result.error = "slide ends without its end record";
            break;
        }
        unsigned field = in.word(order);
        unsigned type = field >> 8;
        int low = static_cast<signed char>(static_cast<unsigned char>(field & 0xFF));
        if (type <= format::last_vector_type) {
            if (!in.has(6)) {
                result.error = "slide ends inside a vector";
                break;
            }
            Point from{static_cast<int>(field), in.signed_word(order)};
            Point to{in.signed_word(order), in.signed_word(order)};
            if (!on_slide(from) || !on_slide(to)) {
                result.error = "slide vector leaves the slide's coordinates";
                break;
            }
            slide.elements.push_back({Element::Vector, color, {from, to}});
            last = from;
        } else if (type == format::offset_vector) {
            if (!in.has(3)) {
                result.error = "slide ends inside a vector";
                break;
            }
            int dy0 = in.signed_byte(), dx1 = in.signed_byte(), dy1 = in.signed_byte();
            Point from, to;
            if (!offset_point(last, low, dy0, from) || !offset_point(last, dx1, dy1, to)) {
                result.error = "slide vector leaves the slide's coordinates";
                break;
            }
            slide.elements.push_back({Element::Vector, color, {from, to}});
            last = from;
        } else if (type == format::common_endpoint) {
            if (!in.has(1)) {
                result.error = "slide ends inside a vector";
                break;
            }
            int dy = in.signed_byte();
            Point to;
            if (!offset_point(last, low, dy, to)) {
                result.error = "slide vector leaves the slide's coordinates";
                break;
            }
            slide.elements.push_back({Element::Vector, color, {last, to}});
            last = to;
        } else if (type == format::solid_fill) {
            if (!in.has(4)) {
                result.error = "slide ends inside a solid fill";
                break;
            }
            Point p{in.signed_word(order), in.signed_word(order)};
            if (p.y < 0) {
                if (in_fill && fill.size() >= 3)
                    slide.elements.push_back({Element::Fill, color, fill});
                in_fill = !in_fill;
                fill.clear();
            } else if (in_fill) {
                if (!on_slide(p)) {
                    result.error = "slide fill leaves the slide's coordinates";
                    break;
                }
                fill.push_back(p);
            }
        } else if (type == format::new_color) {
            color = static_cast<int>(field & 0xFF);
        } else if (type == format::end_of_file) {
            break;
        } else {
            result.error = "unknown slide record " + std::to_string(type);
            break;
        }
    }
    result.slide = std::move(slide);
    return result;
}

bool is_library(std::string_view bytes)
{
    return bytes.size() >= format::library_header_size &&
           bytes.substr(0, format::library_id.size()) == format::library_id;
}

Directory read_directory(std::string_view library)
{
    Directory dir;
    if (!is_library(library)) {
        dir.error = "not a slide library";
        return dir;
    }
    Bytes in(library, format::library_header_size);
    for (;;) {
        if (!in.has(format::entry_size)) {
            // A directory cut short keeps the entries read before.
            if (dir.entries.empty())
                dir.error = "slide library directory cut short";
            break;
        }
        std::string_view raw = library.substr(in.pos(), format::entry_name_size);
        std::size_t nul = raw.find('\0');
        std::string name(raw.substr(0, nul == std::string_view::npos ? raw.size() : nul));
        in.skip(format::entry_name_size);
        std::uint32_t offset = in.low_first_long();
        if (name.empty())
            break;
        dir.entries.push_back({std::move(name), offset});
    }
    return dir;
}

namespace {

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

ReadResult read_library_slide(std::string_view library, std::string_view name)
{
    Directory dir = read_directory(library);
    if (!dir.ok())
        return fail(dir.error);
    for (const auto &entry : dir.entries) {
        if (!same_name(entry.name, name))
            continue;
        if (entry.offset >= library.size())
            return fail("slide " + entry.name + " lies outside the library");
        return read_slide(library.substr(entry.offset));
    }
    return fail("no slide " + std::string(name));
}

}  // namespace cad::slide
