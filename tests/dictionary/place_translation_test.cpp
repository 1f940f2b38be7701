// Where place_translation puts a replaced or appended meaning, for each
// generation flag, rotated and justified texts.  The expected points are
// worked out here from the Latin text's box as the host measures it
// (ads_textbox), in the text's own directions: along the baseline u and
// up the text v.
#include <cmath>

#include "dictionary/translation.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace {

struct Point {
    double x, y;
};

resbuf *text_list(int flags, double rotation, int horizontal, int vertical)
{
    ads_point at = {3.0, 4.0, 0.0}, align = {6.0, 5.0, 0.0};
    return ads_buildlist(RTDXF0, "TEXT", 1, "GROUND FLOOR", 7, "ARAB", 10, at, 40, 0.5, 50, rotation, 71,
                         flags, 72, horizontal, 73, vertical, 11, align, 0);
}

Point point_of(resbuf *list, short code)
{
    resbuf *g = find_group_code(list, code);
    return g ? Point{g->resval.rpoint[X], g->resval.rpoint[Y]} : Point{NAN, NAN};
}

TEST_F(DictionaryTest, TranslationsLandAtTheOtherEndOfTheBoxAndBelowIt)
{
    const char meaning[] = "\x7f\x46";
    for (int flags : {0, 2, 4, 6})
        for (double rotation : {0.0, 0.7, 3.5})
            for (auto [horizontal, vertical] : {std::pair{0, 0}, {1, 0}, {2, 1}, {0, 3}, {4, 0}})
                for (int status : {replace_status, append_status}) {
                    ListOwner made(text_list(flags, rotation, horizontal, vertical));
                    ASSERT_EQ(ads_entmake(made.get()), RTNORM);
                    ads_name text;
                    ads_entlast(text);
                    ListOwner list(ads_entget(text));
                    ads_point p1, p2;
                    ASSERT_EQ(ads_textbox(list.get(), p1, p2), RTNORM);
                    const double width = p2[X] - p1[X], height = p2[Y] - p1[Y];
                    ASSERT_GT(width, 0.0);
                    const Point u{std::cos(rotation), std::sin(rotation)};
                    const Point v{-u.y, u.x};
                    // Along: to the other end of the box, leftwards when backwards.
                    const double along = (flags & 2) ? -width : width;
                    // Across: down the text, or up it when upside down.
                    const double across = status == append_status ? ((flags & 4) ? 1.15 : -1.15) * height : 0.0;
                    Point insertion = point_of(list.get(), 10), alignment = point_of(list.get(), 11);
                    const bool justified = horizontal != 0 || vertical != 0;

                    ASSERT_TRUE(place_translation(list.get(), meaning, status));
                    Point want10{insertion.x + along * u.x + across * v.x, insertion.y + along * u.y + across * v.y};
                    double along11 = horizontal == 0 && vertical != 0 ? along : 0.0;
                    double across11 = justified ? across : 0.0;
                    Point want11{alignment.x + along11 * u.x + across11 * v.x,
                                 alignment.y + along11 * u.y + across11 * v.y};
                    const std::string what = "flags " + std::to_string(flags) + ", rotation " + std::to_string(rotation)
                                             + ", justification " + std::to_string(horizontal) + "/"
                                             + std::to_string(vertical) + ", status " + std::to_string(status);
                    Point got10 = point_of(list.get(), 10), got11 = point_of(list.get(), 11);
                    EXPECT_NEAR(got10.x, want10.x, 1e-9) << what;
                    EXPECT_NEAR(got10.y, want10.y, 1e-9) << what;
                    EXPECT_NEAR(got11.x, want11.x, 1e-9) << what;
                    EXPECT_NEAR(got11.y, want11.y, 1e-9) << what;
                    EXPECT_STREQ(find_group_code(list.get(), 1)->resval.rstring, meaning) << what;
                    ads_entdel(text);
                }
}

}  // namespace
