// Entity operations: the lists entget gives, entmake's defaults, entmod and
// its refusals, deletion toggling and the walk through the drawing.
#include <string>
#include <vector>

#include "platform/cad/db/errors.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/db/styles.h"
#include "tests/platform/cad/db/db_fixture.h"

namespace {

std::vector<short> codes_of(const ListOwner &l)
{
    std::vector<short> codes;
    for (const resbuf *rb = l.get(); rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    return codes;
}

bool same_name(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

class EntityTest : public DbTest {};

TEST_F(EntityTest, TextListHasTheHostOrderAndDefaults)
{
    ads_name e;
    make_text("abc", 1, 2, e);
    ListOwner l(ads_entget(e));
    ASSERT_TRUE(l);
    EXPECT_EQ(codes_of(l), (std::vector<short>{-1, 0, 5, 8, 10, 40, 1, 50, 41, 51, 7, 71, 72, 210, 73}));
    EXPECT_TRUE(same_name(group(l, -1)->resval.rlname, e));
    EXPECT_STREQ(group(l, 8)->resval.rstring, "0");
    EXPECT_STREQ(group(l, 7)->resval.rstring, "STANDARD");
    EXPECT_DOUBLE_EQ(group(l, 40)->resval.rreal, 0.2);  // TEXTSIZE
    EXPECT_DOUBLE_EQ(group(l, 41)->resval.rreal, 1.0);
    EXPECT_DOUBLE_EQ(group(l, 10)->resval.rpoint[1], 2.0);
}

TEST_F(EntityTest, JustifiedTextShowsItsAlignmentPoint)
{
    ads_point p = {5, 5, 0};
    ads_name e;
    make(ads_buildlist(RTDXF0, "TEXT", 10, p, 1, "x", 72, 1, 0), e);
    ListOwner l(ads_entget(e));
    const resbuf *a = group(l, 11);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->resval.rpoint[0], 5.0);
}

TEST_F(EntityTest, EntmakeTakesStyleAndHeightFromTheSessionAndStyle)
{
    cad::TextStyle tall;
    tall.name = "TALL";
    tall.fixed_height = 2.5;
    tall.width_factor = 0.8;
    tall.oblique = 0.25;
    ASSERT_TRUE(cad::put_style(tall));
    resbuf v{};
    v.restype = RTSTR;
    v.resval.rstring = const_cast<char *>("TALL");
    ASSERT_EQ(ads_setvar("TEXTSTYLE", &v), RTNORM);
    ads_name e;
    make_text("a", 0, 0, e);
    ListOwner l(ads_entget(e));
    EXPECT_STREQ(group(l, 7)->resval.rstring, "TALL");
    EXPECT_DOUBLE_EQ(group(l, 40)->resval.rreal, 2.5);
    EXPECT_DOUBLE_EQ(group(l, 41)->resval.rreal, 0.8);
    EXPECT_DOUBLE_EQ(group(l, 51)->resval.rreal, 0.25);
}

TEST_F(EntityTest, HandlesAreUniqueAndRisingAndSeedFollows)
{
    ads_name a, b;
    make_line(0, 0, 1, 1, a);
    make_line(0, 0, 2, 2, b);
    ListOwner la(ads_entget(a)), lb(ads_entget(b));
    auto ha = cad::parse_handle(group(la, 5)->resval.rstring);
    auto hb = cad::parse_handle(group(lb, 5)->resval.rstring);
    ASSERT_TRUE(ha && hb);
    EXPECT_LT(*ha, *hb);
    EXPECT_GT(cad::database().handseed(), *hb);
}

TEST_F(EntityTest, TheLastHandleIsGivenOnceAndThenNothingIsMade)
{
    cad::database().set_handseed(cad::Database::kLastHandle - 1);
    ads_name before, a, b;
    make_line(0, 0, 1, 1, before);
    make_line(0, 0, 1, 1, a);
    ListOwner la(ads_entget(a));
    ASSERT_NE(la.get(), nullptr);
    EXPECT_STREQ(group(la, 5)->resval.rstring, "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(cad::database().handles_left(), 0u);
    cad::transcript().clear();
    make_line(0, 0, 2, 2, b);
    EXPECT_EQ(b[0], 0) << "an entity made without a handle";
    EXPECT_EQ(errno_value(), 22);
    EXPECT_EQ(cad::transcript().text(), "\nEvery handle of this drawing has been given; no new object can be made.");
    EXPECT_EQ(cad::database().new_handle(), 0u);
    EXPECT_EQ(cad::database().handseed(), cad::Database::kLastHandle);
}

TEST_F(EntityTest, EntmodChangesNamedGroupsAndKeepsTheRest)
{
    ads_name e;
    make_text("old", 0, 0, e);
    ListOwner l(ads_entget(e));
    resbuf *text = const_cast<resbuf *>(group(l, 1));
    acad_free(text->resval.rstring);
    text->resval.rstring = acad__strdup("new");
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    ListOwner after(ads_entget(e));
    EXPECT_STREQ(group(after, 1)->resval.rstring, "new");

    // A short list changes only what it names.
    ads_point p = {7, 8, 0};
    ListOwner small(ads_buildlist(-1, e, 10, p, 0));
    ASSERT_EQ(ads_entmod(small.get()), RTNORM);
    ListOwner last(ads_entget(e));
    EXPECT_STREQ(group(last, 1)->resval.rstring, "new");
    EXPECT_DOUBLE_EQ(group(last, 10)->resval.rpoint[0], 7.0);
}

TEST_F(EntityTest, EntmodMakesAMissingLayer)
{
    ads_name e;
    make_text("t", 0, 0, e);
    ListOwner l(ads_buildlist(-1, e, 8, "NOTES", 0));
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    ListOwner layer(ads_tblsearch("LAYER", "notes", 0));
    EXPECT_TRUE(layer);
}

// Extended data beyond the 16383 bytes an entity has room for: 70 strings
// of 250 bytes.
resbuf *big_xdata(const ads_name e)
{
    EXPECT_EQ(ads_regapp("BULK"), RTNORM);
    resbuf *list = ads_buildlist(-1, e, -3, 1001, "BULK", 0);
    resbuf *tail = list;
    while (tail->rbnext)
        tail = tail->rbnext;
    std::string chunk(250, 'x');
    for (int i = 0; i < 70; ++i)
        tail = tail->rbnext = ads_buildlist(1000, chunk.c_str(), 0);
    return list;
}

TEST_F(EntityTest, EntmodRefusalsSetErrno)
{
    ads_name e, deleted;
    make_text("t", 0, 0, e);
    make_text("d", 0, 0, deleted);
    ASSERT_EQ(ads_entdel(deleted), RTNORM);
    ads_name bogus = {e[0] + 1000, e[1]};
    std::string too_long(cad::text_string_limit + 1, 'x');
    std::string at_limit(cad::text_string_limit, 'x');
    struct Case {
        const char *what;
        resbuf *list;
        short errno_expected;  // 0: accepted
    } cases[] = {
        {"type change", ads_buildlist(-1, e, RTDXF0, "LINE", 0), cad::errno_type_change},
        {"no name", ads_buildlist(1, "x", 0), cad::errno_bad_name},
        {"unknown name", ads_buildlist(-1, bogus, 1, "x", 0), cad::errno_bad_name},
        {"deleted entity", ads_buildlist(-1, deleted, 1, "x", 0), cad::errno_deleted_entity},
        {"handle change", ads_buildlist(-1, e, 5, "FFFF", 0), cad::errno_handle_change},
        {"missing style", ads_buildlist(-1, e, 7, "NOSUCH", 0), cad::errno_bad_style},
        {"bad layer name", ads_buildlist(-1, e, 8, "a*b", 0), cad::errno_bad_layer},
        {"missing linetype", ads_buildlist(-1, e, 6, "DASHDOT", 0), cad::errno_bad_linetype},
        {"linetype by layer", ads_buildlist(-1, e, 6, "BYLAYER", 0), 0},
        {"string too long", ads_buildlist(-1, e, 1, too_long.c_str(), 0), cad::errno_out_of_range},
        {"zero height", ads_buildlist(-1, e, 40, 0.0, 0), cad::errno_bad_field},
        {"justification out of range", ads_buildlist(-1, e, 72, 9, 0), cad::errno_bad_field},
        {"value type instead of a group code", ads_buildlist(-1, e, RTSTR, "x", 0), cad::errno_bad_field},
        {"string at the limit", ads_buildlist(-1, e, 1, at_limit.c_str(), 0), 0},
        {"colour past 256", ads_buildlist(-1, e, 62, 257, 0), cad::errno_bad_color},
        {"colour by layer", ads_buildlist(-1, e, 62, 256, 0), 0},
        {"unregistered application", ads_buildlist(-1, e, -3, 1001, "NOAPP", 1000, "x", 0), cad::errno_bad_field},
        {"extended data past its room", big_xdata(e), cad::errno_out_of_range},
    };
    for (Case &c : cases) {
        ListOwner owner(c.list);
        ListOwner before(ads_entget(e));
        int rc = ads_entmod(c.list);
        if (c.errno_expected == 0) {
            EXPECT_EQ(rc, RTNORM) << c.what;
            continue;
        }
        EXPECT_EQ(rc, RTERROR) << c.what;
        EXPECT_EQ(errno_value(), c.errno_expected) << c.what;
        ListOwner after(ads_entget(e));
        EXPECT_STREQ(group(after, 1)->resval.rstring, group(before, 1)->resval.rstring) << c.what;
    }
}

TEST_F(EntityTest, EntmakeRefusals)
{
    ads_point p = {0, 0, 0};
    struct Case {
        const char *what;
        resbuf *list;
        short errno_expected;
    } cases[] = {
        {"no type", ads_buildlist(10, p, 1, "x", 0), cad::errno_bad_entity_type},
        {"type not leading", ads_buildlist(10, p, RTDXF0, "TEXT", 1, "x", 0), cad::errno_bad_entity_type},
        {"unknown type", ads_buildlist(RTDXF0, "WIDGET", 10, p, 0), cad::errno_bad_entity_type},
        {"text without string", ads_buildlist(RTDXF0, "TEXT", 10, p, 0), cad::errno_bad_field},
        {"line without end", ads_buildlist(RTDXF0, "LINE", 10, p, 0), cad::errno_bad_field},
        {"insert of no block", ads_buildlist(RTDXF0, "INSERT", 2, "NONE", 10, p, 0), cad::errno_bad_block},
        {"attrib without insert", ads_buildlist(RTDXF0, "ATTRIB", 10, p, 1, "v", 2, "T", 0), cad::errno_bad_entity_type},
        {"seqend without insert", ads_buildlist(RTDXF0, "SEQEND", 0), cad::errno_bad_entity_type},
        {"endblk without block", ads_buildlist(RTDXF0, "ENDBLK", 0), cad::errno_bad_entity_type},
        {"missing style", ads_buildlist(RTDXF0, "TEXT", 10, p, 1, "x", 7, "NOSUCH", 0), cad::errno_bad_style},
        {"circle of radius 0", ads_buildlist(RTDXF0, "CIRCLE", 10, p, 40, 0.0, 0), cad::errno_zero_value},
        {"arc of negative radius", ads_buildlist(RTDXF0, "ARC", 10, p, 40, -1.0, 50, 0.0, 51, 1.0, 0),
         cad::errno_out_of_range},
        {"colour past 256", ads_buildlist(RTDXF0, "LINE", 10, p, 11, p, 62, 300, 0), cad::errno_bad_color},
        {"negative colour", ads_buildlist(RTDXF0, "LINE", 10, p, 11, p, 62, -1, 0), cad::errno_bad_color},
        {"unregistered application", ads_buildlist(RTDXF0, "LINE", 10, p, 11, p, -3, 1001, "NOAPP", 1000, "x", 0),
         cad::errno_bad_field},
    };
    for (Case &c : cases) {
        ListOwner owner(c.list);
        EXPECT_EQ(ads_entmake(c.list), RTERROR) << c.what;
        EXPECT_EQ(errno_value(), c.errno_expected) << c.what;
    }
    ads_name last;
    EXPECT_EQ(ads_entlast(last), RTERROR);
}

TEST_F(EntityTest, RtDxf0StandsForGroupZero)
{
    ads_point a = {0, 0, 0}, b = {1, 1, 0};
    resbuf *list = ads_buildlist(10, a, 11, b, 0);
    resbuf *type = ads_newrb(RTDXF0);
    type->resval.rstring = acad__strdup("LINE");
    type->rbnext = list;
    ListOwner owner(type);
    ASSERT_EQ(ads_entmake(type), RTNORM);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    EXPECT_EQ(type_of(e), "LINE");
}

TEST_F(EntityTest, EntmakeIgnoresAnotherEntitysNameAndHandle)
{
    ads_name a;
    make_text("a", 0, 0, a);
    ListOwner l(ads_entget(a));
    ASSERT_EQ(ads_entmake(l.get()), RTNORM);
    ads_name b;
    ASSERT_EQ(ads_entlast(b), RTNORM);
    EXPECT_FALSE(same_name(a, b));
    ListOwner lb(ads_entget(b));
    EXPECT_STRNE(group(lb, 5)->resval.rstring, group(l, 5)->resval.rstring);
}

// The contents groups of an entget list, as "code:text".
std::vector<std::string> mtext_chunks(const ads_name e)
{
    ListOwner l(ads_entget(e));
    std::vector<std::string> chunks;
    for (const resbuf *rb = l.get(); rb; rb = rb->rbnext)
        if (rb->restype == 3 || rb->restype == 1)
            chunks.push_back(std::to_string(rb->restype) + ":" + rb->resval.rstring);
    return chunks;
}

TEST_F(EntityTest, MtextChunksAreJoinedAndComeBackInChunksOf250)
{
    std::string a(250, 'a'), b(250, 'b');
    ads_point p = {0, 0, 0};
    ads_name e;
    make(ads_buildlist(RTDXF0, "MTEXT", 10, p, 3, (a + b).c_str(), 3, "c", 1, "end", 0), e);
    EXPECT_EQ(cad::find_group(cad::database().find(e)->groups, 1)->text, a + b + "cend");
    // Two full chunks in group 3, the rest in group 1.
    EXPECT_EQ(mtext_chunks(e), (std::vector<std::string>{"3:" + a, "3:" + b, "1:cend"}));
    // The list goes back whole through entmod.
    ListOwner l(ads_entget(e));
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    EXPECT_EQ(cad::find_group(cad::database().find(e)->groups, 1)->text, a + b + "cend");
    // A list of its own chunks replaces the contents.
    ListOwner mod(ads_buildlist(-1, e, 3, b.c_str(), 1, "x", 0));
    ASSERT_EQ(ads_entmod(mod.get()), RTNORM);
    EXPECT_EQ(mtext_chunks(e), (std::vector<std::string>{"3:" + b, "1:x"}));
    // Exactly 250 bytes stay in group 1.
    ListOwner whole(ads_buildlist(-1, e, 1, a.c_str(), 0));
    ASSERT_EQ(ads_entmod(whole.get()), RTNORM);
    EXPECT_EQ(mtext_chunks(e), (std::vector<std::string>{"1:" + a}));
}

TEST_F(EntityTest, EntdelTogglesAndRestoresInPlace)
{
    ads_name a, b, c, got;
    make_text("a", 0, 0, a);
    make_text("b", 0, 0, b);
    make_text("c", 0, 0, c);
    ASSERT_EQ(ads_entdel(c), RTNORM);
    ASSERT_EQ(ads_entlast(got), RTNORM);
    EXPECT_TRUE(same_name(got, b));
    EXPECT_EQ(ads_entget(c), nullptr);
    ASSERT_EQ(ads_entdel(b), RTNORM);
    ASSERT_EQ(ads_entnext(a, got), RTERROR);
    EXPECT_EQ(errno_value(), cad::errno_end_of_entities);
    ASSERT_EQ(ads_entdel(b), RTNORM);  // restored between a and the deleted c
    ASSERT_EQ(ads_entnext(a, got), RTNORM);
    EXPECT_TRUE(same_name(got, b));
    ASSERT_EQ(ads_entdel(c), RTNORM);
    ASSERT_EQ(ads_entlast(got), RTNORM);
    EXPECT_TRUE(same_name(got, c));
}

TEST_F(EntityTest, WalkStepsIntoAttributesAndEntlastSkipsThem)
{
    ads_name line, insert, e;
    make_line(0, 0, 1, 1, line);
    make_door_block_and_insert(insert);
    EXPECT_EQ(type_of(insert), "INSERT");
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    EXPECT_TRUE(same_name(e, line));
    std::vector<std::string> walk;
    for (int rc = ads_entnext(line, e); rc == RTNORM; rc = ads_entnext(e, e))
        walk.push_back(type_of(e));
    EXPECT_EQ(walk, (std::vector<std::string>{"INSERT", "ATTRIB", "SEQEND"}));

    // The SEQEND names its INSERT; it cannot be modified.
    ads_name attrib, seqend;
    ads_entnext(insert, attrib);
    ads_entnext(attrib, seqend);
    ListOwner s(ads_entget(seqend));
    EXPECT_TRUE(same_name(group(s, -2)->resval.rlname, insert));
    EXPECT_EQ(ads_entmod(s.get()), RTERROR);
    EXPECT_EQ(errno_value(), cad::errno_seqend);

    // Deleting the INSERT takes its attributes along.
    ASSERT_EQ(ads_entdel(insert), RTNORM);
    EXPECT_EQ(ads_entnext(line, e), RTERROR);
    ASSERT_EQ(ads_entdel(insert), RTNORM);
    ASSERT_EQ(ads_entnext(line, e), RTNORM);
    EXPECT_TRUE(same_name(e, insert));
    EXPECT_EQ(ads_entdel(attrib), RTERROR);
}

TEST_F(EntityTest, UnfinishedInsertIsDroppedByAnotherEntity)
{
    ads_name insert, line, last;
    make_door_block_and_insert(insert);
    ads_point at = {0, 0, 0};
    ListOwner ins(ads_buildlist(RTDXF0, "INSERT", 66, 1, 2, "DOOR", 10, at, 0));
    ASSERT_EQ(ads_entmake(ins.get()), RTNORM);
    make_line(0, 0, 5, 5, line);
    ASSERT_EQ(ads_entlast(last), RTNORM);
    EXPECT_TRUE(same_name(last, line));
    ListOwner seq(ads_buildlist(RTDXF0, "SEQEND", 0));
    EXPECT_EQ(ads_entmake(seq.get()), RTERROR);
    // Entmake of no list abandons an unfinished INSERT too.
    ASSERT_EQ(ads_entmake(ins.get()), RTNORM);
    ASSERT_EQ(ads_entmake(nullptr), RTNORM);
    EXPECT_EQ(ads_entmake(seq.get()), RTERROR);
    ads_name e;
    ASSERT_EQ(ads_entnext(insert, e), RTNORM);  // the first INSERT's ATTRIB
    EXPECT_EQ(type_of(e), "ATTRIB");
}

TEST_F(EntityTest, RedrawKeepsHighlightState)
{
    ads_name insert, attrib;
    make_door_block_and_insert(insert);
    ads_entnext(insert, attrib);
    cad::Database &db = cad::database();
    ASSERT_EQ(ads_redraw(insert, 3), RTNORM);
    EXPECT_TRUE(db.find(insert)->highlighted);
    EXPECT_TRUE(db.find(attrib)->highlighted);
    ASSERT_EQ(ads_redraw(insert, 4), RTNORM);
    EXPECT_FALSE(db.find(insert)->highlighted);
    ASSERT_EQ(ads_redraw(insert, 2), RTNORM);
    EXPECT_TRUE(db.find(insert)->blanked);
    ASSERT_EQ(ads_redraw(insert, 1), RTNORM);
    EXPECT_FALSE(db.find(insert)->blanked);
    EXPECT_EQ(ads_redraw(insert, 5), RTERROR);
    EXPECT_EQ(ads_entupd(insert), RTNORM);
}

TEST_F(EntityTest, UnknownTypesAreCarriedThroughUntouched)
{
    cad::Entity wipe;
    wipe.type = "WIPEOUT";
    wipe.groups = {cad::Group::str(100, "AcDbEntity"), cad::Group::ref(330, 0x1F),
                   cad::Group::str(100, "AcDbWipeout"), cad::Group::pt(10, 1, 2, 0),
                   cad::Group::whole(90, 7), cad::Group::pt(14, 3, 4, 0),
                   cad::Group::pt(14, 5, 6, 0)};
    cad::Entity *added = cad::database().add_entity(wipe);
    ASSERT_NE(added, nullptr);
    ads_name e;
    cad::database().name_of(*added, e);
    ListOwner l(ads_entget(e));
    EXPECT_EQ(codes_of(l), (std::vector<short>{-1, 0, 5, 8, 100, 330, 100, 10, 90, 14, 14}));
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    EXPECT_EQ(added->groups.size(), wipe.groups.size());
    for (std::size_t i = 0; i < wipe.groups.size(); ++i)
        EXPECT_TRUE(added->groups[i] == wipe.groups[i]) << "group " << i;
}

TEST_F(EntityTest, EntgetxReturnsExtendedDataOfNamedApplications)
{
    ads_point p = {0, 0, 0};
    ASSERT_EQ(ads_regapp("QX"), RTNORM);
    ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
    ListOwner l(ads_buildlist(RTDXF0, "LINE", 10, p, 11, p, -3, 1001, "QX", 1000, "kept",
                              1001, "OTHER", 1070, 5, 0));
    ASSERT_EQ(ads_entmake(l.get()), RTNORM);
    ads_name e;
    ads_entlast(e);
    ListOwner plain(ads_entget(e));
    EXPECT_EQ(group(plain, -3), nullptr);
    ListOwner apps(ads_buildlist(RTSTR, "qx", 0));
    ListOwner x(ads_entgetx(e, apps.get()));
    ASSERT_NE(group(x, -3), nullptr);
    EXPECT_STREQ(group(x, 1000)->resval.rstring, "kept");
    EXPECT_EQ(group(x, 1070), nullptr);
}

TEST_F(EntityTest, NamesFromAnotherDrawingDoNotResolve)
{
    ads_name e;
    make_text("a", 0, 0, e);
    cad::install_database(std::make_unique<cad::Database>());
    EXPECT_EQ(ads_entget(e), nullptr);
    EXPECT_EQ(errno_value(), cad::errno_bad_name);
}

TEST_F(EntityTest, EntmodOfTheLastEntityKeepsItLast)
{
    ads_name a, b, last;
    make_text("a", 0, 0, a);
    make_text("b", 0, 0, b);
    ListOwner l(ads_buildlist(-1, a, 1, "changed", 0));
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    ASSERT_EQ(ads_entlast(last), RTNORM);
    EXPECT_TRUE(same_name(last, b));
}

TEST_F(EntityTest, JournalRecordsChangesThatUndoReverses)
{
    std::vector<cad::Change> changes;
    cad::database().journal = [&](const cad::Change &c) { changes.push_back(c); };
    ads_name e, last;
    make_text("first", 0, 0, e);
    ListOwner l(ads_buildlist(-1, e, 1, "second", 0));
    ASSERT_EQ(ads_entmod(l.get()), RTNORM);
    ASSERT_EQ(ads_entdel(e), RTNORM);
    cad::database().journal = nullptr;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, cad::Change::Added);
    EXPECT_EQ(changes[1].kind, cad::Change::Modified);
    EXPECT_EQ(changes[2].kind, cad::Change::DeleteToggled);

    cad::database().undo(changes[2]);
    ListOwner restored(ads_entget(e));
    ASSERT_TRUE(restored);
    EXPECT_STREQ(group(restored, 1)->resval.rstring, "second");
    cad::database().undo(changes[1]);
    ListOwner before(ads_entget(e));
    EXPECT_STREQ(group(before, 1)->resval.rstring, "first");
    cad::database().undo(changes[0]);
    EXPECT_EQ(ads_entlast(last), RTERROR);
}

TEST_F(EntityTest, BlockDefinitionsByEntmake)
{
    ads_name insert;
    make_door_block_and_insert(insert);
    ads_point o = {0, 0, 0};
    ListOwner again(ads_buildlist(RTDXF0, "BLOCK", 2, "door", 70, 0, 10, o, 0));
    EXPECT_EQ(ads_entmake(again.get()), RTERROR);  // the name is taken
    EXPECT_EQ(errno_value(), cad::errno_bad_block);
    ListOwner nameless(ads_buildlist(RTDXF0, "BLOCK", 70, 0, 10, o, 0));
    EXPECT_EQ(ads_entmake(nameless.get()), RTERROR);
    // Entities made inside an unfinished definition are not in the drawing.
    ListOwner b(ads_buildlist(RTDXF0, "BLOCK", 2, "MARK", 70, 0, 10, o, 0));
    ASSERT_EQ(ads_entmake(b.get()), RTNORM);
    ads_name line;
    make_line(0, 0, 1, 0, line);
    EXPECT_EQ(line[0], insert[0]);  // entlast still names the INSERT
    ListOwner end(ads_buildlist(RTDXF0, "ENDBLK", 0));
    ASSERT_EQ(ads_entmake(end.get()), RTNORM);
    ListOwner mark(ads_tblsearch("BLOCK", "MARK", 0));
    ASSERT_TRUE(mark);
    ads_name first = {group(mark, -2)->resval.rlname[0], group(mark, -2)->resval.rlname[1]};
    EXPECT_EQ(type_of(first), "LINE");
}
