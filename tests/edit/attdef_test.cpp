// The attribute definition editor and a_tag_info over the host: nothing is
// written without a change, a field too long for its box is kept whole, the
// information dialog that cannot be started, QX_TAG_INFO's results, and
// every failed allocation of the write-back.  The tag checks as a user sees
// them are in the scripts beside this file.
#include "frame/handlers.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "platform/cad/core/host_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

class AttdefEdit : public EditTest {
protected:
    void ddedit(const std::vector<std::string> &script)
    {
        feed(script);
        ddedit_command();
        expect_input_used_up();
    }
};

TEST_F(AttdefEdit, OkWithoutAChangeWritesNothing)
{
    ads_name attdef;
    make_attdef({"NAME", drawing("الاسم"), drawing("لا أحد")}, "ARAB", attdef);
    ddedit({pick(attdef), "::dialog click accept", ""});
    EXPECT_EQ(modifications, 0);
    EXPECT_FALSE(contains(shown(), "QALAMIX"));
}

TEST_F(AttdefEdit, AFieldTooLongForItsBoxIsKeptWhole)
{
    // A prompt of 300 characters, as a drawing from elsewhere may hold.
    const std::string prompt(300, 'p');
    ads_name attdef;
    make_attdef({"TAG", prompt, "old"}, "ARAB", attdef);
    ddedit({pick(attdef), "::dialog snapshot", "::dialog type default_edit جديد",
            "::dialog click accept", ""});
    const std::string out = shown();
    EXPECT_TRUE(contains(out, "\nprompt_edit edit_box \"" + std::string(255, 'p') + "\" disabled"))
        << out;
    EXPECT_TRUE(contains(out, "\nerror errtile \"The prompt is too long to edit here and is kept"
                              " as it is.\""))
        << out;
    EXPECT_EQ(stored(attdef, 3), prompt);
    EXPECT_EQ(stored(attdef, 1), drawing("جديد"));
}

TEST_F(AttdefEdit, ATagInfoDialogThatCannotStartKeepsTheEditorOpen)
{
    load_dialogs_without("a_tag_info");
    ads_name attdef;
    make_attdef({"TAG", "p", "d"}, "ARAB", attdef);
    ddedit({pick(attdef), "::dialog type tag_edit اسم", "::dialog click accept",
            "::dialog snapshot", "::dialog cancel", ""});
    const std::string out = shown();
    EXPECT_TRUE(contains(out, "\nerror: QALAMIX: Cannot start dialog box.")) << out;
    EXPECT_TRUE(contains(out, "\nerror errtile \"Unable to display Arabic tag info dialog\"")) << out;
    EXPECT_EQ(stored(attdef, 2), "TAG");
}

TEST_F(AttdefEdit, QxTagInfoGivesTheWayTheDialogWasClosed)
{
    EXPECT_EQ(eval("(QX_TAG_INFO)", {"::dialog click accept"}), "1");
    EXPECT_EQ(eval("(QX_TAG_INFO)", {"::dialog click cancel"}), "2");
    EXPECT_EQ(eval("(QX_TAG_INFO)", {"::dialog cancel"}), "2");
    // The failure goes through the host's error report, which makes the
    // function's value nil.
    load_dialogs_without("a_tag_info");
    EXPECT_EQ(eval("(QX_TAG_INFO)"), "error: QALAMIX: Cannot start dialog box.\nnil");
}

TEST_F(AttdefEdit, EveryFailedAllocationOfTheWriteBackIsSurvived)
{
    ads_name attdef;
    std::string tag, prompt;
    bool reported = false;
    EXPECT_TRUE(sweep_allocations(
        [&] {
            make_attdef({"TAG", "p", "d"}, "ARAB", attdef);
            feed({pick(attdef), "::dialog type tag_edit رقم", "::dialog type prompt_edit سؤال",
                  "::dialog click accept", "::dialog click accept", ""});
        },
        [] { ddedit_command(); },
        [&] {
            tag = stored(attdef, 2);
            prompt = stored(attdef, 3);
            ASSERT_EQ(tag, drawing("رقم"));
        },
        [&] {
            // Written whole or not at all.
            const bool written = stored(attdef, 2) == tag && stored(attdef, 3) == prompt;
            const bool untouched = stored(attdef, 2) == "TAG" && stored(attdef, 3) == "p";
            EXPECT_TRUE(written || untouched);
            reported = reported || contains(shown(), "[alert] QALAMIX: Cannot allocate memory.\n"
                                                     "\nQALAMIX error.");
        }));
    EXPECT_TRUE(reported);
}

}  // namespace
