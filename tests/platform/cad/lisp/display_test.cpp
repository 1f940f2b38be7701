// Built-ins over the screen and its surroundings: grread, the temporary
// graphics and texts, menucmd with DIESEL, menugroup, the view, the tablet,
// help and acad_strlsort.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/cad/core/overlay.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"
#include <unistd.h>

namespace {

class Display : public HostLispTest {
protected:
    void SetUp() override
    {
        HostLispTest::SetUp();
        cad::reset_screen_overlay();
    }
    void TearDown() override
    {
        cad::reset_screen_overlay();
        HostLispTest::TearDown();
    }
};

TEST_F(Display, GrreadDeliversKeysAndPicks)
{
    cad::push_pending(cad::InputEvent::key('a'));
    cad::push_pending(cad::InputEvent::pick(1, 2));
    cad::push_pending(cad::InputEvent::line("xy"));
    EXPECT_EQ(run("(grread)"), "(2 97)");
    EXPECT_EQ(run("(grread T)"), "(3 (1.0 2.0 0.0))");
    EXPECT_EQ(run("(list (grread) (grread) (grread))"), "((2 120) (2 121) (2 13))");
    cad::push_pending(cad::InputEvent::cancel());
    EXPECT_EQ(run("(grread)"), "error: Function cancelled");
}

TEST_F(Display, TemporaryGraphicsAndTexts)
{
    check({
        {"(grdraw '(0 0) '(1 1) 1)", "nil"},
        {"(grdraw '(0 0) '(1 1) 2 1)", "nil"},
        {"(grvecs '(3 (0 0) (2 0) (0 2) (2 2) 257 (5 5) (6 6)))", "nil"},
        {"(grvecs '(1 (0 0) (1 0)) '((1 0 0 10) (0 1 0 20) (0 0 1 0) (0 0 0 1)))", "nil"},
        {"(grvecs '(1 (0 0)))", "error: bad argument type"},
        {"(grdraw '(0 0) \"x\" 1)", "error: bad argument type"},
    });
    const auto &v = cad::screen_overlay().vectors;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1].color, 2);
    EXPECT_TRUE(v[1].highlight);
    EXPECT_EQ(v[2].color, 3);
    EXPECT_EQ(v[3].to[1], 2.0);
    EXPECT_EQ(v[4].color, 1);
    EXPECT_TRUE(v[4].highlight);  // 257: colour 1, highlighted
    EXPECT_EQ(v[5].from[0], 10.0);
    EXPECT_EQ(v[5].to[1], 20.0);
    check({
        {"(grtext -1 \"Status\")", "\"Status\""},
        {"(grtext 3 \"Box\" 1)", "\"Box\""},
        {"(grtext 99 \"No box\")", "nil"},
        {"(grtext 3)", "error: too few arguments"},
    });
    EXPECT_EQ(cad::screen_overlay().status, "Status");
    EXPECT_EQ(cad::screen_overlay().menu_boxes.at(3), "Box");
    check({{"(grtext)", "nil"}, {"(redraw)", "nil"}});
    EXPECT_TRUE(cad::screen_overlay().status.empty());
    EXPECT_TRUE(cad::screen_overlay().vectors.empty());
    run("(grdraw '(0 0) '(1 1) 1) (grclear)");
    EXPECT_TRUE(cad::screen_overlay().vectors.empty());
    check({
        {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0))) (redraw (entlast) 3)", "nil"},
        {"(redraw (entlast) 7)", "nil"},
        {"(redraw \"x\")", "error: bad argument type"},
    });
    EXPECT_TRUE(cad::database().last()->highlighted);
}

TEST_F(Display, MenucmdEvaluatesDiesel)
{
    cad::set_var_short("USERI1", 7);
    check({
        {"(menucmd \"M=$(+,1,2,3)\")", "\"6\""},
        {"(menucmd \"M=$(*,$(getvar,useri1),2.5)\")", "\"17.5\""},
        {"(menucmd \"M=Value $(if,$(=,$(getvar,useri1),7),seven,other)!\")", "\"Value seven!\""},
        {"(menucmd \"M=$(upper,abc)$(strlen,hello)$(substr,abcdef,2,3)\")", "\"ABC5bcd\""},
        {"(menucmd \"M=$(nth,1,a,b,c)|$(index,2,\\\"x,y,z\\\")|$(eq,a,a)\")", "\"b|z|1\""},
        {"(menucmd \"M=$(rtos,2.5,2,2)\")", "\"2.50\""},
        {"(menucmd \"M=$(edtime,2451545.5,DDDD D MONTH YYYY HH:MM)\")", "\"Saturday 1 January 2000 12:00\""},
        {"(menucmd \"M=$(edtime,2451545.25,DD/MO/YY H:MM AM/PM)\")", "\"01/01/00 6:00 AM\""},
        {"(menucmd \"M=$(nosuch,1)\")", "\"$(NOSUCH)?" "?\""},
        {"(menucmd \"M=$(+,a)\")", "\"$(+,?" "?)\""},
        {"(menucmd \"M=$(+,1\")", "\"$?\""},
        {"(menucmd \"M=plain\")", "\"plain\""},
        {"(menucmd \"GACAD.ID_Line=~\")", "nil"},
        {"(menucmd \"GACAD.ID_Line=?\")", "\"~\""},
        {"(menucmd \"GACAD.ID_Arc=?\")", "\"\""},
        {"(menucmd \"P1=*\")", "nil"},
        {"(menucmd 1)", "error: bad argument type"},
    });
    EXPECT_EQ(run("(menugroup \"QALAMIX\")"), "nil");
    cad::lisp::HostServices services;
    services.has_menu_group = [](std::string_view g) { return g == "QALAMIX"; };
    cad::lisp::set_host_services(services);
    EXPECT_EQ(run("(menugroup \"QALAMIX\")"), "\"QALAMIX\"");
    EXPECT_EQ(run("(menugroup \"ACAD\")"), "nil");
}

TEST_F(Display, ViewsViewportsAndTablet)
{
    check({
        {"(setview '((10 20.0 30.0) (40 . 50.0) (50 . 0.5)))", "((10 20.0 30.0) (40 . 50.0) (50 . 0.5))"},
        {"(list (getvar \"VIEWCTR\") (getvar \"VIEWSIZE\") (getvar \"VIEWTWIST\"))", "((20.0 30.0 0.0) 50.0 0.5)"},
        {"(setview '((40 . \"x\")))", "error: bad argument type"},
        {"(vports)", "((2 (0.0 0.0) (1.0 1.0)))"},
        {"(tablet 0)", "(0 (1.0 0.0 0.0) (0.0 1.0 0.0) (0.0 0.0 1.0) (0.0 0.0 1.0))"},
        {"(tablet 1 '(2 0 0) '(0 2 0) '(0 0 1) '(0 0 1))", "(1 (2.0 0.0 0.0) (0.0 2.0 0.0) (0.0 0.0 1.0) (0.0 0.0 1.0))"},
        {"(cadr (tablet 0))", "(2.0 0.0 0.0)"},
        {"(tablet 1 '(2 0) '(0 2 0) '(0 0 1) '(0 0 1))", "error: bad argument type"},
        {"(tablet 2)", "error: bad argument type"},
    });
}

TEST_F(Display, SortingStrings)
{
    check({
        {"(acad_strlsort '(\"pear\" \"Apple\" \"banana\" \"apple\"))", "(\"Apple\" \"apple\" \"banana\" \"pear\")"},
        {"(acad_strlsort nil)", "nil"},
        {"(acad_strlsort '(\"a\" 1))", "nil"},
        {"(acad_strlsort \"a\")", "error: bad argument type"},
    });
}

TEST_F(Display, HelpOpensTheFileAtAKeyword)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string("qx_lisp_help_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "tools.hlp") << "#topic 1 Contents\nAll the tools.\n#topic 2 Drawing walls\nPick two points.\n";
    cad::set_support_folders({dir.string()});
    win::set_output([](std::string_view text) { cad::transcript().write(text); });
    printed();
    EXPECT_EQ(run("(help \"tools.hlp\" \"drawing walls\")"), "\"tools.hlp\"");
    EXPECT_EQ(printed(), "\n[help request] HELP_KEY tools.hlp drawing walls\n\n[help] Drawing walls\nPick two points.\n");
    EXPECT_EQ(run("(help \"tools.hlp\")"), "\"tools.hlp\"");
    EXPECT_EQ(printed(), "\n[help request] HELP_CONTENTS tools.hlp\n\n[help] Contents\nAll the tools.\n");
    EXPECT_EQ(run("(help \"tools.hlp\" \"Draw\" \"HELP_PARTIALKEY\")"), "\"tools.hlp\"");
    EXPECT_EQ(run("(help \"tools.hlp\" \"nothing like it\")"), "nil");
    EXPECT_EQ(run("(acad_helpdlg \"tools.hlp\" \"Contents\")"), "\"tools.hlp\"");
    EXPECT_EQ(run("(help \"missing.hlp\")"), "nil");
    EXPECT_EQ(run("(help)"), "nil");  // the host's own help is not there
    std::ofstream(dir / "acad.hlp") << "#topic 1 Contents\nThe host.\n";
    EXPECT_EQ(run("(help)"), "\"\"");  // and now it is
    EXPECT_EQ(run("(setfunhelp \"c:walls\" \"tools.hlp\" \"Drawing walls\")"), "\"c:walls\"");
    EXPECT_EQ(run("(setfunhelp \"walls\")"), "nil");
    win::set_output(nullptr);
    cad::set_support_folders({});
    fs::remove_all(dir);
}

}  // namespace
