// Adding a style's fonts to the font list file: where the new lines go,
// the backup it leaves, and that the user's list survives a failure at
// every step of the rewrite (a full disk, a read-only folder, a write that
// stops halfway, any single call refused).
#include <csignal>

#include <sys/resource.h>

#include "tests/styles/styles_fixture.h"

namespace {

class FontListRewrite : public StylesTest {
protected:
    void style_fonts(const char *primary, const char *big)
    {
        std::snprintf(style_primary_font, sizeof style_primary_font, "%s", primary);
        std::snprintf(style_big_font, sizeof style_big_font, "%s", big);
    }
};

TEST_F(FontListRewrite, AnUnlistedBigFontGoesRightAfterTheArabicHeader)
{
    ASSERT_EQ(ensure_font_list_file(), RTNORM);
    ASSERT_EQ(read_font_lists(), RTNORM);
    style_fonts("romans.shx", "C:\\FONTS\\velot2.shx");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);

    std::string expected = default_list_text();
    expected.insert(expected.find("***afonts\n") + 10, "VELOT2, C:\\FONTS\\velot2.shx\n");
    EXPECT_EQ(read(ini()), expected);
    EXPECT_EQ(read(old()), default_list_text());
    EXPECT_FALSE(std::filesystem::exists(tmp()));
    ASSERT_EQ(arabic_list_count, 10);
    EXPECT_STREQ(arabic_font_list[0].description, "VELOT2");
    EXPECT_STREQ(arabic_font_list[0].file, "velot2");
    EXPECT_STREQ(arabic_font_list[0].slide, "");
    EXPECT_EQ(latin_list_count, 34);
    EXPECT_EQ(shown(), "");
}

TEST_F(FontListRewrite, AFileWithoutALatinSectionGainsOneAtTheEnd)
{
    use_font_list("// mine\n***afonts\nV, VELOT.SHX\n");
    style_fonts("simplex", "");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_EQ(read(ini()), "// mine\n***afonts\nV, VELOT.SHX\n***lfonts\nSIMPLEX, simplex\n");
    EXPECT_EQ(latin_list_count, 1);
}

TEST_F(FontListRewrite, LinesWithoutTheirLineEndAreEndedFirst)
{
    use_font_list("***afonts");
    style_fonts("romans", "velot2");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_EQ(read(ini()), "***afonts\nVELOT2, velot2\n***lfonts\nROMANS, romans\n");
}

TEST_F(FontListRewrite, ASecondArabicSectionGetsNoCopy)
{
    use_font_list("***afonts\nV, VELOT\n***afonts\nZ, ZARMEN\n");
    style_fonts("", "velot2");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_EQ(read(ini()), "***afonts\nVELOT2, velot2\nV, VELOT\n***afonts\nZ, ZARMEN\n");
    EXPECT_EQ(arabic_list_count, 3);
}

// Fonts as drawings made elsewhere name them: once added, each is listed and
// selected, so that taking the style up again adds nothing more.
TEST_F(FontListRewrite, AnAddedFontIsListedFromThenOn)
{
    const std::string deep = "C:\\Documents and Settings\\Draughtsman\\Application Data\\Qalamix\\Extra Arabic Fonts\\";
    struct Case {
        const char *what;
        std::string font, file;  // file: the entry it gives
    } cases[] = {
        {"a folder longer than a file name may be", deep + "MYARAB.SHX", "MYARAB"},
        {"a line longer than is read at once", deep + std::string(200, 'x') + "\\MYARAB2.SHX", "MYARAB2"},
        {"spaces in the name", "C:\\FONTS\\MY ARAB.SHX", "MYARAB"},
        {"a name longer than an entry holds", std::string(90, 'n') + ".shx", std::string(80, 'n')},
        {"a carriage return left at the end", "C:\\FONTS\\MYARAB\r", "MYARAB"},
        {"a carriage return inside", "C:\\FONTS\\MY\rARAB.SHX", "MYARAB"},
        {"a line feed inside", "C:\\FONTS\\MY\nARAB.SHX", "MYARAB"},
    };
    for (const Case &c : cases) {
        use_font_list(default_list_text());
        style_fonts("romans", c.font.c_str());
        ASSERT_EQ(add_style_fonts_to_list(), RTNORM) << c.what;
        EXPECT_EQ(arabic_list_count, 10) << c.what;
        EXPECT_EQ(latin_list_count, 34) << c.what;
        EXPECT_EQ(arabic_font_list[0].file, c.file) << c.what;
        match_style_fonts();
        EXPECT_EQ(arabic_selection, 0) << c.what;
        const std::string once = read(ini());
        ASSERT_EQ(add_style_fonts_to_list(), RTNORM) << c.what;
        EXPECT_EQ(read(ini()), once) << c.what;
    }
}

TEST_F(FontListRewrite, ListedFontsTouchNothing)
{
    use_font_list("***afonts\nV, VELOT\n***lfonts\nR, romans\n");
    style_fonts("C:\\FONTS\\ROMANS.SHX", "velot.shx");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_FALSE(std::filesystem::exists(old()));
    EXPECT_EQ(read(ini()), "***afonts\nV, VELOT\n***lfonts\nR, romans\n");
    style_fonts("", "");  // a style without fonts needs no entries
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_FALSE(std::filesystem::exists(old()));
}

TEST_F(FontListRewrite, AnOldBackupIsReplaced)
{
    use_font_list("***lfonts\nR, romans\n");
    write(old(), "older\n");
    style_fonts("simplex", "");
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    EXPECT_EQ(read(old()), "***lfonts\nR, romans\n");
}

// What the lists hold, entry by entry.
std::string lists_text()
{
    std::string out;
    for (auto [list, count] : {std::pair{arabic_font_list, arabic_list_count}, std::pair{latin_font_list, latin_list_count}}) {
        out += "[" + std::to_string(count) + "]";
        for (short i = 0; i < count; ++i)
            out += std::string(list[i].description) + "|" + list[i].file + "|" + list[i].slide + ";";
    }
    return out;
}

// After a rewrite the lists are what reading the new file gives, whether
// they were brought up to date or read again.
TEST_F(FontListRewrite, TheListsAfterARewriteAreTheFilesLists)
{
    std::string full = "***lfonts\n";
    for (int i = 0; i < 32767; ++i)
        full += "F" + std::to_string(i) + ", f" + std::to_string(i) + "\n";
    struct Case {
        const char *what;
        std::string file, changed;  // changed: the file as it is when the rewrite reads it
        const char *primary, *big;
    } cases[] = {
        {"the default list", default_list_text(), "", "romans.shx", "C:\\FONTS\\velot2.shx"},
        {"both fonts, no Latin section", "***afonts\nV, VELOT\n", "", "simplex", "velot2"},
        {"a full Latin list", full, "", "newfont", ""},
        {"a file changed since it was read", "***lfonts\nR, romans\n", "***lfonts\nR, romans\nT, txt\n",
         "simplex", ""},
    };
    for (const Case &c : cases) {
        use_font_list(c.file);
        if (!c.changed.empty())
            write(ini(), c.changed);
        style_fonts(c.primary, c.big);
        ASSERT_EQ(add_style_fonts_to_list(), RTNORM) << c.what;
        const std::string after = lists_text();
        ASSERT_EQ(read_font_lists(), RTNORM) << c.what;
        EXPECT_EQ(after, lists_text()) << c.what;
    }
    EXPECT_EQ(latin_list_count, 3);
}

// The user's own list, which no failure may lose.
const std::string users_list =
    "// my fonts\n***afonts\nMy VELOT, C:\\MY\\VELOT.SHX, qalamix(velot)\n***lfonts\nMine, mine\n";
const std::string rewritten_list =
    "// my fonts\n***afonts\nVELOT2, velot2\nMy VELOT, C:\\MY\\VELOT.SHX, qalamix(velot)\n"
    "***lfonts\nROMANS, romans\nMine, mine\n";

class FontListFaults : public FontListRewrite {
protected:
    void SetUp() override
    {
        FontListRewrite::SetUp();
        use_font_list(users_list);
        style_fonts("romans", "velot2");
        shown();
    }
    // After a failed rewrite: the user's list as it was, the lists read
    // from it, no temporary file unless removing it was refused too.
    void expect_list_kept(const std::string &what, bool removing_refused = false)
    {
        EXPECT_EQ(read(ini()), users_list) << what;
        if (!removing_refused) {
            EXPECT_FALSE(std::filesystem::exists(tmp())) << what;
        }
        EXPECT_EQ(arabic_list_count, 1) << what;
        EXPECT_EQ(latin_list_count, 1) << what;
    }
};

// Runs the rewrite with a limit on the size of the files it writes.
int rewrite_with_file_size_limit(rlim_t bytes)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    int rc = add_style_fonts_to_list();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    return rc;
}

TEST_F(FontListFaults, AFullDisk)
{
    EXPECT_EQ(rewrite_with_file_size_limit(0), RTNORM);
    expect_list_kept("full disk");
    EXPECT_EQ(shown(), "\nQALAMIX: Cannot write file " + tmp().string());
}

TEST_F(FontListFaults, AWriteThatStopsHalfway)
{
    EXPECT_EQ(rewrite_with_file_size_limit(rewritten_list.size() / 2), RTNORM);
    expect_list_kept("half written");
    EXPECT_EQ(shown(), "\nQALAMIX: Cannot write file " + tmp().string());
}

TEST_F(FontListFaults, AReadOnlyFolder)
{
    file_faults::read_only(true);
    EXPECT_EQ(add_style_fonts_to_list(), RTNORM);
    file_faults::read_only(false);
    expect_list_kept("read-only folder");
    EXPECT_EQ(shown(), "\nQALAMIX: cannot open file \"" + tmp().string() + "\"");
}

TEST_F(FontListFaults, EveryCallOfTheRewriteRefused)
{
    for (bool from_then_on : {false, true}) {
        for (long step = 1;; ++step) {
            const std::string what =
                "call " + std::to_string(step) + (from_then_on ? " and every later one" : "");
            write(ini(), users_list);
            std::filesystem::remove(old());
            ASSERT_EQ(read_font_lists(), RTNORM);
            file_faults::reset();
            file_faults::fail_call(step, from_then_on);
            int rc = add_style_fonts_to_list();
            bool reached = file_faults::calls() >= step;
            file_faults::reset();
            std::string message = shown();
            if (!reached) {
                EXPECT_EQ(read(ini()), rewritten_list) << what;
                break;
            }
            // Only a backup that cannot be deleted is an error of the command.
            if (rc != RTNORM) {
                EXPECT_EQ(message, "\nQALAMIX: Cannot delete file: " + old().string()) << what;
            }
            if (read(ini()) == rewritten_list) {
                // Refused after the new list was in place: only the reading
                // of it again, or removing nothing, failed.
                EXPECT_EQ(read(old()), users_list) << what;
                continue;
            }
            if (!std::filesystem::exists(ini())) {
                // Neither name could be given back: both lists are kept,
                // and the user is told where.
                EXPECT_TRUE(from_then_on) << what;
                EXPECT_EQ(read(old()), users_list) << what;
                EXPECT_EQ(read(tmp()), rewritten_list) << what;
                EXPECT_EQ(message, "\nQALAMIX: The font list is kept in " + old().string()) << what;
                std::filesystem::remove(tmp());
                continue;
            }
            expect_list_kept(what, from_then_on);
            EXPECT_NE(message, "") << what;
            std::filesystem::remove(tmp());
        }
    }
}

}  // namespace
