// The slide and slide library writer.
#include "platform/cad/slide/slide_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/cad/slide/slide_format.h"

namespace cad::slide {

namespace {

class Out {
public:
    explicit Out(ByteOrder order) : order_(order) {}

    void byte(unsigned b) { bytes_.push_back(static_cast<char>(b & 0xFF)); }
    void word(unsigned w)
    {
        if (order_ == ByteOrder::LowFirst) {
            byte(w);
            byte(w >> 8);
        } else {
            byte(w >> 8);
            byte(w);
        }
    }
    void signed_word(int v) { word(static_cast<unsigned>(v) & 0xFFFF); }
    void low_first_long(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            byte(v >> (8 * i));
    }
    void record(unsigned type, unsigned low) { word(type << 8 | (low & 0xFF)); }
    void text(std::string_view s) { bytes_.append(s); }
    std::string take() { return std::move(bytes_); }

private:
    ByteOrder order_;
    std::string bytes_;
};

int clamp_coordinate(int v)
{
    return std::clamp(v, 0, format::max_coordinate);
}

bool fits_byte(int d)
{
    return d >= -128 && d <= 127;
}

}  // namespace

WriteResult write_slide(const Slide &slide, const WriteOptions &options)
{
    WriteResult result;
    for (const Element &e : slide.elements)
        if (e.kind == Element::Fill && e.points.size() > max_fill_vertices) {
            result.error = "a solid fill of " + std::to_string(e.points.size()) + " vertices (a slide holds at most " +
                           std::to_string(max_fill_vertices) + ")";
            return result;
        }
    Out out(slide.order);
    out.text(format::slide_id);
    out.byte(format::type_indicator);
    out.byte(2);
    out.word(static_cast<unsigned>(clamp_coordinate(slide.high_x)));
    out.word(static_cast<unsigned>(clamp_coordinate(slide.high_y)));
    double scaled = std::isfinite(slide.aspect) ? std::round(slide.aspect * format::aspect_scale) : 0.0;
    out.low_first_long(static_cast<std::uint32_t>(std::clamp(scaled, 0.0, 4294967295.0)));
    out.word(static_cast<unsigned>(slide.hardware_fill) & 0xFFFF);
    out.word(format::test_number);

    int color = -1;
    Point last;
    bool have_last = false;
    for (const Element &e : slide.elements) {
        if (e.kind == Element::Vector && e.points.size() != 2)
            continue;
        if (e.kind == Element::Fill && e.points.size() < 3)
            continue;
        int c = std::clamp(e.color, 0, 255);
        if (c != color) {
            out.record(format::new_color, static_cast<unsigned>(c));
            color = c;
        }
        if (e.kind == Element::Fill) {
            std::size_t n = e.points.size();
            out.record(format::solid_fill, 0);
            out.signed_word(static_cast<int>(n));
            out.signed_word(-1);
            for (std::size_t i = 0; i < n; ++i) {
                out.record(format::solid_fill, 0);
                out.signed_word(clamp_coordinate(e.points[i].x));
                out.signed_word(clamp_coordinate(e.points[i].y));
            }
            out.record(format::solid_fill, 0);
            out.signed_word(0);
            out.signed_word(-1);
            continue;
        }
        Point from{clamp_coordinate(e.points[0].x), clamp_coordinate(e.points[0].y)};
        Point to{clamp_coordinate(e.points[1].x), clamp_coordinate(e.points[1].y)};
        int fx = from.x - last.x, fy = from.y - last.y, tx = to.x - last.x, ty = to.y - last.y;
        if (options.compact && have_last && from == last && fits_byte(tx) && fits_byte(ty)) {
            out.record(format::common_endpoint, static_cast<unsigned>(tx));
            out.byte(static_cast<unsigned>(ty));
            last = to;
        } else if (options.compact && have_last && fits_byte(fx) && fits_byte(fy) && fits_byte(tx) &&
                   fits_byte(ty)) {
            out.record(format::offset_vector, static_cast<unsigned>(fx));
            out.byte(static_cast<unsigned>(fy));
            out.byte(static_cast<unsigned>(tx));
            out.byte(static_cast<unsigned>(ty));
            last = from;
        } else {
            out.word(static_cast<unsigned>(from.x));
            out.word(static_cast<unsigned>(from.y));
            out.word(static_cast<unsigned>(to.x));
            out.word(static_cast<unsigned>(to.y));
            last = from;
        }
        have_last = true;
    }
    out.record(format::end_of_file, 0);
    result.bytes = out.take();
    return result;
}

LibraryResult write_library(const std::vector<NamedSlide> &slides, const WriteOptions &options)
{
    LibraryResult result;
    std::set<std::string> seen;
    std::vector<std::string> bodies;
    for (const auto &s : slides) {
        if (s.name.empty() || s.name.size() > max_slide_name) {
            result.error = "slide name \"" + s.name + "\" must have 1 to 31 characters";
            return result;
        }
        if (s.name.find('\0') != std::string::npos) {
            result.error = "slide name holds a NUL";
            return result;
        }
        std::string folded = s.name;
        for (char &c : folded)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!seen.insert(folded).second) {
            result.error = "slide name \"" + s.name + "\" given twice";
            return result;
        }
        WriteResult body = write_slide(s.slide, options);
        if (!body.ok()) {
            result.error = "slide \"" + s.name + "\": " + body.error;
            return result;
        }
        bodies.push_back(std::move(body.bytes));
    }
    Out out(ByteOrder::LowFirst);
    std::string header(format::library_id);
    header.resize(format::library_header_size, '\0');
    out.text(header);
    std::uint32_t offset =
        static_cast<std::uint32_t>(format::library_header_size + format::entry_size * (slides.size() + 1));
    for (std::size_t i = 0; i < slides.size(); ++i) {
        std::string name = slides[i].name;
        name.resize(format::entry_name_size, '\0');
        out.text(name);
        out.low_first_long(offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    out.text(std::string(format::entry_size, '\0'));
    for (const auto &b : bodies)
        out.text(b);
    result.bytes = out.take();
    return result;
}

}  // namespace cad::slide
