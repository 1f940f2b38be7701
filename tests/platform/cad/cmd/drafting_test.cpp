// The drafting commands: what they make and change in the drawing, from
// the user's answers and from ads_command's (prompts are checked whole in
// the drafting_commands script's transcript).
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "command_session.h"
#include "host/owners.h"
#include "platform/cad/core/overlay.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/slide/slide_reader.h"
#include <unistd.h>

namespace {

using Drafting = CommandSession;

double real(const cad::Entity *e, int code, int k = 0)
{
    const cad::Group *g = e ? cad::find_group(e->groups, code) : nullptr;
    return g ? g->real[k] : NAN;
}

long whole(const cad::Entity *e, int code)
{
    const cad::Group *g = e ? cad::find_group(e->groups, code) : nullptr;
    return g ? g->integer : -999;
}

std::string lisp(const std::string &expr)
{
    cad::lisp::Outcome o = cad::lisp::evaluate(expr);
    return o.ok ? o.value : "error: " + o.error;
}

int live(const char *type)
{
    int n = 0;
    for (cad::EntityId id : cad::database().drawing()) {
        const cad::Entity *e = cad::database().find(id);
        n += !e->deleted && !e->is_sub_entity() && e->type == type;
    }
    return n;
}

TEST_F(Drafting, CirclesByCentreTwoAndThreePointsAndTangents)
{
    run({"CIRCLE", "1,1", "2"});
    EXPECT_EQ(real(last(), 40), 2);
    run({"CIRCLE", "5,5", "D", "3"});
    EXPECT_EQ(real(last(), 40), 1.5);
    run({"CIRCLE", "5,5", ""});  // the last radius again
    EXPECT_EQ(real(last(), 40), 1.5);
    run({"CIRCLE", "2P", "0,0", "4,0"});
    EXPECT_EQ(real(last(), 10), 2);
    EXPECT_EQ(real(last(), 40), 2);
    run({"CIRCLE", "3P", "0,0", "4,0", "2,2"});
    EXPECT_NEAR(real(last(), 10, 1), 0, 1e-12);
    EXPECT_NEAR(real(last(), 40), 2, 1e-12);
    std::string out = run({"CIRCLE", "3P", "0,0", "1,1", "2,2"});
    EXPECT_TRUE(contains(out, "no circle passes through them")) << out;
    // Tangent to two lines meeting at the origin, radius 1.
    run({"LINE", "20,0", "40,0", "", "LINE", "20,0", "20,20", ""});
    run({"CIRCLE", "TTR", "30,0", "20,10", "1"});
    EXPECT_NEAR(real(last(), 10), 21, 1e-9);
    EXPECT_NEAR(real(last(), 10, 1), 1, 1e-9);
}

TEST_F(Drafting, ArcsRunCounterclockwise)
{
    run({"ARC", "2,0", "0,2", "-2,0"});  // through the top, counterclockwise
    EXPECT_NEAR(real(last(), 50), 0, 1e-9);
    EXPECT_NEAR(real(last(), 51), M_PI, 1e-9);
    run({"ARC", "-2,0", "0,2", "2,0"});  // the same arc the other way round
    EXPECT_NEAR(real(last(), 50), 0, 1e-9);
    EXPECT_NEAR(real(last(), 51), M_PI, 1e-9);
    run({"ARC", "C", "0,0", "3,0", "A", "90"});
    EXPECT_NEAR(real(last(), 40), 3, 1e-12);
    EXPECT_NEAR(real(last(), 51), M_PI / 2, 1e-9);
    run({"ARC", "1,0", "E", "-1,0", "R", "1"});
    EXPECT_NEAR(real(last(), 10, 1), 0, 1e-9);
    EXPECT_NEAR(real(last(), 51), M_PI, 1e-9);
    run({"ARC", "1,0", "C", "0,0", "L", "-1.4142135623730951"});  // a negative chord: the long way
    EXPECT_NEAR(real(last(), 51), 3 * M_PI / 2, 1e-9);
    EXPECT_NEAR(real(last(), 50), 0, 1e-9);
}

TEST_F(Drafting, PolylinesWithArcsWidthsAndClose)
{
    run({"PLINE", "0,0", "W", "0.5", "", "4,0", "A", "4,4", "L", "0,4", "C"});
    cad::Entity *p = last();
    ASSERT_EQ(p->type, "LWPOLYLINE");
    EXPECT_EQ(whole(p, 70), 1);
    EXPECT_EQ(real(p, 43), 0.5);
    EXPECT_NEAR(real(p, 42), 1.0, 1e-12);  // a half circle going on from the line
    EXPECT_NEAR(cad::var_real("PLINEWID"), 0.5, 0);
    run({"PLINE", "0,0", "1,0", "2,0", "U", "A", "S", "2,1", "3,0", ""});
    int vertices = 0;
    for (const cad::Group &g : last()->groups)
        vertices += g.code == 10;
    EXPECT_EQ(vertices, 3);
    EXPECT_NEAR(real(last(), 42), -1.0, 1e-9);  // (1,0) through (2,1) to (3,0): a half circle clockwise
    EXPECT_EQ(lisp("(cdr (assoc 42 (entget (entlast))))"), "-1.0");
    run({"RECTANG", "F", "1", "0,0", "5,3"});
    int bulges = 0;
    for (const cad::Group &g : last()->groups)
        bulges += g.code == 42;
    EXPECT_EQ(bulges, 4);
    EXPECT_EQ(lisp("(cdr (assoc 90 (entget (entlast))))"), "8");
    run({"POINT", "7,8"});
    EXPECT_EQ(last()->type, "POINT");
}

TEST_F(Drafting, EditingMovesTurnsScalesAndMirrors)
{
    run({"LINE", "0,0", "2,0", ""});
    run({"MOVE", "L", "", "1,1", "3,1"});
    EXPECT_EQ(real(last(), 10), 2);
    run({"MOVE", "L", "", "0,5", ""});  // Enter: the first point is the displacement
    EXPECT_EQ(real(last(), 10, 1), 5);
    run({"ROTATE", "L", "", "2,5", "90"});
    EXPECT_NEAR(real(last(), 11), 2, 1e-12);
    EXPECT_NEAR(real(last(), 11, 1), 7, 1e-12);
    run({"SCALE", "L", "", "2,5", "R", "2", "6"});
    EXPECT_NEAR(real(last(), 11, 1), 11, 1e-12);
    run({"COPY", "L", "", "0,0", "10,0"});
    EXPECT_EQ(live("LINE"), 2);
    run({"MIRROR", "L", "", "0,0", "0,10", ""});
    EXPECT_EQ(live("LINE"), 3);
    EXPECT_NEAR(real(last(), 10), -12, 1e-12);
    run({"MIRROR", "L", "", "0,0", "0,10", "Y"});
    EXPECT_EQ(live("LINE"), 3);
    EXPECT_NEAR(real(last(), 10), 12, 1e-12);

    // Texts stay readable unless MIRRTEXT is 1.
    run({"TEXT", "0,0", "1", "0", "AB"});
    const double width = std::atof(lisp("(car (cadr (textbox (entget (entlast)))))").c_str());
    ASSERT_GT(width, 0);
    cad::set_var_short("MIRRTEXT", 0);
    run({"MIRROR", "L", "", "5,0", "5,1", "Y"});
    EXPECT_NEAR(real(last(), 10), 10 - width, 1e-5);  // the far end of the mirrored box
    EXPECT_NEAR(real(last(), 50), 0, 1e-12);
    EXPECT_EQ(whole(last(), 71) & 2, 0);
    cad::set_var_short("MIRRTEXT", 1);
    run({"MIRROR", "L", "", "5,0", "5,1", "Y"});
    EXPECT_NEAR(real(last(), 10), width, 1e-5);
    EXPECT_EQ(whole(last(), 71) & 2, 2);  // written backwards

    // A locked layer's entities are left alone.
    run({"LAYER", "M", "LOCKED", "LO", "LOCKED", ""});
    run({"LINE", "0,0", "1,0", ""});
    std::string out = run({"MOVE", "L", "", "0,0", "5,5"});
    EXPECT_TRUE(contains(out, "1 was on a locked layer.")) << out;
    EXPECT_EQ(real(last(), 10), 0);
}

TEST_F(Drafting, CornerEntitiesMoveWithEveryCorner)
{
    // SOLID, TRACE and 3DFACE, as drawings read from files hold them: each
    // of their four corners goes where the command takes it.
    for (const char *type : {"SOLID", "TRACE", "3DFACE"}) {
        cad::Entity e;
        e.type = type;
        e.groups = {cad::Group::pt(10, 0, 0, 0), cad::Group::pt(11, 2, 0, 0), cad::Group::pt(12, 0, 1, 0),
                    cad::Group::pt(13, 2, 1, 0)};
        cad::database().add_entity(std::move(e));
        run({"MOVE", "L", "", "0,0", "10,10"});
        run({"ROTATE", "L", "", "0,0", "90"});
        run({"SCALE", "L", "", "0,0", "2"});
        const double expected[4][2] = {{-20, 20}, {-20, 24}, {-22, 20}, {-22, 24}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(real(last(), 10 + k), expected[k][0], 1e-9) << type << " corner " << k;
            EXPECT_NEAR(real(last(), 10 + k, 1), expected[k][1], 1e-9) << type << " corner " << k;
        }
    }
}

TEST_F(Drafting, ExplodeBlocksAndPolylines)
{
    run({"LINE", "0,0", "1,0", "", "ATTDEF", "", "TAG", "Tag?", "v", "0,1", "0.2", "0", "BLOCK", "B", "0,0",
         "ALL", ""});
    run({"INSERT", "B", "10,10", "2", "", "90", "value"});
    ASSERT_EQ(last()->type, "INSERT");
    run({"EXPLODE", "L", ""});
    EXPECT_EQ(live("INSERT"), 0);
    EXPECT_EQ(live("ATTDEF"), 1);
    cad::Entity *line = nullptr;
    for (cad::EntityId id : cad::database().drawing())
        if (cad::Entity *e = cad::database().find(id); !e->deleted && e->type == "LINE")
            line = e;
    ASSERT_TRUE(line);
    EXPECT_NEAR(real(line, 11), 10, 1e-12);  // turned by 90 and scaled by 2
    EXPECT_NEAR(real(line, 11, 1), 12, 1e-12);
    run({"PLINE", "0,0", "4,0", "A", "4,4", ""});
    run({"EXPLODE", "L", ""});
    EXPECT_EQ(live("LWPOLYLINE"), 0);
    EXPECT_EQ(live("ARC"), 1);
    EXPECT_EQ(live("LINE"), 2);
    std::string out = run({"CIRCLE", "0,0", "1", "EXPLODE", "L", ""});
    EXPECT_TRUE(contains(out, "1 was not able to be exploded.")) << out;
}

// The selection a command asks for: fences, polygons, boxes, Undo and
// SIngle, by their names and their international ones, typed or given by a
// program.
TEST_F(Drafting, SelectionModesOfTheCommands)
{
    run({"LINE", "0,0", "10,0", "", "LINE", "0,5", "10,5", "", "CIRCLE", "20,0", "1"});
    std::string out = run({"ERASE", "_F", "5,-1", "5,6", "", "U", ""});
    EXPECT_TRUE(contains(out, "First fence point: 5,-1\nUndo/<Endpoint of line>: 5,6")) << out;
    EXPECT_EQ(live("LINE"), 2);  // Undo took the fence's two back
    EXPECT_EQ(lisp("(command \"_.ERASE\" \"_WP\" '(-1 -1) '(11 -1) '(11 1) '(-1 1) \"\" \"\")"), "nil");
    EXPECT_EQ(live("LINE"), 1);
    EXPECT_EQ(lisp("(command \"_.ERASE\" \"BOX\" \"22,2\" \"19.5,-0.5\" \"\")"), "nil");  // leftwards: crossing
    EXPECT_EQ(live("CIRCLE"), 0);
    run({"CIRCLE", "20,0", "1"});
    EXPECT_EQ(lisp("(command \"_.ERASE\" \"_SI\" \"20,1\") (getvar \"CMDACTIVE\")"), "0");  // no Enter needed
    EXPECT_EQ(live("CIRCLE"), 0);
    out = run({"ERASE", "CP", "4,4", "6,4", "6,6", "", "X", ""});
    EXPECT_EQ(live("LINE"), 0);
    EXPECT_TRUE(contains(out, "Expects a point or Window/Last/Crossing/BOX/ALL/Fence/WPolygon/CPolygon/Group/Add/"
                              "Remove/Multiple/Previous/Undo/AUto/SIngle"))
        << out;
}

// What a program does to the drawing's objects is undone with the rest of
// its group, and redone.
TEST_F(Drafting, UndoTakesBackDictionariesAndTables)
{
    run({"(command \"_.UNDO\" \"_BE\")",
         "(setq x (entmakex '((0 . \"XRECORD\") (100 . \"AcDbXrecord\") (1 . \"data\"))))",
         "(dictadd (namedobjdict) \"QX_REC\" x)", "(dictrename (namedobjdict) \"QX_REC\" \"QX_NOTES\")",
         "(entmake '((0 . \"LAYER\") (2 . \"QX_LAYER\") (70 . 0)))", "(command \"_.UNDO\" \"_E\")"});
    const char *state = "(list (cdr (assoc 1 (dictsearch (namedobjdict) \"QX_NOTES\"))) "
                        "(cdr (assoc 2 (tblsearch \"LAYER\" \"QX_LAYER\"))))";
    EXPECT_EQ(lisp(state), "(\"data\" \"QX_LAYER\")");
    run({"U"});
    EXPECT_EQ(lisp(state), "(nil nil)");
    run({"REDO"});
    EXPECT_EQ(lisp(state), "(\"data\" \"QX_LAYER\")");
}

// Run by a program, EXPLODE takes one object and is done, so that the
// program's next command is not read as a selection; QAFLAGS 1 gives it the
// selection loop.
TEST_F(Drafting, ExplodeInAProgramTakesOneObject)
{
    run({"PLINE", "0,0", "4,0", "4,4", "", "PLINE", "10,0", "14,0", ""});
    EXPECT_EQ(lisp("(command \"_.EXPLODE\" (ssget \"X\")) (getvar \"CMDACTIVE\")"), "0");
    EXPECT_EQ(live("LWPOLYLINE"), 1);
    EXPECT_EQ(live("LINE"), 2);
    EXPECT_EQ(lisp("(command \"_.EXPLODE\" \"30,30\") (getvar \"CMDACTIVE\")"), "1");  // nothing there
    EXPECT_EQ(lisp("(command \"12,0\") (getvar \"CMDACTIVE\")"), "0");
    EXPECT_EQ(live("LWPOLYLINE"), 0);
    run({"PLINE", "0,0", "4,0", "", "PLINE", "10,0", "14,0", ""});
    EXPECT_EQ(lisp("(setvar \"QAFLAGS\" 1) (command \"_.EXPLODE\" (ssget \"X\" '((0 . \"LWPOLYLINE\"))) \"\")"
                   " (getvar \"CMDACTIVE\")"),
              "0");
    EXPECT_EQ(live("LWPOLYLINE"), 0);
    EXPECT_EQ(live("LINE"), 5);
    // Typed, it keeps the loop.
    run({"PLINE", "0,0", "4,0", ""});
    std::string typed = run({"EXPLODE", "L", ""});
    EXPECT_TRUE(contains(typed, "Select objects: L\n1 found\nSelect objects: ")) << typed;
}

TEST_F(Drafting, LayersColoursAndProperties)
{
    run({"LAYER", "N", "A,B", "C", "2", "A", "OFF", "B", "F", "A", "S", "B", ""});
    const cad::TableRecord *a = cad::database().table("LAYER").find("A");
    const cad::TableRecord *b = cad::database().table("LAYER").find("B");
    EXPECT_EQ(cad::find_group(a->groups, 62)->integer, 2);
    EXPECT_EQ(cad::find_group(a->groups, 70)->integer & 1, 1);
    EXPECT_EQ(cad::find_group(b->groups, 62)->integer, -7);
    EXPECT_EQ(cad::var_string("CLAYER"), "B");
    std::string out = run({"LAYER", "S", "A", ""});
    EXPECT_TRUE(contains(out, "Cannot set a frozen layer current.")) << out;
    run({"LAYER", "T", "*", "ON", "*", "M", "NEW1", ""});
    EXPECT_EQ(cad::var_string("CLAYER"), "NEW1");
    EXPECT_EQ(lisp("(command \"_.-LAYER\" \"_M\" \"NEW2\" \"\") (getvar \"CLAYER\")"), "\"NEW2\"");
    run({"LAYER", "S", "NEW1", ""});

    // Turning the current layer off asks first, unless EXPERT is 1 or more.
    const struct {
        short expert;
        std::vector<std::string> answers;
        bool asked, off;
    } current_off[] = {
        {0, {"LAYER", "OFF", "NEW1", "", ""}, true, false},
        {0, {"LAYER", "OFF", "NEW1", "Y", ""}, true, true},
        {1, {"LAYER", "OFF", "NEW1", ""}, false, true},
        {5, {"LAYER", "OFF", "NEW1", ""}, false, true},
    };
    for (const auto &c : current_off) {
        run({"LAYER", "ON", "*", ""});
        cad::set_var_short("EXPERT", c.expert);
        std::string said = run(c.answers);
        EXPECT_EQ(contains(said, "(the CURRENT layer) off?"), c.asked) << c.expert << said;
        EXPECT_EQ(cad::find_group(cad::database().table("LAYER").find("NEW1")->groups, 62)->integer < 0, c.off)
            << c.expert;
        EXPECT_EQ(cad::var_short("CMDACTIVE"), 0) << c.expert;
    }
    cad::set_var_short("EXPERT", 0);
    run({"LAYER", "ON", "*", ""});

    run({"COLOR", "red", "LINE", "0,0", "1,0", ""});
    EXPECT_EQ(cad::var_string("CECOLOR"), "1");
    EXPECT_EQ(whole(last(), 62), 1);
    run({"CHPROP", "L", "", "C", "BYLAYER", "LA", "A", ""});
    EXPECT_EQ(whole(last(), 62), -999);
    EXPECT_EQ(last()->layer, "A");
    run({"CHANGE", "L", "", "P", "T", "2.5", "E", "3", ""});
    EXPECT_EQ(real(last(), 39), 2.5);
    EXPECT_EQ(real(last(), 10, 2), 3);
    run({"CHANGE", "L", "", "0.2,5"});  // the nearer end goes there
    EXPECT_EQ(real(last(), 10, 1), 5);
    run({"CIRCLE", "0,0", "1", "CHANGE", "L", "", "3,4"});
    EXPECT_EQ(real(last(), 40), 5);
    run({"TEXT", "0,0", "1", "0", "old", "CHANGE", "L", "", "", "", "", "2", "45", "new"});
    EXPECT_EQ(text(last(), 1), "new");
    EXPECT_EQ(real(last(), 40), 2);
    EXPECT_NEAR(real(last(), 50), M_PI / 4, 1e-12);
}

TEST_F(Drafting, ViewsAndInquiries)
{
    run({"LINE", "0,0", "40,10", ""});
    run({"ZOOM", "E"});
    EXPECT_EQ(cad::var_point("VIEWCTR")[0], 20);
    EXPECT_NEAR(cad::var_real("VIEWSIZE"), 30, 1e-12);  // 40 wide on a 4:3 screen
    run({"ZOOM", "W", "0,0", "2,2"});
    EXPECT_EQ(cad::var_real("VIEWSIZE"), 2);
    run({"ZOOM", "2X"});
    EXPECT_EQ(cad::var_real("VIEWSIZE"), 1);
    run({"ZOOM", "P", "ZOOM", "P"});
    EXPECT_NEAR(cad::var_real("VIEWSIZE"), 30, 1e-12);
    run({"ZOOM", "C", "5,5", "10"});
    EXPECT_EQ(cad::var_real("VIEWSIZE"), 10);
    EXPECT_EQ(cad::var_point("VIEWCTR")[1], 5);

    run({"DIST", "0,0", "3,4"});
    EXPECT_EQ(cad::var_real("DISTANCE"), 5);
    run({"ID", "7,8"});
    EXPECT_EQ(cad::last_point()[0], 7);
    run({"AREA", "0,0", "4,0", "4,3", ""});
    EXPECT_EQ(cad::var_real("AREA"), 6);
    EXPECT_EQ(cad::var_real("PERIMETER"), 12);
    run({"CIRCLE", "100,100", "1", "AREA", "A", "O", "100,101", "", "S", "0,0", "1,0", "1,1", "0,1", "", ""});
    EXPECT_NEAR(cad::var_real("AREA"), M_PI - 1, 1e-12);
}

TEST_F(Drafting, VariablesAndTheCommandLine)
{
    std::string out = run({"SETVAR", "DWGNAME", "SETVAR", "NOSUCHVAR", "BLIPMODE", "3", "1"});
    EXPECT_TRUE(contains(out, "DWGNAME = \"Drawing.dwg\" (read only)")) << out;
    EXPECT_TRUE(contains(out, "Unknown variable name.  Type SETVAR ? for a list of variables.")) << out;
    EXPECT_TRUE(contains(out, "Requires an integer between 0 and 1.")) << out;
    EXPECT_EQ(cad::var_short("BLIPMODE"), 1);
    out = run({"SETVAR", "?", "DIMT*"});
    EXPECT_TRUE(contains(out, "\nDIMTXT            0.1800")) << out;
    EXPECT_TRUE(contains(out, "\nDIMTXSTY          \"STANDARD\"")) << out;
    run({"OSNAP", "end,mid", "-OSNAP", "OFF"});
    EXPECT_EQ(cad::var_short("OSMODE"), 0);
    run({"OSNAP", "int"});
    EXPECT_EQ(cad::var_short("OSMODE"), 32);

    EXPECT_EQ(lisp("(setvar \"cecolor\" \"green\")"), "\"green\"");
    EXPECT_EQ(lisp("(getvar \"cecolor\")"), "\"3\"");
    EXPECT_EQ(lisp("(setvar \"cecolor\" \"300\")"), "error: AutoCAD variable setting rejected: \"cecolor\" \"300\"");
    EXPECT_EQ(lisp("(setvar \"celtype\" \"nosuch\")"), "error: AutoCAD variable setting rejected: \"celtype\" \"nosuch\"");
    EXPECT_EQ(lisp("(setvar \"dimtxsty\" \"standard\") (getvar \"dimtxsty\")"), "\"STANDARD\"");
    EXPECT_EQ(lisp("(list (getvar \"DIMASZ\") (getvar \"DIMTAD\") (getvar \"APERTURE\"))"), "(0.18 0 10)");
    EXPECT_EQ(lisp("(setvar \"aperture\" 99)"), "error: AutoCAD variable setting rejected: \"aperture\" 99");
    ::setenv("QALAMIX_CLOCK", "2000-01-01 06:00:00", 1);
    EXPECT_EQ(lisp("(rtos (getvar \"CDATE\") 2 6)"), "\"20000101.060000\"");
    EXPECT_EQ(lisp("(getvar \"DATE\")"), "2.45155e+006");
    EXPECT_EQ(lisp("(menucmd \"M=$(edtime,$(getvar,date),DDDD HH:MM)\")"), "\"Saturday 06:00\"");
    ::unsetenv("QALAMIX_CLOCK");

    // The settings routines save, change and put back.
    const struct {
        const char *expr, *shown;
    } settings[] = {
        {"(getvar \"SNAPUNIT\")", "(1.0 1.0)"},
        {"(setvar \"SNAPUNIT\" '(0.5 0.25))", "(0.5 0.25)"},
        {"(getvar \"GRIDUNIT\")", "(0.0 0.0)"},
        {"(list (getvar \"SNAPANG\") (getvar \"SNAPSTYL\") (getvar \"UCSFOLLOW\") (getvar \"DRAGMODE\"))",
         "(0.0 0 0 2)"},
        {"(list (getvar \"FILLETRAD\") (getvar \"CHAMFERA\") (getvar \"OFFSETDIST\") (getvar \"TRACEWID\"))",
         "(0.5 0.5 -1.0 0.05)"},
        {"(setvar \"FILLETRAD\" 0)", "0"},
        {"(setvar \"FILLETRAD\" -1)", "error: AutoCAD variable setting rejected: \"FILLETRAD\" -1"},
        {"(setvar \"POLYSIDES\" 2)", "error: AutoCAD variable setting rejected: \"POLYSIDES\" 2"},
        {"(setvar \"PICKSTYLE\" 3)", "3"},
        {"(setvar \"PICKSTYLE\" 4)", "error: AutoCAD variable setting rejected: \"PICKSTYLE\" 4"},
        {"(list (getvar \"HPNAME\") (getvar \"TILEMODE\") (getvar \"SPLFRAME\") (getvar \"PELLIPSE\"))",
         "(\"ANSI31\" 1 0 0)"},
        {"(setvar \"MODEMACRO\" \"$(getvar,clayer)\")", "\"$(getvar,clayer)\""},
        {"(setvar \"DIMTXT\" 0)", "error: AutoCAD variable setting rejected: \"DIMTXT\" 0"},
        {"(setvar \"DIMASZ\" -0.1)", "error: AutoCAD variable setting rejected: \"DIMASZ\" -0.1"},
        {"(setvar \"DIMSCALE\" 0)", "0"},
        {"(= (getvar \"TDCREATE\") (getvar \"TDUPDATE\"))", "T"},
        {"(setvar \"TDCREATE\" 1.0)", "error: AutoCAD variable setting rejected: \"TDCREATE\" 1.0"},
        {"(= (type (getvar \"LOGINNAME\")) 'STR)", "T"},
        {"(wcmatch (getvar \"TEMPPREFIX\") \"*/\")", "T"},
        {"(setvar \"QAFLAGS\" 1)", "1"},
    };
    for (const auto &s : settings)
        EXPECT_EQ(lisp(s.expr), s.shown) << s.expr;

    // (command ...) says so of an unknown command and goes on with the rest.
    out = run({"(command \"NOSUCH\" \"LINE\" \"0,0\" \"3,3\" \"\")"});
    EXPECT_TRUE(contains(out, "Unknown command \"NOSUCH\".  Press F1 for help.")) << out;
    EXPECT_EQ(real(last(), 11), 3);
}

TEST_F(Drafting, SlidesMadeAndShown)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string("qx_cmd_slides_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "view").string();
    run({"LINE", "0,0", "12,9", "", "CIRCLE", "6,4.5", "2", "ZOOM", "A"});
    run({"MSLIDE", file});
    cad::slide::ReadResult read = cad::slide::read_slide(cad::read_file(file + ".sld").value_or(""));
    ASSERT_TRUE(read.slide) << read.error;
    EXPECT_EQ(read.slide->high_x, 799);
    EXPECT_GT(read.slide->elements.size(), 8u);  // the line and the circle's chords
    const cad::slide::Element &line = read.slide->elements.front();
    EXPECT_EQ(line.points.front().x, 0);
    EXPECT_EQ(line.points.back().y, 599);
    run({"VSLIDE", file});
    EXPECT_EQ(cad::screen_overlay().slide, file);
    run({"REDRAW"});
    EXPECT_TRUE(cad::screen_overlay().slide.empty());
    std::string out = run({"VSLIDE", (dir / "missing").string()});
    EXPECT_TRUE(contains(out, "Cannot show slide")) << out;
    fs::remove_all(dir);
}

}  // namespace
