// ads_getpoint, ads_getcorner, ads_getdist, ads_getangle and ads_getorient:
// typed, relative and polar points, picks, initget bits and keywords, the
// host's messages, Enter and cancel.
#include <cmath>

#include "input_fixture.h"

using cad::InputEvent;

namespace {

InputEvent L(const char *text)
{
    return *text ? InputEvent::line(text) : InputEvent::enter();
}

struct PointCase {
    int bits;
    const char *keywords;
    std::vector<InputEvent> answers;
    int rc;
    std::array<double, 3> point;  // for RTNORM
    const char *kept;             // ads_getinput after RTKWORD
    const char *transcript;
};

class GetPoint : public InputTest {};

TEST_F(GetPoint, AnswersAsTheHostTakesThem)
{
    const PointCase cases[] = {
        {0, nullptr, {L("1,2")}, RTNORM, {1, 2, 0}, nullptr, "\nPoint: 1,2"},
        {0, nullptr, {L(" 1 , 2 ")}, RTNONE, {}, nullptr, "\nPoint: "},  // a space is Enter
        {0, nullptr, {L("1.5,-2,3")}, RTNORM, {1.5, -2, 3}, nullptr, "\nPoint: 1.5,-2,3"},
        {0, nullptr, {InputEvent::pick(4, 5)}, RTNORM, {4, 5, 0}, nullptr, "\nPoint: [pick 4,5]"},
        {0, nullptr, {InputEvent::pick(4, 5, 6)}, RTNORM, {4, 5, 6}, nullptr, "\nPoint: [pick 4,5,6]"},
        {0, nullptr, {L("")}, RTNONE, {}, nullptr, "\nPoint: "},
        {0, nullptr, {L("abc"), L("1,2,3,4"), L("2,2")}, RTNORM, {2, 2, 0}, nullptr,
         "\nPoint: abc\nInvalid point.\nPoint: 1,2,3,4\nInvalid point.\nPoint: 2,2"},
        {RSG_NONULL, nullptr, {L(""), L("1,1")}, RTNORM, {1, 1, 0}, nullptr,
         "\nPoint: \nInvalid point.\nPoint: 1,1"},
        {RSG_NONULL, "Justify Style", {L(""), L("x"), L("j")}, RTKWORD, {}, "Justify",
         "\nPoint: \nPoint or option keyword required.\nPoint: x\n"
         "Point or option keyword required.\nPoint: j"},
        {RSG_NOLIM, "Justify Style TL", {L("tl")}, RTKWORD, {}, "TL", "\nPoint: tl"},
        {RSG_OTHER, nullptr, {L("hello")}, RTKWORD, {}, "hello", "\nPoint: hello"},
        {0, nullptr, {InputEvent::cancel()}, RTCAN, {}, nullptr, "\nPoint: *Cancel*"},
        {0, nullptr, {InputEvent::key(27)}, RTCAN, {}, nullptr, "\nPoint: *Cancel*"},
        {0, nullptr,
         {InputEvent::key('7'), InputEvent::key(','), InputEvent::key('9'), InputEvent::key(8),
          InputEvent::key('8'), InputEvent::key(13)},
         RTNORM, {7, 8, 0}, nullptr, "\nPoint: 7,8"},
    };
    for (const PointCase &c : cases) {
        SetUp();
        feed(c.answers);
        ads_initget(c.bits, c.keywords);
        ads_point p = {-1, -1, -1};
        EXPECT_EQ(ads_getpoint(nullptr, "\nPoint: ", p), c.rc) << c.transcript;
        EXPECT_EQ(transcript(), c.transcript);
        if (c.rc == RTNORM) {
            EXPECT_EQ((std::array<double, 3>{p[0], p[1], p[2]}), c.point) << c.transcript;
            EXPECT_EQ(cad::last_point(), c.point);
        }
        char kept[ADS_MAX_INPUT] = "";
        if (c.kept) {
            EXPECT_EQ(ads_getinput(kept), RTNORM);
            EXPECT_STREQ(kept, c.kept);
        } else {
            EXPECT_EQ(ads_getinput(kept), RTERROR) << c.transcript;
        }
    }
}

TEST_F(GetPoint, RelativeAndPolarPointsStartAtTheLastPoint)
{
    struct Case {
        double angbase_deg;
        short angdir;
        const char *typed;
        std::array<double, 3> point;
    } cases[] = {
        {0, 0, "@1,2", {11, 12, 5}},     {0, 0, "@1,2,3", {11, 12, 8}},
        {0, 0, "@", {10, 10, 5}},        {0, 0, "@2<90", {10, 12, 5}},
        {0, 1, "@2<90", {10, 8, 5}},     {90, 0, "@2<0", {10, 12, 5}},
        {90, 1, "@2<90", {12, 10, 5}},   {0, 0, "2<180", {-2, 0, 1}},
        {0, 0, "3,4", {3, 4, 1}},
    };
    for (const Case &c : cases) {
        SetUp();
        cad::set_var_real("ELEVATION", 1.0);
        cad::set_var_real("ANGBASE", c.angbase_deg * M_PI / 180.0);
        cad::set_var_short("ANGDIR", c.angdir);
        cad::set_last_point({10, 10, 5});
        feed({L(c.typed)});
        ads_point p = {0, 0, 0};
        ASSERT_EQ(ads_getcorner(p, "\nCorner: ", p), RTNORM) << c.typed;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.point[i], 1e-9) << c.typed << " [" << i << "]";
    }
}

TEST_F(GetPoint, ASpaceEndsOneAnswerAndTheRestAnswersTheNext)
{
    feed({L("3,4 5,6")});
    ads_point a, b;
    EXPECT_EQ(ads_getpoint(nullptr, "\nFirst: ", a), RTNORM);
    EXPECT_EQ(ads_getpoint(nullptr, "\nSecond: ", b), RTNORM);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(b[1], 6);
    EXPECT_EQ(transcript(), "\nFirst: 3,4\nSecond: 5,6");
}

TEST_F(GetPoint, PointsOutsideTheLimitsAreRefusedUnlessBit8)
{
    if (!cad::variable_info("LIMCHECK")) {
        cad::VarInfo info{"LIMCHECK", cad::VarKind::Short, cad::VarScope::Drawing, false, 70,
                          0, 1, false, cad::VarValue::of_short(0)};
        ASSERT_TRUE(cad::define_variable(info));
    }
    ASSERT_TRUE(cad::set_var_short("LIMCHECK", 1));  // limits 0,0 to 12,9
    feed({L("20,1"), L("2,1"), L("20,1")});
    ads_point p;
    EXPECT_EQ(ads_getpoint(nullptr, "\nPoint: ", p), RTNORM);
    EXPECT_EQ(p[0], 2);
    ads_initget(RSG_NOLIM, nullptr);
    EXPECT_EQ(ads_getpoint(nullptr, "\nPoint: ", p), RTNORM);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(transcript(), "\nPoint: 20,1\n**Outside limits\nPoint: 2,1\nPoint: 20,1");
}

struct DistCase {
    int bits;
    bool with_base;  // base point 0,0,0
    std::vector<InputEvent> answers;
    int rc;
    double value;
    const char *transcript;
};

class GetDist : public InputTest {};

TEST_F(GetDist, NumbersOrPoints)
{
    const DistCase cases[] = {
        {0, false, {L("2.5")}, RTNORM, 2.5, "\nD: 2.5"},
        {0, false, {L("1e1")}, RTNORM, 10, "\nD: 1e1"},
        {0, true, {InputEvent::pick(3, 4)}, RTNORM, 5, "\nD: [pick 3,4]"},
        {0, true, {L("3,4")}, RTNORM, 5, "\nD: 3,4"},
        {0, false, {InputEvent::pick(1, 1), L("4,5")}, RTNORM, 5,
         "\nD: [pick 1,1]\nSecond point: 4,5"},
        {RSG_NONULL | RSG_NONEG | RSG_2D, false, {InputEvent::pick(1, 1), InputEvent::pick(1, 3.5)},
         RTNORM, 2.5, "\nD: [pick 1,1]\nSecond point: [pick 1,3.5]"},
        {0, false, {L("0,0"), L(""), L("x"), L("0,2")}, RTNORM, 2,
         "\nD: 0,0\nSecond point: \nInvalid point.\nSecond point: x\nInvalid point.\n"
         "Second point: 0,2"},
        {0, true, {L("3,4,12")}, RTNORM, 13, "\nD: 3,4,12"},
        {RSG_2D, true, {L("3,4,12")}, RTNORM, 5, "\nD: 3,4,12"},
        {RSG_NOZERO | RSG_NONEG, false, {L("0"), L("-1"), L("2")}, RTNORM, 2,
         "\nD: 0\nValue must be positive and nonzero.\nD: -1\n"
         "Value must be positive and nonzero.\nD: 2"},
        {RSG_NOZERO, false, {L("0"), L("-1")}, RTNORM, -1, "\nD: 0\nValue must be nonzero.\nD: -1"},
        {RSG_NONEG, false, {L("-1"), L("0")}, RTNORM, 0, "\nD: -1\nValue must be positive.\nD: 0"},
        {RSG_NOZERO, true, {L("0,0"), L("1,0")}, RTNORM, 1,
         "\nD: 0,0\nValue must be nonzero.\nD: 1,0"},
        {0, false, {L("x"), L("1")}, RTNORM, 1,
         "\nD: x\nRequires numeric distance or two points.\nD: 1"},
        {0, true, {L("x"), L("1")}, RTNORM, 1,
         "\nD: x\nRequires numeric distance or second point.\nD: 1"},
        {0, false, {L("")}, RTNONE, 0, "\nD: "},
        {RSG_NONULL, false, {L(""), L("3")}, RTNORM, 3,
         "\nD: \nRequires numeric distance or two points.\nD: 3"},
        {0, false, {L("1,1"), InputEvent::cancel()}, RTCAN, 0,
         "\nD: 1,1\nSecond point: *Cancel*"},
    };
    for (const DistCase &c : cases) {
        SetUp();
        feed(c.answers);
        ads_initget(c.bits, nullptr);
        ads_point base = {0, 0, 0};
        ads_real d = -99;
        EXPECT_EQ(ads_getdist(c.with_base ? base : nullptr, "\nD: ", &d), c.rc) << c.transcript;
        if (c.rc == RTNORM) {
            EXPECT_NEAR(d, c.value, 1e-12) << c.transcript;
        }
        EXPECT_EQ(transcript(), c.transcript);
    }
}

TEST_F(GetDist, TakesTheCurrentLinearUnits)
{
    ASSERT_TRUE(cad::set_var_short("LUNITS", 4));  // architectural
    feed({L("1'6\"")});
    ads_real d = 0;
    EXPECT_EQ(ads_getdist(nullptr, "\nD: ", &d), RTNORM);
    EXPECT_DOUBLE_EQ(d, 18.0);
}

class GetAngle : public InputTest {};

// getangle hands back the angle from ANGBASE counterclockwise; getorient the
// angle from the X axis.  A typed angle is measured from ANGBASE in the
// ANGDIR direction.
TEST_F(GetAngle, AngbaseAndAngdirAsTheHostApplies)
{
    struct Case {
        double angbase;
        short angdir;
        std::vector<InputEvent> answers;
        bool with_base;
        double angle_deg, orient_deg;
    } cases[] = {
        {0, 0, {L("30")}, false, 30, 30},
        {90, 0, {L("135")}, false, 135, 225},
        {90, 1, {L("135")}, false, 225, 315},
        {0, 1, {L("90")}, false, 270, 270},
        {0, 0, {L("0.5r")}, false, 0.5 * 180 / M_PI, 0.5 * 180 / M_PI},
        {0, 0, {L("100g")}, false, 90, 90},
        {0, 0, {InputEvent::pick(0, 1)}, true, 90, 90},
        {90, 0, {InputEvent::pick(0, 1)}, true, 0, 90},
        {90, 1, {InputEvent::pick(-1, 0)}, true, 90, 180},
        {0, 0, {L("1,1"), L("1,0")}, false, 270, 270},
    };
    for (const Case &c : cases) {
        for (bool orient : {false, true}) {
            SetUp();
            cad::set_var_real("ANGBASE", c.angbase * M_PI / 180);
            cad::set_var_short("ANGDIR", c.angdir);
            feed(c.answers);
            ads_point base = {0, 0, 0};
            ads_real a = -1;
            const ads_real *b = c.with_base ? base : nullptr;
            int rc = orient ? ads_getorient(b, "\nA: ", &a) : ads_getangle(b, "\nA: ", &a);
            ASSERT_EQ(rc, RTNORM) << transcript();
            EXPECT_NEAR(a * 180 / M_PI, orient ? c.orient_deg : c.angle_deg, 1e-9)
                << transcript() << (orient ? " orient" : " angle");
        }
    }
}

TEST_F(GetAngle, RefusesWhatIsNoAngle)
{
    feed({L("north-ish"), L("0"), L("45")});
    ads_initget(RSG_NOZERO, nullptr);
    ads_real a = 0;
    EXPECT_EQ(ads_getorient(nullptr, "\nRotation: ", &a), RTNORM);
    EXPECT_NEAR(a, M_PI / 4, 1e-12);
    EXPECT_EQ(transcript(), "\nRotation: north-ish\nRequires numeric angle or two points.\n"
                            "Rotation: 0\nValue must be nonzero.\nRotation: 45");
    SetUp();
    feed({L("x"), L("")});
    ads_point base = {0, 0, 0};
    EXPECT_EQ(ads_getangle(base, "\nA: ", &a), RTNONE);
    EXPECT_EQ(transcript(), "\nA: x\nRequires numeric angle or second point.\nA: ");
}

}  // namespace
