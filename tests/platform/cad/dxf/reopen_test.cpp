// Drawings from other programs and odd corners of the format: what the host
// opens it saves so that it opens again to the same drawing, and a second
// save is the same file.
#include "dxf_fixture.h"

#include "platform/cad/dxf/dxf.h"

namespace qx_test {
namespace {

std::string lines(std::initializer_list<const char *> items) {
    std::string out;
    for (const char *l : items) out += std::string(l) + "\n";
    return out;
}

std::unique_ptr<cad::Database> read(const std::string &text, std::string *error = nullptr) {
    std::unique_ptr<cad::Database> db;
    std::string ignored;
    if (!cad::dxf::read_drawing(text, db, error ? error : &ignored)) return nullptr;
    return db;
}

// Load, save, load, save: the second load works and both saves are equal.
std::string saved_twice(const std::string &text) {
    auto first = read(text);
    EXPECT_NE(first, nullptr);
    if (!first) return {};
    std::string saved = cad::dxf::write_drawing(*first);
    std::string error;
    auto second = read(saved, &error);
    EXPECT_NE(second, nullptr) << error;
    if (!second) return {};
    EXPECT_EQ(cad::dxf::write_drawing(*second), saved);
    return saved;
}

using Reopen = DxfTest;

TEST_F(Reopen, TablesNamedLikeTheFilesStructureAreRefused) {
    for (const char *word : {"TABLE", "ENDTAB", "SECTION", "ENDSEC", "EOF", "table"}) {
        std::string text = lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", word, "0", "X", "2", "A",
                                  "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"});
        std::string error;
        EXPECT_EQ(read(text, &error), nullptr) << word;
        EXPECT_EQ(error, "line 5: a table cannot be named " + cad::upper(word));
    }
}

TEST_F(Reopen, AnApplicationGroupLeftOpenEndsWhereTheRecordsOwnGroupsBegin) {
    // The group swallows nothing after the next subclass marker, nor the
    // end of the record.
    std::string text = lines({"0", "SECTION", "2", "ENTITIES",
                              "0", "LINE", "5", "2A", "102", "{APP", "330", "1F", "100", "AcDbEntity", "8", "WALLS",
                              "100", "AcDbLine", "10", "1.0", "20", "2.0", "30", "0.0", "11", "3.0", "21", "4.0",
                              "31", "0.0",
                              "0", "WIPEOUT", "5", "2B", "8", "L", "102", "{APP", "1000", "x",
                              "0", "ENDSEC", "0", "EOF"});
    std::string saved = saved_twice(text);
    auto db = read(saved);
    ASSERT_NE(db, nullptr);
    const cad::Entity *line = db->find_by_handle(0x2A);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layer, "WALLS");
    std::vector<int> codes;
    for (const cad::Group &g : line->groups) codes.push_back(g.code);
    EXPECT_EQ(codes, (std::vector<int>{102, 330, 102, 10, 11}));
    EXPECT_EQ(cad::find_group(line->groups, 11)->real[1], 4.0);
    EXPECT_EQ(db->find_by_handle(0x2B)->layer, "L");
    EXPECT_NE(saved.find("102\r\n{APP\r\n1000\r\nx\r\n102\r\n}\r\n"), std::string::npos);
}

TEST_F(Reopen, APointWithoutItsZIsCompleteAtItsY) {
    // As R12 files from other programs write 2D points, in each kind of
    // record that holds points: the point (3,4) keeps its Y, no loose 20 is
    // left, and the saved file writes it back as it was, without a Z.
    using Groups = std::vector<cad::Group>;
    struct Case {
        const char *what;
        std::string text;
        const Groups *(*groups)(cad::Database &);
    };
    const Case cases[] = {
        {"a TEXT",
         lines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "10", "3.0", "20", "4.0", "40", "1.0", "1",
                "t", "11", "5.0", "21", "6.0", "72", "1", "0", "ENDSEC", "0", "EOF"}),
         [](cad::Database &db) -> const Groups * { return &db.find(db.drawing()[0])->groups; }},
        {"an entity the host does not model",
         lines({"0", "SECTION", "2", "ENTITIES", "0", "WIPEOUT", "5", "2B", "8", "0", "10", "3.0", "20", "4.0", "70",
                "1", "0", "ENDSEC", "0", "EOF"}),
         [](cad::Database &db) -> const Groups * { return &db.find(db.drawing()[0])->groups; }},
        {"a table record",
         lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "VPORT", "70", "1", "0", "VPORT", "2", "*ACTIVE",
                "70", "0", "10", "3.0", "20", "4.0", "11", "1.0", "21", "1.0", "0", "ENDTAB", "0", "ENDSEC", "0",
                "EOF"}),
         [](cad::Database &db) -> const Groups * {
             const cad::Table *t = db.find_table("VPORT");
             const cad::TableRecord *r = t ? t->find("*ACTIVE") : nullptr;
             return r ? &r->groups : nullptr;
         }},
        {"a header variable the host does not know",
         lines({"0", "SECTION", "2", "HEADER", "9", "$QXPOINT", "10", "3.0", "20", "4.0", "9", "$QXNEXT", "70", "1",
                "0", "ENDSEC", "0", "EOF"}),
         [](cad::Database &db) -> const Groups * {
             for (const auto &[name, groups] : db.header_extras)
                 if (name == "$QXPOINT") return &groups;
             return nullptr;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto db = read(c.text);
        ASSERT_NE(db, nullptr);
        const Groups *groups = c.groups(*db);
        ASSERT_NE(groups, nullptr);
        const cad::Group *at = cad::find_group(*groups, 10);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ((std::vector<double>{at->real[0], at->real[1], at->real[2]}), (std::vector<double>{3, 4, 0}));
        EXPECT_EQ(cad::find_group(*groups, 20), nullptr) << "Y kept as a loose group";
        if (const cad::Group *other = cad::find_group(*groups, 11)) {
            EXPECT_NE(other->real[1], 0.0) << "the second point lost its Y";
        }
        std::string saved = saved_twice(c.text);
        std::size_t point = saved.find(" 10\r\n3.0\r\n 20\r\n4.0\r\n");
        ASSERT_NE(point, std::string::npos);
        EXPECT_NE(saved.compare(point + 22, 5, " 30\r\n"), 0) << "a Z the file did not have";
    }
}

TEST_F(Reopen, AFileOfEntitiesAloneGetsTheTablesEveryDrawingHas) {
    std::string text = lines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "5", "1", "8", "0", "10", "0.0",
                              "20", "0.0", "30", "0.0", "40", "1.0", "1", "t", "0", "LINE", "5", "2", "8", "0",
                              "10", "0.0", "20", "0.0", "30", "0.0", "11", "1.0", "21", "1.0", "31", "0.0",
                              "0", "ENDSEC", "0", "EOF"});
    std::string error;
    auto db = read(text, &error);
    ASSERT_NE(db, nullptr) << error;
    auto has = [&](const char *table, const char *record) {
        cad::Table *t = db->find_table(table);
        return t && t->find(record) != nullptr;
    };
    for (auto [table, record] : {std::pair{"STYLE", "STANDARD"}, {"LAYER", "0"}, {"LTYPE", "CONTINUOUS"},
                                 {"LTYPE", "BYLAYER"}, {"LTYPE", "BYBLOCK"}, {"APPID", "ACAD"}})
        EXPECT_TRUE(has(table, record)) << table << " " << record;
    EXPECT_EQ(cad::find_group(db->find_table("STYLE")->find("STANDARD")->groups, 3)->text, "txt");
    // The records take handles the file's entities do not use.
    for (const auto &t : db->tables()) {
        EXPECT_GT(t->handle(), 2u) << t->name();
        for (const cad::TableRecord &r : t->records()) EXPECT_GT(r.handle, 2u) << r.name;
    }
    saved_twice(text);
}

TEST_F(Reopen, LayoutsNamedByAnEntryThatIsNoDictionaryAreMadeOnce) {
    // The root names ACAD_LAYOUT an object that is no dictionary, or none:
    // the first save makes the layouts, and a second save (R14 leaves out
    // objects of types it does not have) is the same file.
    auto file = [](const char *layouts) {
        std::vector<const char *> items = {
            "0", "SECTION", "2", "HEADER", "9", "$HANDSEED", "5", "40", "0", "ENDSEC",
            "0", "SECTION", "2", "ENTITIES", "0", "LINE", "5", "2A", "8", "0", "10", "0.0", "20", "0.0", "30",
            "0.0", "11", "1.0", "21", "1.0", "31", "0.0", "0", "ENDSEC",
            "0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "5", "C", "100", "AcDbDictionary", "3",
            "ACAD_GROUP", "350", "D", "3", "ACAD_LAYOUT", "350", "1A",
            "0", "DICTIONARY", "5", "D", "330", "C", "100", "AcDbDictionary"};
        if (*layouts) items.insert(items.end(), {"0", layouts, "5", "1A", "330", "C", "100", "AcDbDictionary"});
        items.insert(items.end(), {"0", "ENDSEC", "0", "EOF"});
        std::string out;
        for (const char *l : items) out += std::string(l) + "\n";
        return out;
    };
    for (const char *layouts : {"   DICTIONARY", "XRECORD", "ACDBPLACEHOLDER", ""})
        for (cad::DxfVersion version : {cad::DxfVersion::R14, cad::DxfVersion::R2000}) {
            SCOPED_TRACE(std::string("ACAD_LAYOUT names \"") + layouts + "\" in " + cad::version_name(version));
            auto db = read(file(layouts));
            ASSERT_NE(db, nullptr);
            std::string saved = cad::dxf::write_drawing(*db, version);
            std::string error;
            auto again = read(saved, &error);
            ASSERT_NE(again, nullptr) << error;
            EXPECT_EQ(cad::dxf::write_drawing(*again, version), saved);
            EXPECT_NE(saved.find("ACAD_LAYOUT"), std::string::npos);
        }
}

TEST_F(Reopen, TheLastHandleAsSeedIsReadAndKept) {
    std::string text = lines({"0", "SECTION", "2", "HEADER", "9", "$HANDSEED", "5", "FFFFFFFFFFFFFFFF", "0", "ENDSEC",
                              "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "W",
                              "70", "0", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                              "0", "LINE", "5", "10", "8", "W", "10", "0.0", "20", "0.0", "30", "0.0", "11", "1.0",
                              "21", "1.0", "31", "0.0", "0", "ENDSEC", "0", "EOF"});
    std::string error;
    auto db = read(text, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(db->handles_left(), 0u);
    EXPECT_EQ(db->add_entity(cad::Entity{"LINE", 0, "W", {}}), nullptr);
    saved_twice(text);
}

}  // namespace
}  // namespace qx_test
