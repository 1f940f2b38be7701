// Laying out a line of text over a primary and a big font (text_layout.h).
#include "platform/cad/shape/text_layout.h"

#include <cctype>
#include <cmath>

#include "platform/win/code_page.h"

namespace cad::shape {

const Glyph *Font::glyph(std::uint32_t number, bool vertical) const
{
    if (!file_->has(number))
        return nullptr;
    std::uint64_t key = static_cast<std::uint64_t>(number) << 1 | (vertical ? 1 : 0);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end())
        it = glyphs_.emplace(key, run_shape(*file_, number, vertical)).first;
    return &it->second;
}

namespace {

// Where the underline and overline run, as parts of the text height.
constexpr double underline_at = -0.2, overline_at = 1.2;

class LineBuilder {
public:
    LineBuilder(const FontPair &fonts, const TextShape &shape, bool strokes)
        : fonts_(fonts), shape_(shape), strokes_(strokes), slant_(std::tan(shape.oblique))
    {
        line_.top = shape.height;
        const ShapeFile &f = fonts.primary->file();
        line_.bottom = -shape.height * f.below / std::max(f.above, 1);
    }

    void glyph(const Font &font, std::uint32_t number)
    {
        const Glyph *g = font.glyph(number, shape_.vertical);
        if (!g)
            return;
        double sy = shape_.height / std::max(font.file().above, 1);
        double sx = sy * shape_.width_factor;
        if (slant_ == 0 && !g->ink.empty) {
            line_.ink.add(Point{pen_.x + g->ink.x1 * sx, pen_.y + g->ink.y1 * sy});
            line_.ink.add(Point{pen_.x + g->ink.x2 * sx, pen_.y + g->ink.y2 * sy});
        }
        if (strokes_ || slant_ != 0) {
            for (const Polyline &s : g->strokes) {
                Polyline out;
                if (strokes_)
                    out.reserve(s.size());
                for (Point p : s) {
                    Point q = place({pen_.x + p.x * sx, pen_.y + p.y * sy});
                    if (slant_ != 0)
                        line_.ink.add(q);
                    if (strokes_)
                        out.push_back(q);
                }
                if (strokes_)
                    line_.strokes.push_back(std::move(out));
            }
        }
        pen_.x += g->advance.x * sx;
        pen_.y += g->advance.y * sy;
    }

    // A byte of the primary font's text, or of the big font's one-byte
    // shapes when the primary font lacks it.
    void byte(unsigned char b)
    {
        const Font &primary = *fonts_.primary;
        std::uint32_t number = b;
        if (primary.file().kind == FontKind::unifont)
            number = static_cast<std::uint32_t>(win::cp1256_to_unicode(b));
        if (primary.file().has(number))
            glyph(primary, number);
        else if (fonts_.big && fonts_.big->file().has(b))
            glyph(*fonts_.big, b);
    }

    void special(std::uint32_t shape, unsigned char fallback)
    {
        if (fonts_.primary->file().has(shape))
            glyph(*fonts_.primary, shape);
        else if (fallback)
            byte(fallback);
    }

    void toggle(bool &on, Point &from, double at)
    {
        if (on)
            rule(from, at);
        on = !on;
        from = pen_;
    }

    Line finish(bool under, Point under_from, bool over, Point over_from)
    {
        if (under)
            rule(under_from, underline_at);
        if (over)
            rule(over_from, overline_at);
        line_.pen_end = place(pen_);
        line_.box = line_.ink;
        line_.box.add(Point{0, 0});
        line_.box.add(line_.pen_end);
        return std::move(line_);
    }

private:
    const FontPair &fonts_;
    const TextShape &shape_;
    bool strokes_;
    double slant_;
    Line line_;
    Point pen_;

    Point place(Point p) const { return {p.x + p.y * slant_, p.y}; }

    void rule(Point from, double at)
    {
        double y = at * shape_.height;
        Point a = place({from.x, from.y + y}), b = place({pen_.x, pen_.y + y});
        if (a.x == b.x && a.y == b.y)
            return;
        line_.ink.add(a);
        line_.ink.add(b);
        if (strokes_)
            line_.strokes.push_back({a, b});
    }
};

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

Line lay_out_line(std::string_view t, const FontPair &fonts, const TextShape &shape, bool strokes)
{
    if (!fonts.primary) {
        Line none;
        none.top = shape.height;
        none.box.add(Point{0, 0});
        return none;
    }
    LineBuilder b(fonts, shape, strokes);
    bool under = false, over = false;
    Point under_from, over_from;
    for (std::size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (fonts.big && fonts.big->file().is_escape(c)) {
            if (i + 1 < t.size())
                b.glyph(*fonts.big, static_cast<std::uint32_t>(c) << 8 | static_cast<unsigned char>(t[i + 1]));
            i += 2;
            continue;
        }
        if (c == '%' && i + 2 < t.size() && t[i + 1] == '%') {
            char k = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 2])));
            if (k == 'o' || k == 'u') {
                if (k == 'u')
                    b.toggle(under, under_from, underline_at);
                else
                    b.toggle(over, over_from, overline_at);
                i += 3;
                continue;
            }
            if (k == 'd' || k == 'p' || k == 'c' || k == '%') {
                if (k == 'd')
                    b.special(256, 0xB0);
                else if (k == 'p')
                    b.special(257, 0xB1);
                else if (k == 'c')
                    b.special(258, 0);
                else
                    b.byte('%');
                i += 3;
                continue;
            }
            if (i + 4 < t.size() && digit(t[i + 2]) && digit(t[i + 3]) && digit(t[i + 4])) {
                int code = (t[i + 2] - '0') * 100 + (t[i + 3] - '0') * 10 + (t[i + 4] - '0');
                if (code <= 255)
                    b.byte(static_cast<unsigned char>(code));
                i += 5;
                continue;
            }
        }
        b.byte(c);
        ++i;
    }
    return b.finish(under, under_from, over, over_from);
}

}  // namespace cad::shape
