// Help topics with the range rule, and the toolbar with and without its
// menu file.
#include "tests/frame/module_fixture.h"

#include "platform/cad/cmd/menu_groups.h"
#include "platform/win/win_state.h"

namespace {

using HelpTest = ModuleTest;
using ToolbarTest = ModuleTest;

TEST_F(HelpTest, TopicsAndTheRangeRule)
{
    load();
    struct Case {
        const char *line;
        int topic;
    };
    const Case cases[] = {
        {"QXHELP", 1},           {"(QXHELP 11)", 11}, {"(QXHELP 20)", 1}, {"(QXHELP -1)", 1},
        {"(QXHELP)", 1},         {"(QXHELP \"2\")", 1}, {"(QXHELP 2)", 2},  {"(QXHELP 13)", 13},
        {"(C:QXHELP)", 1},
    };
    const std::string file = (product_ / "QALAMIX.HLP").string();
    for (const Case &c : cases) {
        std::string out = run({c.line});
        ASSERT_FALSE(win::help_requests().empty()) << c.line;
        EXPECT_EQ(win::help_requests().back(), "HELP_CONTEXT " + file + " " + std::to_string(c.topic))
            << c.line;
        EXPECT_NE(out.find("[help] "), std::string::npos) << out;
        EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    }
}

// Every context the range rule lets through has its topic in the product's
// help file: the product's own (contents, styles, dictionary, attributes)
// and one for each command and function.
TEST_F(HelpTest, EveryContextHasItsTopic)
{
    load();
    const char *const titles[17] = {
        "Qalamix Help Index",          "Qalamix Help Contents",
        "Text Styles",                 "Typing Text with DTEXT",
        "Editing Text with DDEDIT",    "Paragraph Text with QXMTEXT",
        "Bold Arabic Text with QXBOLDEN", "The Qalamix Toolbar (QXTBAR)",
        "The About Box (QXABOUT)",     "QXHELP: this help",
        "QX_CONV: converting text",    "Dictionary",
        "IsCharArabic: testing text",  "Attributes",
        "QX_SWITCH",                   "Arabic Attribute Tags (QX_TAG_INFO)",
        "DDATTE_dia: attribute dialog for LISP",
    };
    for (int topic = 0; topic <= 16; ++topic) {
        std::string out = run({"(QXHELP " + std::to_string(topic) + ")"});
        EXPECT_NE(out.find(std::string("[help] ") + titles[topic] + "\n"), std::string::npos)
            << out;
        EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    }
}

TEST_F(HelpTest, MissingTopicAndMissingFileAlert)
{
    make_product_folder({}, {{"QALAMIX.HLP", "#topic 1 Contents only\nNothing else.\n"}});
    load();
    std::string out = run({"(QXHELP 5)"});  // in range, but this file has no topic 5
    EXPECT_NE(out.find("[alert] WinHelp failed"), std::string::npos) << out;
    std::filesystem::remove(product_ / "QALAMIX.HLP");
    auto requests = win::help_requests().size();
    out = run({"QXHELP"});
    EXPECT_NE(out.find("[alert] Missing QALAMIX.HLP file."), std::string::npos) << out;
    EXPECT_EQ(win::help_requests().size(), requests);
}

const cad::cmd::Toolbar *qalamix_toolbar()
{
    const cad::cmd::MenuGroup *group = cad::cmd::find_menu_group("QALAMIX");
    return group && !group->toolbars.empty() ? &group->toolbars[0] : nullptr;
}

TEST_F(ToolbarTest, MenuGroupWithEveryCommandShownAndHidden)
{
    load();
    const cad::cmd::Toolbar *toolbar = qalamix_toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->alias, "QXTBAR");
    std::vector<std::string> macros;
    for (const auto &button : toolbar->buttons)
        macros.push_back(button.macro);
    EXPECT_EQ(macros, (std::vector<std::string>{"^C^CDTEXT", "^C^CDDEDIT", "^C^CDDATTE",
                                                "^C^CQXSTYLE", "^C^CQXDICT", "^C^CQXMTEXT",
                                                "^C^CQXBOLDEN", "^C^CQXHELP", "^C^CQXABOUT"}));
    struct Step {
        std::vector<std::string> lines;
        bool visible;
    };
    const Step steps[] = {
        {{"QXTBAR", "H"}, false}, {{"QXTBAR", ""}, true},     {{"QXTBAR", "Hide"}, false},
        {{"QXTBAR", "S"}, true},  {{"QXTBAR", "hide"}, false}, {{"QXTBAR", "Show"}, true},
    };
    for (const Step &step : steps) {
        std::string out = run(step.lines);
        EXPECT_NE(out.find("Hide toolbar/<Show toolbar>: "), std::string::npos) << out;
        EXPECT_EQ(qalamix_toolbar()->visible, step.visible) << out;
        EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
        EXPECT_EQ(short_variable("CMDACTIVE"), 0);
    }
    run_events({cad::InputEvent::line("QXTBAR"), cad::InputEvent::cancel()});
    EXPECT_TRUE(qalamix_toolbar()->visible);
}

TEST_F(ToolbarTest, WithoutTheMenuFileItAlertsAtEveryDrawingAndDoesNothing)
{
    make_product_folder({"QXTBAR.MNU"});
    std::string out = load();
    EXPECT_EQ(count_of(out, "[alert] Missing QALAMIX Toolbar Files."), 1u) << out;
    EXPECT_EQ(cad::cmd::find_menu_group("QALAMIX"), nullptr);
    out = run({"QXTBAR", "", "NEW"});
    EXPECT_EQ(out.find("TOOLBAR"), std::string::npos) << out;
    EXPECT_EQ(count_of(out, "[alert] Missing QALAMIX Toolbar Files."), 1u) << out;
    // Once the file is there, the next drawing loads the menu group.
    std::filesystem::copy_file(std::filesystem::path(QX_PRODUCT_DIR) / "QXTBAR.MNU",
                               product_ / "QXTBAR.MNU");
    out = run({"NEW"});
    EXPECT_NE(out.find("Menu loaded successfully"), std::string::npos) << out;
    ASSERT_NE(qalamix_toolbar(), nullptr);
}

// The menu group unloaded behind the application's back: the host's TOOLBAR
// reports the missing toolbar and ends, so nothing is left waiting.
TEST_F(ToolbarTest, ToolbarGoneFromTheHostLeavesNoCommandWaiting)
{
    load();
    run({"(command \"_.MENUUNLOAD\" \"QALAMIX\")"});
    ASSERT_EQ(cad::cmd::find_menu_group("QALAMIX"), nullptr);
    std::string out = run({"QXTBAR", "", "(+ 2 2)"});
    EXPECT_EQ(short_variable("CMDACTIVE"), 0);
    EXPECT_NE(out.find("Toolbar \"QALAMIX.QXTBAR\" not found."), std::string::npos) << out;
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    EXPECT_NE(out.find("\n4\n"), std::string::npos) << out;
}

}  // namespace
