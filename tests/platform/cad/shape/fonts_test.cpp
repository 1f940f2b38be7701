// The fonts of text styles: files found on the support path (the host's own
// fonts among them), what a file says about vertical text, and the cache
// that reads a font once and again when its file changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/cad/db/files.h"
#include "platform/cad/shape/fonts.h"
#include "tests/platform/cad/shape/shape_bytes.h"

namespace fs = std::filesystem;
using shape_bytes::bytes;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("qx_fonts_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        write("VERT.SHX", shape_bytes::shapes_file({{65, bytes({0x14, 0})}}, 21, 7, 2));
        write("flat.shx", shape_bytes::shapes_file({{65, bytes({0x10, 0})}}, 21, 7, 0));
        write("broken.shx", "AutoCAD-86 shapes 1.0\r\n\x1a");
        write("arial.ttf", std::string("\0\1\0\0", 4));
        cad::set_support_folders({dir_.string()});
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        cad::shape::forget_fonts();
        fs::remove_all(dir_);
    }
    void write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(FontTest, FontsAreFilesOnTheSupportPath)
{
    struct Case {
        const char *name;
        bool found, vertical;
    } cases[] = {
        {"txt", true, true},          {"SIMPLEX.SHX", true, true},  {"isoct3", true, true},
        {"gothice", true, false},     {"vert", true, true},         {"Vert.shx", true, true},
        {"FLAT", true, false},        {"arial.ttf", true, false},   {"arial", true, false},
        {"broken", true, false},
        {"nosuchfont", false, false}, {"", false, false},
    };
    for (const Case &c : cases) {
        auto f = cad::find_font(c.name);
        ASSERT_EQ(f.has_value(), c.found) << c.name;
        if (f) {
            EXPECT_EQ(f->vertical, c.vertical) << c.name;
        }
    }
}

TEST_F(FontTest, LoadedOnceAndAgainWhenTheFileChanges)
{
    auto first = cad::shape::load_font("flat");
    ASSERT_TRUE(first);
    EXPECT_EQ(cad::shape::load_font("FLAT.SHX"), first);
    EXPECT_EQ(cad::shape::load_font("flat"), first);

    write("flat.shx", shape_bytes::shapes_file({{65, bytes({0x10, 0})}, {66, bytes({0x10, 0})}}, 21, 7, 0));
    auto changed = cad::shape::load_font("flat");
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    EXPECT_TRUE(changed->file().has(66));

    EXPECT_FALSE(cad::shape::load_font("broken"));
    EXPECT_EQ(cad::shape::font_error("broken"), (dir_ / "broken.shx").string() + ": the file ends inside its header");
    EXPECT_FALSE(cad::shape::load_font("nosuchfont"));
    EXPECT_EQ(cad::shape::font_error("nosuchfont"), "cannot find font file \"nosuchfont\"");
}
