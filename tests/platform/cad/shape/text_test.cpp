// Text measured and placed with the strokes of its fonts: ads_textbox, the
// justifications, aligned and fitted text, MTEXT's lines, attributes.  A
// small font made here has known glyphs: "a" a hook 4 units wide and 10
// tall, advancing 6; "g" reaching 3 below the baseline; the degree shape
// 256; and a big font whose glyph 127, 65 is drawn leftwards.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/ads.h"
#include "host/owners.h"
#include "platform/cad/db/files.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/shape/fonts.h"
#include "platform/cad/shape/text_geometry.h"
#include "tests/platform/cad/db/db_fixture.h"
#include "tests/platform/cad/shape/shape_bytes.h"

namespace fs = std::filesystem;
using cad::Group;
using cad::shape::Bounds;
using shape_bytes::bytes;

namespace {

class TextTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dir_ = fs::temp_directory_path() / ("qx_text_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // "a": (0,0) up to (0,10), across to (4,10); the pen ends at (6,0).
        std::string a = bytes({0xA4, 0x40, 2, 8, 2, -10, 0});
        // "g": down 3, right 3, up 6; the pen ends at (6,0).
        std::string g = bytes({0x3C, 0x30, 0x64, 2, 8, 3, -3, 0});
        std::string space = bytes({2, 0x60, 0});
        write("known.shx", shape_bytes::shapes_file({{' ', space}, {'a', a}, {'g', g}, {256, bytes({0x14, 2, 0x10, 0})}}, 10, 3));
        // 127, 65: a line 12 tall, 5 to the left of the pen, which ends there.
        write("left.shx", shape_bytes::big_font({{0x7F41, bytes({2, 8, -5, 0, 1, 0xC4, 2, 8, 0, -12, 0})}}, 10));
        cad::set_support_folders({dir_.string()});
        put("KNOWN", "known", "");
        put("ARABIC", "known", "left");
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        cad::shape::forget_fonts();
        fs::remove_all(dir_);
        DbTest::TearDown();
    }
    void write(const std::string &name, const std::string &b) { std::ofstream(dir_ / name, std::ios::binary) << b; }
    static void put(const char *name, const char *font, const char *big, double width = 1, double oblique = 0,
                    int generation = 0)
    {
        cad::TextStyle s;
        s.name = name;
        s.font = font;
        s.bigfont = big;
        s.width_factor = width;
        s.oblique = oblique;
        s.generation = generation;
        ASSERT_TRUE(cad::put_style(s));
    }
    static Bounds textbox(const char *text, const char *style, double height)
    {
        ads_point lo, hi;
        ListOwner l(ads_buildlist(1, text, 7, style, 40, height, 0));
        EXPECT_EQ(ads_textbox(l.get(), lo, hi), RTNORM);
        Bounds b;
        b.add(cad::shape::Point{lo[0], lo[1]});
        b.add(cad::shape::Point{hi[0], hi[1]});
        return b;
    }
    fs::path dir_;
};

void expect_box(const Bounds &b, double x1, double y1, double x2, double y2, const std::string &what)
{
    EXPECT_NEAR(b.x1, x1, 1e-9) << what;
    EXPECT_NEAR(b.y1, y1, 1e-9) << what;
    EXPECT_NEAR(b.x2, x2, 1e-9) << what;
    EXPECT_NEAR(b.y2, y2, 1e-9) << what;
}

}  // namespace

TEST_F(TextTest, TextboxMeasuresTheStrokes)
{
    const double slant = std::tan(0.5);
    put("WIDE", "known", "", 2.0);
    put("SLANT", "known", "", 1.0, 0.5);
    put("BACK", "known", "", 1.0, 0, 2);
    put("DOWN", "known", "", 1.0, 0, 4);
    struct Case {
        const char *what, *text, *style;
        double x1, y1, x2, y2;
    } cases[] = {
        // Height 1 on 10 units: "aa" advances 1.2, its ink reaches 1.0.
        {"plain", "aa", "KNOWN", 0, 0, 1.2, 1},
        {"a trailing blank counts", "a ", "KNOWN", 0, 0, 1.2, 1},
        {"a descender", "ga", "KNOWN", 0, -0.3, 1.2, 1},
        {"width factor", "aa", "WIDE", 0, 0, 2.4, 1},
        {"obliqued: the top moves right", "aa", "SLANT", 0, 0, 1.0 + slant, 1},
        {"backwards", "aa", "BACK", -1.2, 0, 0, 1},
        {"upside down", "aa", "DOWN", 0, -1, 1.2, 0},
        {"%%d draws shape 256", "%%d", "KNOWN", 0, 0, 0.1, 0.1},
        {"%%u underlines", "%%ua", "KNOWN", 0, -0.2, 0.6, 1},
        {"an escape pair is drawn leftwards by the big font", "\x7f\x41", "ARABIC", -0.5, 0, 0, 1.2},
        {"Latin after it starts where the big font left the pen", "\x7f\x41" "a", "ARABIC", -0.5, 0, 0.1, 1.2},
        {"a lone escape byte at the end is dropped", "a\x7f", "ARABIC", 0, 0, 0.6, 1},
        {"nothing", "", "KNOWN", 0, 0, 0, 0},
    };
    for (const Case &c : cases)
        expect_box(textbox(c.text, c.style, 1.0), c.x1, c.y1, c.x2, c.y2, c.what);

    ads_point lo, hi;
    ListOwner none(ads_buildlist(40, 1.0, 0));
    EXPECT_EQ(ads_textbox(none.get(), lo, hi), RTERROR);
    ListOwner bad_style(ads_buildlist(1, "a", 7, "NOSUCH", 0));
    EXPECT_EQ(ads_textbox(bad_style.get(), lo, hi), RTERROR);
}

TEST_F(TextTest, JustifiedTextSitsOnItsAlignmentPoint)
{
    // "aa" at height 2: box 0..2.4 by 0..2, descender line at -0.6.
    struct Case {
        int h, v;
        double x1, y1;  // where the box's lower left lands, the point being (10, 20)
    } cases[] = {
        {0, 0, 10, 20},          {1, 0, 8.8, 20},       {2, 0, 7.6, 20},      {4, 0, 8.8, 19},
        {0, 1, 10, 20.6},        {1, 2, 8.8, 19},       {2, 3, 7.6, 18},
    };
    for (const Case &c : cases) {
        std::vector<Group> g = {Group::str(1, "aa"), Group::str(7, "KNOWN"), Group::num(40, 2),
                                Group::pt(10, 0, 0), Group::pt(11, 10, 20), Group::whole(72, c.h),
                                Group::whole(73, c.v)};
        auto t = cad::shape::place_text("TEXT", g);
        ASSERT_TRUE(t);
        std::string what = "72=" + std::to_string(c.h) + " 73=" + std::to_string(c.v);
        EXPECT_NEAR(t->corners[0].x, c.h || c.v ? c.x1 : 0, 1e-9) << what;
        EXPECT_NEAR(t->corners[0].y, c.h || c.v ? c.y1 : 0, 1e-9) << what;
        EXPECT_NEAR(t->corners[2].x - t->corners[0].x, 2.4, 1e-9) << what;
        EXPECT_FALSE(t->strokes.empty()) << what;
    }

    // Aligned text fills the two points and keeps its proportions; fitted
    // text keeps its height.
    for (int h : {3, 5}) {
        std::vector<Group> g = {Group::str(1, "aa"), Group::str(7, "KNOWN"), Group::num(40, 2),
                                Group::pt(10, 1, 1), Group::pt(11, 1, 7), Group::whole(72, h)};
        auto t = cad::shape::place_text("TEXT", g);
        ASSERT_TRUE(t);
        // Rotated a quarter turn: the box runs up from (1, 1) to (1, 7).
        EXPECT_NEAR(t->corners[0].x, 1, 1e-9);
        EXPECT_NEAR(t->corners[0].y, 1, 1e-9);
        EXPECT_NEAR(t->corners[1].y, 7, 1e-9);
        double height = std::hypot(t->corners[3].x - t->corners[0].x, t->corners[3].y - t->corners[0].y);
        EXPECT_NEAR(height, h == 3 ? 2 * 6 / 2.4 : 2, 1e-9) << h;
    }
}

TEST_F(TextTest, VerticalTextStandsUprightAtItsUsualRotation)
{
    // "a" of a dual-orientation font: in vertical text it moves from the top
    // centre of its cell to (-2, -10), draws 4 east and goes on to the top
    // centre of the cell below.
    write("dual.shx", shape_bytes::shapes_file({{'a', bytes({2, 14, 8, -2, -10, 1, 0x40, 2, 14, 8, -2, -2, 0})}}, 10, 3, 2));
    put("VERT", "dual", "");
    cad::TextStyle s = *cad::find_style("VERT");
    s.flags = 4;
    ASSERT_TRUE(cad::put_style(s));
    struct Case {
        double rotation;
        Bounds ink;  // height 1 at (0, 0)
    } cases[] = {
        {3 * std::numbers::pi / 2, {-0.2, -2.2, 0.2, -1, false}},  // upright, running down
        {0, {1, -0.2, 2.2, 0.2, false}},                           // the column turned to run east
    };
    for (const Case &c : cases) {
        std::vector<Group> g = {Group::str(1, "aa"), Group::str(7, "VERT"), Group::num(40, 1),
                                Group::num(50, c.rotation), Group::pt(10, 0, 0)};
        auto t = cad::shape::place_text("TEXT", g);
        ASSERT_TRUE(t);
        Bounds ink;
        for (const auto &p : t->strokes)
            for (cad::shape::Point q : p)
                ink.add(q);
        expect_box(ink, c.ink.x1, c.ink.y1, c.ink.x2, c.ink.y2, "rotation " + std::to_string(c.rotation));
    }
}

TEST_F(TextTest, MtextBreaksWrapsAndAttaches)
{
    // Three paragraphs; the second wraps at the reference width 1.5 into
    // "aa" and "aa".  Height 1: lines 5/3 apart.
    std::vector<Group> g = {Group::str(1, "a\\Paa aa\\P{\\fArial;a}"), Group::str(7, "KNOWN"),
                            Group::num(40, 1), Group::num(41, 1.5), Group::pt(10, 0, 0), Group::whole(71, 1)};
    auto t = cad::shape::place_text("MTEXT", g);
    ASSERT_TRUE(t);
    // Top left: the block hangs from the insertion point, 1.5 wide.
    expect_box(t->local_box, 0, -(3 * 5.0 / 3 + 1), 1.5, 0, "top left");
    EXPECT_NEAR(t->start.y, -1, 1e-9);
    EXPECT_EQ(t->strokes.size(), 6u);  // one stroke per "a"

    // Bottom right: the last line's right edge at the point, the block above.
    g.back() = Group::whole(71, 9);
    t = cad::shape::place_text("MTEXT", g);
    ASSERT_TRUE(t);
    expect_box(t->local_box, -1.5, 0, 0, 3 * 5.0 / 3 + 1, "bottom right");
    EXPECT_NEAR(t->extents.x2, 0, 1e-9);
}

TEST_F(TextTest, AttributesShowTheirTagOrValue)
{
    std::vector<Group> def = {Group::str(1, "aaaa"), Group::str(2, "a"), Group::str(7, "KNOWN"),
                              Group::num(40, 1), Group::pt(10, 0, 0)};
    auto d = cad::shape::place_text("ATTDEF", def);
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->local_box.x2, 0.6, 1e-9);  // the tag, one "a"
    std::vector<Group> att = def;
    att.push_back(Group::whole(70, 1));      // invisible
    auto a = cad::shape::place_text("ATTRIB", att);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->local_box.x2, 2.4, 1e-9);  // the value
    EXPECT_TRUE(a->strokes.empty());
    EXPECT_FALSE(cad::shape::place_text("LINE", def));
}
