// The base name of font file names, the Latin letter test and names
// compared without regard to case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_helpers.h"

namespace {

TEST(FontBaseName, StripsFolderAndExtension)
{
    struct Case {
        const char *name, *base;
    } cases[] = {
        {"C:\\ACAD\\FONTS\\ARIAL.SHX", "ARIAL"}, {"fonts/romans.shx", "romans"},
        {"C:txt.shx", "txt"},                    {"a/b\\c.d", "c"},
        {"a\\b/c.d", "b/c"},                     {"..\\qalamix.shx", "qalamix"},
        {"...abc.def", "abc"},                   {"a.b.c", "a"},
        {"name", "name"},                        {"", ""},
        {"...", ""},                             {"dir\\", ""},
        {"dir\\.shx", "shx"},                    {"C:", ""},
    };
    for (Case c : cases) {
        std::string src = c.name;
        std::vector<char> dst(src.size() + 1, 'X');
        font_base_name(dst.data(), src.c_str());
        EXPECT_STREQ(dst.data(), c.base) << c.name;
        // Source and destination may be one buffer.
        std::vector<char> same(src.begin(), src.end());
        same.push_back('\0');
        font_base_name(same.data(), same.data());
        EXPECT_STREQ(same.data(), c.base) << c.name << " in place";
    }
}

TEST(IsLatinLetter, OnlyAsciiLetters)
{
    struct Case {
        int ch, letter;
    } cases[] = {{'@', 0}, {'A', 1}, {'M', 1}, {'Z', 1}, {'[', 0}, {'`', 0}, {'a', 1},
                 {'z', 1},  {'{', 0}, {'0', 0}, {0x00, 0}, {0xC8, 0}, {0xE9, 0}, {0xC1, 0}};
    for (Case c : cases)
        EXPECT_EQ(is_latin_letter(static_cast<unsigned char>(c.ch)), c.letter) << c.ch;
}

TEST(SameNameIgnoringCase, OnlyLatinLettersFoldTheirCase)
{
    EXPECT_TRUE(same_name_ignoring_case("MText", "mtext"));
    EXPECT_TRUE(same_name_ignoring_case("", ""));
    EXPECT_FALSE(same_name_ignoring_case("TEXT", "MTEXT"));
    EXPECT_FALSE(same_name_ignoring_case("TEXT", "TEX"));
    EXPECT_FALSE(same_name_ignoring_case("TEX", "TEXT"));
    // Code page 1256 letters are not folded: 0xC8 and 0xE8 are different letters.
    EXPECT_FALSE(same_name_ignoring_case("\xC8", "\xE8"));
    EXPECT_TRUE(same_name_ignoring_case("a\xC8", "A\xC8"));
}

}  // namespace
