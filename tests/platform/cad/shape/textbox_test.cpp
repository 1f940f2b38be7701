// Text boxes from the host's font metrics.
#include <cmath>
#include <numbers>
#include <string>

#include "platform/cad/db/styles.h"
#include "platform/cad/db/textbox.h"
#include "tests/platform/cad/db/db_fixture.h"

TEST(GlyphCount, EscapePairsAndControlCodes)
{
    struct Case {
        std::string text;
        long glyphs;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\x7f\x41\x7f\x42", 2},     // two escape pairs
        {"a\x7f\xc8z", 3},
        {"\x7f", 1},                 // a lone escape byte at the end
        {"45%%d", 3},
        {"%%uab%%u", 2},
        {"%%123x", 2},
        {"%%", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cad::glyph_count(c.text), c.glyphs) << c.text;
}

TEST(TextBoxMetrics, ShapeOfTheBox)
{
    const double h = 2.0;
    const double slant = h * std::tan(0.5);
    struct Case {
        const char *what;
        cad::TextShape shape;
        double x1, y1, x2, y2;
    } cases[] = {
        {"plain", {h, 1.0, 0.0, 0, false}, 0, 0, 6, 2},
        {"width factor", {h, 0.5, 0.0, 0, false}, 0, 0, 3, 2},
        {"obliqued", {h, 1.0, 0.5, 0, false}, 0, 0, 6 + slant, 2},
        {"obliqued back", {h, 1.0, -0.5, 0, false}, -slant, 0, 6, 2},
        {"backwards", {h, 1.0, 0.0, 2, false}, -6, 0, 0, 2},
        {"upside down", {h, 1.0, 0.0, 4, false}, 0, -2, 6, 0},
        {"vertical", {h, 1.0, 0.0, 0, true}, 0, -4, 2, 2},
    };
    for (const Case &c : cases) {
        cad::Box b = cad::text_box("abc", c.shape);
        EXPECT_NEAR(b.x1, c.x1, 1e-12) << c.what;
        EXPECT_NEAR(b.y1, c.y1, 1e-12) << c.what;
        EXPECT_NEAR(b.x2, c.x2, 1e-12) << c.what;
        EXPECT_NEAR(b.y2, c.y2, 1e-12) << c.what;
    }
}

class TextBoxTest : public DbTest {};

TEST_F(TextBoxTest, ReadsTheListAndTheStyle)
{
    ads_point lo, hi;
    ListOwner l(ads_buildlist(1, "\x7f\x41\x7f\x42z", 40, 1.5, 41, 2.0, 0));
    ASSERT_EQ(ads_textbox(l.get(), lo, hi), RTNORM);
    EXPECT_DOUBLE_EQ(hi[0], 3 * 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(hi[1], 1.5);
    EXPECT_DOUBLE_EQ(lo[0], 0.0);

    // Height from TEXTSIZE, width factor from the named style.
    cad::TextStyle narrow;
    narrow.name = "NARROW";
    narrow.width_factor = 0.5;
    ASSERT_TRUE(cad::put_style(narrow));
    ListOwner s(ads_buildlist(1, "abcd", 7, "narrow", 0));
    ASSERT_EQ(ads_textbox(s.get(), lo, hi), RTNORM);
    EXPECT_DOUBLE_EQ(hi[0], 4 * 0.2 * 0.5);

    ListOwner none(ads_buildlist(40, 1.0, 0));
    EXPECT_EQ(ads_textbox(none.get(), lo, hi), RTERROR);
    ListOwner bad_style(ads_buildlist(1, "a", 7, "NOSUCH", 0));
    EXPECT_EQ(ads_textbox(bad_style.get(), lo, hi), RTERROR);
}
