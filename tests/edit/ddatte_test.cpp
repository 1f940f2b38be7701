// DDATTE over the host: the layout the dialog opens with, what OK writes
// (nothing unchanged, every changed value of every page), a value too long
// for its box kept whole, a definition short of prompts, and every failed
// allocation.  Paging as a user sees it is in the scripts beside this file.
#include "frame/handlers.h"
#include "platform/cad/db/database.h"
#include "platform/cad/core/host_state.h"
#include "platform/win/win_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

using cad::ReadMode;

class Ddatte : public EditTest {
protected:
    void ddatte(const std::vector<std::string> &script)
    {
        feed(script);
        ddatte_command();
        expect_input_used_up();
    }
};

TEST_F(Ddatte, TheLayoutFollowsTheLastPromptLoaded)
{
    // Values are converted before prompts.
    make_block("ARABIC_LAST", {{"A", "first", "x"}, {"B", drawing("المقياس"), "y"}});
    make_block("LATIN_LAST", {{"A", drawing("المشروع"), "x"}, {"B", "Scale", "y"}});
    ads_name arabic_last, latin_last;
    make_insert("ARABIC_LAST", {"v", "w"}, arabic_last);
    make_insert("LATIN_LAST", {drawing("قيمة"), drawing("قيمة")}, latin_last);
    ddatte({pick(arabic_last), "::dialog cancel"});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::arabic_101_layout);
    ddatte({pick(latin_last), "::dialog cancel"});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::us_english_layout);
}

TEST_F(Ddatte, OkWritesTheChangedValuesOfEveryPageAndOnlyThose)
{
    ads_name insert;
    make_numbered_block("B12", 12, insert);
    ddatte({pick(insert), "::dialog click accept", ""});
    EXPECT_EQ(modifications, 0);

    ddatte({pick(insert), "::dialog type edit_2 مشروع", "::dialog click next",
            "::dialog type edit_2 15 متر", "::dialog click prev", "::dialog click accept", ""});
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back("v" + std::to_string(i));
    expected[1] = drawing("مشروع");
    expected[11] = drawing("15 متر");
    EXPECT_EQ(attribute_values(insert), expected);
    EXPECT_EQ(modifications, 2);
}

TEST_F(Ddatte, ARefusedValueStopsTheWriteBack)
{
    ads_name insert;
    make_numbered_block("B3", 3, insert);
    // A drawing from elsewhere: the second attribute's style is not in the
    // table, so the host refuses to change it.
    cad::Database &db = cad::database();
    cad::Entity *second = db.next(db.next(db.find(insert)));
    cad::find_group(second->groups, 7)->text = "GONE";
    ddatte({pick(insert), "::dialog type edit_1 a", "::dialog type edit_2 b",
            "::dialog type edit_3 c", "::dialog click accept", ""});
    // What was written before stays written; the next block is asked for.
    EXPECT_EQ(attribute_values(insert), (std::vector<std::string>{"a", "v2", "v3"}));
    EXPECT_TRUE(contains(shown(), "\nQALAMIX: Cannot modify entity. Error #28\nSelect block: "));
}

TEST_F(Ddatte, AValueTooLongForItsBoxIsKeptWhole)
{
    make_block("LONG", {{"A", "Long", "x"}, {"B", "Short", "y"}});
    ads_name insert;
    const std::string value(300, 'q');
    make_insert("LONG", {value, "old"}, insert);
    ddatte({pick(insert), "::dialog snapshot", "::dialog type edit_2 new", "::dialog click accept",
            ""});
    const std::string out = shown();
    EXPECT_TRUE(contains(out, "\nedit_1 edit_box \"" + std::string(255, 'q') + "\" disabled"))
        << out;
    EXPECT_TRUE(contains(out, "\nerror errtile \"Values too long for their boxes are kept as they"
                              " are.\""))
        << out;
    EXPECT_EQ(attribute_values(insert), (std::vector<std::string>{value, "new"}));
}

TEST_F(Ddatte, ADefinitionShortOfPromptsEndsTheCommandBeforeTheDialog)
{
    make_block("SHORT", {{"A", "One", "x"}, {"K", "Constant", "k", 2}});
    ads_name insert;
    make_insert("SHORT", {"1", "2"}, insert);
    ddatte({pick(insert)});
    EXPECT_TRUE(contains(shown(), "\nCannot get attrib prompt"));
    // The one read: the pick's prompt, where a space ends the answer.
    EXPECT_TRUE(reads.size() == 1 && reads[0].mode == ReadMode::Word);
}

TEST_F(Ddatte, BlocksFromElsewhere)
{
    // A name longer than the dialog shows: shown cut, its definition still
    // found by the whole name.
    const std::string name = "A_BLOCK_NAME_LONGER_THAN_THE_DIALOG_SHOWS";
    make_block(name, {{"A", "Owner", "x"}});
    ads_name long_name, bare;
    make_insert(name, {"v"}, long_name);
    // An INSERT whose group 66 says attributes follow, and none do.
    make_block("BARE", {});
    make_insert("BARE", {}, bare);
    ddatte({pick(bare), pick(long_name), "::dialog snapshot", "::dialog cancel"});
    const std::string out = shown();
    // Asked again, the dialog not shown.
    EXPECT_TRUE(contains(out, "] That block has no editable attributes.\nSelect block: ")) << out;
    EXPECT_TRUE(contains(out, "\nblock text \"" + name.substr(0, 31) + "\" enabled")) << out;
    EXPECT_TRUE(contains(out, "\nprompt_1 text \"Owner\"")) << out;
}

TEST_F(Ddatte, ADialogThatCannotStartEndsTheCommandAndTheFunction)
{
    load_dialogs_without("qlmx_ddatte");
    ads_name insert;
    make_numbered_block("B2", 2, insert);
    shown();
    // Nothing is read after the pick.
    ddatte({pick(insert)});
    EXPECT_TRUE(shown().ends_with("]\nQALAMIX: Cannot start dialog box."));
    EXPECT_EQ(eval("(DDATTE_dia \"B\" '(\"p\") '(\"v\"))"), "QALAMIX: Cannot start dialog box.");
}

TEST_F(Ddatte, EveryFailedAllocationIsSurvived)
{
    ads_name insert;
    std::vector<std::string> written;
    EXPECT_TRUE(sweep_allocations(
        [&] {
            make_numbered_block("B3", 3, insert);
            feed({pick(insert), "::dialog type edit_1 مكتب", "::dialog type edit_3 رقم 5",
                  "::dialog click accept", ""});
        },
        [] { ddatte_command(); },
        [&] {
            written = attribute_values(insert);
            ASSERT_EQ(written[0], drawing("مكتب"));
        },
        [&] {
            // Each value is the old one or the new one, never half converted.
            std::vector<std::string> left = attribute_values(insert);
            ASSERT_EQ(left.size(), 3u);
            for (std::size_t i = 0; i < left.size(); ++i)
                EXPECT_TRUE(left[i] == "v" + std::to_string(i + 1) || left[i] == written[i]) << i;
        }));
}

}  // namespace
