// The drawing as runs of the pen: every entity kind where it lies, block
// references nested two deep with scale and rotation, colours from the
// entity, its layer and its block reference, what is left out, and texts
// in every justification and generation.
#include <cmath>
#include <functional>
#include <numbers>

#include "plot_fixture.h"
#include "platform/cad/shape/text_geometry.h"

namespace qx_test {
namespace {

using cad::plot::Bounds;
using cad::plot::Point;
using cad::plot::Rgb;
using PenRun = cad::plot::Run;
using cad::plot::Sketch;

constexpr double pi = std::numbers::pi;

Point world(const Sketch &s, const PenRun &r, std::uint32_t i)
{
    const cad::plot::Vertex &v = s.vertices[r.first + i];
    return s.transforms[r.transform].apply({v.x, v.y});
}

void expect_bounds(const Bounds &b, double x1, double y1, double x2, double y2, double tol,
                   const std::string &what)
{
    ASSERT_FALSE(b.empty) << what;
    EXPECT_NEAR(b.x1, x1, tol) << what;
    EXPECT_NEAR(b.y1, y1, tol) << what;
    EXPECT_NEAR(b.x2, x2, tol) << what;
    EXPECT_NEAR(b.y2, y2, tol) << what;
}

using SketchTest = PlotTest;

TEST_F(SketchTest, EveryKindIsDrawnWhereItLies)
{
    struct Case {
        const char *what;
        std::function<void()> make;
        std::size_t runs;
        double x1, y1, x2, y2;
        bool closed = false;
    };
    const Case cases[] = {
        {"line", [] { add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 4, 3)}); }, 1, 0, 0, 4, 3},
        {"point", [] { add("POINT", {Group::pt(10, 2, 5)}); }, 1, 2, 5, 2, 5},
        {"circle", [] { add("CIRCLE", {Group::pt(10, 1, 1), Group::num(40, 2)}); }, 1, -1, -1, 3, 3, true},
        {"arc through angle 0",
         [] { add("ARC", {Group::pt(10, 0, 0), Group::num(40, 1), Group::num(50, 1.5 * pi), Group::num(51, 0.5 * pi)}); },
         1, 0, -1, 1, 1},
        {"wide polyline with a bulge",
         [] {
             add("LWPOLYLINE", {Group::whole(90, 3), Group::whole(70, 0), Group::num(43, 0.5), Group::pt(10, 0, 0),
                                Group::num(42, 1), Group::pt(10, 2, 0), Group::pt(10, 2, 1)});
         },
         1, -0.25, -1.25, 2.25, 1.25},
        {"closed polyline seen from below",
         [] {
             add("LWPOLYLINE", {Group::whole(90, 3), Group::whole(70, 1), Group::pt(10, 1, 0), Group::pt(10, 2, 0),
                                Group::pt(10, 1, 1), Group::pt(210, 0, 0, -1)});
         },
         1, -2, 0, -1, 1, true},
        {"circle seen from below", [] { add("CIRCLE", {Group::pt(10, 3, 0), Group::num(40, 1), Group::pt(210, 0, 0, -1)}); },
         1, -4, -1, -2, 1, true},
        {"old-style polyline without its spline frame",
         [] {
             cad::Entity *p = add("POLYLINE", {Group::whole(66, 1), Group::pt(10, 0, 0), Group::whole(70, 1)});
             add("VERTEX", {Group::pt(10, 0, 0)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 3, 0)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 9, 9), Group::whole(70, 16)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 3, 3)}, "0", nullptr, p->id);
             add("SEQEND", {}, "0", nullptr, p->id);
         },
         1, 0, 0, 3, 3, true},
        {"polygon mesh of 2 by 3",
         [] {
             cad::Entity *p = add("POLYLINE", {Group::whole(66, 1), Group::whole(70, 16), Group::whole(71, 2),
                                               Group::whole(72, 3)});
             for (int i = 0; i < 2; ++i)
                 for (int j = 0; j < 3; ++j)
                     add("VERTEX", {Group::pt(10, j, i * 5), Group::whole(70, 64)}, "0", nullptr, p->id);
             add("SEQEND", {}, "0", nullptr, p->id);
         },
         5, 0, 0, 2, 5},
        {"polyface mesh with a hidden edge",
         [] {
             cad::Entity *p = add("POLYLINE", {Group::whole(66, 1), Group::whole(70, 64), Group::whole(71, 3),
                                               Group::whole(72, 1)});
             add("VERTEX", {Group::pt(10, 0, 0), Group::whole(70, 192)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 4, 0), Group::whole(70, 192)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 4, 4), Group::whole(70, 192)}, "0", nullptr, p->id);
             add("VERTEX", {Group::pt(10, 0, 0), Group::whole(70, 128), Group::whole(71, 1), Group::whole(72, 2),
                            Group::whole(73, -3)},
                 "0", nullptr, p->id);
             add("SEQEND", {}, "0", nullptr, p->id);
         },
         2, 0, 0, 4, 4},
    };
    for (const Case &c : cases) {
        cad::install_database(std::make_unique<cad::Database>());
        c.make();
        Sketch s = cad::plot::sketch_drawing();
        ASSERT_EQ(s.runs.size(), c.runs) << c.what;
        expect_bounds(s.extents, c.x1, c.y1, c.x2, c.y2, 0.01, c.what);
        EXPECT_EQ(s.runs[0].closed, c.closed) << c.what;
        EXPECT_EQ(s.runs[0].dot, std::string(c.what) == "point") << c.what;
    }
}

TEST_F(SketchTest, TextsAreDrawnInTheirFontsStrokes)
{
    add("TEXT", {Group::pt(10, 0, 0), Group::num(40, 1), Group::str(1, "L")});
    add("MTEXT", {Group::pt(10, 0, 10), Group::num(40, 1), Group::whole(71, 1), Group::str(1, "A\\PB")});
    add("ATTDEF", {Group::pt(10, 0, 20), Group::num(40, 1), Group::str(1, ""), Group::str(3, "?"),
                   Group::str(2, "TAG"), Group::whole(70, 0)});
    cad::Entity *text = add("TEXT", {Group::pt(10, 0, 30), Group::num(40, 1), Group::str(1, "L")});
    add("ATTRIB", {Group::pt(10, 0, 40), Group::num(40, 1), Group::str(1, "HIDDEN"), Group::str(2, "T"),
                   Group::whole(70, 1)},
        "0", nullptr, 0);
    Sketch s = cad::plot::sketch_drawing();
    // What lies in each band of y: the TEXT, the MTEXT's two lines, the ATTDEF's tag, the second
    // TEXT; the invisible attribute nothing.
    auto band = [&](double y1, double y2) {
        Bounds b;
        for (const PenRun &r : s.runs)
            if (r.bounds.y1 >= y1 && r.bounds.y2 <= y2)
                b.add(r.bounds);
        return b;
    };
    expect_bounds(band(-1, 2), 0, 0, 0.6, 1, 0.35, "TEXT L");
    Bounds mtext = band(5, 11);
    EXPECT_GT(mtext.y2 - mtext.y1, 5.0 / 3);  // two lines, 5/3 of the height apart
    EXPECT_LE(mtext.y2, 10.01);               // hanging from its top left corner
    EXPECT_GT(band(19, 22).x2, 2);            // "TAG", three letters wide
    std::optional<cad::shape::PlacedText> placed = cad::shape::place_text(*text);
    ASSERT_TRUE(placed);
    std::size_t second = 0;
    for (const PenRun &r : s.runs)
        second += r.bounds.y1 >= 29 && r.bounds.y2 <= 32;
    EXPECT_EQ(second, placed->strokes.size());  // one run per stroke
    EXPECT_TRUE(band(39, 42).empty);
}

TEST_F(SketchTest, BlockReferencesNestTwoDeepWithScaleAndRotation)
{
    cad::Block *inner = block("INNER");
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0)}, "0", inner);
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 1)}, "0", inner);
    cad::Block *outer = block("OUTER", 1, 1);
    add("INSERT", {Group::str(2, "INNER"), Group::pt(10, 3, 1), Group::num(41, 2), Group::num(42, 2),
                   Group::num(50, pi / 2)},
        "0", outer);
    add("ATTDEF", {Group::pt(10, 5, 5), Group::num(40, 0.2), Group::str(1, "X"), Group::str(3, "?"),
                   Group::str(2, "ASKED"), Group::whole(70, 0)},
        "0", outer);
    add("ATTDEF", {Group::pt(10, 1, 0), Group::num(40, 0.2), Group::str(1, "V"), Group::str(3, "?"),
                   Group::str(2, "FIXED"), Group::whole(70, 2)},
        "0", outer);
    cad::Entity *ref = add("INSERT", {Group::whole(66, 1), Group::str(2, "OUTER"), Group::pt(10, 10, 10),
                                      Group::num(41, 1), Group::num(42, 3), Group::num(50, pi)});
    add("ATTRIB", {Group::pt(10, 0, 20), Group::num(40, 1), Group::str(1, "A"), Group::str(2, "ASKED")}, "0",
        nullptr, ref->id);
    add("SEQEND", {}, "0", nullptr, ref->id);

    Sketch s = cad::plot::sketch_drawing();
    // INNER's point p lies at (3 - 2 py, 1 + 2 px) in OUTER, whose point q
    // lies at (11 - qx, 13 - 3 qy) in the drawing.
    ASSERT_GE(s.runs.size(), 2u);
    Point a = world(s, s.runs[0], 0), b = world(s, s.runs[0], 1);
    EXPECT_NEAR(a.x, 8, 1e-9);
    EXPECT_NEAR(a.y, 10, 1e-9);
    EXPECT_NEAR(b.x, 8, 1e-9);
    EXPECT_NEAR(b.y, 4, 1e-9);
    expect_bounds(s.runs[1].bounds, 6, 4, 10, 16, 0.02, "the circle, an ellipse 2 by 6");
    // The constant attribute definition shows its value at OUTER's (1, 0),
    // (10, 13) in the drawing, turned over and stretched; the other (at
    // (6, -2)) gives way to the reference's attribute.
    bool fixed = false, asked = false, attribute = false;
    for (std::size_t i = 2; i < s.runs.size(); ++i) {
        const Bounds &r = s.runs[i].bounds;
        fixed |= r.x2 <= 10.01 && r.x1 > 9 && r.y2 <= 13.01 && r.y1 > 12;
        asked |= r.x1 > 5 && r.x2 < 7 && r.y1 > -3 && r.y2 < -1;
        attribute |= r.x1 >= -0.01 && r.x2 < 1 && r.y1 >= 19.99 && r.y2 < 21;
    }
    EXPECT_TRUE(fixed);

    EXPECT_FALSE(asked);
    EXPECT_TRUE(attribute);

    // A multiple reference: 2 columns and 3 rows of the block.
    cad::install_database(std::make_unique<cad::Database>());
    inner = block("INNER");
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 1)}, "0", inner);
    add("INSERT", {Group::str(2, "INNER"), Group::pt(10, 0, 0), Group::whole(70, 2), Group::whole(71, 3),
                   Group::num(44, 10), Group::num(45, 20)});
    s = cad::plot::sketch_drawing();
    EXPECT_EQ(s.runs.size(), 6u);
    expect_bounds(s.extents, -1, -1, 11, 41, 0.01, "the multiple reference");

    // A block that holds a reference to itself ends at the depth limit.
    cad::install_database(std::make_unique<cad::Database>());
    cad::Block *self = block("SELF");
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0)}, "0", self);
    add("INSERT", {Group::str(2, "SELF"), Group::pt(10, 0, 1)}, "0", self);
    add("INSERT", {Group::str(2, "SELF"), Group::pt(10, 0, 0)});
    s = cad::plot::sketch_drawing();
    EXPECT_EQ(s.runs.size(), 16u);
    EXPECT_FALSE(s.cut_short);
}

// Blocks of ten references to blocks of ten references, six deep: a million
// lines from a few entities.  What the references draw stops at the budget,
// and the sketch says it is cut short; a line of the drawing's own after
// them is still drawn.
TEST_F(SketchTest, ReferencesThatMultiplyStopAtTheBudget)
{
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0)}, "0", block("L0"));
    for (int level = 1; level <= 6; ++level) {
        const std::string name = "L" + std::to_string(level), below = "L" + std::to_string(level - 1);
        cad::Block *b = block(name.c_str());
        for (int i = 0; i < 10; ++i)
            add("INSERT", {Group::str(2, below), Group::pt(10, 0, i)}, "0", b);
    }
    add("INSERT", {Group::str(2, "L6"), Group::pt(10, 0, 0)});
    add("INSERT", {Group::str(2, "L6"), Group::pt(10, 0, 0)});
    add("LINE", {Group::pt(10, -5, -5), Group::pt(11, -6, -6)});
    const std::size_t budget = 1000;
    Sketch s = cad::plot::sketch_drawing(nullptr, budget);
    EXPECT_TRUE(s.cut_short);
    const std::size_t pieces = s.vertices.size() + s.transforms.size();
    EXPECT_GT(pieces, budget);
    EXPECT_LE(pieces, budget + 6);  // the identity, one more copy of L0, the last line
    ASSERT_FALSE(s.runs.empty());
    expect_bounds(s.runs.back().bounds, -6, -6, -5, -5, 1e-9, "the drawing's own line");
    // A reference to L3 draws a thousand lines through 1111 maps: 3111
    // pieces, which a budget of that size holds and a smaller one does not.
    cad::Entity *thousand = add("INSERT", {Group::str(2, "L3"), Group::pt(10, 0, 0)});
    const std::vector<cad::EntityId> chosen{thousand->id};
    s = cad::plot::sketch_drawing(&chosen, 3111);
    EXPECT_FALSE(s.cut_short);
    EXPECT_EQ(s.runs.size(), 1000u);
    EXPECT_TRUE(cad::plot::sketch_drawing(&chosen, 3000).cut_short);
}

TEST_F(SketchTest, ColoursComeFromTheEntityItsLayerAndItsBlockReference)
{
    layer("RED", 1);
    layer("BLUE", 5);
    layer("OFF", -3);
    layer("FROZEN", 4, 1);
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0)}, "RED");                                 // red
    add("LINE", {Group::pt(10, 0, 1), Group::pt(11, 1, 1), Group::whole(62, 3)}, "RED");            // green
    add("LINE", {Group::pt(10, 0, 2), Group::pt(11, 1, 2), Group::whole(420, 0x123456)}, "RED");    // true colour
    add("LINE", {Group::pt(10, 0, 3), Group::pt(11, 1, 3)}, "OFF");
    add("LINE", {Group::pt(10, 0, 4), Group::pt(11, 1, 4)}, "FROZEN");
    add("LINE", {Group::pt(10, 0, 5), Group::pt(11, 1, 5), Group::whole(62, 0)}, "NOWHERE");        // white
    cad::Block *b = block("B");
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0), Group::whole(62, 0)}, "0", b);
    add("LINE", {Group::pt(10, 0, 1), Group::pt(11, 1, 1)}, "0", b);
    add("LINE", {Group::pt(10, 0, 2), Group::pt(11, 1, 2)}, "BLUE", b);
    add("INSERT", {Group::str(2, "B"), Group::pt(10, 10, 0), Group::whole(62, 6)}, "RED");  // magenta, red, blue
    add("INSERT", {Group::str(2, "B"), Group::pt(10, 20, 0)}, "OFF");                         // blue only
    add("INSERT", {Group::str(2, "B"), Group::pt(10, 30, 0)}, "FROZEN");                      // nothing
    Sketch s = cad::plot::sketch_drawing();
    std::vector<Rgb> colours;
    for (const PenRun &r : s.runs)
        colours.push_back(r.colour);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, magenta{255, 0, 255}, white{255, 255, 255};
    EXPECT_EQ(colours, (std::vector<Rgb>{red, green, {0x12, 0x34, 0x56}, white, magenta, red, blue, blue}));
    EXPECT_EQ(cad::plot::on_paper(white), (Rgb{0, 0, 0}));
}

TEST_F(SketchTest, TheAciPaletteFollowsTheHueWheel)
{
    struct Row {
        int index;
        Rgb rgb;
    };
    const Row rows[] = {{1, {255, 0, 0}},     {2, {255, 255, 0}},   {5, {0, 0, 255}},    {7, {255, 255, 255}},
                        {8, {128, 128, 128}}, {9, {192, 192, 192}}, {10, {255, 0, 0}},   {11, {255, 127, 127}},
                        {12, {165, 0, 0}},    {19, {38, 19, 19}},   {30, {255, 127, 0}}, {50, {255, 255, 0}},
                        {90, {0, 255, 0}},    {130, {0, 255, 255}}, {170, {0, 0, 255}},  {210, {255, 0, 255}},
                        {250, {51, 51, 51}},  {255, {255, 255, 255}}, {0, {0, 0, 0}},    {256, {0, 0, 0}}};
    for (const Row &r : rows)
        EXPECT_EQ(cad::plot::aci_colour(r.index), r.rgb) << r.index;
}

TEST_F(SketchTest, WhatIsNotShownIsLeftOut)
{
    cad::Entity *gone = add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0)});
    cad::database().toggle_deleted(*gone);
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0), Group::whole(60, 1)});
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 0), Group::whole(67, 1)});
    add("INSERT", {Group::str(2, "UNDEFINED"), Group::pt(10, 0, 0)});
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 0)});
    add("LINE", {Group::pt(10, std::nan(""), 0), Group::pt(11, 1, 0)});
    cad::Entity *kept = add("LINE", {Group::pt(10, 5, 5), Group::pt(11, 6, 6)});
    cad::Entity *other = add("LINE", {Group::pt(10, 50, 50), Group::pt(11, 60, 60)});
    EXPECT_EQ(cad::plot::sketch_drawing().runs.size(), 2u);
    const std::vector<cad::EntityId> chosen{kept->id};
    Sketch s = cad::plot::sketch_drawing(&chosen);
    ASSERT_EQ(s.runs.size(), 1u);
    expect_bounds(s.extents, 5, 5, 6, 6, 1e-9, "the chosen line");
    (void)other;
}

// Every justification puts the text's ink on its side of the alignment
// point; backwards and upside-down text is mirrored about it, vertical text
// runs downwards from it.
TEST_F(SketchTest, TextsOfEveryJustificationAndGenerationLieOnTheirSide)
{
    struct Case {
        const char *name;
        int h, v;
        // Where the ink lies: -1 before the point, 0 about it, 1 after it,
        // in x and in y (2: anything).
        int sx, sy;
    };
    const Case cases[] = {
        {"Left", 0, 0, 1, 1},   {"Center", 1, 0, 0, 1},  {"Right", 2, 0, -1, 1}, {"Middle", 4, 0, 0, 0},
        {"TL", 0, 3, 1, -1},    {"TC", 1, 3, 0, -1},     {"TR", 2, 3, -1, -1},   {"ML", 0, 2, 1, 0},
        {"MC", 1, 2, 0, 0},     {"MR", 2, 2, -1, 0},     {"BL", 0, 1, 1, 1},     {"BC", 1, 1, 0, 1},
        {"BR", 2, 1, -1, 1},    {"Aligned", 3, 0, 1, 1}, {"Fit", 5, 0, 1, 1},
    };
    auto ink_of = [](const std::vector<Group> &groups) {
        cad::install_database(std::make_unique<cad::Database>());
        add("TEXT", groups);
        return cad::plot::sketch_drawing().extents;
    };
    auto side = [](double lo, double hi, double at) {
        const double tol = 0.05;
        if (hi <= at + tol && lo < at - 0.5) return -1;
        if (lo >= at - tol && hi > at + 0.5) return 1;
        if (lo < at - 0.5 && hi > at + 0.5 && std::fabs((lo + hi) / 2 - at) < 0.5) return 0;
        return 9;
    };
    for (const Case &c : cases) {
        std::vector<Group> g{Group::pt(10, 10, 10), Group::num(40, 2), Group::str(1, "HELLO"),
                             Group::whole(72, c.h), Group::pt(11, c.h == 3 || c.h == 5 ? 30 : 10, 10),
                             Group::whole(73, c.v)};
        Bounds ink = ink_of(g);
        EXPECT_EQ(side(ink.x1, ink.x2, 10), c.sx) << c.name << " x " << ink.x1 << " " << ink.x2;
        if (c.v == 1) {  // bottom: the descender line, below the letters
            EXPECT_GT(ink.y1, 10.05) << c.name;
            EXPECT_LT(ink.y1, 11) << c.name;
        } else {
            EXPECT_EQ(side(ink.y1, ink.y2, 10), c.sy) << c.name << " y " << ink.y1 << " " << ink.y2;
        }
        if (c.h == 3 || c.h == 5) {  // between the two points
            EXPECT_GT(ink.x2, 28.5) << c.name;
            EXPECT_LE(ink.x2, 30.01) << c.name;
        }
        if (c.h == 3) {  // taller in proportion
            EXPECT_GT(ink.y2 - ink.y1, 2.5) << c.name;
        }
        if (c.h == 5) {  // the height kept
            EXPECT_LT(ink.y2 - ink.y1, 2.05) << c.name;
        }
    }

    const std::vector<Group> plain{Group::pt(10, 10, 10), Group::num(40, 2), Group::str(1, "HELLO")};
    Bounds normal = ink_of(plain);
    std::vector<Group> backwards = plain, upside_down = plain;
    backwards.push_back(Group::whole(71, 2));
    upside_down.push_back(Group::whole(71, 4));
    Bounds b = ink_of(backwards), u = ink_of(upside_down);
    EXPECT_NEAR(b.x1, 20 - normal.x2, 1e-9);
    EXPECT_NEAR(b.x2, 20 - normal.x1, 1e-9);
    EXPECT_NEAR(u.y1, 20 - normal.y2, 1e-9);
    EXPECT_NEAR(u.y2, 20 - normal.y1, 1e-9);

    cad::install_database(std::make_unique<cad::Database>());
    cad::Database &db = cad::database();
    db.put_record(db.table("STYLE"), {"UPRIGHT", 0,
                                      {Group::whole(70, 4), Group::num(40, 0.0), Group::num(41, 1.0),
                                       Group::num(50, 0.0), Group::whole(71, 0), Group::num(42, 0.2),
                                       Group::str(3, "txt"), Group::str(4, "")}});
    // At the rotation vertical text is made with, 270 degrees.
    add("TEXT", {Group::pt(10, 10, 10), Group::num(40, 2), Group::num(50, 3 * std::numbers::pi / 2),
                 Group::str(1, "HELLO"), Group::str(7, "UPRIGHT")});
    Bounds v = cad::plot::sketch_drawing().extents;
    EXPECT_LT(v.x2 - v.x1, 3);          // one letter wide
    EXPECT_GT(v.y2 - v.y1, 4 * 2);      // five letters down
    EXPECT_LT(v.y2, 10.5);
}

}  // namespace
}  // namespace qx_test
