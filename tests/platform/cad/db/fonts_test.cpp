// Fonts of text styles: the built-in shape fonts, font files found on the
// support path, and what a font file's header says about vertical text.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/cad/db/files.h"
#include "platform/cad/db/fonts.h"
#include "tests/platform/cad/db/font_bytes.h"
#include "tests/platform/cad/db/db_fixture.h"

namespace fs = std::filesystem;


TEST(FontHeader, VerticalFlagFromTheFontDescription)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool vertical;
    } cases[] = {
        {"shape font, dual orientation", shape_font(2), true},
        {"shape font, horizontal", shape_font(0), false},
        {"big font, dual orientation", big_font(2), true},
        {"big font, horizontal", big_font(0), false},
        {"truncated index", shape_font(2).substr(0, 30), false},
        {"TrueType", std::string("\0\1\0\0\0\x10", 6), false},
        {"empty", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cad::font_bytes_support_vertical(c.bytes), c.vertical) << c.what;
}

class FontTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dir_ = fs::temp_directory_path() / ("qx_fonts_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "VERT.SHX", std::ios::binary) << shape_font(2);
        std::ofstream(dir_ / "flat.shx", std::ios::binary) << shape_font(0);
        std::ofstream(dir_ / "arial.ttf", std::ios::binary) << std::string("\0\1\0\0", 4);
        std::ofstream(dir_ / "cour____.pfb", std::ios::binary) << "\x80\x01";
        std::ofstream(dir_ / "helvetic.pfa", std::ios::binary) << "%!PS-AdobeFont-1.0";
        cad::set_support_folders({dir_.string()});
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        fs::remove_all(dir_);
        DbTest::TearDown();
    }
    fs::path dir_;
};

TEST_F(FontTest, BuiltInAndFoundFonts)
{
    struct Case {
        const char *name;
        bool found, built_in, vertical;
    } cases[] = {
        {"txt", true, true, true},         {"SIMPLEX.SHX", true, true, true},
        {"monotxt", true, true, true},     {"isoct3", true, true, true},
        {"vert", true, false, true},       {"Vert.shx", true, false, true},
        {"FLAT", true, false, false},      {"arial.ttf", true, false, false},
        {"arial", true, false, false},     {"cour", true, false, false},
        {"helvetic", true, false, false},  {"cour.pfb", false, false, false},
        {"nosuchfont", false, false, false}, {"", false, false, false},
    };
    for (const Case &c : cases) {
        auto f = cad::find_font(c.name);
        ASSERT_EQ(f.has_value(), c.found) << c.name;
        if (!f)
            continue;
        EXPECT_EQ(f->built_in, c.built_in) << c.name;
        EXPECT_EQ(f->vertical, c.vertical) << c.name;
    }
}
