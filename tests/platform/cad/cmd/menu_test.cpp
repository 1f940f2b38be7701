// MENULOAD, MENUUNLOAD and TOOLBAR over menu files: reading a menu, the
// commands' prompts and messages, the application's queued load sequence,
// and TOOLBAR's continuation across ads_command calls.
#include <filesystem>
#include <fstream>

#include "command_session.h"
#include "platform/cad/cmd/menu_groups.h"
#include "platform/cad/db/files.h"
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using cad::cmd::find_menu_group;
using cad::cmd::find_toolbar;
using cad::cmd::ToolbarDock;

class MenuCommands : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        cad::set_support_folders({MENU_FIXTURES});
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        CommandSession::TearDown();
    }
};

TEST(MenuFile, GroupToolbarsButtonsAndContinuedLines)
{
    std::ifstream in(std::string(MENU_FIXTURES) + "/QXTEST.MNU", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto group = cad::cmd::parse_menu(text, "ignored", &error);
    ASSERT_TRUE(group) << error;
    EXPECT_EQ(group->name, "QXTEST");
    ASSERT_EQ(group->toolbars.size(), 2u);
    const cad::cmd::Toolbar &draw = group->toolbars[0];
    EXPECT_EQ(draw.alias, "DRAW");
    EXPECT_EQ(draw.title, "Draw tools");
    EXPECT_EQ(draw.dock, ToolbarDock::Floating);
    EXPECT_TRUE(draw.visible);
    EXPECT_EQ(draw.x, 120);
    EXPECT_EQ(draw.y, 80);
    EXPECT_EQ(draw.rows, 2);
    ASSERT_EQ(draw.buttons.size(), 2u);  // the separator is no button
    EXPECT_EQ(draw.buttons[0].label, "Line");
    EXPECT_EQ(draw.buttons[0].macro, "^C^C_LINE");
    EXPECT_EQ(draw.buttons[1].label, "Text, one line");
    EXPECT_EQ(draw.buttons[1].macro, "^C^C_DTEXT");
    const cad::cmd::Toolbar &edit = group->toolbars[1];
    EXPECT_EQ(edit.dock, ToolbarDock::Top);
    EXPECT_FALSE(edit.visible);
    ASSERT_EQ(edit.buttons.size(), 1u);
    EXPECT_EQ(edit.buttons[0].id, "ID_Erase");
}

TEST(MenuFile, NamesAndRefusals)
{
    struct Case {
        std::string text;
        const char *name;   // the group's name, or null when refused
        const char *error;  // part of the refusal
    };
    const Case cases[] = {
        {"***TOOLBARS\n**TB\nID_T [_Toolbar(\"T\", _Left, _Show, 0, 0, 1)]\n", "MYMENU", ""},
        {"***menugroup=lower\n", "LOWER", ""},
        {std::string("\x01\x02\0MNC", 6), nullptr, "compiled"},
        {"***TOOLBARS\n**TB\nID_T _Button(\"x\")\n", nullptr, "line 3"},
        {"just some text\n", nullptr, "no menu sections"},
        {"***MENUGROUP=\n", nullptr, "no name"},
    };
    for (const Case &c : cases) {
        std::string error;
        auto group = cad::cmd::parse_menu(c.text, "mymenu", &error);
        if (c.name) {
            ASSERT_TRUE(group) << c.text << ": " << error;
            EXPECT_EQ(group->name, c.name);
        } else {
            EXPECT_FALSE(group) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(MenuCommands, LoadShowHideDockAndUnload)
{
    std::string out = run({"MENULOAD", "qxtest", "TOOLBAR", "QXTEST.EDIT", "", "TOOLBAR",
                           "draw tools", "h"});
    EXPECT_TRUE(contains(out, "Menu file to load: qxtest\nMenu loaded successfully.  MENUGROUP:  QXTEST"))
        << out;
    EXPECT_TRUE(contains(out, "Toolbar name (or ALL): QXTEST.EDIT\n"
                              "Show/Hide/Left/Right/Top/Bottom/Float: <Show>: "))
        << out;
    ASSERT_TRUE(find_toolbar("QXTEST.EDIT"));
    EXPECT_TRUE(find_toolbar("QXTEST.EDIT")->visible);   // Enter shows
    EXPECT_FALSE(find_toolbar("QXTEST.DRAW")->visible);  // by its title, hidden
    EXPECT_EQ(find_menu_group("QXTEST")->file, std::string(MENU_FIXTURES) + "/QXTEST.MNU");

    out = run({"TOOLBAR", "EDIT", "Float", "10,20", "3", "TOOLBAR", "DRAW", "L", ""});
    EXPECT_TRUE(contains(out, "Position <0.0000,0.0000>: 10,20\nRows <1>: 3")) << out;
    const cad::cmd::Toolbar *edit = find_toolbar("QXTEST.EDIT");
    EXPECT_EQ(edit->dock, ToolbarDock::Floating);
    EXPECT_EQ(edit->x, 10);
    EXPECT_EQ(edit->y, 20);
    EXPECT_EQ(edit->rows, 3);
    EXPECT_EQ(find_toolbar("QXTEST.DRAW")->dock, ToolbarDock::Left);
    EXPECT_TRUE(find_toolbar("QXTEST.DRAW")->visible);

    out = run({"TOOLBAR", "ALL", "H", "MENULOAD", "QXTEST.MNU", "MENUUNLOAD", "qxtest", "MENUUNLOAD",
               "QXTEST"});
    EXPECT_FALSE(find_toolbar("QXTEST.EDIT"));
    EXPECT_TRUE(contains(out, "Menu group \"QXTEST\" is already loaded.")) << out;
    EXPECT_TRUE(contains(out, "Menu unloaded successfully.  MENUGROUP:  QXTEST")) << out;
    EXPECT_TRUE(contains(out, "Menu group \"QXTEST\" is not loaded.")) << out;
    EXPECT_TRUE(cad::cmd::menu_groups().empty());
}

TEST_F(MenuCommands, ApplicationLoadSequenceThenShowAndHide)
{
    // What the application queues at drawing load.
    run({"(command \"_.MENUUNLOAD\" \"QALAMIX\")", "(command \"_.MENULOAD\" \"QXTBAR\")",
         "(command \"_.TOOLBAR\" \"QALAMIX.QXTBAR\" \"\")"});
    ASSERT_TRUE(find_menu_group("QALAMIX"));
    ASSERT_TRUE(find_toolbar("QALAMIX.QXTBAR"));
    EXPECT_TRUE(find_toolbar("QALAMIX.QXTBAR")->visible);
    EXPECT_EQ(find_toolbar("QALAMIX.QXTBAR")->buttons.size(), 2u);
    EXPECT_EQ(cmdactive(), 0);

    user({});
    EXPECT_EQ(ads_command(RTSTR, "_.TOOLBAR", RTSTR, "QALAMIX.QXTBAR", RTSTR, "_Hide", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_FALSE(find_toolbar("QALAMIX.QXTBAR")->visible);
    EXPECT_EQ(ads_command(RTSTR, "_.TOOLBAR", RTSTR, "QALAMIX.QXTBAR", RTSTR, "", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_TRUE(find_toolbar("QALAMIX.QXTBAR")->visible);
}

TEST_F(MenuCommands, UnknownToolbarLeavesTheCommandWaiting)
{
    user({});
    EXPECT_EQ(ads_command(RTSTR, "_.TOOLBAR", RTSTR, "NOSUCH", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 1);
    std::string out = cad::transcript().take();
    EXPECT_TRUE(contains(out, "Toolbar \"NOSUCH\" not found.")) << out;
    // Asked again, the next call goes on answering it; Enter ends it.
    EXPECT_EQ(ads_command(RTSTR, "ALSONOT", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 1);
    EXPECT_EQ(ads_command(RTNONE, 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(ads_command(RTNONE, 0), RTNORM);  // nothing waits for it
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(MenuCommands, MissingAndCompiledFiles)
{
    fs::path dir = fs::temp_directory_path() / (std::string("qx_menu_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream(dir / "BINARY.MNC", std::ios::binary) << std::string("AC\0\x14\x01", 5);
        std::ofstream(dir / "TEXTFORM.MNC") << "***MENUGROUP=TEXTFORM\n***TOOLBARS\n**TB\n";
    }
    cad::set_support_folders({dir.string()});
    std::string out = run({"MENULOAD", "NOWHERE", "MENULOAD", "binary", "MENULOAD", "textform"});
    EXPECT_TRUE(contains(out, "Cannot find menu file \"NOWHERE\".")) << out;
    EXPECT_TRUE(contains(out, "a compiled menu file cannot be read")) << out;
    EXPECT_FALSE(find_menu_group("BINARY"));
    EXPECT_TRUE(find_menu_group("TEXTFORM"));
    EXPECT_TRUE(find_toolbar("TEXTFORM.TB"));
    EXPECT_EQ(cmdactive(), 0);
    fs::remove_all(dir);
}

}  // namespace
