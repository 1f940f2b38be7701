// Selection by geometry: crossing windows and polygons that enter a curve
// or not, window polygons, fences, the pickfirst set, and ssnamex's account
// of how members were selected.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"

namespace {

class Selection : public HostLispTest {
protected:
    void SetUp() override
    {
        HostLispTest::SetUp();
        // A circle of radius 10 about the origin, an arc of it in the first
        // quadrant about (50, 0), a line, a bulged polyline and a text.
        run("(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 10.0)))"
            "(setq circle (entlast))"
            "(entmake '((0 . \"ARC\") (10 50.0 0.0 0.0) (40 . 10.0) (50 . 0.0) (51 . 1.5708)))"
            "(setq arc (entlast))"
            "(entmake '((0 . \"LINE\") (10 100.0 0.0 0.0) (11 120.0 0.0 0.0)))"
            "(setq line (entlast))"
            "(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 0) (10 0.0 50.0) (42 . 1.0) (10 20.0 50.0)))"
            "(setq poly (entlast))"
            "(entmake '((0 . \"TEXT\") (10 100.0 50.0 0.0) (40 . 2.0) (1 . \"ABCDE\")))"
            "(setq text (entlast))");
    }
    // The names of a set's members, as the variables above call them.
    static constexpr const char *names =
        "(defun names (ss / i out e) (setq i 0)"
        "  (if ss (repeat (sslength ss) (setq e (ssname ss i) i (1+ i))"
        "    (setq out (cons (cond ((equal e circle) 'circle) ((equal e arc) 'arc)"
        "      ((equal e line) 'line) ((equal e poly) 'poly) ((equal e text) 'text)) out))))"
        "  (reverse out))";
};

TEST_F(Selection, CrossingWindowsFollowTheCurves)
{
    run(names);
    check({
        {"(names (ssget \"C\" '(-2 -2) '(2 2)))", "nil"},          // inside the circle
        {"(names (ssget \"C\" '(8 -2) '(12 2)))", "(CIRCLE)"},     // across its edge
        {"(names (ssget \"C\" '(-20 -20) '(20 20)))", "(CIRCLE)"}, // around it
        {"(names (ssget \"C\" '(8 8) '(9 9)))", "nil"},            // in its box, outside it
        {"(names (ssget \"C\" '(35 -5) '(45 -1)))", "nil"},        // where the arc is not
        {"(names (ssget \"C\" '(58 2) '(62 4)))", "(ARC)"},
        {"(names (ssget \"C\" '(9 39) '(11 41)))", "(POLY)"},      // the bulge below the chord
        {"(names (ssget \"C\" '(9 52) '(11 54)))", "nil"},         // above it: nothing
        {"(names (ssget \"C\" '(109 -1) '(111 1)))", "(LINE)"},
        {"(names (ssget \"C\" '(109 51) '(111 51.5)))", "(TEXT)"},  // across its box
        {"(names (ssget \"W\" '(-11 -11) '(11 11)))", "(CIRCLE)"},
        {"(names (ssget \"W\" '(-5 -5) '(11 11)))", "nil"},
    });
}

TEST_F(Selection, PolygonsAndFences)
{
    run(names);
    check({
        {"(names (ssget \"WP\" '((-15 -15) (15 -15) (15 15) (-15 15))))", "(CIRCLE)"},
        {"(names (ssget \"WP\" '((-15 -15) (5 -15) (5 15) (-15 15))))", "nil"},
        {"(names (ssget \"CP\" '((-15 -15) (5 -15) (5 15) (-15 15))))", "(CIRCLE)"},
        {"(names (ssget \"CP\" '((-2 -2) (2 -2) (0 2))))", "nil"},  // a triangle inside the circle
        {"(names (ssget \"F\" '((-20 0) (0 0))))", "(CIRCLE)"},
        {"(names (ssget \"F\" '((-5 0) (5 0))))", "nil"},           // inside, touching nothing
        {"(names (ssget \"F\" '((40 5) (70 5) (110 5) (110 -5))))", "(ARC LINE)"},
        {"(names (ssget \"F\" '((40 5) (70 5)) '((0 . \"LINE\"))))", "nil"},
        {"(ssget \"WP\" '((0 0) (1 1)))", "nil"},
        {"(ssget \"F\" '((0 0)))", "nil"},
    });
}

TEST_F(Selection, HowMembersWereSelected)
{
    check({
        {"(ssnamex (ssget \"X\" '((0 . \"LINE\"))))", "((0 <Entity name: 3>))"},
        {"(ssnamex (ssget '(110 0)))", "((1 <Entity name: 3> 0 (0 (110.0 0.0 0.0))))"},
        {"(ssnamex (ssget \"C\" '(109 -1) '(111 1)))",
         "((3 <Entity name: 3> 0 -1) (-1 (0 (109.0 -1.0 0.0)) (0 (111.0 -1.0 0.0)) (0 (111.0 1.0 0.0)) "
         "(0 (109.0 1.0 0.0))))"},
        {"(ssnamex (ssget \"F\" '((110 -5) (110 5))))", "((4 <Entity name: 3> 0 (0 (110.0 0.0 0.0))))"},
        {"(ssnamex (ssget \"WP\" '((90 -5) (130 -5) (130 5) (90 5))) 0)",
         "((2 <Entity name: 3> 0 -1) (-1 (0 (90.0 -5.0 0.0)) (0 (130.0 -5.0 0.0)) (0 (130.0 5.0 0.0)) "
         "(0 (90.0 5.0 0.0))))"},
        {"(ssnamex (ssget \"X\") 7)", "nil"},
        {"(ssnamex \"x\")", "error: bad argument type"},
    });
    // A person's picks and windows in one selection.
    cad::push_pending(cad::InputEvent::pick(110, 0));
    cad::push_pending(cad::InputEvent::line("W"));
    cad::push_pending(cad::InputEvent::pick(-11, -11));
    cad::push_pending(cad::InputEvent::pick(11, 11));
    cad::push_pending(cad::InputEvent::enter());
    EXPECT_EQ(run("(ssnamex (ssget))"),
              "((1 <Entity name: 3> 0 (0 (110.0 0.0 0.0))) (2 <Entity name: 1> 0 -1) (-1 (0 (-11.0 -11.0 0.0)) "
              "(0 (11.0 -11.0 0.0)) (0 (11.0 11.0 0.0)) (0 (-11.0 11.0 0.0))))");
}

TEST_F(Selection, ThePickfirstSet)
{
    run(names);
    check({
        {"(ssgetfirst)", "(nil nil)"},
        {"(ssget \"I\")", "nil"},
        {"(setq s (ssadd line)) (ssadd arc s) (length (sssetfirst nil s))", "2"},
        {"(names (cadr (ssgetfirst)))", "(LINE ARC)"},
        {"(names (ssget \"I\"))", "(LINE ARC)"},
        {"(names (ssget \"I\" '((0 . \"ARC\"))))", "(ARC)"},
        {"(sssetfirst nil) (ssget \"I\")", "nil"},
        {"(sssetfirst \"x\")", "error: bad argument type"},
    });
}

}  // namespace
