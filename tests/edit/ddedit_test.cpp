// DDEDIT over the host: the keyboard layout each editor opens with, texts
// the dialog cannot hold whole, a refused change, a cancelled multiline
// edit, and every failed allocation.  The dialogs' behaviour as a user
// sees it is in the scripts beside this file.
#include <functional>

#include "engine/keyboard.h"
#include "frame/handlers.h"
#include "platform/cad/core/host_state.h"
#include "platform/win/win_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

using cad::ReadMode;

class Ddedit : public EditTest {
protected:
    void ddedit(const std::vector<std::string> &script)
    {
        feed(script);
        ddedit_command();
        expect_input_used_up();
    }
    static void use_layout(uint32_t layout) { win::set_active_layout(win::main_thread_id(), layout); }

    // Every failed allocation of one DDEDIT session on a new entity: the
    // entity's group then holds what it held or the edit's result (or
    // `also`), never a half-converted text.
    void sweep(const std::function<void(ads_name)> &make,
               const std::function<std::vector<std::string>(const ads_name)> &script, int code,
               const std::string &also = {})
    {
        ads_name entity;
        std::string before, after;
        auto prepare = [&] {
            make(entity);
            feed(script(entity));
        };
        bool alerted = sweep_allocations(
            prepare, [] { ddedit_command(); },
            [&] {
                after = stored(entity, code);
                make(entity);
                before = stored(entity, code);
                ASSERT_NE(before, after);
            },
            [&] {
                const std::string left = stored(entity, code);
                EXPECT_TRUE(left == before || left == after || (!also.empty() && left == also))
                    << cad::cp1256_to_utf8(left);
            });
        EXPECT_TRUE(alerted);
    }
};

TEST_F(Ddedit, EachEditorOpensInTheLayoutOfItsText)
{
    ads_name arabic, latin, attdef, mtext;
    make_text(drawing("سلام abc"), "ARAB", arabic);
    make_text(drawing("abc سلام"), "ARAB", latin);
    // Tag, prompt and default are converted in that order: the default decides.
    make_attdef({"TAG", drawing("سؤال"), "none"}, "ARAB", attdef);
    make_mtext({}, drawing("ملاحظة"), "ARAB", mtext);

    use_layout(win::us_english_layout);
    ddedit({pick(arabic), "::dialog cancel", ""});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::arabic_101_layout);
    ddedit({pick(latin), "::dialog cancel", ""});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::us_english_layout);
    use_layout(win::arabic_101_layout);
    ddedit({pick(attdef), "::dialog cancel", ""});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::us_english_layout);
    // The host's multiline editor: its first line is the second read.
    use_layout(win::us_english_layout);
    ddedit({pick(mtext), "", ""});
    ASSERT_GE(reads.size(), 2u);
    EXPECT_EQ(reads[1].mode, ReadMode::Line);
    EXPECT_EQ(reads[1].layout, win::arabic_101_layout);
    EXPECT_EQ(modifications, 2);  // the MTEXT, there and back
}

TEST_F(Ddedit, ATextTheDialogCannotHoldWholeIsLeftAsItIs)
{
    // 200 Arabic letters take 400 bytes stored and fit the box.
    std::string letters;
    for (int i = 0; i < 100; ++i)
        letters += "سم";
    ads_name arabic, full, longer;
    make_text(drawing(letters), "ARAB", arabic);
    make_text(std::string(255, 'x'), "ARAB", full);
    make_text(std::string(256, 'y'), "ARAB", longer);
    shown();

    ddedit({pick(arabic), "::dialog click accept", pick(full), "::dialog click accept", pick(longer),
            ""});
    // A full box is read to its last character: what comes back is what
    // was shown, so nothing is written.
    EXPECT_EQ(stored(arabic, 1), drawing(letters));
    EXPECT_EQ(stored(full, 1), std::string(255, 'x'));
    EXPECT_EQ(stored(longer, 1), std::string(256, 'y'));
    EXPECT_EQ(modifications, 0);
    EXPECT_TRUE(contains(shown(), "\nQALAMIX: The text is too long to edit in the dialog box"
                                  " (255 characters at most); it is left as it is."));
}

TEST_F(Ddedit, OkWithoutAChangeLeavesTheStoredText)
{
    // Stored with neutrals running Latin; read back with Arabic as their
    // starting direction the digits would change: the stored text must not
    // change unless the user changed it.
    ads_name text, mtext;
    const std::string original = drawing("12 مكتب");
    make_text(original, "ARAB", text);
    // A multiline text of two chunks.
    std::string words = "12";
    for (int i = 0; i < 40; ++i)
        words += " مكتب";
    const std::string contents = drawing(words);
    make_mtext({contents.substr(0, 250)}, contents.substr(250), "ARAB", mtext);
    const std::string chunk = stored(mtext, 3), last = stored(mtext, 1);
    neutral_direction = 2;

    ddedit({pick(text), "::dialog click accept", ""});
    EXPECT_EQ(stored(text, 1), original);
    EXPECT_EQ(modifications, 0);
    // The host's editor keeps the contents at an empty first line: the
    // stored bytes come back as they were.
    ddedit({pick(mtext), "", ""});
    EXPECT_EQ(stored(mtext, 3), chunk);
    EXPECT_EQ(stored(mtext, 1), last);
    // A change is written.
    ddedit({pick(text), "::dialog type text_edit abc", "::dialog click accept", ""});
    EXPECT_EQ(stored(text, 1), "abc");
}

TEST_F(Ddedit, ARefusedChangeIsReportedAndEndsTheCommand)
{
    ads_name attdef, text;
    make_attdef({"TAG", "p", "d"}, "ARAB", attdef);
    make_text("abc", "ARAB", text);
    // A drawing from elsewhere: the style they name is not in the table.
    cad::find_group(cad::database().find(attdef)->groups, 7)->text = "GONE";
    cad::find_group(cad::database().find(text)->groups, 7)->text = "GONE";
    // A refused attribute definition lets the user go on; a refused text
    // ends the command (nothing more is read).
    ddedit({pick(attdef), "::dialog type tag_edit NEW", "::dialog click accept", pick(text),
            "::dialog type text_edit abd", "::dialog click accept"});
    const std::string out = shown();
    EXPECT_TRUE(contains(out, "\nQALAMIX: Cannot modify entity. Error #28\nSelect an annotation"
                              " object: [pick-handle"))
        << out;
    EXPECT_TRUE(out.ends_with("\nQALAMIX: Cannot modify entity. Error #28")) << out;
    EXPECT_EQ(stored(attdef, 2), "TAG");
    EXPECT_EQ(stored(text, 1), "abc");
}

TEST_F(Ddedit, AnEditorThatCannotStartEndsTheCommand)
{
    for (const std::string dialog : {"qlmx_txtedit", "qlmx_attedit"}) {
        SCOPED_TRACE(dialog);
        load_dialogs_without(dialog);
        ads_name entity;
        if (dialog == "qlmx_txtedit")
            make_text("abc", "ARAB", entity);
        else
            make_attdef({"TAG", "p", "d"}, "ARAB", entity);
        shown();
        // Nothing is read after the pick.
        ddedit({pick(entity)});
        EXPECT_TRUE(shown().ends_with("]\nQALAMIX: Cannot start dialog box."));
        TearDown();
        SetUp();
    }
}

TEST_F(Ddedit, ACancelledMultilineEditLeavesTheStoredBytes)
{
    ads_name mtext;
    const std::string chunk = drawing(std::string(240, 'a') + " مكتب رقم 12 ");
    make_mtext({chunk.substr(0, 250)}, chunk.substr(250), "ARAB", mtext);
    const std::string before = stored(mtext, 1);
    ddedit({pick(mtext), "changed", "::cancel"});
    EXPECT_EQ(stored(mtext, 1), before);
}

TEST_F(Ddedit, EveryFailedAllocationIsSurvived)
{
    const std::string arabic = drawing("مكتب 12");
    sweep([&](ads_name e) { make_text(arabic, "ARAB", e); },
          [](const ads_name e) {
              return std::vector<std::string>{pick(e), "::dialog type text_edit مكتب 15",
                                              "::dialog click accept", ""};
          },
          1);
    sweep([&](ads_name e) { make_attdef({"TAG", arabic, arabic}, "ARAB", e); },
          [](const ads_name e) {
              return std::vector<std::string>{pick(e), "::dialog type prompt_edit سؤال",
                                              "::dialog click accept", ""};
          },
          3);
    // The editor's result stays in code page 1256 when it cannot be
    // converted back: the user's edit is kept.
    sweep([&](ads_name e) { make_mtext({std::string(250, 'a')}, arabic, "ARAB", e); },
          [](const ads_name e) { return std::vector<std::string>{pick(e), "سطر", "", ""}; }, 1,
          cad::utf8_to_cp1256("سطر"));
}

}  // namespace
