// The dispatcher's frame around every command: CMDECHO off and restored,
// the undo group around the drawing commands as UNDOCTL allows, and the
// void result with the keyboard back to Latin.
#include "tests/frame/module_fixture.h"

#include "platform/win/win_state.h"

namespace {

using DispatchTest = ModuleTest;

// With undo on and automatic (UNDOCTL 5), a drawing command runs in a group
// of its own: U takes it back and names the command, automatic undo is on
// again afterwards, and nothing of the UNDO calls is echoed.
TEST_F(DispatchTest, DrawingCommandRunsInAGroupWithAutomaticUndoRestored)
{
    load();
    run({"(setvar \"CMDECHO\" 1)"});
    ASSERT_EQ(short_variable("UNDOCTL"), 5);
    std::string out = run({"QXSTYLE"});
    EXPECT_EQ(out.find("UNDO"), std::string::npos) << out;
    EXPECT_EQ(short_variable("UNDOCTL"), 5);
    EXPECT_EQ(short_variable("CMDECHO"), 1);
    std::string undo = run({"U"});
    EXPECT_NE(undo.find("U\nQXSTYLE"), std::string::npos) << undo;

    // While the command waits for input, its group is open and automatic
    // undo is off: UNDOCTL reads 1 + 8.
    run_events({cad::InputEvent::line("DTEXT"),
                cad::InputEvent::line("(setq during (getvar \"UNDOCTL\"))"),
                cad::InputEvent::cancel()});
    std::string during = run({"!during"});
    EXPECT_NE(during.find("!during\n9\n"), std::string::npos) << during;
    EXPECT_EQ(short_variable("UNDOCTL"), 5);
}

// A host command left waiting by an expression typed at the command's
// prompt is cancelled before the group is closed: the UNDO calls reach UNDO.
TEST_F(DispatchTest, ACommandLeftWaitingDoesNotEatTheClosingUndo)
{
    load();
    std::string out = run_events({cad::InputEvent::line("DTEXT"),
                                  cad::InputEvent::line("(command \"_.LINE\" \"0,0\")"),
                                  cad::InputEvent::cancel()});
    EXPECT_EQ(out.find("Invalid point."), std::string::npos) << out;
    EXPECT_EQ(short_variable("CMDACTIVE"), 0);
    EXPECT_EQ(short_variable("UNDOCTL"), 5);
}

// With a group already open (UNDOCTL 9) the command neither begins nor ends
// one: the user's group stays open.
TEST_F(DispatchTest, OpenGroupIsLeftAlone)
{
    load();
    run({"UNDO", "A", "OFF", "UNDO", "BE"});
    ASSERT_EQ(short_variable("UNDOCTL"), 9);
    run({"QXSTYLE", "DDEDIT"});
    EXPECT_EQ(short_variable("UNDOCTL"), 9);
    run({"UNDO", "E"});
    EXPECT_EQ(short_variable("UNDOCTL"), 1);
}

// A LISP function or help runs outside any group.
TEST_F(DispatchTest, FunctionsRunWithoutAGroup)
{
    load();
    run({"UNDO", "A", "OFF", "(setvar \"CMDECHO\" 1)", "QXSTYLE"});
    EXPECT_NE(run({"U"}).find("U\nQXSTYLE"), std::string::npos);
    run({"(QX_CONV \"a\" 1)"});
    std::string undo = run({"U"});
    EXPECT_EQ(undo.find("GROUP"), std::string::npos) << undo;
}

// CMDECHO comes back whatever it was, after errors too.
TEST_F(DispatchTest, CommandEchoIsRestored)
{
    load();
    for (const char *echo : {"0", "1"}) {
        run({std::string("(setvar \"CMDECHO\" ") + echo + ")", "(QX_CONV 1 2)", "QXSTYLE",
             "(IsCharArabic)"});
        EXPECT_EQ(short_variable("CMDECHO"), std::stoi(echo));
    }
}

// A command returns void and leaves the Latin layout active; a LISP
// function's own result stands and the layout stays as it chose.
TEST_F(DispatchTest, CommandsReturnVoidAndSwitchToLatin)
{
    load();
    std::string out = run({"(setq r (QXSTYLE))", "(QX_CONV (strcat (chr 127) (chr 185)) 0)"});
    ASSERT_FALSE(win::layout_requests().empty());
    EXPECT_EQ(win::layout_requests().back(), win::arabic_101_layout);
    run({"(C:QXSTYLE)"});
    EXPECT_EQ(win::layout_requests().back(), win::us_english_layout);
    std::string value = run({"(QX_SWITCH 0)"});
    EXPECT_NE(value.find("\n0\n"), std::string::npos) << value;
}

}  // namespace
