// The font list file: where it is, the default list written when it is
// missing, the lines read into the two lists, the rules for unusual files,
// and what a failed read or a failed allocation leaves.
#include <cstdio>
#include <cstring>

#include "tests/styles/styles_fixture.h"

namespace {

struct Entry {
    std::string description, file, slide;
    bool operator==(const Entry &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Entry &e)
{
    return out << "{\"" << e.description << "\", \"" << e.file << "\", \"" << e.slide << "\"}";
}

std::vector<Entry> entries(const font_list_entry *list, short count)
{
    std::vector<Entry> out;
    for (short i = 0; i < count; ++i)
        out.push_back({list[i].description, list[i].file, list[i].slide});
    return out;
}

std::vector<Entry> arabic() { return entries(arabic_font_list, arabic_list_count); }
std::vector<Entry> latin() { return entries(latin_font_list, latin_list_count); }

// Reads the lists from bytes, as the fuzzing does.
int read_bytes(const std::string &bytes) { return read_font_lists_from(bytes.data(), bytes.size()); }

class FontListTest : public StylesTest {};

TEST_F(FontListTest, AMissingFileIsWrittenWithTheDefaultList)
{
    ASSERT_EQ(ensure_font_list_file(), RTNORM);
    EXPECT_EQ(std::string(font_list_path), ini().string());
    std::string expected = default_list_text();
    EXPECT_EQ(read(ini()), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 53);

    ASSERT_EQ(read_font_lists(), RTNORM);
    std::vector<std::string> files;
    for (const Entry &e : arabic())
        files.push_back(e.file);
    EXPECT_EQ(files, (std::vector<std::string>{"ZARMEN", "VELOT", "PENV", "FENDRO", "MIRDAN", "TOLB1",
                                                "TOLB2", "GORMIL", "ULZE"}));
    ASSERT_EQ(latin().size(), 34u);
    EXPECT_EQ(latin().front(), (Entry{"Roman Simplex", "romans", "qalamix1(romans)"}));
    EXPECT_EQ(latin()[13], (Entry{"Arabic DIM FONT1", "galvert1", "qalamix(galvert1)"}));
    EXPECT_EQ(latin().back(), (Entry{"Original TXT", "txt", "qalamix1(txt)"}));
    EXPECT_EQ(shown(), "");
}

TEST_F(FontListTest, AnExistingFileIsLeftAsItIs)
{
    // Opened at once, or failing to open for a moment: either way the list
    // is the user's and is not written over.
    for (bool opens : {true, false}) {
        write(ini(), "not a font list\n");
        if (!opens)
            file_faults::fail_call(1);
        EXPECT_EQ(ensure_font_list_file(), RTNORM) << opens;
        file_faults::reset();
        EXPECT_EQ(read(ini()), "not a font list\n") << opens;
    }
}

TEST_F(FontListTest, AFileThatCannotBeCreatedEndsTheCommand)
{
    cad::set_app_name((root_ / "gone" / "QALAMIX.ARX").string());
    EXPECT_EQ(ensure_font_list_file(), RTERROR);
    EXPECT_EQ(shown(), "\nQALAMIX: Cannot create file " + (root_ / "gone" / "QALAMIX.INI").string());
}

TEST_F(FontListTest, ADefaultListCutShortByAFullDiskIsNotLeftBehind)
{
    // The first call looks for the file, which is missing anyway; every
    // later one creates, writes or closes it.
    for (long step = 2;; ++step) {
        std::filesystem::remove(ini());
        file_faults::reset();
        file_faults::fail_call(step);
        int rc = ensure_font_list_file();
        bool failed = file_faults::calls() >= step;
        file_faults::reset();
        if (!failed) {
            EXPECT_EQ(rc, RTNORM);
            break;
        }
        EXPECT_EQ(rc, RTERROR) << "step " << step;
        EXPECT_FALSE(std::filesystem::exists(ini())) << "step " << step;
        EXPECT_EQ(shown(), "\nQALAMIX: Cannot create file " + ini().string()) << "step " << step;
    }
}

// One line of a file, what it gives.
struct LineCase {
    const char *what;
    std::string file;
    std::vector<Entry> arabic, latin;
};

void PrintTo(const LineCase &c, std::ostream *out) { *out << c.what; }

class FontListLines : public StylesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FontListLines, GiveTheirEntries)
{
    const LineCase &c = GetParam();
    ASSERT_EQ(read_bytes(c.file), RTNORM);
    EXPECT_EQ(arabic(), c.arabic);
    EXPECT_EQ(latin(), c.latin);
}

const std::string forty = "Forty characters of a description longer";

INSTANTIATE_TEST_SUITE_P(
    Lines, FontListLines,
    ::testing::Values(
        LineCase{"a header with spaces and stars around its name",
                 "   ***  LFonts***\nRoman Simplex, romans, qalamix1(romans)\n",
                 {},
                 {{"Roman Simplex", "romans", "qalamix1(romans)"}}},
        LineCase{"a single star starts an entry", "***afonts\n*starred, STAR.SHX\n", {{"*starred", "STAR", ""}}, {}},
        LineCase{"comments and empty lines", "***lfonts\n// note\n  /also\n\n   \nA,a\n", {}, {{"A", "a", ""}}},
        LineCase{"entries before the first header are skipped", "Early, early\n***lfonts\nA,a\n", {}, {{"A", "a", ""}}},
        LineCase{"description and file only", "***lfonts\nRoman Simplex,romans\n", {}, {{"Roman Simplex", "romans", ""}}},
        LineCase{"a leading comma moves the fields forward", "***lfonts\n,romans,qalamix1(romans)\n",
                 {}, {{"romans", "qalamix1(romans)", ""}}},
        LineCase{"consecutive commas are one separator; a fourth field is dropped",
                 "***lfonts\nA,,a,,s(a),extra\n", {}, {{"A", "a", "s(a)"}}},
        LineCase{"the description is cut to 30 characters", "***lfonts\n" + forty + ", a\n", {},
                 {{forty.substr(0, 30), "a", ""}}},
        LineCase{"the file name loses its folder, extension and spaces",
                 "***afonts\nV, C:\\FONTS\\VE LOT.SHX , q (v)\n", {{"V", "VELOT", "q(v)"}}, {}},
        LineCase{"the file name is cut to 80 characters", "***lfonts\nA, " + std::string(90, 'x') + ".shx\n",
                 {}, {{"A", std::string(80, 'x'), ""}}},
        LineCase{"a long folder is dropped before the cut",
                 "***afonts\nV, C:\\" + std::string(100, 'f') + "\\VELOT.SHX\n", {{"V", "VELOT", ""}}, {}},
        LineCase{"the slide spec is cut to 50 characters", "***lfonts\nA, a, " + std::string(60, 's') + "\n",
                 {}, {{"A", "a", std::string(50, 's')}}},
        LineCase{"Windows line ends", "***afonts\r\nVELOT Outlined, VELOT.SHX, qalamix(velot)\r\n",
                 {{"VELOT Outlined", "VELOT", "qalamix(velot)"}}, {}},
        LineCase{"a last line without its line end", "***lfonts\nA, a", {}, {{"A", "a", ""}}},
        LineCase{"a line of 300 characters reads as two",
                 "***lfonts\n" + std::string(254, 'd') + ",x" + std::string(44, 'e') + "\n",
                 {},
                 {{std::string(30, 'd'), "", ""}, {"x" + std::string(29, 'e'), "", ""}}},
        LineCase{"a tab is no leading space", "***lfonts\n\tA, a\n", {}, {{"\tA", "a", ""}}},
        // The rules for unusual files.
        LineCase{"a section that comes again goes on where it stopped",
                 "***afonts\nA1, A1\n***lfonts\nL1, l1\n***afonts\nA2, A2\n",
                 {{"A1", "A1", ""}, {"A2", "A2", ""}},
                 {{"L1", "l1", ""}}},
        LineCase{"another section's entries are skipped",
                 "***afonts\nA1, A1\n***other\nO, o\n***\nN, n\n***afontsextra\nX, x\n", {{"A1", "A1", ""}}, {}},
        LineCase{"a line of commas gives no entry", "***lfonts\n,,,\n ,\nA, a\n", {}, {{"A", "a", ""}}}));

TEST_F(FontListTest, AListHoldsAtMost32767Entries)
{
    std::string file = "***lfonts\n";
    for (int i = 0; i < 32770; ++i)
        file += "F" + std::to_string(i) + ", f" + std::to_string(i) + "\n";
    file += "***afonts\nV, VELOT\n";
    ASSERT_EQ(read_bytes(file), RTNORM);
    ASSERT_EQ(latin_list_count, 32767);
    EXPECT_EQ(latin().back(), (Entry{"F32766", "f32766", ""}));
    EXPECT_EQ(arabic(), (std::vector<Entry>{{"V", "VELOT", ""}}));
}

TEST_F(FontListTest, AFileThatCannotBeReadKeepsTheLists)
{
    use_font_list("***lfonts\nA, a\n");
    std::filesystem::remove(ini());
    EXPECT_EQ(read_font_lists(), RTERROR);
    EXPECT_EQ(shown(), "\nQALAMIX: cannot open file \"" + ini().string() + "\"");
    EXPECT_EQ(latin(), (std::vector<Entry>{{"A", "a", ""}}));
}

TEST_F(FontListTest, AReadErrorLeavesNoListCutShort)
{
    write(ini(), "***lfonts\nA, a\nB, b\nC, c\n");
    ASSERT_EQ(ensure_font_list_file(), RTNORM);
    for (long step : {2}) {  // the file is read whole, once
        file_faults::reset();
        file_faults::fail_call(step);
        EXPECT_EQ(read_font_lists(), RTERROR) << "step " << step;
        EXPECT_EQ(latin_list_count, 0) << "step " << step;
        EXPECT_EQ(latin_font_list, nullptr) << "step " << step;
        EXPECT_EQ(shown(), "\nQALAMIX: cannot open file \"" + ini().string() + "\"");
    }
}

TEST_F(FontListTest, NoMemoryForAListLeavesBothEmpty)
{
    use_font_list("***afonts\nV, VELOT\n***lfonts\nA, a\n");
    for (long failing : {1, 2}) {
        cad::alloc_fail_nth(failing);
        EXPECT_EQ(read_font_lists(), RTERROR) << failing;
        EXPECT_EQ(shown(), "\n[alert] QALAMIX: Cannot allocate memory.\n") << failing;
        EXPECT_EQ(arabic_list_count + latin_list_count, 0) << failing;
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << failing;
    }
}

TEST_F(FontListTest, StyleFontsSelectTheirEntries)
{
    use_font_list("***afonts\nV, VELOT.SHX\nZ, ZARMEN\nNone\n***lfonts\nR, romans\nT, txt\n");
    struct Case {
        const char *primary, *big;
        short latin, arabic;
    } cases[] = {
        {"TXT.SHX", "C:\\FONTS\\zarmen.shx", 1, 1},
        {"romans", "velot", 0, 0},
        {"simplex", "VELOT2", 2, 3},  // not listed: none selected
        {"", "", 2, 3},               // no font: none, even where an entry has no file
    };
    for (const Case &c : cases) {
        std::snprintf(style_primary_font, sizeof style_primary_font, "%s", c.primary);
        std::snprintf(style_big_font, sizeof style_big_font, "%s", c.big);
        match_style_fonts();
        EXPECT_EQ(latin_selection, c.latin) << c.primary;
        EXPECT_EQ(arabic_selection, c.arabic) << c.big;
    }
}

}  // namespace
