// ssget in its programmatic and interactive modes, filter lists with wild
// cards, and the selection-set functions.
#include <algorithm>
#include <string>

#include "platform/cad/db/errors.h"
#include "platform/cad/db/objects.h"
#include "tests/platform/cad/select/select_fixture.h"

using cad::InputEvent;

class SsgetTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        make_line(0, 0, 10, 0, line_);                     // layer 0
        make_text("Hello", 0, 5, hello_);                  // box 0..5 x 5..5.2
        make_text("World", 20, 5, world_);
        ListOwner l(ads_buildlist(-1, world_, 8, "NOTES", 0));
        ads_entmod(l.get());
        ads_point c = {50, 50, 0};
        make(ads_buildlist(RTDXF0, "CIRCLE", 10, c, 40, 2.0, 0), circle_);
    }
    // The ids ssget selected, or {-1} when it selected nothing.
    std::vector<long> select(const char *mode, const void *p1, const void *p2, resbuf *filter)
    {
        ListOwner f(filter);
        ads_name ss;
        int rc = ads_ssget(mode, p1, p2, filter, ss);
        if (rc != RTNORM)
            return {rc};
        return members(ss);
    }
    ads_name line_, hello_, world_, circle_;
};

TEST_F(SsgetTest, FilterLists)
{
    struct Case {
        const char *what;
        resbuf *filter;
        std::vector<long> expected;
    } cases[] = {
        {"no filter", nullptr, {line_[0], hello_[0], world_[0], circle_[0]}},
        {"type", ads_buildlist(RTDXF0, "TEXT", 0), {hello_[0], world_[0]}},
        {"type, lower case", ads_buildlist(RTDXF0, "text", 0), {hello_[0], world_[0]}},
        {"type wild card", ads_buildlist(RTDXF0, "*T*", 0), {hello_[0], world_[0]}},
        {"type alternatives", ads_buildlist(RTDXF0, "LINE,CIRCLE", 0), {line_[0], circle_[0]}},
        {"layer", ads_buildlist(8, "NOTES", 0), {world_[0]}},
        {"text wild card", ads_buildlist(RTDXF0, "TEXT", 1, "H*", 0), {hello_[0]}},
        {"text character class", ads_buildlist(1, "[HW]o*", 0), {world_[0]}},
        {"style", ads_buildlist(7, "STANDARD", 0), {hello_[0], world_[0]}},
        {"radius relation", ads_buildlist(-4, ">", 40, 1.0, RTDXF0, "CIRCLE", 0), {circle_[0]}},
        {"or", ads_buildlist(-4, "<OR", 8, "NOTES", RTDXF0, "LINE", -4, "OR>", 0), {line_[0], world_[0]}},
        {"not", ads_buildlist(-4, "<NOT", RTDXF0, "TEXT", -4, "NOT>", 0), {line_[0], circle_[0]}},
        {"nothing matches", ads_buildlist(RTDXF0, "ARC", 0), {}},
    };
    for (Case &c : cases) {
        std::vector<long> got = select("X", nullptr, nullptr, c.filter);
        std::vector<long> expected = c.expected.empty() ? std::vector<long>{RTERROR} : c.expected;
        EXPECT_EQ(got, expected) << c.what;
    }
    // A filter may also name group 0 by its result type RTDXF0.
    resbuf *by_type = ads_newrb(RTDXF0);
    by_type->resval.rstring = acad__strdup("CIRCLE");
    EXPECT_EQ(select("X", nullptr, nullptr, by_type), (std::vector<long>{circle_[0]}));
}

// Groups an entity leaves out match their defaults (colour and linetype
// BYLAYER, model space); -4 "&" and "&=" test bits; -3 selects by the
// applications whose extended data an entity carries.
TEST_F(SsgetTest, FilterDefaultsBitsAndExtendedData)
{
    ListOwner red(ads_buildlist(-1, circle_, 62, 1, 0));
    ASSERT_EQ(ads_entmod(red.get()), RTNORM);
    ASSERT_EQ(ads_regapp("QX_TAGS"), RTNORM);
    ListOwner tagged(ads_buildlist(-1, hello_, -3, 1001, "QX_TAGS", 1000, "x", 0));
    ASSERT_EQ(ads_entmod(tagged.get()), RTNORM);
    struct Case {
        const char *what;
        resbuf *filter;
        std::vector<long> expected;
    } cases[] = {
        {"colour BYLAYER", ads_buildlist(62, 256, 0), {line_[0], hello_[0], world_[0]}},
        {"colour set", ads_buildlist(62, 1, 0), {circle_[0]}},
        {"linetype BYLAYER", ads_buildlist(6, "BYLAYER", 0), {line_[0], hello_[0], world_[0], circle_[0]}},
        {"model space", ads_buildlist(67, 0, RTDXF0, "TEXT", 0), {hello_[0], world_[0]}},
        {"paper space", ads_buildlist(67, 1, 0), {}},
        {"any bit", ads_buildlist(-4, "&", 62, 3, 0), {circle_[0]}},
        {"every bit", ads_buildlist(-4, "&=", 62, 3, 0), {}},
        {"every bit, one", ads_buildlist(-4, "&=", 62, 1, 0), {circle_[0]}},
        {"application", ads_buildlist(-3, 1001, "QX_TAGS", 0), {hello_[0]}},
        {"application wild card", ads_buildlist(RTDXF0, "TEXT", -3, 1001, "QX_*", 0), {hello_[0]}},
        {"application missing", ads_buildlist(-3, 1001, "OTHER", 0), {}},
        {"not the application", ads_buildlist(-4, "<NOT", -3, 1001, "QX_TAGS", -4, "NOT>", 0),
         {line_[0], world_[0], circle_[0]}},
    };
    for (Case &c : cases) {
        std::vector<long> got = select("X", nullptr, nullptr, c.filter);
        std::vector<long> expected = c.expected.empty() ? std::vector<long>{RTERROR} : c.expected;
        EXPECT_EQ(got, expected) << c.what;
    }
}

TEST_F(SsgetTest, ProgrammaticModes)
{
    ads_point a = {-1, -1, 0}, b = {11, 6, 0}, c = {4, -1, 0}, d = {6, 1, 0};
    ads_point on_line = {3, 0.1, 0}, empty = {30, 30, 0};
    EXPECT_EQ(select("W", a, b, nullptr), (std::vector<long>{line_[0], hello_[0]}));
    EXPECT_EQ(select("_W", c, d, nullptr), (std::vector<long>{RTERROR}));  // nothing wholly inside
    EXPECT_EQ(select("C", c, d, nullptr), (std::vector<long>{line_[0]}));
    EXPECT_EQ(select(nullptr, on_line, nullptr, nullptr), (std::vector<long>{line_[0]}));
    EXPECT_EQ(select(nullptr, empty, nullptr, nullptr), (std::vector<long>{RTERROR}));
    EXPECT_EQ(select("L", nullptr, nullptr, nullptr), (std::vector<long>{circle_[0]}));
    EXPECT_EQ(select("L", nullptr, nullptr, ads_buildlist(RTDXF0, "TEXT", 0)), (std::vector<long>{RTERROR}));
    // P is the last set made.
    EXPECT_EQ(select("X", nullptr, nullptr, ads_buildlist(8, "NOTES", 0)), (std::vector<long>{world_[0]}));
    EXPECT_EQ(select("P", nullptr, nullptr, nullptr), (std::vector<long>{world_[0]}));
    EXPECT_EQ(select("W", a, nullptr, nullptr), (std::vector<long>{RTERROR}));
    EXPECT_EQ(select("Q", nullptr, nullptr, nullptr), (std::vector<long>{RTERROR}));
}

TEST_F(SsgetTest, DeletedEntitiesAreNotSelected)
{
    ASSERT_EQ(ads_entdel(hello_), RTNORM);
    EXPECT_EQ(select("X", nullptr, nullptr, ads_buildlist(RTDXF0, "TEXT", 0)), (std::vector<long>{world_[0]}));
    ASSERT_EQ(ads_entdel(circle_), RTNORM);
    EXPECT_EQ(select("L", nullptr, nullptr, nullptr), (std::vector<long>{world_[0]}));
}

TEST_F(SsgetTest, InteractiveLoop)
{
    input({InputEvent::pick(5, 0),                        // the line
           InputEvent::line("w"), InputEvent::line("-1,4"), InputEvent::line("30,6"),  // both texts
           InputEvent::pick(5, 0),                        // the line again: a duplicate
           InputEvent::line("R"), InputEvent::pick_handle(handle_of(hello_)),
           InputEvent::line("A"), InputEvent::line("L"),  // the circle
           InputEvent::line("bogus"),
           InputEvent::enter()});
    ads_name ss;
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{line_[0], world_[0], circle_[0]}));
    const std::string &t = cad::transcript().text();
    for (const char *text : {"Select objects: ", "Remove objects: ", "1 found", "2 found",
                             "1 found (1 duplicate)", "1 found, 1 removed", "*Invalid selection*"})
        EXPECT_NE(t.find(text), std::string::npos) << text;
}

// Fences and polygons typed at "Select objects: ", by their names or their
// international ones, with Undo taking back a point.
TEST_F(SsgetTest, InteractiveFencesAndPolygons)
{
    input({InputEvent::line("_F"), InputEvent::line("5,-1"), InputEvent::line("U"), InputEvent::line("1,-1"),
           InputEvent::line("1,6"), InputEvent::enter(),  // the line (Hello's letters end before x = 1)
           InputEvent::line("CP"), InputEvent::line("45,45"), InputEvent::line("55,45"),
           InputEvent::line("50,60"), InputEvent::enter(),  // the circle, crossed
           InputEvent::line("WP"), InputEvent::line("45,45"), InputEvent::line("55,45"), InputEvent::enter(),
           InputEvent::enter()});  // two corners make no polygon
    ads_name ss;
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{line_[0], circle_[0]}));
    const std::string &t = cad::transcript().text();
    for (const char *text : {"First fence point: ", "Undo/<Endpoint of line>: ", "First polygon point: "})
        EXPECT_NE(t.find(text), std::string::npos) << text;
}

TEST_F(SsgetTest, InteractiveImpliedWindowsAllAndFilter)
{
    // A pick in empty space opens a window: to the right a window, to the
    // left a crossing.
    input({InputEvent::pick(-1, -1), InputEvent::pick(11, 1), InputEvent::enter()});
    ads_name ss;
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{line_[0]}));
    // A point inside a text's box hits the text.
    input({InputEvent::pick(0.5, 5.1), InputEvent::enter()});
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{hello_[0]}));
    // Leftwards: a crossing takes the text that only overlaps it ...
    input({InputEvent::pick(9, 3), InputEvent::pick(0.5, 5.1), InputEvent::enter()});
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{hello_[0]}));
    // ... rightwards the same corners make a window, which does not.
    input({InputEvent::pick(0.5, 3), InputEvent::pick(9, 5.1), InputEvent::enter()});
    EXPECT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTERROR);

    ListOwner texts(ads_buildlist(RTDXF0, "TEXT", 0));
    input({InputEvent::line("ALL"), InputEvent::enter()});
    ASSERT_EQ(ads_ssget(nullptr, nullptr, nullptr, texts.get(), ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<long>{hello_[0], world_[0]}));
}

TEST_F(SsgetTest, InteractiveCancelAndEmpty)
{
    ads_name ss;
    input({InputEvent::pick(5, 0), InputEvent::cancel()});
    EXPECT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTCAN);
    input({InputEvent::enter()});
    EXPECT_EQ(ads_ssget(nullptr, nullptr, nullptr, nullptr, ss), RTERROR);
}

TEST_F(SsgetTest, SetFunctions)
{
    ads_name ss, none = {0, 0};
    ASSERT_EQ(ads_ssadd(none, none, ss), RTNORM);  // a new empty set
    long n = -1;
    ASSERT_EQ(ads_sslength(ss, &n), RTNORM);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(ads_ssadd(line_, ss, ss), RTNORM);
    ASSERT_EQ(ads_ssadd(hello_, ss, ss), RTNORM);
    ASSERT_EQ(ads_ssadd(line_, ss, ss), RTNORM);  // already a member
    EXPECT_EQ(ads_ssmemb(hello_, ss), RTNORM);
    EXPECT_EQ(ads_ssmemb(circle_, ss), RTERROR);
    ASSERT_EQ(ads_ssdel(line_, ss), RTNORM);
    EXPECT_EQ(ads_ssdel(line_, ss), RTERROR);
    ads_name e;
    EXPECT_EQ(ads_ssname(ss, 1, e), RTERROR);
    EXPECT_EQ(ads_ssname(ss, -1, e), RTERROR);
    ads_name single;
    ASSERT_EQ(ads_ssadd(circle_, none, single), RTNORM);
    EXPECT_EQ(members(single), (std::vector<long>{circle_[0]}));
    EXPECT_EQ(members(ss), (std::vector<long>{hello_[0]}));
    // A freed set is gone.
    EXPECT_EQ(ads_sslength(ss, &n), RTERROR);
    EXPECT_EQ(errno_value(), cad::errno_bad_selection_set);
    EXPECT_EQ(ads_ssfree(ss), RTERROR);
    EXPECT_EQ(ads_ssname(line_, 0, e), RTERROR);  // an entity name is no set
}

TEST_F(SsgetTest, WindowsSeeBlockReferencesWithTheirAttributes)
{
    ads_name insert;
    make_door_block_and_insert(insert);  // line 100..110 at y 0, ATTRIB "90" at (101, 1) height 1
    ads_point a = {99, -1, 0}, b = {111, 1.5, 0}, c = {111, 2.5, 0};
    EXPECT_EQ(select("W", a, b, nullptr), (std::vector<long>{RTERROR}));  // the attribute sticks out
    EXPECT_EQ(select("W", a, c, nullptr), (std::vector<long>{insert[0]}));
    EXPECT_EQ(select("C", a, b, nullptr), (std::vector<long>{insert[0]}));
}
