// Placing text entities and strings in the drawing (text_geometry.h).
#include "platform/cad/shape/text_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/cad/db/styles.h"
#include "platform/cad/shape/fonts.h"
#include "platform/win/code_page.h"

namespace cad::shape {

namespace {

constexpr double line_spacing = 5.0 / 3.0;  // of the height, MTEXT lines
constexpr double default_height = 0.2;

struct StyleFonts {
    std::shared_ptr<const Font> primary, big;
    bool vertical = false;
    double fixed_height = 0;
    FontPair pair() const { return {primary.get(), big.get()}; }
};

StyleFonts style_fonts(const std::string &style_name)
{
    StyleFonts f;
    std::optional<TextStyle> style = find_style(style_name);
    if (style) {
        f.primary = load_font(style->font);
        if (!style->bigfont.empty())
            f.big = load_font(style->bigfont);
        f.fixed_height = style->fixed_height;
    }
    if (!f.primary)
        f.primary = load_font("txt");  // the host's substitute for a missing font
    f.vertical = style && (style->flags & 4) && f.primary && f.primary->file().vertical();
    return f;
}

double real(const std::vector<Group> &g, int code, double fallback)
{
    const Group *x = find_group(g, code);
    return x ? x->real[0] : fallback;
}

long integer(const std::vector<Group> &g, int code, long fallback)
{
    const Group *x = find_group(g, code);
    return x ? x->integer : fallback;
}

std::optional<Point> point(const std::vector<Group> &g, int code)
{
    const Group *x = find_group(g, code);
    if (!x)
        return std::nullopt;
    return Point{x->real[0], x->real[1]};
}

std::string text(const std::vector<Group> &g, int code)
{
    const Group *x = find_group(g, code);
    return x ? x->text : std::string();
}

// Local coordinates of the text's frame to the world: a similarity about
// `origin` after the local transform `local`.
struct Frame {
    Point origin;
    double c = 1, s = 0;
    Point world(Point q) const { return {origin.x + q.x * c - q.y * s, origin.y + q.x * s + q.y * c}; }
};

void set_box(PlacedText &out, const Frame &frame, const Bounds &b, auto local)
{
    Point corners[4] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    for (int i = 0; i < 4; ++i) {
        out.corners[i] = frame.world(local(corners[i]));
        out.extents.add(out.corners[i]);
    }
}

void add_strokes(PlacedText &out, const std::vector<Polyline> &strokes, const Frame &frame,
                 auto local)
{
    for (const Polyline &s : strokes) {
        Polyline w;
        w.reserve(s.size());
        for (Point p : s)
            w.push_back(frame.world(local(p)));
        out.strokes.push_back(std::move(w));
    }
}

Bounds mirrored(const Bounds &b, bool backwards, bool upside_down)
{
    Bounds m = b;
    if (backwards) {
        m.x1 = -b.x2;
        m.x2 = -b.x1;
    }
    if (upside_down) {
        m.y1 = -b.y2;
        m.y2 = -b.y1;
    }
    return m;
}

struct SingleLine {
    std::string text;
    std::string style;
    double height = 0;  // 0: from the style
    double width_factor = 1, oblique = 0, rotation = 0;
    int generation = 0, h = 0, v = 0;
    Point first;
    std::optional<Point> second;
};

PlacedText place_single(const SingleLine &t, bool strokes, bool invisible)
{
    StyleFonts fonts = style_fonts(t.style);
    TextShape shape;
    shape.height = t.height > 0 ? t.height : fonts.fixed_height > 0 ? fonts.fixed_height : default_height;
    shape.width_factor = t.width_factor;
    shape.oblique = t.oblique;
    shape.vertical = fonts.vertical;
    Line line = lay_out_line(t.text, fonts.pair(), shape, strokes && !invisible);
    const bool backwards = t.generation & 2, upside_down = t.generation & 4;
    PlacedText out;
    out.local_box = mirrored(line.box, backwards, upside_down);
    const Bounds &b = line.box;

    Frame frame;
    std::function<Point(Point)> local;
    double width = b.x2 - b.x1;
    double distance = t.second ? std::hypot(t.second->x - t.first.x, t.second->y - t.first.y) : 0;
    if ((t.h == 3 || t.h == 5) && t.second && distance > 0 && width > 0) {
        double angle = std::atan2(t.second->y - t.first.y, t.second->x - t.first.x);
        frame = {t.first, std::cos(angle), std::sin(angle)};
        double kx = distance / width, ky = t.h == 3 ? kx : 1.0, x1 = b.x1;
        local = [=](Point p) {
            Point q{(p.x - x1) * kx, p.y * ky};
            if (backwards)
                q.x = distance - q.x;
            if (upside_down)
                q.y = -q.y;
            return q;
        };
    } else {
        double dx = 0, dy = 0;
        int h = t.h == 3 || t.h == 5 ? 0 : t.h;
        if (h == 1 || h == 4)
            dx = -(b.x1 + b.x2) / 2;
        else if (h == 2)
            dx = -b.x2;
        if (h == 4)
            dy = -(b.y1 + b.y2) / 2;
        else if (t.v == 1)
            dy = -line.bottom;
        else if (t.v == 2)
            dy = -line.top / 2;
        else if (t.v == 3)
            dy = -line.top;
        bool justified = (h != 0 || t.v != 0) && t.second;
        // Vertical text runs down its column at the rotation of 270 degrees,
        // the angle the host gives it, with its characters upright.
        double rotation = t.rotation + (shape.vertical ? std::numbers::pi / 2 : 0);
        frame = {justified ? *t.second : t.first, std::cos(rotation), std::sin(rotation)};
        local = [=](Point p) {
            Point q{p.x + dx, p.y + dy};
            if (backwards)
                q.x = -q.x;
            if (upside_down)
                q.y = -q.y;
            return q;
        };
    }
    set_box(out, frame, b, local);
    out.start = frame.world(local(Point{0, 0}));
    if (strokes && !invisible)
        add_strokes(out, line.strokes, frame, local);
    return out;
}

SingleLine single_line(std::string_view type, const std::vector<Group> &g)
{
    SingleLine t;
    t.text = text(g, type == "ATTDEF" ? 2 : 1);
    t.style = find_group(g, 7) ? text(g, 7) : std::string("STANDARD");
    t.height = real(g, 40, 0);
    t.width_factor = real(g, 41, 1.0);
    t.oblique = real(g, 51, 0.0);
    t.rotation = real(g, 50, 0.0);
    t.generation = static_cast<int>(integer(g, 71, 0));
    t.h = static_cast<int>(integer(g, 72, 0));
    t.v = static_cast<int>(integer(g, type == "TEXT" ? 73 : 74, 0));
    t.first = point(g, 10).value_or(Point{});
    t.second = point(g, 11);
    return t;
}

// MTEXT's contents as lines of drawing text, formatting read past.
std::vector<std::string> mtext_paragraphs(std::string_view t, const Font *big)
{
    std::vector<std::string> out(1);
    auto skip_to_semicolon = [&](std::size_t i) {
        std::size_t end = t.find(';', i);
        return end == std::string_view::npos ? t.size() : end + 1;
    };
    for (std::size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (big && big->file().is_escape(c)) {
            out.back() += t.substr(i, 2);
            i += 2;
            continue;
        }
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= t.size()) {
            out.back() += static_cast<char>(c);
            ++i;
            continue;
        }
        char k = t[i + 1];
        switch (k) {
        case 'P':
        case 'N':
            out.emplace_back();
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
            out.back() += k;
            i += 2;
            break;
        case '~':
            out.back() += ' ';
            i += 2;
            break;
        case 'S': {
            std::size_t end = skip_to_semicolon(i + 2);
            std::string stack(t.substr(i + 2, end - (i + 2)));
            if (!stack.empty() && stack.back() == ';')
                stack.pop_back();
            for (char &s : stack)
                if (s == '^' || s == '#')
                    s = '/';
            out.back() += stack;
            i = end;
            break;
        }
        case 'f': case 'F': case 'H': case 'W': case 'Q': case 'T':
        case 'A': case 'C': case 'c': case 'p':
            i = skip_to_semicolon(i + 2);
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            i += 2;
            break;
        case 'U':
            if (i + 6 < t.size() && t[i + 2] == '+') {
                char32_t ch = static_cast<char32_t>(std::strtoul(std::string(t.substr(i + 3, 4)).c_str(), nullptr, 16));
                auto b = win::unicode_to_cp1256(ch);
                out.back() += b ? static_cast<char>(*b) : '?';
                i += 7;
                break;
            }
            [[fallthrough]];
        default:
            out.back() += '\\';
            ++i;
            break;
        }
    }
    return out;
}

// Where a line may break: after a blank, one byte or an escape pair.
std::vector<std::size_t> blanks(const std::string &s, const Font *big)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = big && big->file().is_escape(c) ? 2 : 1;
        if (i + n <= s.size() && s[i + n - 1] == ' ')
            at.push_back(i);
        i += n;
    }
    return at;
}

std::vector<std::string> wrap(const std::string &paragraph, double width, const FontPair &fonts,
                              const TextShape &shape)
{
    if (width <= 0)
        return {paragraph};
    std::vector<std::string> lines;
    std::string rest = paragraph;
    for (;;) {
        auto fits = [&](const std::string &s) {
            const Bounds &b = lay_out_line(s, fonts, shape, false).box;
            return b.x2 - b.x1 <= width + 1e-9;
        };
        if (fits(rest)) {
            lines.push_back(rest);
            return lines;
        }
        std::vector<std::size_t> at = blanks(rest, fonts.big);
        std::size_t cut = std::string::npos;
        for (std::size_t b : at) {
            if (b == 0)
                continue;
            if (!fits(rest.substr(0, b)))
                break;
            cut = b;
        }
        if (cut == std::string::npos) {
            // No blank short enough: the first word stands alone.
            cut = at.empty() || at[0] == 0 ? std::string::npos : at[0];
            if (cut == std::string::npos) {
                lines.push_back(rest);
                return lines;
            }
        }
        lines.push_back(rest.substr(0, cut));
        std::size_t n = fonts.big && fonts.big->file().is_escape(static_cast<unsigned char>(rest[cut])) ? 2 : 1;
        rest = rest.substr(cut + n);
    }
}

PlacedText place_mtext(const std::vector<Group> &g, bool strokes)
{
    std::string style = find_group(g, 7) ? text(g, 7) : std::string("STANDARD");
    StyleFonts fonts = style_fonts(style);
    TextShape shape;
    shape.height = real(g, 40, 0) > 0 ? real(g, 40, 0) : fonts.fixed_height > 0 ? fonts.fixed_height : default_height;
    std::string contents;
    for (const Group &x : g)
        if (x.code == 3)
            contents += x.text;
    contents += text(g, 1);

    double width = real(g, 41, 0);
    std::vector<std::string> lines;
    for (const std::string &p : mtext_paragraphs(contents, fonts.big.get()))
        for (std::string &l : wrap(p, width, fonts.pair(), shape))
            lines.push_back(std::move(l));
    std::vector<Line> laid;
    double widest = 0;
    for (const std::string &l : lines) {
        laid.push_back(lay_out_line(l, fonts.pair(), shape, strokes));
        widest = std::max(widest, laid.back().box.x2 - laid.back().box.x1);
    }
    double block_width = width > 0 ? width : widest;
    int attach = static_cast<int>(std::clamp(integer(g, 71, 1), 1l, 9l)) - 1;
    int column = attach % 3, row = attach / 3;
    double step = shape.height * line_spacing * (real(g, 44, 1.0) > 0 ? real(g, 44, 1.0) : 1.0);
    double block_height = (static_cast<double>(laid.size()) - 1) * step + shape.height;
    double top = row == 0 ? 0 : row == 1 ? block_height / 2 : block_height;
    double left = column == 0 ? 0 : column == 1 ? -block_width / 2 : -block_width;

    double rotation = real(g, 50, 0);
    if (auto d = point(g, 11); d && (d->x != 0 || d->y != 0))
        rotation = std::atan2(d->y, d->x);
    Frame frame{point(g, 10).value_or(Point{}), std::cos(rotation), std::sin(rotation)};

    PlacedText out;
    Bounds rect;
    rect.add(Point{left, top - block_height});
    rect.add(Point{left + block_width, top});
    out.local_box = rect;
    auto same = [](Point p) { return p; };
    set_box(out, frame, rect, same);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const Line &l = laid[i];
        double dx = column == 0   ? left - l.box.x1
                    : column == 1 ? left + block_width / 2 - (l.box.x1 + l.box.x2) / 2
                                  : left + block_width - l.box.x2;
        double dy = top - shape.height - static_cast<double>(i) * step;
        auto local = [=](Point p) { return Point{p.x + dx, p.y + dy}; };
        if (i == 0)
            out.start = frame.world(local(Point{0, 0}));
        if (!l.ink.empty)
            for (Point c : {Point{l.ink.x1, l.ink.y1}, Point{l.ink.x2, l.ink.y1},
                            Point{l.ink.x2, l.ink.y2}, Point{l.ink.x1, l.ink.y2}})
                out.extents.add(frame.world(local(c)));
        if (strokes)
            add_strokes(out, l.strokes, frame, local);
    }
    return out;
}

}  // namespace

std::optional<PlacedText> place_text(std::string_view type, const std::vector<Group> &groups,
                                     bool strokes)
{
    if (type == "MTEXT")
        return place_mtext(groups, strokes);
    if (type != "TEXT" && type != "ATTDEF" && type != "ATTRIB")
        return std::nullopt;
    bool invisible = type == "ATTRIB" && (integer(groups, 70, 0) & 1);
    return place_single(single_line(type, groups), strokes, invisible);
}

PlacedText place_string(std::string_view text, const StringFormat &format, Point at, bool strokes)
{
    SingleLine t;
    t.text = std::string(text);
    t.style = format.style;
    t.height = format.height;
    t.rotation = format.rotation;
    t.h = format.horizontal == 3 || format.horizontal == 5 ? 0 : format.horizontal;
    t.v = format.vertical;
    if (std::optional<TextStyle> s = find_style(format.style)) {
        t.width_factor = s->width_factor;
        t.oblique = s->oblique;
        t.generation = s->generation;
    }
    t.first = at;
    t.second = at;
    return place_single(t, strokes, false);
}

}  // namespace cad::shape
