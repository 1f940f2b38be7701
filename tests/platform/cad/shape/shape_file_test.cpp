// Reading compiled shape files: the three kinds, and files that do not
// hold together, refused with the file named, never read past their end.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/shape/shape_file.h"
#include "tests/platform/cad/shape/shape_bytes.h"

using namespace cad::shape;
using shape_bytes::bytes;
using shape_bytes::le16;
using shape_bytes::le32;

TEST(ShapeFile, ReadsTheThreeKinds)
{
    ReadResult s = read_shape_file(shape_bytes::shapes_file({{65, bytes({0x10, 0})}}, 21, 7, 2), "a.shx");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.file->kind, FontKind::shapes);
    EXPECT_TRUE(s.file->is_font);
    EXPECT_EQ(s.file->name, "Test");
    EXPECT_EQ(s.file->above, 21);
    EXPECT_EQ(s.file->below, 7);
    EXPECT_TRUE(s.file->vertical());
    EXPECT_EQ(s.file->program(65), bytes({0x10, 0}));
    EXPECT_EQ(s.file->shape_name(65), "s");
    EXPECT_TRUE(s.file->program(66).empty());
    EXPECT_EQ(s.file->numbers(), std::vector<std::uint32_t>{65});

    ReadResult b = read_shape_file(shape_bytes::big_font({{0x7F41, bytes({0x20, 0})}}, 60), "b.shx");
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(b.file->kind, FontKind::bigfont);
    EXPECT_EQ(b.file->above, 60);
    EXPECT_EQ(b.file->width, 60);
    EXPECT_TRUE(b.file->is_escape(127));
    EXPECT_FALSE(b.file->is_escape(126));
    EXPECT_TRUE(b.file->has(0x7F41));

    ReadResult u = read_shape_file(shape_bytes::unifont({{0x0627, bytes({0x14, 0})}}), "u.shx");
    ASSERT_TRUE(u.ok()) << u.error;
    EXPECT_EQ(u.file->kind, FontKind::unifont);
    EXPECT_TRUE(u.file->has(0x0627));
    EXPECT_EQ(u.file->name, "Uni");

    // A shapes file without shape 0 is a shape file, not a font.
    std::string plain = std::string("AutoCAD-86 shapes 1.1\r\n\x1a", 24) + le16(1) + le16(1) + le16(1) + le16(1) +
                        le16(3) + bytes({'x', 0, 0});
    ReadResult p = read_shape_file(plain, "p.shx");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.file->is_font);
}

TEST(ShapeFile, ReadsABigFontLaidOutAsOtherCompilersDo)
{
    // The header's first number is the source's estimate of its characters
    // (here far more than it has), the second the index's length; the index
    // has an empty slot, and the shapes lie in another order than it.
    std::string desc = std::string("Kanji") + '\0' + bytes({16, 0, 0, 16, 0});
    std::string a = std::string("a") + '\0' + bytes({0x40, 0}), b = std::string("b") + '\0' + bytes({0x44, 0});
    std::string head = std::string("AutoCAD-86 bigfont 1.0\r\n\x1a", 25) + le16(4000) + le16(4) + le16(2) +
                       le16(0x81) + le16(0x9F) + le16(0xE0) + le16(0xFC);
    std::size_t data = head.size() + 4 * 8;
    std::string file = head + le16(0) + le16(static_cast<unsigned>(desc.size())) + le32(data) +
                       le16(0) + le16(0) + le32(0) +
                       le16(0xE041) + le16(static_cast<unsigned>(b.size())) + le32(data + desc.size()) +
                       le16(0x8140) + le16(static_cast<unsigned>(a.size())) + le32(data + desc.size() + b.size()) +
                       desc + b + a;
    ReadResult r = read_shape_file(file, "kanji.shx");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.file->name, "Kanji");
    EXPECT_EQ(r.file->above, 16);
    EXPECT_EQ(r.file->width, 16);
    EXPECT_TRUE(r.file->is_escape(0x81) && r.file->is_escape(0x9F) && r.file->is_escape(0xE0));
    EXPECT_FALSE(r.file->is_escape(0xA0));
    EXPECT_EQ(r.file->numbers(), (std::vector<std::uint32_t>{0x8140, 0xE041}));
    EXPECT_EQ(r.file->program(0x8140), bytes({0x40, 0}));
    EXPECT_EQ(r.file->program(0xE041), bytes({0x44, 0}));
}

TEST(ShapeFile, RefusesFilesThatDoNotHoldTogether)
{
    std::string shapes_head = std::string("AutoCAD-86 shapes 1.0\r\n\x1a", 24);
    std::string big_head = std::string("AutoCAD-86 bigfont 1.0\r\n\x1a", 25);
    std::string uni_head = std::string("AutoCAD-86 unifont 1.0\r\n\x1a", 25);
    std::string desc = std::string("D") + '\0' + bytes({10, 2, 0, 0});
    struct Case {
        const char *what;
        std::string bytes;
        const char *error;
    } cases[] = {
        {"empty", "", "f.shx: not a compiled shape file"},
        {"a TrueType font", std::string("\0\1\0\0\0\x10", 6), "f.shx: not a compiled shape file"},
        {"a header cut short", shapes_head + le16(0), "f.shx: the file ends inside its header"},
        {"an index longer than the file", shapes_head + le16(0) + le16(65) + le16(9) + le16(0),
         "f.shx: the file ends inside its index"},
        {"a shape past the end", shapes_head + le16(0) + le16(0) + le16(1) + le16(0) + le16(40) + desc,
         "f.shx: shape 0 lies past the end of the file"},
        {"a shape defined twice",
         shapes_head + le16(65) + le16(65) + le16(2) + le16(65) + le16(3) + le16(65) + le16(3) + bytes({'a', 0, 0, 'b', 0, 0}),
         "f.shx: shape 65 is defined twice"},
        {"a shape without its name's end", shapes_head + le16(65) + le16(65) + le16(1) + le16(65) + le16(2) + "ab",
         "f.shx: shape 65 has no name ending"},
        {"a description without the height",
         shapes_head + le16(0) + le16(0) + le16(1) + le16(0) + le16(6) + std::string("D") + '\0' + bytes({0, 2, 0, 0}),
         "f.shx: the font description gives no height"},
        {"a big font without escape ranges' room", big_head + le16(1) + le16(1) + le16(5),
         "f.shx: the file ends inside its escape ranges or index"},
        {"a big font range that is no range", big_head + le16(0) + le16(0) + le16(1) + le16(200) + le16(100),
         "f.shx: escape range 1 is not a range of bytes"},
        {"a big font without a description", big_head + le16(0) + le16(0) + le16(0),
         "f.shx: the big font has no font description"},
        {"a big font offset past the end", big_head + le16(1) + le16(1) + le16(0) + le16(0) + le16(6) + le32(9999),
         "f.shx: shape 0 lies past the end of the file"},
        {"a unifont promising more shapes", uni_head + le32(3) + le16(static_cast<unsigned>(desc.size())) + desc,
         "f.shx: the file ends inside the entry of shape 1"},
        {"a unifont description cut short", uni_head + le32(1) + le16(50) + desc,
         "f.shx: the file ends inside the font description"},
    };
    for (const Case &c : cases) {
        ReadResult r = read_shape_file(c.bytes, "f.shx");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

TEST(ShapeFile, EveryCutOfAFileIsReadOrRefusedNamingIt)
{
    for (const std::string &whole : {shape_bytes::shapes_file({{65, bytes({0x10, 0})}, {66, bytes({0x14, 0})}}),
                                     shape_bytes::big_font({{0x7F41, bytes({0x20, 0})}, {0x7F42, bytes({0x10, 0})}}),
                                     shape_bytes::unifont({{0x41, bytes({0x14, 0})}, {0x42, bytes({0x10, 0})}})}) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            ReadResult r = read_shape_file(whole.substr(0, n), "cut.shx");
            if (!r.ok()) {
                EXPECT_EQ(r.error.rfind("cut.shx: ", 0), 0u) << n;
            } else {
                for (std::uint32_t s : r.file->numbers())
                    EXPECT_LE(r.file->program(s).size(), n);
            }
        }
        EXPECT_TRUE(read_shape_file(whole, "whole.shx").ok());
    }
}
