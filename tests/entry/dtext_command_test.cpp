// The prompts of DTEXT: the first prompt and its keywords, every
// justification with its prompts and the host command it sends, height and
// rotation, the Style option and its listing, and what is remembered for
// the next command.
#include <cmath>

#include "platform/cad/db/database.h"
#include "tests/entry/dtext_fixture.h"

namespace {

class CommandTest : public DtextTest {
protected:
    static bool contains(const std::string &text, const std::string &part)
    {
        return text.find(part) != std::string::npos;
    }
};

const std::vector<std::string> type_ab = {"::keys ab", "::key Enter", "::key Enter"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CommandTest, EnterAtTheFirstPromptNeedsATextToContinue)
{
    dtext({"", "::cancel"});
    EXPECT_EQ(shown(),
              "\nJustify/Style/<Start point>: "
              "\nPoint or option keyword required."
              "\nJustify/Style/<Start point>: *Cancel*");
    EXPECT_TRUE(lines().empty());
}

TEST_F(CommandTest, EnterContinuesBelowTheLastTextInItsStyle)
{
    dtext(join({"1,1", "0.5", "0"}, type_ab));
    cad::set_var_string("TEXTSTYLE", "LATIN");
    shown();
    dtext(join({""}, {"::keys cd", "::key Enter", "::key Enter"}));
    std::string out = shown();
    EXPECT_FALSE(contains(out, "Height")) << out;
    EXPECT_FALSE(contains(out, "rotation")) << out;
    EXPECT_TRUE(contains(out, "Arabic is enabled")) << out;
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].text, "cd");
    EXPECT_EQ(made[1].style, "ARAB");
    EXPECT_DOUBLE_EQ(made[1].height, 0.5);
    EXPECT_LT(made[1].y, made[0].y);
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "LATIN");

    // In a Latin-only style the host's DTEXT continues below.
    dtext({"5,5", "0.5", "0", "one", ""});
    dtext({"", "two", ""});
    made = lines();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[3].text, "two");
    EXPECT_DOUBLE_EQ(made[3].x, 5.0);
    EXPECT_LT(made[3].y, 5.0);
}

TEST_F(CommandTest, TextThatWasLastAtLoadIsNeverContinued)
{
    ads_point at = {1, 1, 0};
    ads_command(RTSTR, "_.TEXT", RTPOINT, at, RTREAL, 0.5, RTSTR, "0", RTSTR, "loaded", 0);
    ASSERT_EQ(ads_entlast(drawing_start_last_entity), RTNORM);
    // A cancelled typing phase leaves that text the drawing's last entity.
    dtext({"3,3", "", "", "::keys ab", "::key Esc"});
    shown();
    dtext({"", "::cancel"});
    std::string out = shown();
    EXPECT_TRUE(contains(out, "\nPoint or option keyword required.")) << out;
    EXPECT_EQ(texts(), std::vector<std::string>{"loaded"});
}

TEST_F(CommandTest, AFixedHeightStyleAsksNoHeight)
{
    make_style("FIXED", "txt,velot", "2.5");
    cad::set_var_string("TEXTSTYLE", "FIXED");
    cad::set_var_short("CMDECHO", 1);
    shown();
    dtext(join({"1,1", "0"}, type_ab));
    std::string out = shown();
    EXPECT_TRUE(contains(out, "\nJustify/Style/<Start point>: 1,1\nText rotation <0>: 0\nArabic"))
        << out;
    // The host's TEXT got the point and the rotation, no height.
    EXPECT_TRUE(contains(out, "\nJustify/Style/<Start point>: 1.0000,1.0000"
                              "\nRotation angle <0>: 0\nText: |"))
        << out;
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_DOUBLE_EQ(lines()[0].height, 2.5);

    dtext(join({"TL", "2,2", "0"}, type_ab));
    out = shown();
    EXPECT_TRUE(contains(out, "\nJustify/Style/<Start point>: TL\nTop/left point: 2.0000,2.0000"
                              "\nRotation angle <0>: 0\nText: |"))
        << out;

    // Fit: the two points alone, neither asked nor given a height.
    dtext(join({"F", "1,4", "5,4"}, type_ab));
    out = shown();
    EXPECT_FALSE(contains(out, "Height")) << out;
    EXPECT_TRUE(contains(out, "\nJustify/Style/<Start point>: _F\nFirst text line point: 1.0000,4.0000"
                              "\nSecond text line point: 5.0000,4.0000\nText: |"))
        << out;
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_DOUBLE_EQ(lines()[2].height, 2.5);
}

struct JustifyCase {
    std::vector<std::string> choose;  // the keyword, at the first prompt or after Justify
    std::vector<std::string> answers;
    std::string prompts;              // our prompts with the answers
    std::string host_call;            // what the host's TEXT was given
    int h, v;
};

// Our prompt and the host's for the nine two-letter keywords, answered alike.
JustifyCase two_letter(const char *keyword, bool after_justify, const char *ours,
                       const char *hosts, int h, int v)
{
    std::vector<std::string> choose = {keyword};
    if (after_justify)
        choose.insert(choose.begin(), "J");
    return {choose, {"2,2", "0.5", "0"},
            std::string("\n") + ours + ": 2,2\nHeight <0.2000>: 0.5\nText rotation <0>: 0\nArabic",
            std::string(keyword) + "\n" + hosts +
                ": 2.0000,2.0000\nHeight <0.2000>: 0.5000\nRotation angle <0>: 0\nText: |",
            h, v};
}

const JustifyCase justify_cases[] = {
    {{"J", "A"}, {"1,1", "4,1"},
     "\nFirst text line point: 1,1\nSecond text line point: 4,1\nArabic",
     "_A\nFirst text line point: 1.0000,1.0000\nSecond text line point: 4.0000,1.0000\nText: |", 3, 0},
    {{"Fit"}, {"1,1", "4,1", "0.5"},
     "\nFirst text line point: 1,1\nSecond text line point: 4,1\nHeight <0.2000>: 0.5\nArabic",
     "_F\nFirst text line point: 1.0000,1.0000\nSecond text line point: 4.0000,1.0000"
     "\nHeight <0.2000>: 0.5000\nText: |", 5, 0},
    {{"C"}, {"2,2", "0.5", "0"},
     "\nCenter point: 2,2\nHeight <0.2000>: 0.5\nText rotation <0>: 0\nArabic",
     "_C\nCenter point: 2.0000,2.0000\nHeight <0.2000>: 0.5000\nRotation angle <0>: 0\nText: |", 1, 0},
    {{"J", "Middle"}, {"2,2", "0.5", "0"},
     "\nMiddle point: 2,2\nHeight <0.2000>: 0.5\nText rotation <0>: 0\nArabic",
     "_M\nMiddle point: 2.0000,2.0000\nHeight <0.2000>: 0.5000\nRotation angle <0>: 0\nText: |", 4, 0},
    {{"Right"}, {"2,2", "0.5", "0"},
     "\nRight point: 2,2\nHeight <0.2000>: 0.5\nText rotation <0>: 0\nArabic",
     "_R\nEnd point: 2.0000,2.0000\nHeight <0.2000>: 0.5000\nRotation angle <0>: 0\nText: |", 2, 0},
    two_letter("TL", false, "Top/left point", "Top/left point", 0, 3),
    two_letter("TC", true, "Top/center point", "Top/center point", 1, 3),
    two_letter("TR", false, "Top/right point", "Top/right point", 2, 3),
    two_letter("ML", false, "Middle/left point", "Middle/left point", 0, 2),
    two_letter("MC", true, "Middle point", "Middle/center point", 1, 2),
    two_letter("MR", false, "Middle/right point", "Middle/right point", 2, 2),
    two_letter("BL", false, "Bottom/left point", "Bottom/left point", 0, 1),
    two_letter("BC", true, "Bottom/center point", "Bottom/center point", 1, 1),
    two_letter("BR", false, "Bottom/right point", "Bottom/right point", 2, 1),
};

TEST_F(CommandTest, EveryJustificationAsksAndPlacesAsItShould)
{
    for (const JustifyCase &c : justify_cases) {
        SCOPED_TRACE(c.choose.back());
        SetUp();
        cad::set_var_short("CMDECHO", 1);
        dtext(join(join(c.choose, c.answers), type_ab));
        std::string out = shown();
        EXPECT_TRUE(contains(out, c.prompts)) << out;
        EXPECT_TRUE(contains(out, "\nJustify/Style/<Start point>: " + c.host_call)) << out;
        std::vector<TextLine> made = lines();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].text, "ab");
        EXPECT_EQ(made[0].h, c.h);
        EXPECT_EQ(made[0].v, c.v);
        if (c.h == 3 || c.h == 5) {
            EXPECT_DOUBLE_EQ(made[0].x, 1.0);
            EXPECT_DOUBLE_EQ(made[0].ax, 4.0);
        } else {
            EXPECT_DOUBLE_EQ(made[0].ax, 2.0);
            EXPECT_DOUBLE_EQ(made[0].ay, 2.0);
        }
    }
}

TEST_F(CommandTest, ANewLineAfterBackspaceKeepsTheJustificationPoint)
{
    // Middle-centred lines: the line made after Backspace removed the empty
    // second line stands on the alignment point of the removed one.
    dtext({"MC", "2,2", "0.5", "0", "::keys ab", "::key Enter", "::key Backspace",
           "::key Enter", "::keys cd", "::key Enter", "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].text, "cd");
    EXPECT_DOUBLE_EQ(made[1].ax, 2.0);
    EXPECT_NEAR(made[1].ay, 2.0 - 0.5 * 5.0 / 3.0, 1e-9);
    EXPECT_EQ(made[1].h, 1);
    EXPECT_EQ(made[1].v, 2);
}

TEST_F(CommandTest, AnAlignedLineStartedByAPickKeepsItsLength)
{
    dtext({"J", "A", "1,1", "4,1", "::keys ab", "::pick 1,5", "::keys cd", "::key Enter",
           "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].text, "cd");
    EXPECT_EQ(made[1].h, 3);
    EXPECT_DOUBLE_EQ(made[1].x, 1.0);
    EXPECT_DOUBLE_EQ(made[1].y, 5.0);
    EXPECT_DOUBLE_EQ(made[1].ax, 4.0);
    EXPECT_DOUBLE_EQ(made[1].ay, 5.0);
}

TEST_F(CommandTest, CancellingHeightOrRotationEndsTheCommand)
{
    for (const std::vector<std::string> &script :
         {std::vector<std::string>{"1,1", "::cancel"}, {"1,1", "0.5", "::cancel"},
          {"C", "1,1", "::cancel"}, {"C", "1,1", "0.5", "::cancel"}}) {
        SCOPED_TRACE(script.size());
        SetUp();
        dtext(script);
        std::string out = shown();
        EXPECT_FALSE(contains(out, "Text: ")) << out;
        EXPECT_TRUE(lines().empty());
    }
}

TEST_F(CommandTest, TheRotationIsTheNextCommandsDefault)
{
    dtext(join({"1,1", "0.5", "30"}, type_ab));
    shown();
    dtext(join({"1,3", "", ""}, type_ab));
    EXPECT_TRUE(contains(shown(), "\nText rotation <30>: "));
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_NEAR(lines()[1].rotation, std::acos(-1.0) / 6, 1e-9);

    // A vertical style turns it to 270 degrees.
    make_style("VERT", "txt", "0", true);
    cad::set_var_string("TEXTSTYLE", "VERT");
    shown();
    dtext({"5,5", "", "", "x", ""});
    EXPECT_TRUE(contains(shown(), "\nText rotation <270>: "));
}

TEST_F(CommandTest, TheStyleOptionSetsTheStyleOrSaysItIsMissing)
{
    dtext({"S", "NOPE", "S", "LATIN", "::cancel"});
    EXPECT_EQ(shown(),
              "\nJustify/Style/<Start point>: S"
              "\nStyle name (or ?) <ARAB>: NOPE"
              "\nText style does not exist."
              "\nJustify/Style/<Start point>: S"
              "\nStyle name (or ?) <ARAB>: LATIN"
              "\nJustify/Style/<Start point>: *Cancel*");
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "LATIN");
    EXPECT_STREQ(current_text_style, "LATIN");
}

std::string style_lines(const char *name, const char *big_font)
{
    return std::string("\nStyle name: ") + name + "\n  Latin font file:  txt" +
           "\n  Arabic font file: " + big_font +
           "\n  Height: 0.0000   Width factor: 1.0000   Obliquing angle: 0\n  Generation: Normal";
}

TEST_F(CommandTest, ThreeListedStylesPauseAfterTheThird)
{
    dtext({"S", "?", "", "", "::cancel"});
    EXPECT_EQ(shown(), "\nJustify/Style/<Start point>: S"
                       "\nStyle name (or ?) <ARAB>: ?"
                       "\nText style(s) to list<*>: Text styles: \n" +
                           style_lines("STANDARD", "") + "\n" + style_lines("ARAB", "velot") +
                           "\n" + style_lines("LATIN", "") +
                           "\n\nPress RETURN to continue..."
                           "\n\nCurrent Style is: ARAB"
                           "\nJustify/Style/<Start point>: *Cancel*");
}

TEST_F(CommandTest, FiveListedStylesPauseBeforeTheFourth)
{
    make_style("FOURTH", "txt,velot", "0");
    make_style("FIFTH", "txt", "0");
    cad::set_var_string("TEXTSTYLE", "ARAB");
    shown();
    dtext({"S", "?", "*", "", "::cancel"});
    std::string out = shown();
    EXPECT_TRUE(contains(out, style_lines("LATIN", "") + "\n\nPress RETURN to continue...\n" +
                                  style_lines("FOURTH", "velot") + "\n" +
                                  style_lines("FIFTH", "") + "\n\nCurrent Style is: ARAB"))
        << out;
    EXPECT_EQ(out.find("Press RETURN"), out.rfind("Press RETURN"));
}

TEST_F(CommandTest, TheListingNamesTheGenerationFlags)
{
    make_style("VERT", "txt", "0", true);
    ads_command(RTSTR, "_.STYLE", RTSTR, "FLIP", RTSTR, "txt", RTSTR, "0", RTSTR, "1", RTSTR,
                "0", RTSTR, "Y", RTSTR, "Y", RTSTR, "N", 0);
    shown();
    dtext({"S", "?", "V*,F*", "::cancel"});
    std::string out = shown();
    EXPECT_TRUE(contains(out, "\nStyle name: VERT")) << out;
    EXPECT_TRUE(contains(out, "Generation: Vertical\n")) << out;
    EXPECT_TRUE(contains(out, "Generation: Backwards Upside-down\n")) << out;
    EXPECT_FALSE(contains(out, "Style name: ARAB")) << out;
}

TEST_F(CommandTest, TheLastTextIsHighlightedOnlyWhileTheCommandAsks)
{
    dtext(join({"1,1", "0.5", "0"}, type_ab));
    ads_name text = {last_text_entity[0], last_text_entity[1]};
    ASSERT_NE(text[0], 0);
    for (const std::vector<std::string> &script :
         {std::vector<std::string>{"S", "", "::cancel"}, {"S", "", "J", "::cancel"},
          {"S", "::cancel"}, {"S", "?", "::cancel"}}) {
        dtext(script);
        EXPECT_EQ(last_text_highlighted, 0);
        EXPECT_FALSE(cad::database().last()->highlighted);
    }
}

TEST_F(CommandTest, EveryFailedAllocationIsSurvivedWithoutLeaks)
{
    // A justified run takes every kind of host memory the command uses:
    // lists, strings, the engine's work buffers; a continued column the
    // copies of the continued text's properties.
    const std::vector<std::string> justified = join({"TR", "2,2", "0.5", "0"}, type_ab);
    const std::vector<std::string> continued = {"", "::keys cd", "::key Enter", "::key Backspace",
                                                "::key Enter", "::pick 5,5", "::keys e",
                                                "::key Enter", "::key Enter"};
    bool list_refused = false;
    for (const auto *script : {&justified, &continued}) {
        auto prepare = [&] {
            if (script == &continued) {
                dtext(join({"1,1", "0.5", "0"}, type_ab));
                shown();
            }
            feed(*script);
        };
        SetUp();
        prepare();
        cad::alloc_reset();
        dtext_command();
        long attempts = cad::alloc_attempts();
        TearDown();
        ASSERT_GT(attempts, 0);
        for (long n = 1; n <= attempts; ++n) {
            SCOPED_TRACE(n);
            SetUp();
            prepare();
            cad::alloc_fail_nth(n);
            dtext_command();
            cad::alloc_reset();
            list_refused = list_refused || contains(shown(), "QALAMIX: cannot build list.");
            TearDown();
        }
    }
    EXPECT_TRUE(list_refused);
}

}  // namespace
