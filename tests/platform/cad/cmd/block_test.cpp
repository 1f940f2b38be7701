// ATTDEF, BLOCK and INSERT: attribute definitions made interactively, moved
// into a block, and a reference to it with its attributes, walked as the
// application walks it (ads_entnext from the INSERT).
#include <cmath>

#include "command_session.h"
#include "host/owners.h"

namespace {

using BlockCommands = CommandSession;

// The entities from an INSERT on, as ads_entnext walks them: type and the
// value of one string group.
std::vector<std::pair<std::string, std::string>> walk_from(const cad::Entity *insert, int code)
{
    std::vector<std::pair<std::string, std::string>> out;
    ads_name name, next;
    cad::database().name_of(*insert, name);
    for (;;) {
        ListOwner data(ads_entget(name));
        if (!data)
            break;
        std::string type, value;
        for (const resbuf *rb = data.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0)
                type = rb->resval.rstring;
            if (rb->restype == code)
                value = rb->resval.rstring;
        }
        out.emplace_back(type, value);
        if (type == "SEQEND" || ads_entnext(name, next) != RTNORM)
            break;
        name[0] = next[0];
        name[1] = next[1];
    }
    return out;
}

TEST_F(BlockCommands, AttdefPromptsModesAndEntity)
{
    std::string out = run({"ATTDEF", "IV", "", "part_no", "Part number", "A-1", "1,1", "0.3", "90"});
    EXPECT_TRUE(contains(out, "Attribute modes -- Invisible:N Constant:N Verify:N Preset:N"
                              "\nEnter (ICVP) to change, RETURN when done: IV"
                              "\nAttribute modes -- Invisible:Y Constant:N Verify:Y Preset:N"))
        << out;
    EXPECT_TRUE(contains(out, "Attribute tag: part_no\nAttribute prompt: Part number"
                              "\nDefault attribute value: A-1\nJustify/Style/<Start point>: 1,1"
                              "\nHeight <0.2000>: 0.3\nRotation angle <0>: 90"))
        << out;
    cad::Entity *e = last();
    ASSERT_EQ(e->type, "ATTDEF");
    EXPECT_EQ(text(e, 2), "PART_NO");
    EXPECT_EQ(text(e, 3), "Part number");
    EXPECT_EQ(text(e, 1), "A-1");
    EXPECT_EQ(group(e, 70)->integer, 1 | 4);
    EXPECT_DOUBLE_EQ(group(e, 40)->real[0], 0.3);
    EXPECT_NEAR(group(e, 50)->real[0], M_PI / 2, 1e-12);

    // The modes are kept; a constant one asks only its value; Enter at the
    // start point goes below the last one; a justification sets 72 and 74.
    out = run({"ATTDEF", "IVC", "", "FIXED", "always this", "", "ATTDEF", "C", "", "LOW", "p", "d",
               "J", "BR", "4,0", "", ""});
    EXPECT_TRUE(contains(out, "Attribute tag: FIXED\nAttribute value: always this")) << out;
    e = last();
    EXPECT_EQ(text(e, 2), "LOW");
    EXPECT_EQ(group(e, 72)->integer, 2);
    EXPECT_EQ(group(e, 74)->integer, 1);
    EXPECT_EQ(group(e, 11)->real[0], 4);
    cad::Entity *fixed = cad::database().find(e->id - 1);
    EXPECT_EQ(group(fixed, 70)->integer, 2);
    EXPECT_EQ(text(fixed, 1), "always this");
    EXPECT_NEAR(group(fixed, 10)->real[0], 1 + 0.3 * 5.0 / 3.0, 1e-9);  // below, rotated 90
}

TEST_F(BlockCommands, AttdefThenBlockThenInsertEndToEnd)
{
    run({"LINE", "0,0", "2,0", "",
         "ATTDEF", "", "NAME", "Name", "nobody", "0,1", "", "",
         "ATTDEF", "C", "", "KIND", "valve", "0,2", "", "",
         "ATTDEF", "CP", "", "SIZE", "Size", "DN50", "0,3", "", "",
         "ATTDEF", "PV", "", "NOTE", "", "-", "0,4", "", ""});
    std::string out = run({"BLOCK", "TAGGED", "0,0", "ALL", "", "INSERT", "tagged", "10,10", "2", "",
                           "90", "Ada", "checked", "verified"});
    EXPECT_TRUE(contains(out, "Block name (or ?): TAGGED\nInsertion base point: 0,0\nSelect objects: ALL"
                              "\n5 found\nSelect objects: "))
        << out;
    EXPECT_TRUE(contains(out, "Block name (or ?): tagged\nInsertion point: 10,10"
                              "\nX scale factor <1> / Corner / XYZ: 2\nY scale factor (default=X): "
                              "\nRotation angle <0>: 90\nEnter attribute values\nName <nobody>: Ada"
                              "\nNOTE <->: checked\nVerify attribute values\nNOTE <checked>: verified"))
        << out;

    cad::Block *block = cad::database().find_block("TAGGED");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->entities.size(), 5u);
    EXPECT_EQ(block->flags & 2, 2);
    EXPECT_EQ(block->base[0], 0);
    int left = 0;
    for (cad::EntityId id : cad::database().drawing()) {
        const cad::Entity *e = cad::database().find(id);
        left += !e->deleted && !e->is_sub_entity();
    }
    EXPECT_EQ(left, 1);  // the INSERT; the selected entities went into the block

    cad::Entity *insert = last();
    ASSERT_EQ(insert->type, "INSERT");
    EXPECT_EQ(group(insert, 66)->integer, 1);
    EXPECT_EQ(text(insert, 2), "TAGGED");
    EXPECT_DOUBLE_EQ(group(insert, 41)->real[0], 2);
    EXPECT_DOUBLE_EQ(group(insert, 42)->real[0], 2);
    // Non-constant attributes in ATTDEF order; the preset one took its default.
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(walk_from(insert, 1), (std::vector<Row>{{"INSERT", ""}, {"ATTRIB", "Ada"},
                                                      {"ATTRIB", "DN50"}, {"ATTRIB", "verified"},
                                                      {"SEQEND", ""}}));
    EXPECT_EQ(walk_from(insert, 2)[1].second, "NAME");
    // The first attribute, at 0,1 in the block: scaled by 2, turned 90.
    cad::Entity *first = cad::database().next(insert);
    EXPECT_NEAR(group(first, 10)->real[0], 8, 1e-9);
    EXPECT_NEAR(group(first, 10)->real[1], 10, 1e-9);
    EXPECT_NEAR(group(first, 40)->real[0], 0.4, 1e-9);
    EXPECT_NEAR(group(first, 50)->real[0], M_PI / 2, 1e-9);

    // LIST shows the reference with its attributes.
    out = run({"LIST", "L", ""});
    EXPECT_TRUE(contains(out, "\n                  INSERT    Layer: 0\n")) << out;
    EXPECT_TRUE(contains(out, "\n       Block Name: \"TAGGED\"\n")) << out;
    EXPECT_TRUE(contains(out, "\n          X scale factor    2.0000\n")) << out;
    EXPECT_TRUE(contains(out, "\n          value Ada\n          tag NAME\n")) << out;
    EXPECT_TRUE(contains(out, "\n                  SEQEND    Layer: 0\n")) << out;
}

TEST_F(BlockCommands, NamesRefusedAndCornerScale)
{
    run({"LINE", "0,0", "1,1", ""});
    std::string out = run({"BLOCK", "bad<name", "B1", "0,0", "L", "", "BLOCK", "b1", "",
                           "INSERT", "NOSUCH", "B1", "5,5", "C", "7,8", "", "INSERT", "", "0,0", "",
                           "", ""});
    EXPECT_TRUE(contains(out, "Invalid block name.")) << out;
    EXPECT_TRUE(contains(out, "Block B1 already exists.")) << out;
    EXPECT_TRUE(contains(out, "Block NOSUCH not found.")) << out;
    EXPECT_TRUE(contains(out, "Block name (or ?) <B1>: ")) << out;
    const cad::Entity *second = last();
    const cad::Entity *first = cad::database().find(second->id - 1);
    ASSERT_EQ(first->type, "INSERT");
    EXPECT_DOUBLE_EQ(group(first, 41)->real[0], 2);
    EXPECT_DOUBLE_EQ(group(first, 42)->real[0], 3);
    EXPECT_EQ(group(first, 66), nullptr);  // no attributes follow
    EXPECT_EQ(text(second, 2), "B1");
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(BlockCommands, StarNameInsertsThePiecesOfTheBlock)
{
    run({"ATTDEF", "", "TAG", "Tag", "", "0,0", "1", "0", "LINE", "1,0", "3,0", ""});
    run({"BLOCK", "B2", "1,0", "ALL", ""});
    std::string out = run({"INSERT", "*B2", "10,10", "2", "90"});
    EXPECT_TRUE(contains(out, "Insertion point: 10,10\nScale factor <1>: 2\nRotation angle <0>: 90")) << out;
    EXPECT_FALSE(contains(out, "Enter attribute values")) << out;
    const cad::Entity *line = last();
    ASSERT_EQ(line->type, "LINE");  // the pieces, not a reference
    EXPECT_NEAR(group(line, 10)->real[0], 10, 1e-9);
    EXPECT_NEAR(group(line, 10)->real[1], 10, 1e-9);
    EXPECT_NEAR(group(line, 11)->real[0], 10, 1e-9);
    EXPECT_NEAR(group(line, 11)->real[1], 14, 1e-9);
    const cad::Entity *attdef = cad::database().find(line->id - 1);
    ASSERT_EQ(attdef->type, "ATTDEF");  // attribute definitions stay definitions
    EXPECT_NEAR(group(attdef, 40)->real[0], 2, 1e-9);
    out = run({"INSERT", "*NOSUCH", "", ""});
    EXPECT_TRUE(contains(out, "Block NOSUCH not found.")) << out;
    EXPECT_EQ(cmdactive(), 0);
}

}  // namespace

namespace {

TEST_F(BlockCommands, ListingXyzScalesAndDefaultsWithoutAsking)
{
    run({"ATTDEF", "", "T", "Tag value", "dflt", "1,0", "", "", "BLOCK", "ONE", "0,0", "L", ""});
    cad::set_var_short("ATTREQ", 0);
    std::string out = run({"INSERT", "?", "ONE", "3,3", "XYZ", "2", "4", "", "30"});
    EXPECT_TRUE(contains(out, "Block name (or ?): ?\nDefined blocks.\n  ONE")) << out;
    EXPECT_TRUE(contains(out, "X scale factor <1> / Corner: 2\nY scale factor (default=X): 4"
                              "\nZ scale factor (default=X): \nRotation angle <0>: 30"))
        << out;
    EXPECT_FALSE(contains(out, "Enter attribute values")) << out;
    cad::Entity *insert = cad::database().find(last()->id);
    ASSERT_EQ(insert->type, "INSERT");
    EXPECT_DOUBLE_EQ(group(insert, 41)->real[0], 2);
    EXPECT_DOUBLE_EQ(group(insert, 42)->real[0], 4);
    EXPECT_DOUBLE_EQ(group(insert, 43)->real[0], 2);
    cad::Entity *attrib = cad::database().next(insert);
    ASSERT_EQ(attrib->type, "ATTRIB");
    EXPECT_EQ(text(attrib, 1), "dflt");
    EXPECT_DOUBLE_EQ(group(attrib, 41)->real[0], 0.5);  // width follows X over Y
}

}  // namespace
