// The shape interpreter: every command on small hand-built shapes with
// known strokes, and the bounds that stop malformed shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/shape_program.h"
#include "tests/platform/cad/shape/shape_bytes.h"

using cad::shape::Glyph;
using cad::shape::Point;
using shape_bytes::bytes;

namespace {

Glyph run(const std::string &file, unsigned number, bool vertical = false)
{
    cad::shape::ReadResult r = cad::shape::read_shape_file(file, "test.shx");
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok())
        return {};
    return cad::shape::run_shape(*r.file, number, vertical);
}

std::string strokes_text(const Glyph &g)
{
    std::string s;
    char b[64];
    for (const auto &line : g.strokes) {
        s += "[";
        for (Point p : line) {
            std::snprintf(b, sizeof b, "(%g,%g)", std::round(p.x * 1000) / 1000 + 0.0, std::round(p.y * 1000) / 1000 + 0.0);
            s += b;
        }
        s += "]";
    }
    std::snprintf(b, sizeof b, " end (%g,%g)", std::round(g.advance.x * 1000) / 1000 + 0.0,
                  std::round(g.advance.y * 1000) / 1000 + 0.0);
    return s + b;
}

}  // namespace

TEST(ShapeProgram, CommandsDrawTheirStrokes)
{
    struct Case {
        const char *what;
        std::string spec;
        const char *strokes;
    } cases[] = {
        {"vectors, length and direction", bytes({0x14, 0x20, 0x1C, 0}), "[(0,0)(0,1)(2,1)(2,0)] end (2,0)"},
        {"half-step directions", bytes({0x21, 0x23, 0x2F, 0}), "[(0,0)(2,1)(3,3)(5,2)] end (5,2)"},
        {"pen up and down", bytes({0x10, 2, 0x10, 1, 0x10, 0}), "[(0,0)(1,0)][(2,0)(3,0)] end (3,0)"},
        {"divide and multiply lengths", bytes({3, 2, 0x20, 4, 4, 0x10, 0}), "[(0,0)(1,0)(3,0)] end (3,0)"},
        {"push and pop", bytes({5, 0x10, 6, 0x14, 0}), "[(0,0)(1,0)][(0,0)(0,1)] end (0,1)"},
        {"subshape", bytes({7, 66, 0x14, 0}), "[(0,0)(1,0)(1,1)] end (1,1)"},
        {"displacement", bytes({8, 3, -2, 0}), "[(0,0)(3,-2)] end (3,-2)"},
        {"displacement run", bytes({9, 1, 1, 2, 0, 0, 0, 0x14, 0}), "[(0,0)(1,1)(3,1)(3,2)] end (3,2)"},
        {"vertical-only move skipped", bytes({14, 8, 0, -5, 0x10, 0}), "[(0,0)(1,0)] end (1,0)"},
        {"vertical-only run skipped whole", bytes({14, 9, 1, 1, 0, 0, 0x10, 0}), "[(0,0)(1,0)] end (1,0)"},
        {"bulge of 0 is a line", bytes({12, 2, 0, 0, 0}), "[(0,0)(2,0)] end (2,0)"},
        {"unknown code 15 is passed over", bytes({15, 0x10, 0}), "[(0,0)(1,0)] end (1,0)"},
    };
    for (const Case &c : cases) {
        std::string file = shape_bytes::shapes_file({{65, c.spec}, {66, bytes({0x10, 0})}});
        Glyph g = run(file, 65);
        EXPECT_EQ(g.error, "") << c.what;
        EXPECT_EQ(strokes_text(g), c.strokes) << c.what;
    }
}

TEST(ShapeProgram, ArcsLieOnTheirCircles)
{
    const double pi = std::numbers::pi;
    auto deg = [&](double d) { return d * pi / 180; };
    struct Case {
        const char *what;
        std::string spec;
        Point centre;
        double radius, from, to;  // degrees, the way the arc turns
    } cases[] = {
        // Octant arc: radius 2, start octant 0, two octants counterclockwise.
        {"octant arc", bytes({10, 2, 0x02, 0}), {-2, 0}, 2, 0, 90},
        {"clockwise octant arc", bytes({10, 2, 0x80 | 0x42, 0}), {2, 0}, 2, 180, 90},
        {"full circle", bytes({10, 1, 0x00, 0}), {-1, 0}, 1, 0, 360},
        // The documented fractional arc from about 55 to 95 degrees, radius 3.
        {"fractional arc", bytes({11, 56, 28, 0, 3, 0x12, 0}),
         {-3 * std::cos(deg(45 + 56 * 45.0 / 256)), -3 * std::sin(deg(45 + 56 * 45.0 / 256))}, 3,
         45 + 56 * 45.0 / 256, 90 + 28 * 45.0 / 256},
        // A half circle to (2, 0), counterclockwise: below the chord.
        {"bulge arc", bytes({12, 2, 0, 127, 0}), {1, 0}, 1, 180, 360},
        {"bulge run", bytes({13, 2, 0, -127, 0, 0, 0}), {1, 0}, 1, 180, 0},
    };
    for (const Case &c : cases) {
        Glyph g = run(shape_bytes::shapes_file({{65, c.spec}}), 65);
        ASSERT_EQ(g.error, "") << c.what;
        ASSERT_EQ(g.strokes.size(), 1u) << c.what;
        const auto &line = g.strokes[0];
        ASSERT_GE(line.size(), 5u) << c.what;
        for (Point p : line)
            EXPECT_NEAR(std::hypot(p.x - c.centre.x, p.y - c.centre.y), c.radius, 1e-9) << c.what;
        Point end{c.centre.x + c.radius * std::cos(deg(c.to)), c.centre.y + c.radius * std::sin(deg(c.to))};
        EXPECT_NEAR(g.advance.x, end.x, 1e-6) << c.what;
        EXPECT_NEAR(g.advance.y, end.y, 1e-6) << c.what;
        // Halfway along, the arc is where the turn says it is.
        double mid = deg((c.from + c.to) / 2);
        Point half = line[line.size() / 2];
        EXPECT_NEAR(half.x, c.centre.x + c.radius * std::cos(mid), 0.05) << c.what;
        EXPECT_NEAR(half.y, c.centre.y + c.radius * std::sin(mid), 0.05) << c.what;
    }
}

TEST(ShapeProgram, VerticalTextRunsTheVerticalOnlyCommands)
{
    std::string spec = bytes({2, 14, 8, -1, -5, 1, 0x10, 0});
    std::string dual = shape_bytes::shapes_file({{65, spec}}, 10, 2, 2);
    EXPECT_EQ(strokes_text(run(dual, 65, true)), "[(-1,-5)(0,-5)] end (0,-5)");
    EXPECT_EQ(strokes_text(run(dual, 65, false)), "[(0,0)(1,0)] end (1,0)");
    // A font that is not dual-orientation never runs them.
    std::string flat = shape_bytes::shapes_file({{65, spec}}, 10, 2, 0);
    EXPECT_EQ(strokes_text(run(flat, 65, true)), "[(0,0)(1,0)] end (1,0)");
}

TEST(ShapeProgram, SubshapesOfBigFontsAndUnifonts)
{
    // A unifont's subshape number is two bytes, high byte first, as the
    // source writes it: 7,(06,02C) draws U+062C.
    std::string uni = shape_bytes::unifont({{0x41, bytes({7, 0x06, 0x2C, 0x14, 0})},
                                            {0x062C, bytes({0x20, 0})}, {0x2C06, bytes({0x60, 0})}});
    EXPECT_EQ(strokes_text(run(uni, 0x41)), "[(0,0)(2,0)(2,1)] end (2,1)");
    // A big font's plain subshape is one byte.  Its extended form, 7,0,
    // then the primitive's number (high byte first), its origin, width and
    // height, moves to the origin and draws the primitive scaled from the
    // character cell (10 by 10) to the width and height given: here 5 wide
    // and 10 high, an L of 4 by 4 becomes 2 by 4.
    std::string big = shape_bytes::big_font({{0x7F41, bytes({7, 66, 0x14, 0})},
                                             {0x7F42, bytes({7, 0, 0x7F, 0x43, 4, 0, 5, 10, 0})},
                                             {66, bytes({0x40, 0})}, {0x7F43, bytes({0x40, 0x44, 0})},
                                             {0x437F, bytes({0x80, 0})}});
    EXPECT_EQ(strokes_text(run(big, 0x7F41)), "[(0,0)(4,0)(4,1)] end (4,1)");
    EXPECT_EQ(strokes_text(run(big, 0x7F42)), "[(4,0)(6,0)(6,4)] end (6,4)");
    // Arcs in a primitive stretched so are stretched with it: the right
    // half of a circle of radius 2, from its bottom to its top, becomes 1
    // wide and 4 high.
    std::string arcs = shape_bytes::big_font({{0x7F42, bytes({7, 0, 0x7F, 0x44, 0, 0, 5, 10, 0})},
                                              {0x7F44, bytes({10, 2, 0x64, 0})}});
    Glyph g = run(arcs, 0x7F42);
    EXPECT_EQ(g.error, "");
    EXPECT_NEAR(g.ink.x2 - g.ink.x1, 1, 1e-9);
    EXPECT_NEAR(g.ink.y2 - g.ink.y1, 4, 1e-9);
    EXPECT_NEAR(g.advance.x, 0, 1e-9);
    EXPECT_NEAR(g.advance.y, 4, 1e-9);
}

TEST(ShapeProgram, MalformedShapesStopWithAnError)
{
    struct Case {
        const char *what;
        std::string spec;
        const char *error;
        const char *strokes;  // what was drawn before the error
    } cases[] = {
        {"a subshape that draws itself", bytes({0x10, 7, 65, 0}), "subshape 65 draws itself", "[(0,0)(1,0)] end (1,0)"},
        {"a subshape not in the font", bytes({7, 99, 0}), "no shape 99", " end (0,0)"},
        {"a push without a pop", bytes({5, 0x10, 0}), "a location was pushed and never popped", "[(0,0)(1,0)] end (1,0)"},
        {"five pushes", bytes({5, 5, 5, 5, 5, 0}), "more than four locations pushed", " end (0,0)"},
        {"a pop of nothing", bytes({6, 0}), "a location popped that was never pushed", " end (0,0)"},
        {"a run without its end", bytes({9, 1, 1, 2, 2}), "shape 65 ends inside a command", "[(0,0)(1,1)(3,3)] end (3,3)"},
        {"bytes without an end", bytes({0x10, 0x10}), "shape 65 ends inside a command", "[(0,0)(1,0)(2,0)] end (2,0)"},
        {"a command without its arguments", bytes({8, 1}), "shape 65 ends inside a command", " end (0,0)"},
        {"a division by 0", bytes({3, 0, 0}), "a division of vector lengths by 0", " end (0,0)"},
        {"a scale out of range", bytes({4, 255, 4, 255, 4, 255, 0x10, 0}), "the vector scale goes out of range", " end (0,0)"},
        {"an arc of radius 0", bytes({10, 0, 0x02, 0}), "an octant arc of radius 0", " end (0,0)"},
    };
    for (const Case &c : cases) {
        Glyph g = run(shape_bytes::shapes_file({{65, c.spec}}), 65);
        EXPECT_EQ(g.error, c.error) << c.what;
        EXPECT_EQ(strokes_text(g), c.strokes) << c.what;
    }
}

TEST(ShapeProgram, RunawayWorkAndDeepNestingAreBounded)
{
    // Each shape draws the next one four times: 4^11 calls, far more work
    // than any glyph does.
    shape_bytes::Shapes fan;
    for (unsigned n = 1; n <= 11; ++n)
        fan.push_back({n, bytes({7, static_cast<int>(n + 1), 7, static_cast<int>(n + 1), 7,
                                 static_cast<int>(n + 1), 7, static_cast<int>(n + 1), 0})});
    fan.push_back({12, bytes({0x10, 0})});
    Glyph g = run(shape_bytes::shapes_file(fan), 1);
    EXPECT_FALSE(g.error.empty());

    // A chain of subshapes deeper than ten.
    shape_bytes::Shapes chain;
    for (unsigned n = 1; n <= 12; ++n)
        chain.push_back({n, bytes({7, static_cast<int>(n + 1), 0})});
    chain.push_back({13, bytes({0x10, 0})});
    EXPECT_EQ(run(shape_bytes::shapes_file(chain), 1).error, "subshapes nest too deep");
    EXPECT_EQ(run(shape_bytes::shapes_file(chain), 5).error, "");
}
