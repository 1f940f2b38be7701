// LINE, ERASE and LIST: segments with Undo and Close, erasing from
// ads_command's arguments and from typed selections, and LIST's visible
// notation of the bytes a terminal cannot show.
#include <cmath>

#include "command_session.h"
#include "host/owners.h"

namespace {

using DrawCommands = CommandSession;

int live_entities()
{
    int n = 0;
    for (cad::EntityId id : cad::database().drawing())
        n += !cad::database().find(id)->deleted;
    return n;
}

TEST_F(DrawCommands, LineSegmentsUndoCloseAndContinue)
{
    std::string out = run({"LINE", "0,0", "1,0", "5,5", "U", "1,1", "C"});
    EXPECT_TRUE(contains(out, "From point: 0,0\nTo point: 1,0\nTo point: 5,5\nTo point: U"
                              "\nTo point: 1,1\nTo point: C"))
        << out;
    EXPECT_EQ(live_entities(), 3);
    cad::Entity *closing = last();
    EXPECT_EQ(group(closing, 10)->real[0], 1);
    EXPECT_EQ(group(closing, 11)->real[0], 0);
    EXPECT_EQ(group(closing, 11)->real[1], 0);

    // Close needs two segments; Enter at "From point:" goes on from the
    // last line's end.
    out = run({"LINE", "", "3,0", "C", ""});
    EXPECT_TRUE(contains(out, "To point: C\nInvalid point.")) << out;
    EXPECT_EQ(group(last(), 10)->real[0], 0);
    EXPECT_EQ(group(last(), 11)->real[0], 3);
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(DrawCommands, EraseFromArgumentsAndTypedSelections)
{
    run({"LINE", "0,0", "1,0", "", "LINE", "0,5", "1,5", "", "LINE", "9,9", "9,10", ""});
    EXPECT_EQ(live_entities(), 3);
    ads_name ent;
    ASSERT_EQ(ads_entlast(ent), RTNORM);
    user({});
    EXPECT_EQ(ads_command(RTSTR, "_.ERASE", RTENAME, ent, RTSTR, "", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(live_entities(), 2);

    std::string out = run({"ERASE", "W", "-1,-1", "2,1", "R", "0.5,0", "A", "0.5,0", "", "ERASE",
                           "ALL", ""});
    EXPECT_TRUE(contains(out, "Select objects: W\nFirst corner: -1,-1\nOther corner: 2,1\n1 found"
                              "\nSelect objects: R\nRemove objects: 0.5,0\n1 found, 1 removed"
                              "\nRemove objects: A\nSelect objects: 0.5,0\n1 found"))
        << out;
    EXPECT_EQ(live_entities(), 0);

    // A selection set given by the application.
    run({"LINE", "0,0", "1,0", "", "LINE", "0,5", "1,5", ""});
    ads_name ss;
    ASSERT_EQ(ads_ssget("X", nullptr, nullptr, nullptr, ss), RTNORM);
    user({});
    EXPECT_EQ(ads_command(RTSTR, "_.ERASE", RTPICKS, ss, RTSTR, "", 0), RTNORM);
    EXPECT_EQ(ads_ssfree(ss), RTNORM);
    EXPECT_EQ(live_entities(), 0);
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(DrawCommands, ListShowsPropertiesByNameWithEscapesVisible)
{
    // Group 1 holds an Arabic escape pair (127, 0xC7), a control byte, a
    // backslash and a quote; group 999 is one LIST has no name for.
    const char stored[] = "a\x7F\xC7\x01\\\"z";
    ads_point at = {1, 2, 0};
    ListOwner list(ads_buildlist(RTDXF0, "TEXT", 10, at, 40, 1.0, 1, stored, 50, M_PI / 6,
                                 999, "note", 0));
    ASSERT_EQ(ads_entmake(list.get()), RTNORM);
    std::string text = cad::handle_text(last()->handle);
    run({"LINE", "0,0", "3,4", ""});
    std::string line = cad::handle_text(last()->handle);
    // The other kinds the host models: a circle, a quarter arc, a point, a
    // closed polyline whose second side is an arc (bulge 0.5: radius 1.875
    // over a chord of 3, the segment's area added outside), a paragraph, and
    // a polyline of VERTEX entities.
    std::vector<std::string> handles;
    for (const char *made : {"(entmake '((0 . \"CIRCLE\") (10 2.0 2.0 0.0) (40 . 1.0)))",
                             "(entmake '((0 . \"ARC\") (10 1.0 1.0 0.0) (40 . 1.0) (50 . 0.0)"
                             " (51 . 1.5707963267949)))",
                             "(entmake '((0 . \"POINT\") (10 3.0 4.0 0.0)))",
                             "(entmake '((0 . \"LWPOLYLINE\") (90 . 3) (70 . 1) (10 0.0 0.0)"
                             " (10 4.0 0.0) (42 . 0.5) (10 4.0 3.0)))",
                             "(entmake '((0 . \"MTEXT\") (10 1.0 1.0 0.0) (40 . 0.2) (41 . 2.0)"
                             " (71 . 1) (72 . 1) (1 . \"note\") (11 1.0 0.0 0.0)))"}) {
        run({made});
        handles.push_back(cad::handle_text(last()->handle));
    }
    // An open polyline of its own vertices.
    run({"(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0)))",
         "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (40 . 0.25)))",
         "(entmake '((0 . \"VERTEX\") (10 3.0 4.0 0.0)))", "(entmake '((0 . \"SEQEND\")))"});
    handles.push_back(cad::handle_text(last()->handle));
    std::string out = run({"LIST", "C", "-1,-1", "5,5", ""});
    const std::string expected[] = {
        "\n                  TEXT      Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + text +
        "\nStyle = STANDARD    Font file = txt"
        "\n            start point, X=   1.0000  Y=   2.0000  Z=   0.0000"
        "\n          height    1.0000"
        "\n          text a\\x7F\xC7\\x01\\\\\"z"
        "\n          rotation angle     30"
        "\n          width scale factor    1.0000"
        "\n          obliquing angle      0"
        "\n          generation normal"
        "\n          group 999 note",
        "\n                  LINE      Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + line +
        "\n             from point, X=   0.0000  Y=   0.0000  Z=   0.0000"
        "\n               to point, X=   3.0000  Y=   4.0000  Z=   0.0000"
        "\n          Length =    5.0000,  Angle in XY Plane =     53"
        "\n                  Delta X =    3.0000, Delta Y =    4.0000, Delta Z =    0.0000",
        "\n                  CIRCLE    Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + handles[0] +
        "\n           center point, X=   2.0000  Y=   2.0000  Z=   0.0000"
        "\n          radius    1.0000"
        "\n          circumference    6.2832"
        "\n          area    3.1416\n",
        "\n                   Handle = " + handles[1] +
        "\n           center point, X=   1.0000  Y=   1.0000  Z=   0.0000"
        "\n          radius    1.0000"
        "\n          start angle      0"
        "\n          end angle     90"
        "\n          length    1.5708\n",
        "\n                  POINT     Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + handles[2] +
        "\n               at point, X=   3.0000  Y=   4.0000  Z=   0.0000\n",
        "\n                  LWPOLYLINE Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + handles[3] +
        "\n          Closed"
        "\n          area    7.5725"
        "\n          perimeter   12.4774"
        "\n          at point X=   0.0000  Y=   0.0000  Z=   0.0000"
        "\n          at point X=   4.0000  Y=   0.0000  Z=   0.0000"
        "\n            bulge    0.5000"
        "\n          at point X=   4.0000  Y=   3.0000  Z=   0.0000\n",
        "\n          direction left to right"
        "\n       X-axis direction, X=   1.0000  Y=   0.0000  Z=   0.0000"
        "\n          contents note",
        "\n                  POLYLINE  Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + handles[5] +
        "\n          Open"
        "\n          area    0.0000"
        "\n          length    5.0000"
        "\n                  VERTEX    Layer: 0"
        "\n                            Space: Model space"
        "\n                   Handle = " + cad::handle_text(last()->handle + 1) +
        "\n               at point, X=   0.0000  Y=   0.0000  Z=   0.0000"
        "\n            starting width    0.2500\n",
    };
    // No group of a modelled kind is left unnamed but the unknown 999.
    EXPECT_EQ(out.find("group "), out.find("group 999 note"));
    EXPECT_EQ(out.find("group "), out.rfind("group ")) << out;
    for (const std::string &part : expected)
        EXPECT_TRUE(contains(out, part)) << part << "\nin\n" << out;
}

}  // namespace
