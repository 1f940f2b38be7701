// DDATTE_dia through the host's AutoLISP: the layout left by OK, Cancel and
// a refused argument, a value too long for its box given back as it came,
// and every failed allocation.  Each refused argument and the paging are in
// the scripts beside this file.
#include "platform/cad/core/host_state.h"
#include "platform/win/win_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

using cad::ReadMode;

class DdatteDia : public EditTest {
protected:
    static uint32_t layout() { return win::active_layout(win::main_thread_id()); }
    // (setq r (DDATTE_dia "B" (list prompts) (list values))) with the dialog's
    // actions; what it printed.
    std::string call(const std::string &prompts, const std::string &values,
                     const std::vector<std::string> &actions)
    {
        return eval("(setq r (DDATTE_dia \"B\" (list " + prompts + ") (list " + values + ")))",
                    actions);
    }
};

TEST_F(DdatteDia, TheLayoutIsLeftAsTheDialogHadItAfterOkAndCancel)
{
    lisp_string("v", drawing("قيمة"));
    // The last value's first element decides.
    EXPECT_EQ(call("\"One\" \"Two\"", "\"x\" v", {"::dialog cancel"}), "nil");
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::arabic_101_layout);
    EXPECT_EQ(layout(), win::arabic_101_layout);
    call("\"One\" \"Two\"", "v \"x\"", {"::dialog click accept"});
    EXPECT_EQ(first_layout(ReadMode::Dialog), win::us_english_layout);
    EXPECT_EQ(eval("(= (car r) v)"), "T");
    // A refused argument leaves the result to the dispatcher: void, and
    // the Latin layout.
    win::set_active_layout(win::main_thread_id(), win::arabic_101_layout);
    EXPECT_EQ(eval("(DDATTE_dia \"B\" '(\"One\") '(\"a\" \"b\"))"),
              "QALAMIX: Invalid number of arguments.");
    EXPECT_EQ(layout(), win::us_english_layout);
}

TEST_F(DdatteDia, ValuesLeftAsTheyWereComeBackAsTheyCame)
{
    // Too long for its box; and one the user did not touch, whose separators
    // after the number would not survive the way there and back.
    lisp_string("long", std::string(300, 'z'));
    lisp_string("number", drawing("ب:2.,"));
    call("\"Long\" \"Short\" \"Number\"", "long \"s\" number",
         {"::dialog type edit_2 t", "::dialog click accept"});
    EXPECT_EQ(eval("(= (car r) long)"), "T");
    EXPECT_EQ(eval("(cadr r)"), "\"t\"");
    EXPECT_EQ(eval("(= (caddr r) number)"), "T");
}

TEST_F(DdatteDia, EveryFailedAllocationIsSurvived)
{
    std::string full;
    EXPECT_TRUE(sweep_allocations(
        [&] {
            lisp_string("v", drawing("رقم 12"));
            eval("(setq r 0)");
        },
        [&] { call("\"A\" \"B\"", "v \"b\"", {"::dialog type edit_1 مكتب", "::dialog click accept"}); },
        [&] {
            full = eval("!r");
            ASSERT_TRUE(contains(full, "(\"")) << full;
        },
        [&] {
            // The whole list, or no list at all.
            std::string r = eval("!r");
            EXPECT_TRUE(r == full || !contains(r, "(")) << r;
        }));
}

}  // namespace
