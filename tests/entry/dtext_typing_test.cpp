// The typing loop of DTEXT: every key rewrites the line, Enter, Backspace,
// a pick and Esc move between lines, the line buffer has a limit, and a
// Latin-only style hands the typing over to the host's own DTEXT.
#include <optional>

#include "tests/entry/dtext_fixture.h"

namespace {

// Delivers the events and notes, before every key read, the text of the
// drawing's last entity: the line as the user sees it between keys.
class WatchingSource : public cad::InputSource {
public:
    std::vector<cad::InputEvent> events;
    std::size_t next_event = 0;
    std::vector<std::string> seen;

    std::optional<cad::InputEvent> next(cad::ReadMode mode, std::string *) override
    {
        if (mode == cad::ReadMode::Keys)
            seen.push_back(last_text());
        if (next_event == events.size())
            return std::nullopt;
        return events[next_event++];
    }
    static std::string last_text()
    {
        ads_name last;
        if (ads_entlast(last) != RTNORM)
            return "<none>";
        ListOwner data(ads_entget(last));
        for (resbuf *g = data.get(); g; g = g->rbnext)
            if (g->restype == 1)
                return g->resval.rstring;
        return "<no text>";
    }
};

class TypingTest : public DtextTest {
protected:
    // Runs DTEXT and returns the last line's text before every key.
    std::vector<std::string> watch(const std::vector<std::string> &script)
    {
        auto source = std::make_unique<WatchingSource>();
        for (const std::string &line : script) {
            std::string error;
            for (cad::InputEvent &event : cad::parse_script_line(line, &error))
                source->events.push_back(std::move(event));
            EXPECT_EQ(error, "") << line;
        }
        WatchingSource *watching = source.get();
        cad::set_input_source(std::move(source));
        dtext_command();
        EXPECT_FALSE(cad::input_failure().has_value());
        return watching->seen;
    }
};

TEST_F(TypingTest, EveryKeyReshapesTheWholeLine)
{
    std::vector<std::string> seen =
        watch({"1,1", "0.5", "0", "::key ب", "::key ي", "::key ت",
               "::key Enter", "::key Enter"});
    const std::string cursor = "|";
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], cursor);
    EXPECT_EQ(seen[1], drawing("ب") + cursor);
    EXPECT_EQ(seen[2], drawing("بي") + cursor);
    EXPECT_EQ(seen[3], drawing("بيت") + cursor);
    // The first letter went from its isolated to its initial form.
    EXPECT_NE(seen[2].substr(0, 2), seen[1].substr(0, 2));
    // After Enter: the line without cursor, a new line with only the cursor.
    EXPECT_EQ(seen[4], cursor);
    EXPECT_EQ(texts(), std::vector<std::string>{drawing("بيت")});
}

TEST_F(TypingTest, CharactersTypedKeepTheDirectionTheyWereTypedIn)
{
    // A letter typed in the Arabic layout, then a blank and a digit in the
    // Latin one: the neutral characters take the layout they were typed in,
    // and the letter stays Arabic.
    std::vector<std::string> seen = watch({"1,1", "0.5", "0", "::switch-layout", "::key ب",
                                           "::switch-layout", "::keys  1", "::key Enter",
                                           "::key Enter"});
    ASSERT_EQ(seen.size(), 7u);  // the layout switches are read as events too
    EXPECT_EQ(seen[5], drawing("ب") + " 1|");
    EXPECT_NE(seen[5], drawing("ب 1") + "|");
}

TEST_F(TypingTest, EnterEndsALineThenThePhase)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::keys cd", "::key Enter",
           "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].text, "ab");
    EXPECT_EQ(made[1].text, "cd");
    EXPECT_DOUBLE_EQ(made[1].x, 1.0);
    EXPECT_LT(made[1].y, 1.0);
    // The empty line was deleted and remembered: the next DTEXT continued
    // with Enter starts its first line exactly where it was.
    ads_name pending = {pending_line_entity[0], pending_line_entity[1]};
    ASSERT_FALSE(pending[0] == 0 && pending[1] == 0);
    ASSERT_EQ(ads_entdel(pending), RTNORM);  // look at it, then put it back
    ListOwner data(ads_entget(pending));
    ASSERT_TRUE(data);
    ads_entdel(pending);
    resbuf *where = find_group_code(data.get(), 10);
    dtext({"", "::keys ef", "::key Enter", "::key Enter"});
    made = lines();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].text, "ef");
    EXPECT_DOUBLE_EQ(made[2].x, where->resval.rpoint[0]);
    EXPECT_DOUBLE_EQ(made[2].y, where->resval.rpoint[1]);
}

TEST_F(TypingTest, TheRememberedLineGivesTheNextLineAllItsProperties)
{
    // A middle-centred, turned line in a layer of its own: the line that
    // continues it must be the remembered line in everything but its text.
    cad::set_var_string("CLAYER", "NOTES");
    dtext({"MC", "2,2", "0.5", "30", "::keys ab", "::key Enter", "::key Enter"});
    ads_name pending = {pending_line_entity[0], pending_line_entity[1]};
    ASSERT_EQ(ads_entdel(pending), RTNORM);
    ListOwner remembered(ads_entget(pending));
    ASSERT_TRUE(remembered);
    ads_entdel(pending);
    cad::set_var_string("CLAYER", "0");
    text_rotation = 0.0;
    format_rotation_text();

    dtext({"", "::keys cd", "::key Enter", "::key Enter"});
    ads_name last;
    ASSERT_EQ(ads_entlast(last), RTNORM);
    ListOwner made(ads_entget(last));
    ASSERT_TRUE(made);
    for (short code : {8, 7, 10, 11, 40, 50, 72, 73}) {
        SCOPED_TRACE(code);
        resbuf *want = find_group_code(remembered.get(), code);
        resbuf *got = find_group_code(made.get(), code);
        ASSERT_TRUE(want && got);
        if (code == 7 || code == 8)
            EXPECT_STREQ(got->resval.rstring, want->resval.rstring);
        else if (code == 10 || code == 11)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got->resval.rpoint[i], want->resval.rpoint[i], 1e-9);
        else if (code == 72 || code == 73)
            EXPECT_EQ(got->resval.rint, want->resval.rint);
        else
            EXPECT_NEAR(got->resval.rreal, want->resval.rreal, 1e-9);
    }
    EXPECT_STREQ(find_group_code(made.get(), 1)->resval.rstring, "cd");
    EXPECT_STREQ(find_group_code(made.get(), 8)->resval.rstring, "NOTES");
    EXPECT_EQ(find_group_code(made.get(), 72)->resval.rint, 1);
}

TEST_F(TypingTest, TypedAndShownTranscript)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::key Enter"});
    EXPECT_EQ(shown(),
              "\nJustify/Style/<Start point>: 1,1"
              "\nHeight <0.2000>: 0.5"
              "\nText rotation <0>: 0"
              "\nArabic is enabled  اللغة العربية جاهزة"
              "\nUse Alt-Right-Shift to activate  يمكن التحويل بين اللغتين بالطرق المعهودة \n\n"
              "\nText: ab"
              "\nText: ");
}

TEST_F(TypingTest, BackspaceCutsAndGoesBackToTheLineAbove)
{
    std::vector<std::string> seen = watch({"1,1", "0.5", "0",
                                           "::key Backspace",  // empty first line: nothing
                                           "::keys abc", "::key Backspace", "::key Enter",
                                           "::key Backspace",  // empty second line: back up
                                           "::keys d", "::key Enter", "::keys e",
                                           "::key Enter", "::key Enter"});
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[1], "|");
    EXPECT_EQ(seen[5], "ab|");
    EXPECT_EQ(seen[6], "|");     // the new line below
    EXPECT_EQ(seen[7], "ab|");   // the cursor is back at the end of the line above
    EXPECT_EQ(seen[8], "abd|");
    std::string out = shown();
    EXPECT_NE(out.find("\nText: \nText: \nText: ab"), std::string::npos) << out;
    EXPECT_NE(out.find("\n*Deleted*\n\nText: \nText: \nText: ab"), std::string::npos) << out;
    // The next Enter made the new line where the deleted one was: the
    // second line one line spacing below the first, as Enter gives it.
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].text, "abd");
    EXPECT_EQ(made[1].text, "e");
    EXPECT_DOUBLE_EQ(made[1].x, 1.0);
    EXPECT_NEAR(made[1].y, 1.0 - 0.5 * 5.0 / 3.0, 1e-9);
}

TEST_F(TypingTest, PickClosesTheLineAndOpensOneAtThePoint)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::pick 5,6",  // keeps "ab"
           "::pick 7,8",                                   // an empty line goes
           "::keys c", "::key Enter", "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].text, "ab");
    EXPECT_EQ(made[1].text, "c");
    EXPECT_DOUBLE_EQ(made[1].x, 7.0);
    EXPECT_DOUBLE_EQ(made[1].y, 8.0);
}

TEST_F(TypingTest, EscRemovesEveryLineOfThePhase)
{
    // A first command leaves a remembered line; a cancelled second one
    // must not lose it.
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::key Enter"});
    ads_name remembered = {pending_line_entity[0], pending_line_entity[1]};
    dtext({"3,3", "", "", "::keys cd", "::key Enter", "::keys ef", "::key Esc"});
    EXPECT_EQ(texts(), std::vector<std::string>{"ab"});
    EXPECT_EQ(pending_line_entity[0], remembered[0]);
    EXPECT_EQ(pending_line_entity[1], remembered[1]);
}

TEST_F(TypingTest, KeysWithoutMeaningChangeNothingAndSpaceTypes)
{
    std::vector<std::string> seen =
        watch({"1,1", "0.5", "0", "::keys a", "::key Tab", "::key Delete", "::key 0x01",
               "::key Space", "::keys b", "::key Enter", "::key Enter"});
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[4], "a|");  // after Tab, Delete and Ctrl+A
    EXPECT_EQ(seen[5], "a |");
    EXPECT_EQ(texts(), std::vector<std::string>{"a b"});
}

TEST_F(TypingTest, AFullLineRefusesTheNextKey)
{
    // Arabic letters take two bytes each in the drawing: the fullest line.
    std::string letters;
    for (std::size_t i = 0; i < max_line_chars + 1; ++i)
        letters += "س";
    dtext({"1,1", "0.5", "0", "::keys " + letters, "::key Enter", "::key Enter"});
    std::vector<std::string> made = texts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].size(), 2 * max_line_chars);
    std::string all_but_last = letters.substr(0, letters.size() - std::string("س").size());
    EXPECT_EQ(made[0], drawing(all_but_last));
    std::string out = shown();
    std::size_t message = out.find(line_full_message);
    ASSERT_NE(message, std::string::npos);
    EXPECT_EQ(out.find(line_full_message, message + 1), std::string::npos) << "refused once";
    // The refusal shows the line again after the prompt.
    EXPECT_EQ(out.substr(message + sizeof line_full_message - 1, 7), "\nText: ");
}

// A remembered line that something else (an undo) has brought back is not
// DTEXT's any more: it is left as it is and the line goes below the text.
TEST_F(TypingTest, ARememberedLineBroughtBackByOthersIsLeftAlone)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::key Enter"});
    ads_name pending = {pending_line_entity[0], pending_line_entity[1]};
    ASSERT_EQ(ads_entdel(pending), RTNORM);
    shown();
    dtext({"", "::keys cd", "::key Enter", "::key Enter"});
    EXPECT_EQ(shown().find("Cannot align text."), std::string::npos);
    EXPECT_TRUE(ListOwner(ads_entget(pending))) << "the restored line was deleted";
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].text, "cd");
    EXPECT_DOUBLE_EQ(made[2].x, 1.0);
    EXPECT_DOUBLE_EQ(made[2].y, made[1].y);  // where the restored line stands
}

// A remembered line whose making U took back is no deleted line DTEXT may
// bring back: it is forgotten, and the next line goes below the text
// continued as that text stands now.
TEST_F(TypingTest, ARememberedLineThatUTookBackIsForgotten)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::key Enter"});
    ads_name ab;
    ASSERT_EQ(ads_entlast(ab), RTNORM);
    ads_command(RTSTR, "_.UNDO", RTSTR, "_BE", 0);
    dtext({"", "::key Enter"});  // continued below ab, and ended at once
    ads_command(RTSTR, "_.UNDO", RTSTR, "_E", 0);
    ads_name taken = {pending_line_entity[0], pending_line_entity[1]};
    ASSERT_NE(taken[0], 0);
    ads_command(RTSTR, "_.U", 0);
    // Since then the text continued was made taller.
    ListOwner data(ads_entget(ab));
    find_group_code(data.get(), 40)->resval.rreal = 1.0;
    ASSERT_EQ(ads_entmod(data.get()), RTNORM);
    dtext({"", "::keys cd", "::key Enter", "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].text, "cd");
    EXPECT_DOUBLE_EQ(made[1].height, 1.0);
    EXPECT_NEAR(made[0].y - made[1].y, 5.0 / 3.0, 1e-9);
    EXPECT_EQ(ads_entdel(taken), RTERROR) << "the line U took back was made again";
}

// The remembered line serves only the text it was placed below.  A DTEXT
// given up with Esc makes the drawing's last text, here one the host's TEXT
// made, the one continued: the line goes below it, not to the old place.
// (The host's TEXT itself remembers the line Esc removed and could not
// continue below it.)
TEST_F(TypingTest, TheRememberedLineServesOnlyTheTextItWasPlacedBelow)
{
    dtext({"1,1", "0.5", "0", "::keys ab", "::key Enter", "::keys a2", "::key Enter",
           "::key Enter"});
    ads_point at = {5, 8, 0};
    ads_command(RTSTR, "_.TEXT", RTPOINT, at, RTREAL, 0.5, RTSTR, "0", RTSTR, "host", 0);
    dtext({"3,3", "", "", "::keys x", "::key Esc"});
    dtext({"", "::keys cd", "::key Enter", "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[3].text, "cd");
    EXPECT_DOUBLE_EQ(made[3].x, 5.0);
    EXPECT_NEAR(8.0 - made[3].y, made[0].y - made[1].y, 1e-9);  // one line below
    EXPECT_EQ(cad::var_short("CMDACTIVE"), 0);
}

// A column continued with Enter at the first prompt: every line, the one
// Enter makes after Backspace and the one a pick opens too, takes the
// continued text's style, height, rotation and justification, whatever
// TEXTSTYLE and the last height and rotation typed are.
TEST_F(TypingTest, EveryLineOfAContinuedColumnIsLikeTheTextContinued)
{
    dtext({"TR", "4,4", "0.5", "0", "::keys ab", "::key Enter", "::key Enter"});
    // Since then: another style, and a height and rotation typed in a DTEXT
    // given up.
    cad::set_var_string("TEXTSTYLE", "LATIN");
    dtext({"1,1", "2", "45", "::cancel"});
    dtext({"", "::keys cd", "::key Enter", "::key Backspace", "::key Enter", "::keys ef",
           "::pick 8,1", "::keys بت", "::key Enter", "::key Enter"});
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 4u);
    const std::vector<std::string> want = {"ab", "cd", "ef", drawing("بت")};
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].text, want[i]);
        EXPECT_EQ(made[i].style, "ARAB");
        EXPECT_DOUBLE_EQ(made[i].height, 0.5);
        EXPECT_DOUBLE_EQ(made[i].rotation, 0.0);
        EXPECT_EQ(made[i].h, 2);
        EXPECT_EQ(made[i].v, 3);
    }
    // One line spacing apart down the column, the picked line at the pick.
    double spacing = made[0].ay - made[1].ay;
    EXPECT_GT(spacing, 0.0);
    EXPECT_DOUBLE_EQ(made[1].ax, 4.0);
    EXPECT_DOUBLE_EQ(made[2].ax, 4.0);
    EXPECT_NEAR(made[1].ay - made[2].ay, spacing, 1e-9);
    EXPECT_DOUBLE_EQ(made[3].ax, 8.0);
    EXPECT_DOUBLE_EQ(made[3].ay, 1.0);
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "LATIN");
}

// A line the host's TEXT cannot place (the text it would continue below is
// gone) leaves no TEXT waiting to take the user's keys as its answers.
TEST_F(TypingTest, APlacementTheHostLeavesWaitingIsCancelled)
{
    ads_point at = {1, 1, 0};
    ads_command(RTSTR, "_.TEXT", RTPOINT, at, RTREAL, 0.5, RTSTR, "0", RTSTR, "gone", 0);
    ads_name gone;
    ASSERT_EQ(ads_entlast(gone), RTNORM);
    ads_entdel(gone);
    shown();
    EXPECT_EQ(place_text_line(place_below_last, "x", nullptr), RTERROR);
    EXPECT_EQ(cad::var_short("CMDACTIVE"), 0);
    std::string out = shown();
    EXPECT_NE(out.find(std::string("*Cancel*") + text_cancelled_message), std::string::npos) << out;
    EXPECT_TRUE(lines().empty());
}

TEST_F(TypingTest, ALatinOnlyStyleHandsOverToTheHostsDtext)
{
    cad::set_var_string("TEXTSTYLE", "LATIN");
    cad::set_var_short("CMDECHO", 1);
    dtext({"1,1", "0.5", "30", "one", "two", ""});
    std::string out = shown();
    EXPECT_EQ(out.find("Arabic is enabled"), std::string::npos);
    EXPECT_NE(out.find("\nText rotation <0>: 30\n*** Text style is Latin only, Arabic is disabled."
                       "\nJustify/Style/<Start point>: 1.0000,1.0000"
                       "\nHeight <0.2000>: 0.5000"
                       "\nRotation angle <0>: 30"
                       "\nText: one\nText: two\nText: "),
              std::string::npos)
        << out;
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(keyboard_switch_suppressed);
}

TEST_F(TypingTest, AJustifiedLatinOnlyLineHandsOverTheWholeList)
{
    cad::set_var_string("TEXTSTYLE", "LATIN");
    cad::set_var_short("CMDECHO", 1);
    dtext({"TR", "4,4", "0.5", "0", "one", "two", ""});
    std::string out = shown();
    EXPECT_NE(out.find("\nJustify/Style/<Start point>: TR\nTop/right point: 4.0000,4.0000"
                       "\nHeight <0.2000>: 0.5000\nRotation angle <0>: 0"
                       "\nText: one\nText: two\nText: "),
              std::string::npos)
        << out;
    std::vector<TextLine> made = lines();
    ASSERT_EQ(made.size(), 2u);  // two lines: the host's DTEXT typed them
    for (const TextLine &line : made) {
        EXPECT_EQ(line.h, 2);
        EXPECT_EQ(line.v, 3);
    }
    EXPECT_DOUBLE_EQ(made[0].ax, 4.0);
    EXPECT_DOUBLE_EQ(made[0].ay, 4.0);
}

}  // namespace
