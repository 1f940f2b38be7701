// The shape compiler: shape source compiled to the bytes of the documented
// compiled layout, two-byte shape numbers high byte first, negative values
// stored as the host reads them, values that do not fit their byte refused,
// and compiled files written back as source that compiles to them again.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/shape_program.h"
#include "tools/qxfont/font_source.h"

using namespace qxfont;

namespace {

std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += static_cast<char>(v & 0xFF);
    return s;
}
std::string le16(unsigned v) { return bytes({static_cast<int>(v & 0xFF), static_cast<int>(v >> 8)}); }
std::string named(const char *name, std::initializer_list<int> spec) { return std::string(name) + '\0' + bytes(spec); }

std::string compiled(const std::string &source)
{
    ParseResult r = parse_source(source);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? compile(r.font) : std::string();
}

std::shared_ptr<const cad::shape::ShapeFile> read(const std::string &file)
{
    cad::shape::ReadResult r = cad::shape::read_shape_file(file, "t.shx");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.file;
}

}  // namespace

TEST(FontSource, UnifontSubshapesAreStoredHighByteFirst)
{
    // 7,020AC as one number, 7,(0,041) as its two bytes.
    std::string file = compiled("*UNIFONT,6,Uni\n10,2,0,0,0,0\n"
                                "*00041,4,sub\n7,020AC,0\n"
                                "*00042,4,pair\n7,(0,041),0\n"
                                "*020AC,2,euro\n014,0\n");
    std::string desc = named("Uni", {10, 2, 0, 0, 0, 0});
    std::string expected = std::string("AutoCAD-86 unifont 1.0\r\n\x1a", 25) + le16(4) + le16(0) +
                           le16(static_cast<unsigned>(desc.size())) + desc +
                           le16(0x41) + le16(8) + named("sub", {7, 0x20, 0xAC, 0}) +
                           le16(0x42) + le16(9) + named("pair", {7, 0x00, 0x41, 0}) +
                           le16(0x20AC) + le16(7) + named("euro", {0x14, 0});
    EXPECT_EQ(file, expected);
    auto font = read(file);
    ASSERT_TRUE(font);
    cad::shape::Glyph g = cad::shape::run_shape(*font, 0x42, false);
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(g.advance.y, 1);  // 0x42 draws 0x41, which draws the euro's line
}

TEST(FontSource, ExtendedBigFontSubshapes)
{
    std::string file = compiled("*BIGFONT 2,1,07F,07F\n*0,5,Big\n10,0,0,10,0\n"
                                "*07F41,9,ext\n7,0,07F42,(4,0,5,10),0\n"
                                "*07F42,3,\n040,044,0\n");
    auto font = read(file);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->program(0x7F41), bytes({7, 0, 0x7F, 0x42, 4, 0, 5, 10, 0}));
    EXPECT_EQ(font->width, 10);
    cad::shape::Glyph g = cad::shape::run_shape(*font, 0x7F41, false);
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(g.advance.x, 6);  // 4 aside, then the primitive at half its width
    EXPECT_EQ(g.advance.y, 4);
}

TEST(FontSource, NegativeValuesAndValuesThatDoNotFit)
{
    const std::string head = "*0,4,T\n10,2,0,0\n";
    struct Case {
        const char *spec;
        std::string bytes;  // empty: refused
    } cases[] = {
        {"8,(-10,3),0", bytes({8, 0xF6, 3, 0})},
        {"9,(1,-1),(0,0),0", bytes({9, 1, 0xFF, 0, 0, 0})},
        // The direction of an arc keeps its sign in the top bit.
        {"10,(1,-032),0", bytes({10, 1, 0xB2, 0})},
        {"11,(56,28,0,3,-012),0", bytes({11, 56, 28, 0, 3, 0x92, 0})},
        // Bulges are signed bytes.
        {"12,(2,0,-127),0", bytes({12, 2, 0, 0x81, 0})},
        {"13,(2,0,127),(-2,0,-127),(0,0),0", bytes({13, 2, 0, 0x7F, 0xFE, 0, 0x81, 0, 0, 0})},
        {"8,(200,0),0", ""},
        {"9,(1,-129),(0,0),0", ""},
        {"12,(1,1,-128),0", ""},
        {"10,(0,012),0", ""},
        {"10,(1,088),0", ""},
        {"3,0,0", ""},
        {"7,0300,0", ""},
    };
    for (const Case &c : cases) {
        std::string source = head + "*65," + std::to_string(c.bytes.empty() ? 1 : c.bytes.size()) + ",A\n" + c.spec + "\n";
        ParseResult r = parse_source(source);
        if (c.bytes.empty()) {
            EXPECT_FALSE(r.ok()) << c.spec;
            EXPECT_NE(r.error.find("out of range"), std::string::npos) << c.spec << ": " << r.error;
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.spec << ": " << r.error;
        auto font = read(compile(r.font));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->program(65), c.bytes) << c.spec;
    }
}

TEST(FontSource, CompiledFilesWrittenBackCompileAgain)
{
    for (const std::string &source :
         {std::string("*0,4,T\n10,2,2,0\n*065,14,A\n2,14,8,(-1,-5),1,10,(1,-032),12,(2,0,-127),0\n"),
          std::string("*UNIFONT,6,Uni\n10,2,0,0,0,0\n*00041,4,\n7,020AC,0\n*020AC,2,\n014,0\n"),
          std::string("*BIGFONT 2,1,07F,07F\n*0,5,Big\n10,0,0,10,0\n*07F41,9,\n7,0,07F42,(4,0,5,10),0\n"
                      "*07F42,3,\n040,044,0\n")}) {
        std::string file = compiled(source);
        auto font = read(file);
        ASSERT_TRUE(font);
        std::string again = compiled(source_text(*font));
        EXPECT_EQ(again, file) << source_text(*font);
    }
}
