// Picking one entity: entsel, nentselp and nentsel.
#include "platform/cad/db/errors.h"
#include "tests/platform/cad/select/select_fixture.h"

using cad::InputEvent;

class EntityPickTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        make_line(0, 0, 10, 0, line_);
        make_text("label", 0, 5, text_);
        make_door_block_and_insert(insert_);  // ATTRIB at (101, 1), line at y 0 from x 100
        ads_entnext(insert_, attrib_);
    }
    ads_name line_, text_, insert_, attrib_;
};

TEST_F(EntityPickTest, EntselOutcomes)
{
    struct Case {
        const char *what;
        InputEvent event;
        int rc;
        short errno_expected;
        const long *expected;  // null: no entity
    } cases[] = {
        {"pick on the line", InputEvent::pick(5, 0.5), RTNORM, 0, line_},
        {"pick inside the text box", InputEvent::pick(0.3, 5.1), RTNORM, 0, text_},
        {"pick on the attribute", InputEvent::pick(101.2, 1.5), RTNORM, 0, insert_},
        {"pick on the block's line", InputEvent::pick(105, 0.2), RTNORM, 0, insert_},
        {"typed point", InputEvent::line("9,0"), RTNORM, 0, line_},
        {"miss", InputEvent::pick(50, 50), RTERROR, cad::errno_pick_failed, nullptr},
        {"Enter", InputEvent::enter(), RTERROR, cad::errno_null_response, nullptr},
        {"cancel", InputEvent::cancel(), RTCAN, 0, nullptr},
        {"by handle", InputEvent::pick_handle(handle_of(text_)), RTNORM, 0, text_},
        {"unknown handle", InputEvent::pick_handle("FFFFF"), RTERROR, cad::errno_pick_failed, nullptr},
    };
    for (Case &c : cases) {
        input({c.event});
        ads_name got = {0, 0};
        ads_point pt;
        EXPECT_EQ(ads_entsel("\nSelect object: ", got, pt), c.rc) << c.what;
        if (c.rc == RTERROR) {
            EXPECT_EQ(errno_value(), c.errno_expected) << c.what;
        }
        if (c.expected) {
            EXPECT_EQ(got[0], c.expected[0]) << c.what;
        }
    }
    EXPECT_NE(cad::transcript().text().find("Select object: "), std::string::npos);
}

// What QXBOLDEN tells apart: a miss (ERRNO 7) from Enter (ERRNO 52).
TEST_F(EntityPickTest, NentselOutcomes)
{
    struct Case {
        const char *what;
        InputEvent event;
        int rc;
        short errno_expected;
        const long *expected;
    } cases[] = {
        {"pick on the text", InputEvent::pick(0.3, 5.1), RTNORM, 0, text_},
        {"pick on the attribute", InputEvent::pick(101.2, 1.5), RTNORM, 0, attrib_},
        {"the attribute by handle", InputEvent::pick_handle(handle_of(attrib_)), RTNORM, 0, attrib_},
        {"miss", InputEvent::pick(50, 50), RTERROR, cad::errno_pick_failed, nullptr},
        {"Enter", InputEvent::enter(), RTERROR, cad::errno_null_response, nullptr},
        {"cancel", InputEvent::cancel(), RTCAN, 0, nullptr},
    };
    EXPECT_EQ(cad::errno_pick_failed, 7);
    EXPECT_EQ(cad::errno_null_response, 52);
    for (Case &c : cases) {
        input({c.event});
        ads_name got = {0, 0};
        ads_point pt, xf[4];
        resbuf *refs = nullptr;
        EXPECT_EQ(ads_nentsel("\nSelect text to bolden: ", got, pt, xf, &refs), c.rc) << c.what;
        ListOwner owner(refs);
        if (c.rc == RTERROR) {
            EXPECT_EQ(errno_value(), c.errno_expected) << c.what;
        }
        if (c.expected) {
            EXPECT_EQ(got[0], c.expected[0]) << c.what;
        }
    }
}

TEST_F(EntityPickTest, InvalidAnswerAsksAgain)
{
    input({InputEvent::line("nonsense"), InputEvent::pick(5, 0)});
    ads_name got;
    ads_point pt;
    ASSERT_EQ(ads_entsel(nullptr, got, pt), RTNORM);
    EXPECT_EQ(got[0], line_[0]);
    EXPECT_DOUBLE_EQ(pt[0], 5.0);
}

TEST_F(EntityPickTest, ADialogActionWithNoDialogOpenIsAScriptError)
{
    input({InputEvent::dialog(cad::DialogAction::Click, "accept"), InputEvent::pick(5, 0)});
    ads_name got;
    ads_point pt;
    EXPECT_EQ(ads_entsel("\nSelect object: ", got, pt), RTCAN);
    ASSERT_TRUE(cad::input_failure().has_value());
    EXPECT_EQ(cad::input_failure()->message, "no dialog is open for \"dialog click accept\"");
    cad::clear_input_failure();
}

TEST_F(EntityPickTest, NestedPickOfAnAttributeGivesTheAttrib)
{
    input({InputEvent::pick(101.2, 1.5)});
    ads_name got;
    ads_point pt;
    ads_matrix m;
    resbuf *refs = reinterpret_cast<resbuf *>(1);
    ASSERT_EQ(ads_nentselp("\nSelect: ", got, pt, 0, m, &refs), RTNORM);
    EXPECT_EQ(got[0], attrib_[0]);
    EXPECT_EQ(refs, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_DOUBLE_EQ(m[i][j], i == j ? 1.0 : 0.0);
}

TEST_F(EntityPickTest, NestedPickIntoABlockGivesTheDefinitionsEntity)
{
    ads_point pt = {105, 0.2, 0};
    ads_name got;
    ads_matrix m;
    resbuf *refs = nullptr;
    ASSERT_EQ(ads_nentselp(nullptr, got, pt, 1, m, &refs), RTNORM);
    ListOwner owner(refs);
    EXPECT_EQ(type_of(got), "LINE");
    EXPECT_NE(got[0], line_[0]);
    EXPECT_DOUBLE_EQ(m[0][3], 100.0);  // the definition sits at the insertion point
    EXPECT_DOUBLE_EQ(m[0][0], 1.0);
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->restype, RTENAME);
    EXPECT_EQ(refs->resval.rlname[0], insert_[0]);
    EXPECT_EQ(refs->rbnext, nullptr);

    input({InputEvent::pick(105, 0.2)});
    ads_point xf[4];
    resbuf *refs2 = nullptr;
    ASSERT_EQ(ads_nentsel(nullptr, got, pt, xf, &refs2), RTNORM);
    ListOwner owner2(refs2);
    EXPECT_DOUBLE_EQ(xf[3][0], 100.0);  // the origin row
    EXPECT_DOUBLE_EQ(xf[0][0], 1.0);
}

TEST_F(EntityPickTest, DeletedEntitiesCannotBePicked)
{
    ASSERT_EQ(ads_entdel(line_), RTNORM);
    input({InputEvent::pick(5, 0)});
    ads_name got;
    ads_point pt;
    EXPECT_EQ(ads_entsel(nullptr, got, pt), RTERROR);
    EXPECT_EQ(errno_value(), cad::errno_pick_failed);
}

TEST_F(EntityPickTest, NestedReferencesGiveTheInnermostEntityAndEveryContainer)
{
    // FRAME holds DOOR at (0, 50) scaled by 2; a FRAME reference at (0, 100)
    // puts DOOR's line (0..10 at y 0) at x 0..20, y 150.
    ads_point o = {0, 0, 0}, door_at = {0, 50, 0}, frame_at = {0, 100, 0};
    ListOwner b(ads_buildlist(RTDXF0, "BLOCK", 2, "FRAME", 70, 0, 10, o, 0));
    ASSERT_EQ(ads_entmake(b.get()), RTNORM);
    ListOwner inner(ads_buildlist(RTDXF0, "INSERT", 2, "DOOR", 10, door_at, 41, 2.0, 42, 2.0, 0));
    ASSERT_EQ(ads_entmake(inner.get()), RTNORM);
    ListOwner end(ads_buildlist(RTDXF0, "ENDBLK", 0));
    ASSERT_EQ(ads_entmake(end.get()), RTNORM);
    ads_name frame;
    make(ads_buildlist(RTDXF0, "INSERT", 2, "FRAME", 10, frame_at, 0), frame);

    ads_point pt = {15, 150.3, 0};
    ads_name got;
    ads_matrix m;
    resbuf *refs = nullptr;
    ASSERT_EQ(ads_nentselp(nullptr, got, pt, 1, m, &refs), RTNORM);
    ListOwner owner(refs);
    EXPECT_EQ(type_of(got), "LINE");
    EXPECT_DOUBLE_EQ(m[0][0], 2.0);   // DOOR's scale
    EXPECT_DOUBLE_EQ(m[1][3], 150.0);  // both insertion points
    ASSERT_NE(refs, nullptr);
    ASSERT_NE(refs->rbnext, nullptr);
    ListOwner innermost(ads_entget(refs->resval.rlname));
    EXPECT_STREQ(group(innermost, 2)->resval.rstring, "DOOR");
    EXPECT_EQ(refs->rbnext->resval.rlname[0], frame[0]);
    EXPECT_EQ(refs->rbnext->rbnext, nullptr);
}
