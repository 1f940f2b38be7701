// The Qalamix Arabic fonts and what is made from the same sources: the big
// fonts whose glyph codes the engine writes, the Arabic characters of the
// Latin fonts, and the dimension fonts' digits.
//
// A glyph is the Unicode presentation form of its character in its joining
// form (the form ICU's Arabic shaping gives the character in that context),
// or, where the font maps no such form, the glyph HarfBuzz chooses for the
// character between zero-width joiners.  The big fonts' glyphs end with the
// pen to the left of where they started, by the glyph's advance: drawing
// text holds Arabic in reading order and the host draws from left to
// right, so each character is drawn to the left of the one before it.
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <cmath>
#include <memory>

#include "engine/glyph_tables.h"
#include "platform/win/code_page.h"
#include "tools/qxfont/arabic_glyphs.h"
#include "tools/qxfont/builders.h"

namespace qxfont {

namespace {

constexpr char32_t tatweel = 0x0640, zwj = 0x200D, alef = 0x0627;
constexpr int arabic_height = 96;  // the big fonts' character height

enum class Render { outline, mono, freehand };

std::string option(const Recipe &r, const char *k, const char *d = "")
{
    auto it = r.options.find(k);
    return it == r.options.end() ? std::string(d) : it->second;
}

bool render_of(const Recipe &r, Render &out, std::string &error)
{
    std::string v = option(r, "render", "outline");
    if (v == "outline")
        out = Render::outline;
    else if (v == "mono")
        out = Render::mono;
    else if (v == "freehand")
        out = Render::freehand;
    else {
        error = "line " + std::to_string(r.line) + ": render is outline, mono or freehand";
        return false;
    }
    return true;
}

// The presentation form of the characters in a joining form, or 0.
char32_t presentation_form(const std::u32string &chars, Form form)
{
    std::u16string in;
    if (form == Form::final || form == Form::medial)
        in += static_cast<char16_t>(tatweel);
    for (char32_t c : chars)
        in += static_cast<char16_t>(c);
    if (form == Form::initial || form == Form::medial)
        in += static_cast<char16_t>(tatweel);
    char16_t out[16] = {};
    UErrorCode err = U_ZERO_ERROR;
    int n = u_shapeArabic(reinterpret_cast<const UChar *>(in.data()), static_cast<int32_t>(in.size()),
                          reinterpret_cast<UChar *>(out), 16,
                          U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK,
                          &err);
    if (U_FAILURE(err))
        return 0;
    for (int i = 0; i < n; ++i)
        if ((out[i] >= 0xFE70 && out[i] <= 0xFEFC) || (out[i] >= 0xFB50 && out[i] <= 0xFDFF))
            return out[i];
    return 0;
}

using Shaped = OutlineFont::Shaped;

Shaped single(const OutlineFont &font, unsigned glyph)
{
    if (!glyph)
        return {};
    return {{{glyph, 0, 0}}, font.advance(glyph)};
}

// The glyphs of the characters in a joining form: the presentation form a
// single letter has in the font, else what HarfBuzz makes of the
// characters between zero-width joiners.
Shaped glyphs_for(const OutlineFont &font, const std::u32string &chars, Form form)
{
    if (chars.size() == 1)
        if (char32_t p = presentation_form(chars, form))
            if (unsigned g = font.glyph_of(p))
                return single(font, g);
    std::u32string ctx;
    if (form == Form::final || form == Form::medial)
        ctx += zwj;
    std::size_t at = ctx.size();
    ctx += chars;
    if (form == Form::initial || form == Form::medial)
        ctx += zwj;
    Shaped s = font.shaped(ctx, at, chars.size());
    if (!s.glyphs.empty())
        return s;
    return chars.size() == 1 ? single(font, font.glyph_of(chars[0])) : Shaped{};
}

// What an Arabic font draws for a character that is not a letter: digits
// as Arabic-Indic digits, the question mark, the percent sign and the
// comma (also the decimal point) as their Arabic forms, and brackets and
// other paired signs mirrored, as right-to-left text shows them.
char32_t arabic_sign(char32_t ch)
{
    if (ch >= '0' && ch <= '9')
        return 0x0660 + (ch - '0');
    if (ch == '?')
        return 0x061F;
    if (ch == '%')
        return 0x066A;
    if (ch == ',')
        return 0x066B;
    return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(ch)));
}

struct Sources {
    std::unique_ptr<OutlineFont> main, fallback;
};

bool open_sources(const Recipe &r, const std::vector<std::string> &inputs, Sources &s, std::string &error)
{
    s.main = OutlineFont::open(find_input(option(r, "source"), inputs), error);
    if (!s.main)
        return false;
    if (std::string fb = option(r, "fallback"); !fb.empty()) {
        s.fallback = OutlineFont::open(find_input(fb, inputs), error);
        if (!s.fallback)
            return false;
    }
    return true;
}

double scale_for(const OutlineFont &font, double height)
{
    double top = font.top(font.glyph_of(alef));
    return top > 0 ? height / top : 1;
}

// Draws glyphs of an outline font as strokes of a shape font.
class Painter {
public:
    // `height`: the size the font's alef is drawn at, which sets how finely
    // a single-line rendering is traced.
    Painter(const OutlineFont &font, Render render, double height)
        : font_(font), render_(render), scale_(scale_for(font, height)),
          oversample_(std::max(1, static_cast<int>(std::lround(100.0 / height)))), dot_(0.25 * height)
    {
    }

    // The glyphs drawn from the pen leftwards (rtl) or rightwards.  A
    // single line drawn through a solid figure bigger than a letter's dot
    // is a tick or a dash: the Arabic zero, a solid diamond, is drawn as a
    // mark as dots are (`solid`).
    Art draw(const Shaped &g, bool rtl, unsigned seed, bool solid = false) const
    {
        Placement p{scale_, rtl ? -g.advance : 0};
        Art a;
        a.strokes = strokes(g, p, seed, solid ? 2 * dot_ : dot_);
        a.end = {rtl ? -g.advance * scale_ : g.advance * scale_, 0};
        return a;
    }
    Art draw(unsigned glyph, bool rtl, unsigned seed, bool solid = false) const
    {
        return draw(single(font_, glyph), rtl, seed, solid);
    }

    // A mark that takes no room, centred on x = centre.
    Art mark(unsigned glyph, double centre, unsigned seed) const
    {
        Art a;
        a.strokes = strokes(single(font_, glyph), {scale_, 0}, seed, dot_);
        cad::shape::Bounds b = ink_of(a);
        if (!b.empty)
            a = transformed(a, 1, 1, centre - (b.x1 + b.x2) / 2, 0);
        a.end = {0, 0};
        return a;
    }

private:
    const OutlineFont &font_;
    Render render_;
    double scale_;
    int oversample_;
    double dot_;

    std::vector<Path> strokes(const Shaped &glyph, Placement p, unsigned seed, double dot) const
    {
        if (render_ == Render::outline) {
            std::vector<Path> out;
            for (const Path &c : font_.outlines(glyph, p, 0.2))
                out.push_back(simplify(c, 0.2));
            return out;
        }
        std::vector<Path> sk = font_.skeleton(glyph, p, oversample_, dot);
        if (render_ == Render::freehand) {
            // A hand-drawn look: the lines smoothed and set trembling a
            // little, the same way every build.
            for (Path &path : sk) {
                Path smooth;
                for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                    auto a = path[i], b = path[i + 1];
                    smooth.push_back({0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y});
                    smooth.push_back({0.25 * a.x + 0.75 * b.x, 0.25 * a.y + 0.75 * b.y});
                }
                if (smooth.size() < 2)
                    continue;
                smooth.front() = path.front();
                smooth.back() = path.back();
                for (std::size_t i = 1; i + 1 < smooth.size(); ++i) {
                    double phase = seed * 0.7 + static_cast<double>(i) * 1.9;
                    smooth[i].x += 0.6 * std::sin(phase);
                    smooth[i].y += 0.6 * std::cos(phase * 1.3);
                }
                path = std::move(smooth);
            }
        }
        return sk;
    }
};

}  // namespace

bool build_arabic(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error)
{
    Render render;
    Sources src;
    if (!render_of(r, render, error) || !open_sources(r, inputs, src, error))
        return false;
    double k = scale_for(*src.main, arabic_height);
    Painter main(*src.main, render, arabic_height);
    std::unique_ptr<Painter> fallback;
    if (src.fallback)
        fallback = std::make_unique<Painter>(*src.fallback, render, arabic_height);

    out = FontSource{};
    out.kind = cad::shape::FontKind::bigfont;
    out.name = r.name + " (" + option(r, "source") + ")";
    out.above = arabic_height;
    out.width = arabic_height;
    out.escapes = {{escape_byte, escape_byte}};
    unsigned space = src.main->glyph_of(' ');
    for (int code = 1; code < 256; ++code) {
        std::optional<GlyphMeaning> m = arabic_glyph_meaning(static_cast<unsigned char>(code));
        if (!m)
            continue;
        Art art;
        if (m->kind == GlyphMeaning::blank) {
            if (m->chars[0] == ' ')
                art.end = {-src.main->advance(space) * k, 0};
        } else if (m->kind == GlyphMeaning::mark) {
            // Over the character before, which lies to the right of the pen.
            unsigned g = src.main->glyph_of(m->chars[0]);
            art = main.mark(g, 0.3 * arabic_height, static_cast<unsigned>(code));
        } else {
            // A sign is the font's glyph of its right-to-left form; HarfBuzz,
            // shaping right to left, mirrors the sign itself.
            auto find = [&](const OutlineFont &font) {
                if (m->kind == GlyphMeaning::other)
                    if (unsigned g = font.glyph_of(arabic_sign(m->chars[0])))
                        return single(font, g);
                return glyphs_for(font, m->chars, m->form);
            };
            const Painter *painter = &main;
            Shaped g = find(*src.main);
            if (g.glyphs.empty() && src.fallback) {
                g = find(*src.fallback);
                painter = fallback.get();
            }
            if (g.glyphs.empty()) {
                error = r.name + ": neither source font has a glyph for code " + std::to_string(code);
                return false;
            }
            art = painter->draw(g, true, static_cast<unsigned>(code), m->chars[0] == '0');
        }
        out.shapes.push_back({static_cast<std::uint32_t>(escape_byte) << 8 | static_cast<std::uint32_t>(code), "",
                              encode_glyph(draft_of(art))});
    }
    return true;
}

bool build_arabic_latin(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out,
                        std::string &error)
{
    Render render;
    Sources src;
    if (!render_of(r, render, error) || !open_sources(r, inputs, src, error))
        return false;
    int height = std::stoi(option(r, "above", "21"));
    Painter main(*src.main, render, height);
    out = FontSource{};
    out.kind = cad::shape::FontKind::shapes;
    out.name = r.name;
    out.above = height;
    out.below = height / 3;
    for (int b = 0x80; b < 256; ++b) {
        char32_t ch = win::cp1256_to_unicode(static_cast<unsigned char>(b));
        if (ch < 0x0600 || ch > 0x06FF)
            continue;
        unsigned g = src.main->glyph_of(ch);
        if (!g) {
            error = r.name + ": the source font has no glyph for U+" + std::to_string(static_cast<unsigned>(ch));
            return false;
        }
        Art art = u_charType(static_cast<UChar32>(ch)) == U_NON_SPACING_MARK
                      ? main.mark(g, -0.3 * height, static_cast<unsigned>(b))
                      : main.draw(g, false, static_cast<unsigned>(b));
        out.shapes.push_back({static_cast<std::uint32_t>(b), "", encode_glyph(draft_of(art, 4))});
    }
    return true;
}

bool build_dimension(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out,
                     std::string &error)
{
    Render render;
    Sources src;
    if (!render_of(r, render, error) || !open_sources(r, inputs, src, error))
        return false;
    auto base = read_font_file(find_input(option(r, "base"), inputs), error);
    if (!base)
        return false;
    out = from_file(*base);
    out.name = r.name + " (" + option(r, "base") + " with the digits of " + option(r, "source") + ")";
    out.modes = 0;  // the new digits have no vertical moves
    Painter main(*src.main, render, base->above);
    std::unique_ptr<Painter> fallback;
    if (src.fallback)
        fallback = std::make_unique<Painter>(*src.fallback, render, base->above);
    auto put = [&](std::uint32_t number, char32_t ch) {
        const Painter *painter = &main;
        unsigned g = src.main->glyph_of(ch);
        if (!g && src.fallback) {
            g = src.fallback->glyph_of(ch);
            painter = fallback.get();
        }
        if (!g)
            return false;
        Art art = painter->draw(g, false, number, ch == 0x0660);
        art.end.x += 2;  // the digits a little apart, as the Latin ones are
        for (SourceShape &s : out.shapes)
            if (s.number == number)
                s.bytes = encode_glyph(draft_of(art, 4));
        return true;
    };
    for (char32_t d = '0'; d <= '9'; ++d)
        if (!put(static_cast<std::uint32_t>(d), 0x0660 + (d - '0'))) {
            error = r.name + ": the source font has no Arabic-Indic digits";
            return false;
        }
    if (!put('.', 0x066B)) {
        error = r.name + ": the source font has no Arabic decimal separator";
        return false;
    }
    return true;
}

bool build_bold(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error)
{
    auto base = read_font_file(find_input(option(r, "base"), inputs), error);
    if (!base)
        return false;
    int level = std::stoi(option(r, "level", "1"));
    // The copies laid over the glyph: the first level doubles its lines
    // sideways, the second upwards and aslant, so both together make a
    // pen two units square.
    std::vector<cad::shape::Point> offsets =
        level == 1 ? std::vector<cad::shape::Point>{{1, 0}} : std::vector<cad::shape::Point>{{0, 1}, {1, 1}};
    out = from_file(*base);
    out.name = "B" + std::to_string(level) + " " + base->name;
    for (SourceShape &s : out.shapes) {
        Art a = art_of_shape(*base, s.number);
        Art bold;
        bold.end = a.end;
        for (cad::shape::Point o : offsets)
            for (const Path &p : transformed(a, 1, 1, o.x, o.y).strokes)
                bold.strokes.push_back(p);
        s.bytes = encode_glyph(draft_of(bold));
    }
    return true;
}

}  // namespace qxfont
