// The fonts the build makes: every glyph code the engine can write is in
// every Arabic font and its bold companions, drawn leftwards; every
// printable code page 1256 byte is in every Latin font; and an Arabic text
// with a number, converted by the engine, reads right to left with its
// number left to right.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/glyph_tables.h"
#include "engine/keyboard.h"
#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/text_layout.h"
#include "platform/win/code_page.h"

using namespace cad::shape;

namespace {

const char *const arabic_fonts[] = {"ZARMEN", "VELOT", "PENV", "FENDRO", "MIRDAN",
                                    "TOLB1",  "TOLB2", "GORMIL", "ULZE"};
const char *const dimension_fonts[] = {"DVELOT", "DFENDRO", "DMIRDAN", "DPENV", "galvert1"};
const char *const latin_fonts[] = {"txt",     "simplex", "romans",  "romanc",  "romand",  "romant",
                                   "italic",  "italicc", "italict", "complex", "scripts", "scriptc",
                                   "greeks",  "greekc",  "gothice", "gothicg", "gothici", "syastro",
                                   "symath",  "symusic", "symap",   "symeteo", "isocp",   "isocp2",
                                   "isocp3",  "isoct",   "isoct2",  "isoct3",  "monotxt"};

std::shared_ptr<const ShapeFile> load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadResult r = read_shape_file(std::move(bytes), path);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.file;
}

// The build's folders: the product folder and the host's fonts folder
// beside bin/, where the tests run from.
std::string build_folder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}
std::string product(const std::string &name) { return build_folder() + "/qalamix/" + name + ".SHX"; }
std::string host(const std::string &name) { return build_folder() + "/fonts/" + name + ".shx"; }

// Every glyph code conversion can write: the base codes of the bytes, and
// the joined forms of them and of the ligatures.
std::set<unsigned> writable_codes()
{
    std::set<unsigned> codes;
    auto add = [&](unsigned char base) {
        codes.insert(base);
        codes.insert(medial_form_table[base]);
        codes.insert(initial_form_table[base]);
        codes.insert(final_form_table[base]);
    };
    for (unsigned char g : cp1256_glyph_table)
        add(g);
    for (const LigatureRow &row : ligature_rows)
        add(row.base);
    codes.erase(0);
    return codes;
}

}  // namespace

TEST(BuiltFonts, ArabicFontsHaveEveryWritableGlyphDrawnLeftwards)
{
    const std::set<unsigned> codes = writable_codes();
    for (const char *name : arabic_fonts)
        for (const std::string prefix : {"", "B1", "B2"}) {
            std::string font_name = prefix + name;
            auto font = load(product(font_name));
            ASSERT_TRUE(font);
            EXPECT_EQ(font->kind, FontKind::bigfont) << font_name;
            EXPECT_TRUE(font->is_escape(127) && !font->is_escape(126)) << font_name;
            for (unsigned code : codes) {
                ASSERT_TRUE(font->has(127u << 8 | code)) << font_name << " code " << code;
                Glyph g = run_shape(*font, 127u << 8 | code, false);
                EXPECT_EQ(g.error, "") << font_name << " code " << code;
                bool control = code < 32 && glyph_char_table[base_glyph_table[code]] < 32;
                if (code == 124 || control) {
                    // The shadda sits on the letter before; a control takes no room.
                    EXPECT_EQ(g.advance.x, 0) << font_name << " code " << code;
                } else {
                    EXPECT_LT(g.advance.x, 0) << font_name << " code " << code;
                    EXPECT_TRUE(code == ' ' || !g.strokes.empty()) << font_name << " code " << code;
                }
                EXPECT_EQ(g.advance.y, 0) << font_name << " code " << code;
            }
        }
}

TEST(BuiltFonts, BoldCompanionsLieOverTheirFontsGlyphs)
{
    // Drawn over the font's own glyph, B1 doubles its lines a unit to the
    // right, B2 a unit up and up and to the right; each ends where the
    // glyph ends, so that a whole text's copies stay on it.
    for (const char *name : arabic_fonts) {
        auto base = load(product(name)), b1 = load(product(std::string("B1") + name)),
             b2 = load(product(std::string("B2") + name));
        ASSERT_TRUE(base && b1 && b2);
        for (unsigned code : writable_codes()) {
            Glyph g = run_shape(*base, 127u << 8 | code, false);
            Glyph g1 = run_shape(*b1, 127u << 8 | code, false), g2 = run_shape(*b2, 127u << 8 | code, false);
            std::string what = std::string(name) + " code " + std::to_string(code);
            EXPECT_EQ(g1.advance.x, g.advance.x) << what;
            EXPECT_EQ(g2.advance.x, g.advance.x) << what;
            if (g.ink.empty)
                continue;
            EXPECT_EQ(g1.ink.x1, g.ink.x1 + 1) << what;
            EXPECT_EQ(g1.ink.x2, g.ink.x2 + 1) << what;
            EXPECT_EQ(g1.ink.y1, g.ink.y1) << what;
            EXPECT_EQ(g2.ink.x1, g.ink.x1) << what;
            EXPECT_EQ(g2.ink.x2, g.ink.x2 + 1) << what;
            EXPECT_EQ(g2.ink.y2, g.ink.y2 + 1) << what;
        }
    }
}

namespace {

// The small closed marks of a glyph: the dots of a single-line font.
int dot_marks(const Glyph &g, double height)
{
    int dots = 0;
    for (const Polyline &p : g.strokes) {
        Bounds b;
        for (Point q : p)
            b.add(q);
        bool closed = p.front().x == p.back().x && p.front().y == p.back().y;
        dots += closed && std::max(b.x2 - b.x1, b.y2 - b.y1) <= 0.3 * height;
    }
    return dots;
}

}  // namespace

TEST(BuiltFonts, SingleLineFontsKeepEveryDotAndHamza)
{
    // The letters' dots are small closed marks: as many as the letter has,
    // even where the source font's dots touch; a hamza is no dot; the
    // zero, a solid diamond, is a mark too, not a tick that reads as a one.
    // (Forms without loops, whose lines never close.)
    struct Case {
        const char *letter;
        unsigned code;
        int dots;
    } cases[] = {
        {"beh", initial_form_table[70], 1},  {"teh", initial_form_table[74], 2},
        {"theh", initial_form_table[69], 3}, {"noon", initial_form_table[107], 1},
        {"yeh", initial_form_table[100], 2}, {"sheen", initial_form_table[97], 3},
        {"jeem", initial_form_table[91], 1}, {"khah", initial_form_table[111], 1},
        {"zain", 46, 1},                     {"thal", 92, 1},
        {"alef with hamza above", 72, 0},    {"zero", '0', 1},
    };
    for (const char *name : {"PENV", "FENDRO", "GORMIL"}) {
        auto font = load(product(name));
        ASSERT_TRUE(font);
        for (const Case &c : cases)
            EXPECT_EQ(dot_marks(run_shape(*font, 127u << 8 | c.code, false), font->above), c.dots)
                << name << " " << c.letter;
    }
    for (const char *name : {"DPENV", "DFENDRO", "galvert1"}) {
        auto font = load(product(name));
        ASSERT_TRUE(font);
        EXPECT_EQ(dot_marks(run_shape(*font, '0', false), font->above), 1) << name << " zero";
    }
}

TEST(BuiltFonts, LatinAndDimensionFontsHaveEveryPrintableByte)
{
    std::vector<std::string> paths;
    for (const char *name : latin_fonts)
        paths.push_back(host(name));
    for (const char *name : dimension_fonts)
        paths.push_back(product(name));
    for (const std::string &path : paths) {
        auto font = load(path);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->kind, FontKind::shapes) << path;
        for (unsigned b = 32; b < 256; ++b) {
            if (b == 127)
                continue;
            char32_t ch = win::cp1256_to_unicode(static_cast<unsigned char>(b));
            bool blank = ch == ' ' || ch == 0xA0 || (ch >= 0x200C && ch <= 0x200F);
            ASSERT_TRUE(font->has(b)) << path << " byte " << b;
            Glyph g = run_shape(*font, b, false);
            EXPECT_EQ(g.error, "") << path << " byte " << b;
            EXPECT_TRUE(blank || !g.strokes.empty()) << path << " byte " << b;
            EXPECT_GE(g.advance.x, 0) << path << " byte " << b;
        }
        for (unsigned special : {256u, 257u, 258u})  // %%d, %%p, %%c
            EXPECT_TRUE(font->has(special)) << path << " shape " << special;
    }
}

TEST(BuiltFonts, SymbolFontsCarryTheirSymbolsOnTheLetters)
{
    // The Hershey sets keep their symbols among the signs; the host's
    // symbol fonts draw them for the letters typed: A the sun, and so on.
    struct Case {
        const char *font;
        char letter, symbol;
    } cases[] = {{"syastro", 'A', '#'}, {"syastro", 'Z', '!'}, {"symeteo", 'A', '!'}, {"symusic", 'A', '"'}};
    for (const Case &c : cases) {
        auto font = load(host(c.font));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->program(static_cast<unsigned char>(c.letter)), font->program(static_cast<unsigned char>(c.symbol)))
            << c.font << " " << c.letter;
    }
}

TEST(BuiltFonts, ArabicReadsRightToLeftAndItsNumbersLeftToRight)
{
    // "سلام 12" typed in an Arabic style: س لا م, a blank, then the number
    // stored reversed, "2" before "1".
    std::string text = *win::utf8_to_cp1256("سلام 12");
    neutral_direction = 2;
    keyboard_switch_suppressed = true;
    std::vector<char> buf(2 * text.size() + 1);
    std::copy(text.begin(), text.end(), buf.begin());
    to_drawing_text(buf.data());
    std::string drawing = buf.data();
    ASSERT_EQ(drawing, "\x7f\xb9\x7f\xe8\x7f\x6c\x7f\x20\x7f\x32\x7f\x31");

    Font txt(load(host("txt"))), velot(load(product("VELOT")));
    TextShape shape;
    shape.height = 1;
    // Each element's ink, from the text laid out up to it and after it.
    std::vector<Bounds> ink;
    for (std::size_t at = 0; at < drawing.size(); at += 2) {
        Line before = lay_out_line(drawing.substr(0, at), {&txt, &velot}, shape);
        Line through = lay_out_line(drawing.substr(0, at + 2), {&txt, &velot}, shape);
        EXPECT_LT(through.pen_end.x, before.pen_end.x) << "element " << at / 2 << " moves the pen left";
        Line alone = lay_out_line(drawing.substr(at, 2), {&txt, &velot}, shape);
        Bounds b = alone.ink;
        b.x1 += before.pen_end.x;
        b.x2 += before.pen_end.x;
        ink.push_back(b);
    }
    // Reading order runs right to left: seen, lam-alef, meem, then the
    // number, whose "1" (stored last) is left of its "2": "12" reads left
    // to right.  (Element 3 is the blank.)
    auto centre = [&](std::size_t i) { return (ink[i].x1 + ink[i].x2) / 2; };
    EXPECT_TRUE(ink[3].empty);
    for (auto [right, left] : {std::pair{0, 1}, {1, 2}, {2, 4}, {4, 5}})
        EXPECT_LT(centre(left), centre(right)) << "element " << left << " lies left of element " << right;
    EXPECT_LT(ink[5].x2, ink[4].x1) << "the digits do not overlap";
}
