// The module's life over the host: start-up, drawing load and unload,
// application unload, and the start-up failures with their alerts.
#include "tests/frame/module_fixture.h"

#include <algorithm>

#include "platform/cad/arx/loader.h"
#include "platform/cad/cmd/menu_groups.h"
#include "platform/win/win_state.h"

namespace {

using LifeCycleTest = ModuleTest;
using cad::InputEvent;

// The position of each piece in text, in order; fails when one is missing
// or out of order.
void expect_in_order(const std::string &text, const std::vector<std::string> &pieces)
{
    std::size_t at = 0;
    for (const auto &piece : pieces) {
        auto found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << text;
        at = found + piece.size();
    }
}

bool invoked_by(const std::function<void()> &action)
{
    auto before = std::count(cad::arx::message_log().begin(), cad::arx::message_log().end(),
                             "QALAMIX.ARX invoke");
    action();
    return std::count(cad::arx::message_log().begin(), cad::arx::message_log().end(),
                      "QALAMIX.ARX invoke")
           > before;
}

TEST_F(LifeCycleTest, LoadQueuesTheReplacementsTheToolbarAndTheBanner)
{
    std::string out = load();
    // The queued expressions ran in order after the load message returned.
    expect_in_order(out, {"Menu loaded successfully.  MENUGROUP:  QALAMIX",
                          "Qalamix for AutoCAD Release 14"});
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    EXPECT_EQ(cad::arx::message_log(),
              (std::vector<std::string>{"QALAMIX.ARX init", "QALAMIX.ARX load-dwg"}));
    const cad::cmd::MenuGroup *group = cad::cmd::find_menu_group("QALAMIX");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->toolbars.size(), 1u);
    EXPECT_TRUE(group->toolbars[0].visible);

    // The host's DTEXT and DDEDIT are hidden: the module's commands answer.
    for (const char *command : {"DTEXT", "DDATTE"})
        EXPECT_TRUE(invoked_by([&] { run_events({InputEvent::line(command), InputEvent::cancel()}); }))
            << command;
    std::string ddedit = run({"DDEDIT", ""});
    EXPECT_NE(ddedit.find("\nSelect an annotation object: "), std::string::npos) << ddedit;
    // The queued commands ran silently and CMDECHO came back.
    EXPECT_EQ(short_variable("CMDECHO"), 1);
}

// Each of the sixteen names of the table reaches the module: the commands
// typed at the prompt, the functions called from AutoLISP.
TEST_F(LifeCycleTest, EveryNameAnswers)
{
    load();
    for (const char *line : {"DTEXT", "DDEDIT", "QXBOLDEN", "QXSTYLE", "DDATTE", "QXDICT", "QXTBAR",
                             "QXMTEXT", "(QX_TAG_INFO)", "(DDATTE_dia)", "(QX_CONV)",
                             "(IsCharArabic)", "(QX_SWITCH)", "QXHELP", "(QXHELP)", "QXABOUT"}) {
        const InputEvent end = std::string(line) == "QXABOUT"
                                   ? InputEvent::dialog(cad::DialogAction::Cancel)
                                   : InputEvent::cancel();
        EXPECT_TRUE(invoked_by([&] { run_events({InputEvent::line(line), end}); })) << line;
    }
}

// DTEXT types with the layout left alone; once the command is over, the next
// conversion back to Windows text picks the layout again.
TEST_F(LifeCycleTest, InvokeEndsTheTypingLoopsHoldOnTheLayout)
{
    std::filesystem::copy_file(std::filesystem::path(QX_PRODUCT_DIR) / "VELOT.SHX",
                               product_ / "VELOT.SHX");
    load();
    run({"STYLE", "ARAB", "txt,velot", "0", "1", "0", "N", "N"});
    std::string out = run_events({InputEvent::line("DTEXT"), InputEvent::line("1,8"),
                                  InputEvent::line("0.5"), InputEvent::line("0"),
                                  InputEvent::key('a'), InputEvent::key(13), InputEvent::key(13)});
    ASSERT_NE(out.find("Arabic is enabled"), std::string::npos) << out;
    ASSERT_EQ(win::layout_requests().back(), win::us_english_layout);
    run({"(QX_CONV (strcat (chr 127) (chr 185)) 0)"});
    EXPECT_EQ(win::layout_requests().back(), win::arabic_101_layout);
}

// What the host is asked to evaluate, exactly and in order: the echo kept
// across the replacements, the toolbar's menu group in between, the banner
// last; at unload the host's commands back and the farewell.
TEST_F(LifeCycleTest, QueuedExpressionsAtLoadAndUnload)
{
    load();
    EXPECT_EQ(queued_, (std::vector<std::string>{
                           "(setq e$k$o (getvar \"cmdecho\"))",
                           "(setvar \"cmdecho\" 0)",
                           "(command \"_.undefine\" \"dtext\")",
                           "(command \"_.undefine\" \"ddedit\")",
                           "(command \"_.undefine\" \"ddatte\")",
                           "(command \"_.MENUUNLOAD\" \"QALAMIX\")",
                           "(command \"_.MENULOAD\" \"QXTBAR\")",
                           "(command \"_.TOOLBAR\" \"QALAMIX.QXTBAR\" \"\")",
                           "(setvar \"cmdecho\" e$k$o)",
                           "(princ \"\\nQalamix for AutoCAD Release 14\")",
                       }));
    unload();
    EXPECT_EQ(queued_, (std::vector<std::string>{
                           "(setq e$k$o (getvar \"cmdecho\"))",
                           "(setvar \"cmdecho\" 0)",
                           "(command \"_.redefine\" \"dtext\")",
                           "(command \"_.redefine\" \"ddedit\")",
                           "(command \"_.redefine\" \"ddatte\")",
                           "(setvar \"cmdecho\" e$k$o)",
                           "(princ \"\\nQALAMIX Unloaded.\")",
                       }));
}

TEST_F(LifeCycleTest, EveryDrawingRegistersAgainButTheToolbarIsQueuedOnce)
{
    load();
    std::string out = run({"NEW", "QXHELP"});
    EXPECT_EQ(cad::arx::message_log(),
              (std::vector<std::string>{"QALAMIX.ARX init", "QALAMIX.ARX load-dwg",
                                        "QALAMIX.ARX unload-dwg", "QALAMIX.ARX load-dwg",
                                        "QALAMIX.ARX invoke"}));
    // The princ of the queued banner; its value is not echoed.
    EXPECT_EQ(count_of(out, "Qalamix for AutoCAD Release 14"), 1u) << out;
    EXPECT_EQ(count_of(out, "Menu loaded"), 0u) << out;
    EXPECT_NE(out.find("[help] Qalamix Help Contents"), std::string::npos) << out;
}

TEST_F(LifeCycleTest, UnloadGivesTheHostItsCommandsBackAndClosesHelp)
{
    load();
    std::string out = unload();
    EXPECT_NE(out.find("QALAMIX Unloaded."), std::string::npos) << out;
    EXPECT_EQ(cad::arx::message_log().back(), "QALAMIX.ARX unload-app");
    // Unloading the application sends no drawing unload of its own.
    EXPECT_EQ(std::count(cad::arx::message_log().begin(), cad::arx::message_log().end(),
                         "QALAMIX.ARX unload-dwg"),
              0);
    ASSERT_FALSE(win::help_requests().empty());
    EXPECT_EQ(win::help_requests().back(), "HELP_QUIT");
    EXPECT_NE(cad::cmd::find_menu_group("QALAMIX"), nullptr);  // the menu group stays
    EXPECT_EQ(short_variable("CMDECHO"), 1);

    std::string dtext = run_events({InputEvent::line("DTEXT"), InputEvent::cancel()});
    EXPECT_NE(dtext.find("Justify/Style/<Start point>:"), std::string::npos) << dtext;
    EXPECT_EQ(cad::arx::message_log().back(), "QALAMIX.ARX unload-app");  // no invoke
    for (const char *command : {"DDEDIT", "DDATTE", "QXHELP"}) {
        std::string out = run_events({InputEvent::line(command), InputEvent::cancel()});
        EXPECT_EQ(out.find("QALAMIX"), std::string::npos) << out;
    }
}

struct StartUpFailure {
    const char *name;
    bool mideast;
    bool leave_out_dcl;
    const char *dcl;  // replaces QALAMIX.DCL when set
    std::vector<std::string> expected;
};

class StartUpFailureTest : public ModuleTest,
                           public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailureTest, ReportsThenStaysLoadedButDisabled)
{
    const StartUpFailure &c = GetParam();
    win::set_mideast_enabled(c.mideast);
    std::map<std::string, std::string> replace;
    if (c.dcl)
        replace["QALAMIX.DCL"] = c.dcl;
    make_product_folder(c.leave_out_dcl ? std::set<std::string>{"QALAMIX.DCL"} : std::set<std::string>{},
                        replace);
    std::string out = load();
    expect_in_order(out, c.expected);
    EXPECT_EQ(count_of(out, "Unload QALAMIX, fix the error"), 1u) << out;

    // Commands are registered and answer with the alert; the host goes on.
    std::string later = run({"QXHELP", "(QX_CONV \"a\" 1)", "(+ 1 2)"});
    EXPECT_EQ(count_of(later, "[alert] QALAMIX Disabled!"), 2u) << later;
    EXPECT_NE(later.find("\n3\n"), std::string::npos) << later;
    EXPECT_TRUE(win::help_requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFailureTest,
    ::testing::Values(
        StartUpFailure{"NoMiddleEastSupport", false, false, nullptr,
                       {"[alert] QALAMIX ONLY runs on MS-Windows with Arabic Support.",
                        "[alert] Unload QALAMIX, fix the error, and then reload QALAMIX"}},
        // The host is not ended: the prompts, then the invalid-file course.
        StartUpFailure{"MissingDialogFile", true, true, nullptr,
                       {"\nMissing QALAMIX.DCL file, aborting...",
                        "\nACAD environment must include QALAMIX path.",
                        "\nUse Preferences/Environment to set.",
                        "[alert] Unload QALAMIX, fix the error, and then reload QALAMIX"}},
        StartUpFailure{"InvalidDialogFile", true, false, "qlmx_txtedit : dialog { label = ",
                       {"[alert] Invalid QALAMIX.DCL file.",
                        "[alert] Unload QALAMIX, fix the error, and then reload QALAMIX"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The user follows the advice: unloads, puts the dialog file back, reloads;
// the application answers again, its toolbar loaded as at a first load.
TEST_F(LifeCycleTest, UnloadFixAndReloadGivesAWorkingApplication)
{
    make_product_folder({"QALAMIX.DCL"});
    std::string out = load();
    ASSERT_NE(out.find("[alert] Unload QALAMIX, fix the error, and then reload QALAMIX"),
              std::string::npos)
        << out;
    EXPECT_NE(run({"QXHELP"}).find("[alert] QALAMIX Disabled!"), std::string::npos);
    unload();
    std::filesystem::copy_file(std::filesystem::path(QX_PRODUCT_DIR) / "QALAMIX.DCL",
                               product_ / "QALAMIX.DCL");
    out = load();
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    EXPECT_NE(std::find(queued_.begin(), queued_.end(), "(command \"_.MENULOAD\" \"QXTBAR\")"),
              queued_.end());
    out = run({"QXHELP", "QXTBAR", "H"});
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    EXPECT_NE(out.find("[help] Qalamix Help Contents"), std::string::npos) << out;
    const cad::cmd::MenuGroup *group = cad::cmd::find_menu_group("QALAMIX");
    ASSERT_TRUE(group && !group->toolbars.empty());
    EXPECT_FALSE(group->toolbars[0].visible);
}

// An unload asked for from inside one of the application's own commands is
// refused: the command's code is running.
TEST_F(LifeCycleTest, NoUnloadFromInsideItsOwnCommand)
{
    load();
    std::string out = run_events({InputEvent::line("DTEXT"),
                                  InputEvent::line("(command \"_.ARXUNLOAD\" \"QALAMIX\")"),
                                  InputEvent::cancel()});
    EXPECT_NE(out.find("Cannot unload QALAMIX.ARX while one of its functions is running."),
              std::string::npos)
        << out;
    EXPECT_EQ(cad::arx::loaded_applications(), std::vector<std::string>{"QALAMIX.ARX"});
    EXPECT_TRUE(invoked_by([&] { run({"QXHELP"}); }));
}

// The layout scan keeps the first layout of each kind; a missing kind keeps
// its default.  The Arabic layout shows when QX_CONV reads back Arabic, the
// Latin one after any command.
struct LayoutCase {
    std::vector<uint32_t> installed;
    uint32_t latin, arabic;
};

class LayoutScanTest : public ModuleTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutScanTest, KeepsTheFirstLayoutOfEachKind)
{
    win::set_installed_layouts(GetParam().installed);
    load();
    run({"(QX_CONV (strcat (chr 127) (chr 185)) 0)"});
    ASSERT_FALSE(win::layout_requests().empty());
    EXPECT_EQ(win::layout_requests().back(), GetParam().arabic);
    run({"QXHELP"});
    EXPECT_EQ(win::layout_requests().back(), GetParam().latin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutScanTest,
    ::testing::Values(LayoutCase{{0x04090409, 0x04010401, 0x0C010C01}, 0x04090409, 0x04010401},
                      LayoutCase{{0x0C010C01, 0x04010401, 0x10090409, 0x04090409}, 0x10090409,
                                 0x0C010C01},
                      LayoutCase{{0x04010401}, 0x04090409, 0x04010401}));

}  // namespace
