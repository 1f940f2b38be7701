// Malformed files are refused with the line and what was wrong, and the
// drawing in place stays exactly as it was.
#include "dxf_fixture.h"

#include <fstream>

#include "platform/cad/dxf/dxf.h"
#include "platform/cad/dxf/tags.h"

namespace qx_test {
namespace {

// A small good file, one line per element so that cases can name lines.
const std::vector<std::string> kGood = {
    "  0", "SECTION", "  2", "ENTITIES",                      // 1-4
    "  0", "TEXT", "  5", "2A", "  8", "0",                  // 5-10
    " 10", "1.0", " 20", "2.0", " 30", "0.0", " 40", "2.5",  // 11-18
    "  1", "hello", "  0", "ENDSEC", "  0", "EOF",           // 19-24
};

std::string join(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &l : lines) out += l + "\n";
    return out;
}

struct Mutation {
    const char *what;
    std::vector<std::string> lines;
    const char *error;
};

std::vector<std::string> with(int line, const std::string &text) {
    auto lines = kGood;
    lines[line - 1] = text;
    return lines;
}

std::vector<std::string> first(int n) { return {kGood.begin(), kGood.begin() + n}; }

std::vector<Mutation> mutations() {
    std::vector<std::string> no_endsec = kGood;
    no_endsec.insert(no_endsec.begin() + 20, {"  0", "SECTION", "  2", "OBJECTS"});
    std::vector<std::string> header = {"  0", "SECTION", "  2", "HEADER", "  9", "$LUNITS", "  1", "9",
                                       "  0", "ENDSEC"};
    header.insert(header.end(), kGood.begin(), kGood.end());
    std::vector<std::string> twice = kGood;
    twice.insert(twice.begin() + 20, kGood.begin() + 4, kGood.begin() + 20);
    return {
        {"truncated inside a section", first(14), "line 15: end of file inside section ENTITIES (ENDSEC missing)"},
        {"odd number of lines", first(13), "line 13: group code 20 has no value (end of file)"},
        {"bad group code", with(17, "4O"), "line 17: group code expected, found \"4O\""},
        {"bad number", with(18, "2,5"), "line 18: bad number \"2,5\" for group code 40"},
        {"missing EOF", first(22), "line 23: end of file without EOF"},
        {"ENDSEC missing", no_endsec, "line 21: ENDSEC of section ENTITIES expected, found group 0 \"SECTION\""},
        {"not a section", with(2, "SECTON"), "line 1: SECTION expected, found group 0 \"SECTON\""},
        {"orphan ATTRIB", with(6, "ATTRIB"), "line 5: ATTRIB without the INSERT it belongs to"},
        {"bad handle", with(8, "2G"), "line 7: bad handle \"2G\" of TEXT"},
        {"handle used twice", twice, "line 21: handle 2A is used twice"},
        {"variable of the wrong kind", header, "line 5: $LUNITS is not a whole number"},
        {"empty file", {}, "line 1: end of file without EOF"},
    };
}

class Malformed : public DxfTest {};

TEST_F(Malformed, GoodFileLoads) {
    std::string error;
    std::string file = path("good.dxf");
    std::ofstream(file) << join(kGood);
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    cad::Entity *e = cad::database().find_by_handle(0x2A);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(cad::find_group(e->groups, 1)->text, "hello");
}

TEST_F(Malformed, RefusedWithTheLineAndNothingLoaded) {
    // The drawing in place: one LINE and a TEXTSIZE of its own.
    cad::Entity line;
    line.type = "LINE";
    line.groups = {cad::Group::pt(10, 0, 0, 0), cad::Group::pt(11, 1, 1, 0)};
    cad::database().add_entity(line);
    ASSERT_TRUE(cad::set_var_real("TEXTSIZE", 7.5));
    ASSERT_TRUE(cad::set_var_short("LUNITS", 3));
    const cad::Database *before = &cad::database();

    for (const Mutation &m : mutations()) {
        std::string file = path("bad.dxf");
        std::ofstream(file, std::ios::trunc) << join(m.lines);
        std::string error;
        EXPECT_FALSE(cad::load_dxf(file, &error)) << m.what;
        EXPECT_EQ(error, m.error) << m.what;
        EXPECT_EQ(&cad::database(), before) << m.what;
        ASSERT_EQ(cad::database().drawing().size(), 1u) << m.what;
        EXPECT_EQ(cad::database().find(cad::database().drawing()[0])->type, "LINE");
        EXPECT_EQ(cad::var_real("TEXTSIZE"), 7.5) << m.what;
        EXPECT_EQ(cad::var_short("LUNITS"), 3) << m.what;
    }
}

// A drawing with a little of everything, as the host writes it.
std::string sample_file() {
    cad::Database db;
    cad::Block b;
    b.name = "B";
    cad::Block *block = db.add_block(b);
    cad::Entity def;
    def.type = "ATTDEF";
    def.groups = {cad::Group::pt(10, 0, 0, 0), cad::Group::num(40, 1), cad::Group::str(1, "\x7f\x10^"),
                  cad::Group::str(2, "T")};
    db.add_entity(def, block);
    cad::Entity insert;
    insert.type = "INSERT";
    insert.groups = {cad::Group::whole(66, 1), cad::Group::str(2, "B"), cad::Group::pt(10, 1, 1, 0)};
    cad::EntityId id = db.add_entity(insert)->id;
    cad::Entity attrib = def;
    attrib.type = "ATTRIB";
    db.add_entity(attrib, nullptr, id);
    cad::Entity seqend;
    seqend.type = "SEQEND";
    db.add_entity(seqend, nullptr, id);
    cad::Entity mtext;
    mtext.type = "MTEXT";
    mtext.groups = {cad::Group::pt(10, 0, 0, 0), cad::Group::num(40, 1), cad::Group::str(1, std::string(600, '\x0e'))};
    db.add_entity(mtext);
    return cad::dxf::write_drawing(db);
}

TEST_F(Malformed, CutAnywhereIsRefusedWithALine) {
    const std::string good = sample_file();
    const std::size_t eof = good.rfind("  0\r\nEOF");
    ASSERT_NE(eof, std::string::npos);
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        std::unique_ptr<cad::Database> db;
        std::string error;
        bool ok = cad::dxf::read_drawing(std::string_view(good).substr(0, cut), db, &error);
        if (cut >= eof + 8) {
            EXPECT_TRUE(ok) << cut << ": " << error;  // the whole drawing is there
        } else {
            EXPECT_FALSE(ok) << "cut at " << cut;
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            EXPECT_EQ(db, nullptr);
        }
    }
}

// Whatever a damaged file gives: a refusal naming a line, or a drawing that
// saves and loads again.
TEST_F(Malformed, DamagedBytesAreRefusedOrGiveADrawingThatSaves) {
    const std::string good = sample_file();
    for (std::size_t at = 0; at < good.size(); at += 23) {
        for (char junk : {'\n', 'x', '\0'}) {
            std::string bad = good;
            bad[at] = junk;
            std::unique_ptr<cad::Database> db;
            std::string error;
            if (!cad::dxf::read_drawing(bad, db, &error)) {
                EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
                continue;
            }
            std::unique_ptr<cad::Database> again;
            EXPECT_TRUE(cad::dxf::read_drawing(cad::dxf::write_drawing(*db), again, &error))
                << "damage at " << at << ": " << error;
        }
    }
}

// Large drawings convert their records on several threads; the first fault
// in the file's order is still the one reported.
TEST_F(Malformed, InALargeDrawingTheFirstFaultIsReported) {
    auto text_record = [](int handle) {
        char h[16];
        std::snprintf(h, sizeof h, "%X", handle);
        return std::string("  0\nTEXT\n  5\n") + h + "\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nt\n";
    };
    struct Fault { int at; const char *record; int line_in_record; };  // the line the message names
    const std::vector<std::vector<Fault>> cases = {
        {{4500, "  0\nTEXT\n  5\nZZ\n", 2}, {4700, "  0\nATTRIB\n", 0}},
        {{100, "  0\nATTRIB\n", 0}, {4500, "  0\nTEXT\n  5\nZZ\n", 2}},
        {{3000, "  0\nTEXT\n  5\n2A\n", 0}, {6000, "  0\nTEXT\n  5\nZZ\n", 2}},  // 2A: the first record's
    };
    for (const auto &faults : cases) {
        std::string text = "  0\nSECTION\n  2\nENTITIES\n";
        int line = 5, fault_line = 0;
        for (int i = 0; i < 8000; ++i) {
            std::string record = text_record(0x2A + i);
            for (const Fault &f : faults)
                if (f.at == i) {
                    record = f.record;
                    if (!fault_line) fault_line = line + f.line_in_record;
                }
            text += record;
            line += static_cast<int>(std::count(record.begin(), record.end(), '\n'));
        }
        text += "  0\nENDSEC\n  0\nEOF\n";
        std::unique_ptr<cad::Database> db;
        std::string error;
        EXPECT_FALSE(cad::dxf::read_drawing(text, db, &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(fault_line) + ": ", 0), 0u) << error;
    }
}

// Tags read in stretches on several threads are the tags read in one go,
// and a fault is reported as in one go, wherever the stretches begin.
TEST_F(Malformed, ReadingInStretchesGivesTheSameTagsAndFaults) {
    const std::string good = sample_file();
    auto same = [](std::string_view text, std::size_t stretch) {
        cad::dxf::TagViews whole, parts;
        std::string e1, e2;
        bool ok1 = cad::dxf::read_tags(text, whole, &e1), ok2 = cad::dxf::read_tags(text, parts, &e2, stretch);
        EXPECT_EQ(ok1, ok2) << stretch;
        EXPECT_EQ(e1, e2) << stretch;
        ASSERT_EQ(whole.size(), parts.size()) << stretch;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(whole[i].code, parts[i].code);
            EXPECT_EQ(whole[i].line, parts[i].line);
            EXPECT_EQ(whole[i].value(), parts[i].value());
        }
    };
    for (std::size_t stretch : {1u, 50u, 333u, 1000u, 4096u}) {
        same(good, stretch);
        same(good + "999\nafter EOF\nbad\n", stretch);       // what follows EOF is ignored
        same(good.substr(0, good.size() - 9), stretch);       // cut
        same(good.substr(0, good.size() / 2 + 3), stretch);   // cut inside a line
        std::string odd = good.substr(0, good.find("ENTITIES") + 10) + "  8\n";  // a code without value
        same(odd, stretch);
        std::string comments = good;
        for (const char *section : {"BLOCKS", "ENTITIES", "OBJECTS"})
            comments.insert(comments.find(std::string("  0\r\nSECTION\r\n  2\r\n") + section), "999\nc\n999\nc\n");
        same(comments, stretch);
        for (std::size_t at = 0; at < good.size(); at += good.size() / 9) {
            std::string bad = good;
            bad[at] = 'x';
            same(bad, stretch);
        }
    }
}

TEST_F(Malformed, MissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(cad::load_dxf(path("none.dxf"), &error));
    EXPECT_EQ(error.rfind("cannot open " + path("none.dxf"), 0), 0u) << error;
}

}  // namespace
}  // namespace qx_test
