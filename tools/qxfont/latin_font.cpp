// The host's Latin fonts from the Hershey fonts: the ASCII characters as
// Hershey drew them, the other characters of code page 1256 put together
// from them (accented letters from their letter and a drawn accent, signs
// from the characters they are made of), the Arabic ones from the
// arabic-latin font, and the degree, plus-minus and diameter shapes that
// "%%d", "%%p" and "%%c" draw.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/win/code_page.h"
#include "tools/qxfont/builders.h"
#include "tools/qxfont/hershey.h"

namespace qxfont {

namespace {

// Hershey's roman metrics: the baseline at 9, capitals 21 units tall.
constexpr int hershey_baseline = 9, above = 21, below = 7;
constexpr double x_height = 14;

struct Kit {
    std::map<char32_t, Art> glyphs;  // by character
    double spacing = 0;

    const Art *get(char32_t c) const
    {
        auto it = glyphs.find(c);
        return it == glyphs.end() ? nullptr : &it->second;
    }
};

Art from_hershey(const HersheyGlyph &g)
{
    Art a;
    for (const Stroke &s : g.strokes) {
        Path p;
        for (Step st : s)
            p.push_back({static_cast<double>(st.x - g.left), static_cast<double>(hershey_baseline - st.y)});
        a.strokes.push_back(std::move(p));
    }
    a.end = {static_cast<double>(g.right - g.left), 0};
    return a;
}

// A character put together from parts, each a glyph scaled and moved.
class Compose {
public:
    explicit Compose(const Kit &kit) : kit_(kit) {}

    // Part `c` at (dx, dy) scaled by (sx, sy); the width grows to take it in.
    Compose &at(char32_t c, double sx, double sy, double dx, double dy)
    {
        const Art *g = kit_.get(c);
        if (!g) {
            ok_ = false;
            return *this;
        }
        Art t = transformed(*g, sx, sy, dx, dy);
        for (Path &p : t.strokes)
            art_.strokes.push_back(std::move(p));
        width_ = std::max(width_, t.end.x);
        return *this;
    }
    // Part `c` after what is there.
    Compose &then(char32_t c, double s = 1, double dy = 0, double kern = 0)
    {
        return at(c, s, s, width_ + kern, dy);
    }
    // Part `c` centred over what is there.
    Compose &over(char32_t c, double sx, double sy, double dy)
    {
        const Art *g = kit_.get(c);
        if (!g) {
            ok_ = false;
            return *this;
        }
        cad::shape::Bounds here = ink_of(art_), part = ink_of(*g);
        double centre = here.empty ? width_ / 2 : (here.x1 + here.x2) / 2;
        double part_centre = part.empty ? 0 : (part.x1 + part.x2) / 2 * sx;
        Art t = transformed(*g, sx, sy, centre - part_centre, dy);
        for (Path &p : t.strokes)
            art_.strokes.push_back(std::move(p));
        return *this;
    }
    Compose &line(double x1, double y1, double x2, double y2)
    {
        art_.strokes.push_back({{x1, y1}, {x2, y2}});
        width_ = std::max(width_, std::max(x1, x2) + 3);
        return *this;
    }
    std::optional<Art> done() const
    {
        if (!ok_)
            return std::nullopt;
        Art a = art_;
        a.end = {width_, 0};
        return a;
    }

private:
    const Kit &kit_;
    Art art_;
    double width_ = 0;
    bool ok_ = true;
};

// The accents drawn over (or under) a letter, centred on x = 0 with their
// foot at y = 0, in Hershey units.
Art accent(char32_t mark)
{
    Art a;
    switch (mark) {
    case 0x0300: a.strokes = {{{-2, 4}, {1, 0}}}; break;                     // grave
    case 0x0301: a.strokes = {{{-1, 0}, {2, 4}}}; break;                     // acute
    case 0x0302: a.strokes = {{{-3, 0}, {0, 3}, {3, 0}}}; break;             // circumflex
    case 0x0308: a.strokes = {{{-3, 0}, {-2, 1}, {-3, 2}, {-4, 1}, {-3, 0}},
                              {{3, 0}, {4, 1}, {3, 2}, {2, 1}, {3, 0}}}; break;  // diaeresis
    case 0x0327: a.strokes = {{{0, 0}, {0, -2}, {2, -3}, {0, -5}}}; break;    // cedilla
    case 0x0303: a.strokes = {{{-3, 0}, {-1, 2}, {1, 0}, {3, 2}}}; break;    // tilde
    default: break;
    }
    return a;
}

// An accented letter from its canonical decomposition.
std::optional<Art> accented(const Kit &kit, char32_t ch)
{
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(err);
    if (U_FAILURE(err))
        return std::nullopt;
    icu::UnicodeString d = nfd->normalize(icu::UnicodeString(static_cast<UChar32>(ch)), err);
    if (U_FAILURE(err) || d.countChar32() != 2)
        return std::nullopt;
    char32_t base = static_cast<char32_t>(d.char32At(0)), mark = static_cast<char32_t>(d.char32At(d.moveIndex32(0, 1)));
    const Art *letter = kit.get(base);
    Art acc = accent(mark);
    if (!letter || acc.strokes.empty())
        return std::nullopt;
    cad::shape::Bounds ink = ink_of(*letter);
    double centre = (ink.x1 + ink.x2) / 2;
    double foot = mark == 0x0327 ? 0 : (u_isupper(static_cast<UChar32>(base)) ? above : x_height) + 2;
    Art out = *letter;
    for (Path &p : transformed(acc, 1, 1, centre, foot).strokes)
        out.strokes.push_back(std::move(p));
    return out;
}

// The other signs of code page 1256, put together from the ASCII ones.
std::optional<Art> sign(const Kit &k, char32_t ch)
{
    Compose c(k);
    switch (ch) {
    case 0x00A0: return c.then(' ').done();
    case 0x00AD: case 0x2013: return c.then('-').done();
    case 0x2014: return c.at('-', 2, 1, 0, 0).done();
    case 0x20AC: return c.then('C').at('-', 0.6, 1, -2, -2).at('-', 0.6, 1, -2, 2).done();
    case 0x201A: return c.then(',').done();
    case 0x201E: return c.then(',').then(',', 1, 0, -3).done();
    case 0x2026: return c.then('.').then('.').then('.').done();
    case 0x2020: return c.then('|').over('-', 0.5, 1, 5).done();
    case 0x2021: return c.then('|').over('-', 0.5, 1, 6).over('-', 0.5, 1, -4).done();
    case 0x02C6: return c.then('^').done();
    case 0x2030: return c.then('%').then('o', 0.5, 0, -2).done();
    case 0x2039: return c.at('<', 0.6, 0.6, 0, 3).done();
    case 0x203A: return c.at('>', 0.6, 0.6, 0, 3).done();
    case 0x0152: return c.then('O').then('E', 1, 0, -6).done();
    case 0x0153: return c.then('o').then('e', 1, 0, -4).done();
    case 0x2018: return c.then('`').done();
    case 0x2019: return c.then('\'').done();
    case 0x201C: return c.then('`').then('`', 1, 0, -3).done();
    case 0x201D: return c.then('\'').then('\'', 1, 0, -3).done();
    case 0x2022: return c.at('o', 0.6, 0.6, 0, 4).done();
    case 0x2122: return c.at('T', 0.5, 0.5, 0, 11).then('M', 0.5, 11).done();
    case 0x00A2: return c.then('c').over('|', 1, 0.6, 2).done();
    case 0x00A3: return c.then('L').over('-', 0.6, 1, -1).done();
    case 0x00A4: return c.then('o').over('x', 1.2, 1.2, -3).done();
    case 0x00A5: return c.then('Y').over('-', 0.7, 1, -4).over('-', 0.7, 1, -1).done();
    case 0x00A6: return c.at('|', 1, 0.4, 0, -3).at('|', 1, 0.4, 0, 12).done();
    case 0x00A7: return c.at('S', 0.7, 0.55, 0, 9).at('S', 0.7, 0.55, 0, -1).done();
    case 0x00A8: return c.at(0x0308, 1, 1, 5, 15).done();
    case 0x00A9: return c.at('O', 1.3, 1.3, 0, -3).over('C', 0.6, 0.6, 3).done();
    case 0x00AE: return c.at('O', 1.3, 1.3, 0, -3).over('R', 0.6, 0.6, 3).done();
    case 0x00AB: return c.at('<', 0.6, 0.6, 0, 3).then('<', 0.6, 3, -6).done();
    case 0x00BB: return c.at('>', 0.6, 0.6, 0, 3).then('>', 0.6, 3, -6).done();
    case 0x00AC: return c.then('-').line(18, 9, 18, 5).done();
    case 0x00AF: return c.at('-', 1, 1, 0, 13).done();
    case 0x00B0: return c.at('o', 0.55, 0.55, 0, 12).done();
    case 0x00B1: return c.at('+', 1, 1, 0, 2).at('-', 1, 1, 0, -7).done();
    case 0x00B2: return c.at('2', 0.55, 0.55, 0, 11).done();
    case 0x00B3: return c.at('3', 0.55, 0.55, 0, 11).done();
    case 0x00B9: return c.at('1', 0.55, 0.55, 0, 11).done();
    case 0x00B4: return c.at(0x0301, 1, 1, 5, 15).done();
    case 0x00B8: return c.at(0x0327, 1, 1, 5, 0).done();
    case 0x00B5: return c.then('u').line(4, 9, 4, -6).done();
    case 0x00B6: return c.then('P').over('|', 1, 1, 0).done();
    case 0x00B7: return c.at('.', 1, 1, 0, 7).done();
    case 0x00BC: return c.at('1', 0.5, 0.5, 0, 11).then('/').at('4', 0.5, 0.5, 12, 0).done();
    case 0x00BD: return c.at('1', 0.5, 0.5, 0, 11).then('/').at('2', 0.5, 0.5, 12, 0).done();
    case 0x00BE: return c.at('3', 0.5, 0.5, 0, 11).then('/').at('4', 0.5, 0.5, 12, 0).done();
    case 0x00D7: return c.at('x', 1, 1, 0, 1).done();
    case 0x0192: return c.at('f', 1, 1, 0, -5).done();
    case 0x00F7: return c.then('-').over('.', 1, 1, 13).over('.', 1, 1, 4).done();
    default: return std::nullopt;
    }
}

// A character that takes no room and draws nothing: the joiners and the
// direction marks.
bool invisible(char32_t ch) { return ch == 0x200C || ch == 0x200D || ch == 0x200E || ch == 0x200F; }

// "21-2F,3A": the characters of a list of hexadecimal codes and ranges.
bool symbol_characters(const std::string &list, std::vector<std::uint32_t> &out)
{
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        std::string item = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? list.size() : end + 1;
        std::size_t dash = item.find('-');
        char *stop = nullptr;
        unsigned long first = std::strtoul(item.c_str(), &stop, 16);
        unsigned long last = dash == std::string::npos ? first : std::strtoul(item.c_str() + dash + 1, &stop, 16);
        if (item.empty() || *stop != '\0' || first < 0x21 || last > 0x7E || first > last)
            return false;
        for (unsigned long c = first; c <= last; ++c)
            out.push_back(static_cast<std::uint32_t>(c));
    }
    return true;
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool build_latin(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error)
{
    auto opt = [&](const char *k, const char *d = "") {
        auto it = r.options.find(k);
        return it == r.options.end() ? std::string(d) : it->second;
    };
    std::string path = find_input(opt("hershey"), inputs);
    HersheyFont h = read_hershey(read_text(path));
    if (!h.error.empty() || h.glyphs.size() < 95) {
        error = path + ": " + (h.error.empty() ? "not a Hershey font of the ASCII characters" : h.error);
        return false;
    }
    double slant = std::stod(opt("slant", "0")), widen = std::stod(opt("widen", "1"));
    int snap = std::stoi(opt("snap", "0")), pitch = std::stoi(opt("pitch", "0"));
    int spacing = std::stoi(opt("spacing", "0"));
    bool vertical = opt("vertical", "0") == "1";

    // Characters the Hershey font leaves empty come from the fill font.
    HersheyFont fill;
    if (std::string f = opt("fill"); !f.empty()) {
        std::string fill_path = find_input(f, inputs);
        fill = read_hershey(read_text(fill_path));
        if (!fill.error.empty() || fill.glyphs.size() < 95) {
            error = fill_path + ": " + (fill.error.empty() ? "not a Hershey font of the ASCII characters" : fill.error);
            return false;
        }
    }
    Kit kit;
    for (std::size_t i = 0; i < 95; ++i) {
        const HersheyGlyph &g = h.glyphs[i].strokes.empty() && i > 0 && !fill.glyphs.empty() ? fill.glyphs[i] : h.glyphs[i];
        kit.glyphs[static_cast<char32_t>(32 + i)] = from_hershey(g);
    }
    for (char32_t mark : {0x0300, 0x0301, 0x0302, 0x0308, 0x0327})
        kit.glyphs[mark] = accent(mark);

    // Every character of code page 1256 the font draws, by byte; those of
    // the Arabic font keep its finer grid.
    std::map<std::uint32_t, Art> shapes;
    std::map<std::uint32_t, int> divisors;
    for (int b = 32; b < 256; ++b) {
        if (b == 127)
            continue;
        char32_t ch = win::cp1256_to_unicode(static_cast<unsigned char>(b));
        std::optional<Art> a;
        if (const Art *g = kit.get(ch); g && ch < 127)
            a = *g;
        else if (invisible(ch))
            a = Art{};
        else if (!(a = accented(kit, ch)))
            a = sign(kit, ch);
        if (a)
            shapes[static_cast<std::uint32_t>(b)] = *a;
    }
    // A symbol font carries its symbols on the letters, as the host's do:
    // A to Z, then a to z, draw the glyphs of the characters listed.
    if (std::string list = opt("letters"); !list.empty()) {
        std::vector<std::uint32_t> from;
        if (!symbol_characters(list, from)) {
            error = "line " + std::to_string(r.line) + ": letters is a list of hexadecimal codes and ranges (21-2F)";
            return false;
        }
        for (std::size_t i = 0; i < from.size() && i < 52; ++i)
            if (shapes.count(from[i]))
                shapes[static_cast<std::uint32_t>(i < 26 ? 'A' + i : 'a' + (i - 26))] = shapes[from[i]];
    }
    shapes[256] = *sign(kit, 0x00B0);
    shapes[257] = *sign(kit, 0x00B1);
    shapes[258] = *Compose(kit).then('O', 0.9, 0).over('/', 1.1, 1.1, -2).done();

    // The Arabic characters from their own font, scaled to this one.
    if (std::string arabic = opt("arabic"); !arabic.empty()) {
        auto font = read_font_file(find_input(arabic, inputs), error);
        if (!font)
            return false;
        double k = static_cast<double>(above) / std::max(font->above, 1);
        for (std::uint32_t n : font->numbers())
            if (!shapes.count(n)) {
                shapes[n] = transformed(art_of_shape(*font, n), k, k, 0, 0);
                divisors[n] = 4;
            }
    }

    out = FontSource{};
    out.kind = cad::shape::FontKind::shapes;
    out.name = r.name + " (Hershey " + opt("hershey") + ")";
    out.above = above;
    out.below = below;
    out.modes = vertical ? 2 : 0;
    for (auto &[number, art] : shapes) {
        Art a = art;
        if (slant != 0)
            for (Path &p : a.strokes)
                for (cad::shape::Point &pt : p)
                    pt.x += pt.y * slant;
        if (widen != 1)
            a = transformed(a, widen, 1, 0, 0);
        if (snap > 1)
            for (Path &p : a.strokes)
                for (cad::shape::Point &pt : p)
                    pt = {std::round(pt.x / snap) * snap, std::round(pt.y / snap) * snap};
        if (pitch > 0 && a.end.x > 0) {
            cad::shape::Bounds ink = ink_of(a);
            double shift = ink.empty ? 0 : (pitch - (ink.x1 + ink.x2)) / 2;
            a = transformed(a, 1, 1, shift, 0);
            a.end = {static_cast<double>(pitch), 0};
        }
        if (a.end.x > 0)
            a.end.x += spacing;
        GlyphDraft d = draft_of(a, divisors.count(number) ? divisors[number] : 1);
        if (vertical) {
            // From the top centre of a cell to the glyph's start, and from
            // its end to the top centre of the next cell below.
            int half = d.end.x / 2;
            d.vertical_in = Step{-half, -above};
            d.vertical_out = Step{-(d.end.x - half), -(below + 3)};
        }
        out.shapes.push_back({number, "", encode_glyph(d)});
    }
    return true;
}

}  // namespace qxfont
