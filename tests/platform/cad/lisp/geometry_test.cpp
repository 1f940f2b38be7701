// Built-ins over points: polar, angle, distance, inters, trans, and osnap
// and textbox over a drawing.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"

namespace {

using Geometry = HostLispTest;

TEST_F(Geometry, PointFunctions)
{
    check({
        {"(polar '(1 1) 0 2)", "(3.0 1.0)"},
        {"(polar '(1 1 5) (/ pi 2) 2)", "(1.0 3.0 5.0)"},
        {"(polar '(1 1) \"0\" 2)", "error: bad argument type"},
        {"(angle '(0 0) '(0 2))", "1.5708"},
        {"(angle '(0 0) '(-1 0))", "3.14159"},
        {"(angle '(1 1) '(1 1))", "0.0"},
        {"(distance '(0 0 0) '(3 4 12))", "13.0"},
        {"(distance '(0 0) '(3 4 12))", "5.0"},
        {"(distance '(0 0) 5)", "error: bad argument type"},
        {"(distance '(0 0))", "error: too few arguments"},
    });
}

TEST_F(Geometry, Intersections)
{
    check({
        {"(inters '(0 0) '(4 4) '(0 4) '(4 0))", "(2.0 2.0)"},
        {"(inters '(0 0) '(1 1) '(0 4) '(4 0))", "nil"},
        {"(inters '(0 0) '(1 1) '(0 4) '(4 0) nil)", "(2.0 2.0)"},
        {"(inters '(0 0) '(1 1) '(0 4) '(4 0) T)", "nil"},
        {"(inters '(0 0) '(4 0) '(0 1) '(4 1) nil)", "nil"},  // parallel
        {"(inters '(0 0 0) '(4 4 4) '(0 4 0) '(4 0 4))", "(2.0 2.0 2.0)"},
        {"(inters '(0 0 0) '(4 0 0) '(2 -1 1) '(2 1 1))", "nil"},  // skew lines
        {"(inters '(0 0 0) '(4 0 0) '(2 -1) '(2 1))", "(2.0 0.0)"},  // a 2D point: in plan
        {"(inters '(0 0) '(0 0) '(0 4) '(4 0) nil)", "nil"},
        {"(inters '(0 0) '(4 4) '(0 4))", "error: too few arguments"},
    });
}

TEST_F(Geometry, Trans)
{
    cad::set_var_point("UCSORG", {10, 0, 0});
    cad::set_var_point("UCSXDIR", {0, 1, 0});
    cad::set_var_point("UCSYDIR", {-1, 0, 0});
    check({
        {"(trans '(1 2 3) 0 0)", "(1.0 2.0 3.0)"},
        {"(trans '(1 0) 1 0)", "(10.0 1.0 0.0)"},
        {"(trans '(10 1 0) 0 1)", "(1.0 0.0 0.0)"},
        {"(trans '(1 0 0) 1 0 T)", "(0.0 1.0 0.0)"},
        {"(trans '(0 0 1) 0 '(0 0 1))", "(0.0 0.0 1.0)"},
        {"(trans '(0 0) 7 0)", "error: bad argument type"},
        {"(trans '(0 0) \"w\" 0)", "error: bad argument type"},
    });
}

TEST_F(Geometry, ObjectSnaps)
{
    run("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))"
        "(entmake '((0 . \"LINE\") (10 4.0 -4.0 0.0) (11 4.0 4.0 0.0)))"
        "(entmake '((0 . \"CIRCLE\") (10 30.0 0.0 0.0) (40 . 5.0)))"
        "(entmake '((0 . \"ARC\") (10 60.0 0.0 0.0) (40 . 5.0) (50 . 0.0) (51 . 1.5708)))"
        "(entmake '((0 . \"POINT\") (10 90.0 0.0 0.0)))"
        "(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 0) (10 0.0 50.0) (42 . 1.0) (10 10.0 50.0)))");
    cad::set_last_point({20, 20, 0});
    check({
        {"(osnap '(9 1) \"end\")", "(10.0 0.0 0.0)"},
        {"(osnap '(1 1) \"endp,mid\")", "(0.0 0.0 0.0)"},
        {"(osnap '(6 1) \"mid\")", "(5.0 0.0 0.0)"},
        {"(osnap '(4.5 0.5) \"int\")", "(4.0 0.0 0.0)"},
        {"(osnap '(34 1) \"cen\")", "(30.0 0.0 0.0)"},
        {"(osnap '(34 1) \"qua\")", "(35.0 0.0 0.0)"},
        {"(osnap '(55 1) \"qua\")", "(60.0 5.0 0.0)"},  // (55 0) is not on the arc
        {"(osnap '(63 4) \"mid\")", "(63.5355 3.53554 0.0)"},
        {"(osnap '(90.5 0.5) \"nod\")", "(90.0 0.0 0.0)"},
        {"(osnap '(8 0.5) \"nea\")", "(8.0 0.0 0.0)"},
        {"(osnap '(8 0.5) \"per\")", "(20.0 0.0 0.0)"},
        {"(osnap '(5 46) \"mid\")", "(5.0 45.0 0.0)"},  // the half circle of the bulge, below the chord
        {"(osnap '(200 200) \"end\")", "nil"},
        {"(osnap '(9 1) \"non\")", "nil"},
        {"(osnap '(9 1) \"xyz\")", "nil"},
        {"(osnap '(9 1) 5)", "error: bad argument type"},
    });
    cad::set_last_point({40, 0, 0});
    EXPECT_EQ(run("(osnap '(32 4) \"tan\")"), "(32.5 4.33013 0.0)");
}

TEST_F(Geometry, Textbox)
{
    check({
        {"(setq b (textbox '((1 . \"ABC\") (40 . 1.0)))) (list (car b) (cadr (cadr b)))", "((0.0 0.0 0.0) 1.0)"},
        {"(equal (* 2 (car (cadr b))) (car (cadr (textbox '((1 . \"ABC\") (40 . 2.0))))) 1e-9)", "T"},
        {"(< 0 (car (cadr (textbox '((1 . \"AB\"))))) (car (cadr b)))", "T"},  // TEXTSIZE 0.2
        {"(textbox '((40 . 1.0)))", "nil"},
        {"(textbox \"ABC\")", "error: bad argument type"},
    });
}

}  // namespace
