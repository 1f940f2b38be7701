// The tag layer: caret notation, reading pairs with their lines, refusing
// malformed pairs, and the writer's layout.
#include <gtest/gtest.h>

#include "platform/cad/dxf/tags.h"

namespace cad::dxf {
namespace {

TEST(Caret, EncodesControlBytesAndCaret) {
    struct Case { std::string bytes, file; };
    const Case cases[] = {
        {"plain", "plain"},
        {"a^b", "a^ b"},
        {"^", "^ "},
        {"\x01\x0e\x1d\x1f", "^A^N^]^_"},
        {"\n\r\t", "^J^M^I"},
        {"\x1e", "^^"},
        {"\x7f\x41\xc7\xff", "\x7f\x41\xc7\xff"},  // escape pairs and code page 1256 letters as they are
    };
    for (const Case &c : cases) {
        EXPECT_EQ(caret_encode(c.bytes), c.file) << c.file;
        EXPECT_EQ(caret_decode(c.file), c.bytes) << c.file;
    }
}

TEST(Caret, DecodingKeepsSequencesItDoesNotKnowAndTakesDel) {
    EXPECT_EQ(caret_decode("^a^1x^"), "^a^1x^");
    EXPECT_EQ(caret_decode("^?"), "\x7f");
}

TEST(Caret, EveryByteSurvives) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string file = caret_encode(all);
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(caret_decode(file), all);
}

TEST(ReadTags, KeepsValuesAndLines) {
    TagViews tags;
    std::string error;
    ASSERT_TRUE(read_tags("  0\r\nSECTION\r\n  2\r\nHEADER\r\n 10\r\n  1.5 \r\n1000\r\n a^Jb \n999\ncomment\n  0\nEOF\n",
                          tags, &error)) << error;
    ASSERT_EQ(tags.size(), 5u);  // the comment is dropped
    EXPECT_TRUE(tags[0].is(0, "SECTION"));
    EXPECT_EQ(tags[1].line, 3);
    EXPECT_EQ(tags[2].value(), "1.5");
    EXPECT_DOUBLE_EQ(tags[2].real(), 1.5);
    EXPECT_EQ(tags[3].value(), " a^Jb ");  // strings as the file has them
    EXPECT_EQ(tags[3].text(), " a\nb ");
    EXPECT_EQ(tags[4].line, 11);
}

TEST(ReadTags, StopsAtEof) {
    TagViews tags;
    ASSERT_TRUE(read_tags("0\nEOF\ngarbage\n", tags, nullptr));
    EXPECT_EQ(tags.size(), 1u);
}

TEST(ReadTags, RefusesMalformedPairsNamingTheLine) {
    struct Case { const char *text, *error; };
    const Case cases[] = {
        {"0\nSECTION\nx2\nHEADER\n", "line 3: group code expected, found \"x2\""},
        {"0\nSECTION\n\n2\nX\n", "line 3: group code expected, found \"\""},
        {"0\nSECTION\n2\n", "line 3: group code 2 has no value (end of file)"},
        {"0\nSECTION\n85\nX\n", "line 3: invalid group code 85"},
        {"0\nLINE\n10\n1.5x\n", "line 4: bad number \"1.5x\" for group code 10"},
        {"0\nLINE\n10\nnan\n", "line 4: bad number \"nan\" for group code 10"},
        {"0\nLINE\n70\n70000\n", "line 4: bad number \"70000\" for group code 70"},
        {"0\nLINE\n90\n1.0\n", "line 4: bad number \"1.0\" for group code 90"},
        {"0\nLINE\n330\nG1\n", "line 4: bad handle \"G1\" for group code 330"},
        {"AutoCAD Binary DXF\r\n", "line 1: binary DXF is not supported"},
    };
    for (const Case &c : cases) {
        TagViews tags;
        std::string error;
        EXPECT_FALSE(read_tags(c.text, tags, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(TagWriter, WritesCodesRightAlignedAndValuesAsTheyStand) {
    std::string out;
    TagWriter w(out);
    w.write(0, "LINE");
    w.write_real(10, 1.0);
    w.write_real(40, 0.1);
    w.write_int(1071, -5);
    w.write(text_tag(1, "a^\x0e"));
    EXPECT_EQ(out, "  0\r\nLINE\r\n 10\r\n1.0\r\n 40\r\n0.1\r\n1071\r\n-5\r\n  1\r\na^ ^N\r\n");
}

TEST(FormatReal, ReadsBackExactly) {
    for (double v : {0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, 1e20, -1e-300, 123456789.125}) {
        TagViews tags;
        std::string text = "40\n" + format_real(v) + "\n";
        ASSERT_TRUE(read_tags(text, tags, nullptr)) << text;
        EXPECT_EQ(tags[0].real(), v) << text;
    }
}

}  // namespace
}  // namespace cad::dxf
