// Drawings through a save and a load: every entity kind the host models, text
// bytes kept exactly, header variables, stable handles, and what the host
// does not model carried through untouched.
#include "dxf_fixture.h"

#include <numbers>

#include "platform/cad/dxf/dxf.h"
#include "platform/cad/dxf/tags.h"

namespace qx_test {
namespace {

using cad::Group;

std::string bytes(int from, int to) {
    std::string s;
    for (int b = from; b <= to; ++b) s += static_cast<char>(b);
    return s;
}

// Escape pairs of every glyph code 0E..1D, as the application stores Arabic.
std::string escape_pairs() {
    std::string s;
    for (int g = 0x0E; g <= 0x1D; ++g) s += std::string("\x7f") + static_cast<char>(g);
    return s + " 12 \x7f\xc7";
}

cad::Entity make(const char *type, std::vector<Group> groups, const char *layer = "0") {
    cad::Entity e;
    e.type = type;
    e.layer = layer;
    e.groups = std::move(groups);
    return e;
}

// A drawing with every kind the host models, in the groups' canonical order.
void build_drawing(cad::Database &db) {
    cad::Table &layers = db.table("LAYER");
    db.put_record(layers, {"TEXTS\xc7", 0, {Group::whole(70, 0), Group::whole(62, 3), Group::str(6, "CONTINUOUS")}});
    db.put_record(db.table("STYLE"), {"ARABIC", 0,
                                      {Group::whole(70, 0), Group::num(40, 0.0), Group::num(41, 1.0),
                                       Group::num(50, 0.0), Group::whole(71, 0), Group::num(42, 0.2),
                                       Group::str(3, "romans.shx"), Group::str(4, "qxarab.shx")}});
    cad::Block b;
    b.name = "TITLE";
    b.base[0] = 1.5;
    cad::Block *block = db.add_block(b);
    db.add_entity(make("LINE", {Group::pt(10, 0, 0, 0), Group::pt(11, 10, 0, 0)}), block);
    db.add_entity(make("ATTDEF", {Group::pt(10, 0, 1, 0), Group::num(40, 0.5), Group::str(1, "\x7f\x10"),
                                  Group::str(7, "ARABIC"), Group::str(3, "Name?"), Group::str(2, "NAME"),
                                  Group::whole(70, 0), Group::whole(74, 0)}),
                   block);

    auto text = [](const std::string &s, const char *style) {
        return std::vector<Group>{Group::pt(10, 1, 2, 0), Group::num(40, 2.5), Group::str(1, s),
                                  Group::num(50, 0.25), Group::num(41, 1.0), Group::num(51, 0.0),
                                  Group::str(7, style), Group::whole(71, 0), Group::whole(72, 2),
                                  Group::pt(11, 5, 2, 0), Group::whole(73, 1)};
    };
    db.add_entity(make("TEXT", text(bytes(0x01, 0x7f), "ARABIC"), "TEXTS\xc7"));
    db.add_entity(make("TEXT", text(bytes(0x80, 0xff), "STANDARD")));
    db.add_entity(make("TEXT", text(escape_pairs(), "ARABIC")));
    std::string long_text;
    while (long_text.size() < 700) long_text += bytes(0x01, 0xff);
    db.add_entity(make("MTEXT", {Group::pt(10, 0, 5, 0), Group::num(40, 1.0), Group::num(41, 20.0),
                                 Group::whole(71, 1), Group::whole(72, 5), Group::str(1, long_text),
                                 Group::str(7, "ARABIC")}));
    cad::Entity *insert = db.add_entity(make("INSERT", {Group::whole(66, 1), Group::str(2, "TITLE"),
                                                        Group::pt(10, 5, 5, 0), Group::num(41, 2.0)}));
    db.add_entity(make("ATTRIB", {Group::pt(10, 5, 6, 0), Group::num(40, 0.5), Group::str(1, escape_pairs()),
                                  Group::str(7, "ARABIC"), Group::str(2, "NAME"), Group::whole(70, 0),
                                  Group::whole(74, 0)}),
                   nullptr, insert->id);
    db.add_entity(make("SEQEND", {}), nullptr, insert->id);
    db.add_entity(make("LINE", {Group::whole(62, 1), Group::pt(10, 0, 0, 0), Group::pt(11, 1, 1, 0)}));
    db.add_entity(make("CIRCLE", {Group::pt(10, 2, 2, 0), Group::num(40, 1.0)}));
    db.add_entity(make("ARC", {Group::pt(10, 3, 3, 0), Group::num(40, 1.0), Group::num(50, 0.0), Group::num(51, 90.0)}));
    db.add_entity(make("POINT", {Group::pt(10, 4, 4, 0)}));
    db.add_entity(make("LWPOLYLINE", {Group::whole(90, 3), Group::whole(70, 1), Group::pt(10, 0, 0),
                                      Group::pt(10, 1, 0), Group::num(42, 0.5), Group::pt(10, 1, 1)}));
}

// A TEXT, an INSERT with its ATTRIB and SEQEND, and a LINE, varied by i.
void build_drawing_entities(cad::Database &db, int i) {
    if (!db.find_block("TITLE")) {
        cad::Block b;
        b.name = "TITLE";
        db.add_block(b);
    }
    db.add_entity(make("TEXT", {Group::pt(10, i, 2, 0), Group::num(40, 2.5), Group::str(1, escape_pairs() + std::to_string(i))}));
    cad::Entity *insert = db.add_entity(make("INSERT", {Group::whole(66, 1), Group::str(2, "TITLE"), Group::pt(10, i, 5, 0)}));
    db.add_entity(make("ATTRIB", {Group::pt(10, i, 6, 0), Group::num(40, 0.5), Group::str(1, "v"), Group::str(2, "NAME")}),
                  nullptr, insert->id);
    db.add_entity(make("SEQEND", {}), nullptr, insert->id);
    db.add_entity(make("LINE", {Group::pt(10, i, 0, 0), Group::pt(11, 1, i, 0)}));
}

void expect_same_entities(const std::vector<cad::EntityId> &a, cad::Database &da,
                          const std::vector<cad::EntityId> &b, cad::Database &dbb) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const cad::Entity &x = *da.find(a[i]), &y = *dbb.find(b[i]);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.handle, y.handle) << x.type;
        EXPECT_EQ(x.layer, y.layer) << x.type;
        EXPECT_EQ(x.groups, y.groups) << x.type << " " << cad::handle_text(x.handle);
        EXPECT_EQ(x.owner != 0, y.owner != 0) << x.type;
    }
}

using DrawingRoundTrip = DxfTest;

TEST_F(DrawingRoundTrip, EveryKindAndEveryByteComeBack) {
    cad::Database &db = cad::database();
    build_drawing(db);
    std::string error, file = path("d.dxf");
    ASSERT_TRUE(cad::save_dxf(file, &error)) << error;
    std::string listing = host_listing();
    EXPECT_NE(listing.find(hex(bytes(0x01, 0x7f))), std::string::npos);

    cad::install_database(std::make_unique<cad::Database>());
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    EXPECT_EQ(host_listing(), listing);
}

TEST_F(DrawingRoundTrip, GroupsAndHandlesAreKeptExactly) {
    auto original = std::make_unique<cad::Database>();
    build_drawing(*original);
    std::string text = cad::dxf::write_drawing(*original);
    std::unique_ptr<cad::Database> back;
    std::string error;
    ASSERT_TRUE(cad::dxf::read_drawing(text, back, &error)) << error;
    expect_same_entities(original->drawing(), *original, back->drawing(), *back);
    cad::Block *a = original->find_block("TITLE"), *b = back->find_block("TITLE");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->base[0], 1.5);
    EXPECT_EQ(a->record_handle, b->record_handle);
    expect_same_entities(a->entities, *original, b->entities, *back);
    for (const char *table : {"LAYER", "STYLE", "LTYPE", "APPID"}) {
        const cad::Table *ta = original->find_table(table), *tb = back->find_table(table);
        ASSERT_NE(tb, nullptr) << table;
        EXPECT_EQ(ta->handle(), tb->handle());
        ASSERT_EQ(ta->records().size(), tb->records().size()) << table;
        for (std::size_t i = 0; i < ta->records().size(); ++i) {
            EXPECT_EQ(ta->records()[i].name, tb->records()[i].name);
            EXPECT_EQ(ta->records()[i].handle, tb->records()[i].handle);
            EXPECT_EQ(ta->records()[i].groups, tb->records()[i].groups) << table;
        }
    }
    EXPECT_GE(back->handseed(), original->handseed());
    // A second save of the loaded drawing is the same file: nothing new is made.
    EXPECT_EQ(cad::dxf::write_drawing(*back), text);
}

TEST_F(DrawingRoundTrip, ALargeDrawingComesBackWhole) {
    auto original = std::make_unique<cad::Database>();
    for (int i = 0; i < 3000; ++i) build_drawing_entities(*original, i);
    std::string text = cad::dxf::write_drawing(*original);
    std::unique_ptr<cad::Database> back;
    std::string error;
    ASSERT_TRUE(cad::dxf::read_drawing(text, back, &error)) << error;
    expect_same_entities(original->drawing(), *original, back->drawing(), *back);
}

TEST_F(DrawingRoundTrip, MtextIsStoredInChunksOf250) {
    auto db = std::make_unique<cad::Database>();
    std::string contents(600, 'a');
    contents[249] = '\x0e';  // its caret pair must not be cut by a chunk
    db->add_entity(make("MTEXT", {Group::pt(10, 0, 0, 0), Group::num(40, 1.0), Group::str(1, contents)}));
    std::string text = cad::dxf::write_drawing(*db);
    cad::dxf::TagViews tags;
    ASSERT_TRUE(cad::dxf::read_tags(text, tags, nullptr));
    std::vector<std::string> pieces;
    bool in_mtext = false;
    for (const auto &t : tags) {
        if (t.code == 0) in_mtext = t.value() == "MTEXT";
        if (in_mtext && (t.code == 3 || t.code == 1)) pieces.push_back(std::to_string(t.code) + ":" + std::to_string(t.value().size()));
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"3:249", "3:250", "1:102"}));
    std::unique_ptr<cad::Database> back;
    ASSERT_TRUE(cad::dxf::read_drawing(text, back, nullptr));
    EXPECT_EQ(cad::find_group(back->find(back->drawing()[0])->groups, 1)->text, contents);
}

TEST_F(DrawingRoundTrip, DeletedEntitiesAndTheirAttributesAreNotSaved) {
    cad::Database &db = cad::database();
    build_drawing(db);
    cad::Entity *insert = nullptr;
    for (cad::EntityId id : db.drawing())
        if (db.find(id)->type == "INSERT") insert = db.find(id);
    ASSERT_NE(insert, nullptr);
    db.toggle_deleted(*insert);
    std::string text = cad::dxf::write_drawing(db);
    std::unique_ptr<cad::Database> back;
    ASSERT_TRUE(cad::dxf::read_drawing(text, back, nullptr));
    back->for_each_entity([](const cad::Entity &e) {
        EXPECT_TRUE(e.type != "INSERT" && e.type != "ATTRIB" && e.type != "SEQEND") << e.type;
    });
    EXPECT_EQ(back->drawing().size(), db.drawing().size() - 3);
}

TEST_F(DrawingRoundTrip, AFailedSaveLeavesTheOldFile) {
    std::string error, file = path("d.dxf");
    ASSERT_TRUE(cad::save_dxf(file, &error)) << error;
    std::string before;
    ASSERT_TRUE(cad::dxf::read_whole_file(file, before, &error));
    build_drawing(cad::database());
    cad::dxf::simulate_write_failure_after(100);
    EXPECT_FALSE(cad::save_dxf(file, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::string after;
    ASSERT_TRUE(cad::dxf::read_whole_file(file, after, &error));
    EXPECT_EQ(after, before);
}

TEST_F(DrawingRoundTrip, HeaderVariablesTravelWithTheDrawing) {
    ASSERT_TRUE(cad::set_var_real("TEXTSIZE", 3.5));
    ASSERT_TRUE(cad::set_var_string("CLAYER", "TEXTS"));
    ASSERT_TRUE(cad::set_var_short("LUNITS", 4));
    ASSERT_TRUE(cad::set_var_short("LUPREC", 2));
    ASSERT_TRUE(cad::set_var_short("AUNITS", 1));
    ASSERT_TRUE(cad::set_var_real("ANGBASE", 0.5));
    ASSERT_TRUE(cad::set_var_short("ANGDIR", 1));
    ASSERT_TRUE(cad::set_var_point("INSBASE", {1, 2, 3}));
    std::string error, file = path("h.dxf");
    ASSERT_TRUE(cad::save_dxf(file, &error)) << error;
    cad::reset_variables();
    ASSERT_TRUE(cad::set_var_real("TEXTSIZE", 9.0));
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    EXPECT_EQ(cad::var_real("TEXTSIZE"), 3.5);
    EXPECT_EQ(cad::var_string("CLAYER"), "TEXTS");
    EXPECT_EQ(cad::var_short("LUNITS"), 4);
    EXPECT_EQ(cad::var_short("LUPREC"), 2);
    EXPECT_EQ(cad::var_short("AUNITS"), 1);
    EXPECT_EQ(cad::var_real("ANGBASE"), 0.5);
    EXPECT_EQ(cad::var_short("ANGDIR"), 1);
    EXPECT_EQ(cad::var_point("INSBASE"), (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(cad::var_string("DWGCODEPAGE"), "ANSI_1256");
}

TEST_F(DrawingRoundTrip, AValueTheHostCannotHoldLeavesTheVariableAtItsDefault) {
    ASSERT_TRUE(cad::set_var_short("LUNITS", 4));
    std::string error;
    std::unique_ptr<cad::Database> unused;
    ASSERT_TRUE(cad::dxf::read_drawing("0\nSECTION\n2\nHEADER\n9\n$LUNITS\n70\n9\n9\n$LUPREC\n70\n3\n0\nENDSEC\n0\nEOF\n",
                                       unused, &error, true)) << error;
    EXPECT_EQ(cad::var_short("LUNITS"), cad::variable_info("LUNITS")->initial.i);
    EXPECT_EQ(cad::var_short("LUPREC"), 3);
}

TEST_F(DrawingRoundTrip, VariablesAFileLeavesOutGetANewDrawingsValue) {
    ASSERT_TRUE(cad::set_var_real("TEXTSIZE", 9.0));
    std::string error;
    std::unique_ptr<cad::Database> unused;
    ASSERT_TRUE(cad::dxf::read_drawing("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", unused, &error, true)) << error;
    EXPECT_EQ(cad::var_real("TEXTSIZE"), cad::variable_info("TEXTSIZE")->initial.r);
}

// What the host does not model, in the exact form the writer gives it, so
// that the saved file must hold these lines unchanged.
const char kUnknownEntity[] =
    "  0\r\nWIPEOUT\r\n  5\r\n7B\r\n102\r\n{ACAD_REACTORS\r\n330\r\n1F\r\n102\r\n}\r\n330\r\n1F\r\n"
    "100\r\nAcDbEntity\r\n  8\r\nL\xc7\r\n100\r\nAcDbWipeout\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n 11\r\n1.0\r\n"
    " 21\r\n0.0\r\n 31\r\n0.0\r\n 14\r\n0.25\r\n 24\r\n0.75\r\n 91\r\n2\r\n  1\r\nx^ ^J\r\n"
    "1001\r\nQX\r\n1000\r\nv\r\n1010\r\n1.0\r\n1020\r\n2.0\r\n1030\r\n3.0\r\n";
const char kUnknownSection[] = "  0\r\nSECTION\r\n  2\r\nTHUMBNAILIMAGE\r\n 90\r\n4\r\n310\r\n0A0B0C0D\r\n  0\r\nENDSEC\r\n";
const char kUnknownHeader[] = "  9\r\n$QXCUSTOM\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n  9\r\n$QXNAME\r\n  1\r\na^ b\r\n";

TEST_F(DrawingRoundTrip, WhatTheHostDoesNotModelIsCarriedThrough) {
    std::string in = std::string("  0\r\nSECTION\r\n  2\r\nHEADER\r\n") + kUnknownHeader +
                     "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + kUnknownEntity +
                     "  0\r\nTEXT\r\n  5\r\n7C\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
                     " 40\r\n1.0\r\n  1\r\nt\r\n1001\r\nQX\r\n1070\r\n7\r\n"
                     "  0\r\nENDSEC\r\n" + kUnknownSection + "  0\r\nEOF\r\n";
    std::unique_ptr<cad::Database> db;
    std::string error;
    ASSERT_TRUE(cad::dxf::read_drawing(in, db, &error)) << error;
    // R2000's layout holds all of it; R14's the same without the owner.
    std::string r14 = cad::dxf::write_drawing(*db);
    std::string owner = "330\r\n1F\r\n100\r\nAcDbEntity";
    std::string unknown_r14 = kUnknownEntity;
    unknown_r14.replace(unknown_r14.find(owner), owner.size(), "100\r\nAcDbEntity");
    EXPECT_NE(r14.find(unknown_r14), std::string::npos);
    std::string out = cad::dxf::write_drawing(*db, cad::DxfVersion::R2000);
    EXPECT_NE(out.find(kUnknownEntity), std::string::npos);
    EXPECT_NE(out.find(kUnknownSection), std::string::npos);
    EXPECT_NE(out.find(kUnknownHeader), std::string::npos);
    EXPECT_NE(out.find("1001\r\nQX\r\n1070\r\n7\r\n  0\r\n"), std::string::npos);  // xdata of a TEXT, last
    const cad::Entity *w = db->find_by_handle(0x7B);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->layer, "L\xc7");
    EXPECT_EQ(cad::find_group(w->groups, 1)->text, "x^\n");
    EXPECT_GT(db->handseed(), 0x7Cu);
}

TEST_F(DrawingRoundTrip, AnglesAreDegreesInTheFileAndRadiansInTheDatabase) {
    const std::string in =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n  0\nSTYLE\n  2\nSLANT\n 70\n0\n 40\n0.0\n"
        " 41\n1.0\n 50\n15.0\n 71\n0\n 42\n0.2\n  3\ntxt\n  4\n\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
        "  0\nENDBLK\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nARC\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n 50\n30.0\n 51\n120.0\n"
        "  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nt\n 50\n90.0\n 51\n-12.5\n"
        " 51\n3.0\n"  // a second obliquing angle, read and written as one as well
        "  0\nINSERT\n  8\n0\n  2\nB\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 50\n45.0\n"
        "  0\nMTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nm\n 50\n30.0\n"
        "  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n2\n"
        "  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n2\n 50\n60.0\n"
        "  0\nSEQEND\n  8\n0\n"
        "  0\nENDSEC\n  0\nEOF\n";
    std::unique_ptr<cad::Database> db;
    std::string error;
    ASSERT_TRUE(cad::dxf::read_drawing(in, db, &error)) << error;
    const double k = std::numbers::pi / 180;
    auto angle = [&](std::size_t i, int code) { return cad::find_group(db->find(db->drawing()[i])->groups, code)->real[0]; };
    EXPECT_DOUBLE_EQ(angle(0, 50), 30 * k);
    EXPECT_DOUBLE_EQ(angle(0, 51), 120 * k);
    EXPECT_DOUBLE_EQ(angle(1, 50), 90 * k);
    EXPECT_DOUBLE_EQ(angle(1, 51), -12.5 * k);
    EXPECT_DOUBLE_EQ(angle(2, 50), 45 * k);
    // MTEXT's rotation is degrees in the files AutoCAD and the libraries
    // that read them give it, whatever Autodesk's DXF reference says.
    EXPECT_DOUBLE_EQ(angle(3, 50), 30 * k);
    EXPECT_DOUBLE_EQ(angle(5, 50), 60 * k);  // a fitted vertex's tangent
    EXPECT_DOUBLE_EQ(cad::find_group(db->find_table("STYLE")->find("SLANT")->groups, 50)->real[0], 15 * k);

    // Written back as the file had them, and an angle the host made in
    // radians comes back from its degrees unchanged.
    cad::Entity *arc = db->find(db->drawing()[0]);
    cad::find_group(arc->groups, 51)->real[0] = 1.2345678901234567;
    std::string out = cad::dxf::write_drawing(*db);
    cad::dxf::TagViews tags;
    ASSERT_TRUE(cad::dxf::read_tags(out, tags, nullptr));
    std::vector<std::string> angles;
    std::string type;
    for (const auto &t : tags) {
        if (t.code == 0) type = t.value();
        if ((t.code == 50 || t.code == 51) && type != "VPORT" && type != "SECTION") angles.push_back(type + ":" + std::string(t.value()));
    }
    // (STANDARD, which the file leaves out and every drawing has, after SLANT.)
    EXPECT_EQ(angles, (std::vector<std::string>{"STYLE:15.0", "STYLE:0.0", "ARC:30.0", "ARC:70.73552962644482",
                                                "TEXT:90.0", "TEXT:-12.5", "TEXT:3.0", "INSERT:45.0", "MTEXT:30.0",
                                                "VERTEX:60.0"}));
    std::unique_ptr<cad::Database> back;
    ASSERT_TRUE(cad::dxf::read_drawing(out, back, &error)) << error;
    EXPECT_EQ(cad::find_group(back->find(back->drawing()[0])->groups, 51)->real[0], 1.2345678901234567);
    EXPECT_EQ(cad::dxf::write_drawing(*back), out);
}

}  // namespace
}  // namespace qx_test
