// Interoperability with ezdxf, an independent reader and writer: drawings the
// host saves load in ezdxf without audit errors and with the same entities,
// handles, layers, styles, blocks and text bytes; drawings ezdxf writes
// (AC1015, ANSI_1256) open in the host with all of that, and come back to
// ezdxf unchanged after the host saves them.
#include "dxf_fixture.h"

#include <cstdio>
#include <numbers>
#include <sstream>

#include "host/owners.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/dxf/dxf.h"

namespace qx_test {
namespace {

const char kPython[] = "/usr/bin/python3";

bool have_ezdxf() {
    std::string cmd = std::string(kPython) + " -c 'import ezdxf' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs the helper script; its listing, or "FAILED ..." with its output.
std::string run_helper(const std::string &command, const std::string &file) {
    const char *source = std::getenv("QX_SOURCE_DIR");
    std::string script = std::string(source ? source : ".") + "/tests/platform/cad/dxf/ezdxf_interop.py";
    std::string cmd = std::string(kPython) + " '" + script + "' " + command + " '" + file + "' 2>&1";
    FILE *p = ::popen(cmd.c_str(), "r");
    if (!p) return "FAILED to start " + cmd;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    return status == 0 ? out : "FAILED (" + std::to_string(status) + ")\n" + out;
}

class Ezdxf : public DxfTest {
protected:
    void SetUp() override {
        DxfTest::SetUp();
        if (!have_ezdxf()) GTEST_SKIP() << kPython << " cannot import ezdxf (install python3-ezdxf)";
    }
};

void add_text(cad::Database &db, const char *type, const std::string &text, const char *layer,
              cad::Block *block = nullptr, cad::EntityId owner = 0) {
    cad::Entity e;
    e.type = type;
    e.layer = layer;
    e.groups = {cad::Group::pt(10, 1, 2, 0), cad::Group::num(40, 2.5), cad::Group::str(1, text),
                cad::Group::str(7, "ARABIC")};
    if (std::string(type) == "ATTDEF") e.groups.push_back(cad::Group::str(3, "Prompt"));
    if (std::string(type) != "TEXT") e.groups.push_back(cad::Group::str(2, "TAG"));
    db.add_entity(e, block, owner);
}

// A drawing of every kind the host models, Arabic layer name, every byte.
void build_drawing(cad::Database &db) {
    db.put_record(db.table("LAYER"), {"\xe4\xd5", 0, {cad::Group::whole(70, 0), cad::Group::whole(62, 5),
                                                     cad::Group::str(6, "CONTINUOUS")}});
    db.put_record(db.table("STYLE"), {"ARABIC", 0,
                                      {cad::Group::whole(70, 0), cad::Group::num(40, 0.0), cad::Group::num(41, 1.0),
                                       cad::Group::num(50, 0.0), cad::Group::whole(71, 0), cad::Group::num(42, 0.2),
                                       cad::Group::str(3, "romans.shx"), cad::Group::str(4, "qxarab.shx")}});
    std::string low, high, pairs;
    for (int b = 0x01; b < 0x80; ++b) low += static_cast<char>(b);
    for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
    for (int g = 0x0E; g <= 0x1D; ++g) pairs += std::string("\x7f") + static_cast<char>(g);
    cad::Block b;
    b.name = "TITLE";
    cad::Block *block = db.add_block(b);
    add_text(db, "ATTDEF", pairs, "0", block);
    add_text(db, "TEXT", low, "\xe4\xd5");
    add_text(db, "TEXT", high, "0");
    add_text(db, "MTEXT", low + high + pairs + low + high + pairs, "0");
    cad::Entity insert;
    insert.type = "INSERT";
    insert.groups = {cad::Group::whole(66, 1), cad::Group::str(2, "TITLE"), cad::Group::pt(10, 0, 0, 0)};
    cad::EntityId id = db.add_entity(insert)->id;
    add_text(db, "ATTRIB", pairs + "^", "0", nullptr, id);
    cad::Entity seqend;
    seqend.type = "SEQEND";
    db.add_entity(seqend, nullptr, id);
    for (const char *type : {"LINE", "CIRCLE", "ARC", "POINT"}) {
        cad::Entity e;
        e.type = type;
        e.groups = {cad::Group::pt(10, 1, 1, 0)};
        if (std::string(type) == "LINE") e.groups.push_back(cad::Group::pt(11, 2, 2, 0));
        if (std::string(type) == "CIRCLE" || std::string(type) == "ARC") e.groups.push_back(cad::Group::num(40, 1));
        db.add_entity(e);
    }
    cad::Entity poly;
    poly.type = "LWPOLYLINE";
    poly.groups = {cad::Group::whole(90, 2), cad::Group::whole(70, 0), cad::Group::pt(10, 0, 0), cad::Group::pt(10, 1, 1)};
    db.add_entity(poly);

}

// The listing of an R12 file of the drawing: MTEXT is written as TEXT and
// LWPOLYLINE as POLYLINE there.
std::string as_r12(std::string listing) {
    for (auto [from, to] : {std::pair{"MTEXT ", "TEXT "}, {"LWPOLYLINE ", "POLYLINE "}})
        for (std::size_t at = listing.find(from); at != std::string::npos; at = listing.find(from, at))
            listing.replace(at, std::string(from).size(), to);
    return listing;
}

// A listing without the VERTEX lines of polylines, whose handles a reader
// makes up when R12's POLYLINE is written from an LWPOLYLINE.
std::string without_vertices(const std::string &listing) {
    std::string out;
    std::size_t at = 0;
    while (at < listing.size()) {
        std::size_t nl = listing.find('\n', at);
        std::string line = listing.substr(at, nl == std::string::npos ? std::string::npos : nl + 1 - at);
        if (line.rfind("  VERTEX ", 0) != 0) out += line;
        at = nl == std::string::npos ? listing.size() : nl + 1;
    }
    return out;
}

TEST_F(Ezdxf, ReadsWhatTheHostWritesInEveryLayout) {
    // Every layout the host writes: ezdxf audits it clean and finds the
    // same texts, styles, layers and blocks, and the host opens it again.
    build_drawing(cad::database());
    std::string listing = host_listing();
    for (cad::DxfVersion version : {cad::DxfVersion::R14, cad::DxfVersion::R2000, cad::DxfVersion::R12}) {
        SCOPED_TRACE(cad::version_name(version));
        std::string error, file = path(std::string(cad::version_name(version)) + ".dxf");
        cad::install_database(std::make_unique<cad::Database>());
        build_drawing(cad::database());
        ASSERT_TRUE(cad::save_dxf(file, &error, version)) << error;
        std::string text;
        ASSERT_TRUE(cad::dxf::read_whole_file(file, text, &error));
        EXPECT_NE(text.find(std::string("$ACADVER\r\n  1\r\n") + cad::acadver(version)), std::string::npos);
        // Owners and layouts are R2000's: an R14 or R12 file has none.
        EXPECT_EQ(text.find("  0\r\nLAYOUT\r\n") != std::string::npos, version == cad::DxfVersion::R2000);
        EXPECT_EQ(text.find("AcDbEntity\r\n") != std::string::npos, version != cad::DxfVersion::R12);
        EXPECT_EQ(text.find("330\r\n0\r\n100\r\nAcDbSymbolTable\r\n") != std::string::npos,
                  version == cad::DxfVersion::R2000);
        std::string expected = version == cad::DxfVersion::R12 ? as_r12(listing) : listing;
        EXPECT_EQ(without_vertices(run_helper("dump", file)), expected);
        ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
        EXPECT_EQ(without_vertices(host_listing()), expected);
    }
}

TEST_F(Ezdxf, HostOpensWhatEzdxfWritesAndSavesItBackUnchanged) {
    std::string file = path("ezdxf.dxf");
    std::string listing = run_helper("make", file);
    ASSERT_EQ(listing.rfind("AUDIT 0\n", 0), 0u) << listing;
    std::string error;
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    EXPECT_EQ(host_listing(), listing);

    std::string again = path("again.dxf");
    ASSERT_TRUE(cad::save_dxf(again, &error)) << error;
    EXPECT_EQ(run_helper("dump", again), listing);  // the ELLIPSE the host does not model included

    // Entities the host adds to the drawing take handles nothing in the file uses.
    add_text(cad::database(), "TEXT", "\x7f\x20new", "TEXTS");
    cad::Block block;
    block.name = "ADDED";
    add_text(cad::database(), "ATTDEF", "x", "0", cad::database().add_block(block));
    ASSERT_TRUE(cad::save_dxf(again, &error)) << error;
    std::string extended = run_helper("dump", again);
    EXPECT_EQ(extended, host_listing());
    EXPECT_NE(extended, listing);

    // R12 has no ELLIPSE: it is left out, and the saver says so.
    std::size_t left_out = 0;
    std::string r12 = path("again-r12.dxf");
    ASSERT_TRUE(cad::save_dxf(r12, &error, cad::DxfVersion::R12, &left_out)) << error;
    EXPECT_EQ(left_out, 1u);
    EXPECT_EQ(run_helper("dump", r12).rfind("AUDIT 0\n", 0), 0u);
}

// Records made the way programs make them: polylines with their vertices
// through ads_entmake, an xrecord added to the named object dictionary.
TEST_F(Ezdxf, ReadsPolylinesAndObjectsProgramsMade) {
    auto make = [](std::initializer_list<cad::Group> groups, const char *type) {
        ListOwner list(ads_buildlist(RTDXF0, type, 0));
        resbuf *tail = list.get();
        for (const cad::Group &g : groups) {
            tail->rbnext = cad::buffer_from_group(cad::database(), g);
            tail = tail->rbnext;
        }
        return ads_entmake(list.get());
    };
    ASSERT_EQ(make({cad::Group::whole(70, 1)}, "POLYLINE"), RTNORM);
    for (double x : {0.0, 4.0, 4.0})
        ASSERT_EQ(make({cad::Group::pt(10, x, x == 4.0 ? 1.0 : 0.0, 0)}, "VERTEX"), RTNORM);
    ASSERT_EQ(make({}, "SEQEND"), RTNORM);
    ASSERT_EQ(make({cad::Group::whole(70, 8)}, "POLYLINE"), RTNORM);
    ASSERT_EQ(make({cad::Group::pt(10, 0, 0, 1), cad::Group::whole(70, 32)}, "VERTEX"), RTNORM);
    ASSERT_EQ(make({cad::Group::pt(10, 1, 2, 3), cad::Group::whole(70, 32)}, "VERTEX"), RTNORM);
    ASSERT_EQ(make({}, "SEQEND"), RTNORM);
    cad::Database &db = cad::database();
    cad::Handle root = cad::named_object_dictionary(db);
    cad::Handle x = cad::add_object(db, {"XRECORD", 0, {cad::Group::str(330, "0"), cad::Group::str(100, "AcDbXrecord"),
                                                        cad::Group::whole(280, 1), cad::Group::str(1, "kept"),
                                                        cad::Group::num(40, 2.5)}});
    ASSERT_TRUE(cad::dictionary_add(db, root, "QX_DATA", x));

    // R2000 has the xrecord's cloning flag (280); R14 has none, and ezdxf
    // reads the group among the record's data there.
    std::string error, file = path("programs.dxf");
    ASSERT_TRUE(cad::save_dxf(path("programs2000.dxf"), &error, cad::DxfVersion::R2000)) << error;
    EXPECT_EQ(run_helper("objects", path("programs2000.dxf")),
              "AUDIT 0\nQX_DATA XRECORD 1=kept 40=2.5\n"
              "POLYLINE 2D closed=1 0,0,0 4,1,0 4,1,0\nPOLYLINE 3D closed=0 0,0,1 1,2,3\n");
    ASSERT_TRUE(cad::save_dxf(file, &error)) << error;
    EXPECT_EQ(run_helper("objects", file),
              "AUDIT 0\nQX_DATA XRECORD 280=1 1=kept 40=2.5\n"
              "POLYLINE 2D closed=1 0,0,0 4,1,0 4,1,0\nPOLYLINE 3D closed=0 0,0,1 1,2,3\n");
    // What the host saved it opens again, objects and all.
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    std::optional<cad::ObjectRecord> again = cad::find_object(cad::database(), cad::named_object_dictionary(cad::database()));
    ASSERT_TRUE(again);
    std::string names;
    for (const cad::DictionaryEntry &e : cad::dictionary_entries(*again)) names += e.name + " ";
    EXPECT_EQ(names, "ACAD_GROUP QX_DATA ACAD_LAYOUT ");
}

// Every angle of the entities and styles the host models, written by ezdxf
// in degrees, is radians in the database, as ads_entget hands it out; saved,
// ezdxf reads the same degrees, and an angle the host set in radians.
TEST_F(Ezdxf, AnglesAreDegreesToEzdxfAndRadiansToTheHost) {
    const double k = std::numbers::pi / 180;
    std::string file = path("angles.dxf"), saved = path("angles-saved.dxf");
    std::string listing = run_helper("angles", file);
    std::string error;
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    cad::Database &db = cad::database();
    auto group = [&](const std::string &type, const std::string &key, int code) -> cad::Group * {
        std::vector<cad::Group> *groups = nullptr;
        if (type == "STYLE") {
            cad::TableRecord *r = db.find_table("STYLE")->find(key);
            groups = r ? &r->groups : nullptr;
        } else if (cad::Entity *e = db.find_by_handle(std::stoull(key, nullptr, 16)); e && e->type == type) {
            groups = &e->groups;
        }
        return groups ? cad::find_group(*groups, code) : nullptr;
    };
    std::istringstream lines(listing);
    std::string type, key;
    int code;
    double degrees;
    std::size_t checked = 0;
    while (lines >> type >> key >> code >> degrees) {
        cad::Group *g = group(type, key, code);
        ASSERT_NE(g, nullptr) << type << " " << key << " " << code << "\n" << listing;
        EXPECT_NEAR(g->real[0], degrees * k, 1e-15) << type << " " << code;
        ++checked;
    }
    EXPECT_EQ(checked, 13u) << listing;

    ASSERT_TRUE(cad::save_dxf(saved, &error)) << error;
    EXPECT_EQ(run_helper("angles-of", saved), listing);
    // A text turned by the host: 0.7 radians.
    cad::Entity *text = nullptr;
    for (cad::EntityId id : db.drawing())
        if (db.find(id)->type == "TEXT") text = db.find(id);
    ASSERT_NE(text, nullptr);
    cad::find_group(text->groups, 50)->real[0] = 0.7;
    ASSERT_TRUE(cad::save_dxf(saved, &error)) << error;
    std::istringstream again(run_helper("angles-of", saved));
    bool found = false;
    while (again >> type >> key >> code >> degrees)
        if (type == "TEXT" && code == 50) {
            EXPECT_NEAR(degrees, 0.7 / k, 1e-12);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(Ezdxf, HostOpensAnR12DrawingAndSavesItInItsOwnLayout) {
    std::string file = path("r12.dxf"), saved = path("r12-saved.dxf");
    std::string listing = run_helper("make12", file);
    ASSERT_EQ(listing.rfind("AUDIT 0\n", 0), 0u) << listing;
    std::string error;
    ASSERT_TRUE(cad::load_dxf(file, &error)) << error;
    EXPECT_EQ(host_listing(), listing);
    ASSERT_TRUE(cad::save_dxf(saved, &error)) << error;
    EXPECT_EQ(run_helper("dump", saved), listing);
}

}  // namespace
}  // namespace qx_test
