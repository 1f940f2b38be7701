// What an AC1015 file needs beyond the host's own drawing: the tables every
// such file has, the model and paper space blocks with their block records,
// and the OBJECTS dictionaries with the two layouts.  Made once per drawing
// and kept in it, so that later saves write the same handles.
#include "platform/cad/dxf/drawing.h"

#include "platform/cad/db/objects.h"
#include "platform/cad/dxf/records.h"

namespace cad::dxf {

namespace {

// Builds records tag by tag.
struct Builder {
    Tags tags;
    Builder &s(int code, std::string v) { tags.emplace_back(code, std::move(v)); return *this; }
    Builder &h(int code, Handle v) { tags.emplace_back(code, handle_text(v)); return *this; }
    Builder &i(int code, long long v) { tags.push_back(int_tag(code, v)); return *this; }
    Builder &r(int code, double v) { tags.push_back(real_tag(code, v)); return *this; }
    Builder &p(int code, double x, double y) { return r(code, x).r(code + 10, y); }
    Builder &p(int code, double x, double y, double z) { return r(code, x).r(code + 10, y).r(code + 20, z); }
    Builder &reactor(Handle owner) {
        return s(102, "{ACAD_REACTORS").h(330, owner).s(102, "}").h(330, owner);
    }
};

void dictionary(Builder &b, Handle h, Handle owner,
                const std::vector<std::pair<std::string, Handle>> &entries) {
    b.s(0, "DICTIONARY").h(5, h);
    if (owner != 0) b.reactor(owner);
    else b.h(330, 0);
    b.s(100, "AcDbDictionary").i(281, 1);
    for (const auto &[name, entry] : entries) b.s(3, name).h(350, entry);
}

void layout(Builder &b, Handle h, Handle owner, const std::string &name, int tab, Handle record) {
    auto limmax = var_point("LIMMAX");
    b.s(0, "LAYOUT").h(5, h).reactor(owner);
    b.s(100, "AcDbPlotSettings").s(1, "").s(2, "none_device").s(4, "").s(6, "");
    for (int code = 40; code <= 49; ++code) b.r(code, 0.0);
    b.r(140, 0.0).r(141, 0.0).r(142, 1.0).r(143, 1.0);
    b.i(70, name == "Model" ? 1712 : 688).i(72, 0).i(73, 0).i(74, 5).s(7, "").i(75, 16);
    b.r(147, 1.0).r(148, 0.0).r(149, 0.0);
    b.s(100, "AcDbLayout").s(1, name).i(70, 1).i(71, tab);
    b.p(10, 0.0, 0.0).p(11, limmax[0], limmax[1]).p(12, 0.0, 0.0, 0.0);
    b.p(14, 1e20, 1e20, 1e20).p(15, -1e20, -1e20, -1e20);
    b.r(146, 0.0).p(13, 0.0, 0.0, 0.0).p(16, 1.0, 0.0, 0.0).p(17, 0.0, 1.0, 0.0).i(76, 0);
    b.h(330, record);
}

Block &space_block(Database &db, const char *name) {
    if (Block *b = db.find_block(name)) return *b;
    Block b;
    b.name = name;
    return *db.add_block(std::move(b));
}

// Appends records built tag by tag to the OBJECTS section.
void append_objects(Database &db, const Tags &tags) {
    std::vector<Group> *objects = nullptr;
    for (auto &[name, groups] : db.section_extras)
        if (name == "OBJECTS") objects = &groups;
    for (const Tag &t : tags) tags_to_groups(&t, &t + 1, false, *objects);
}

}  // namespace

void complete_for_saving(Database &db) {
    for (const char *name : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        db.table(name);
    Table &vports = db.table("VPORT");
    if (vports.records().empty()) {
        auto center = var_point("VIEWCTR");
        double size = var_real("VIEWSIZE", 9.0);
        db.put_record(vports, {"*ACTIVE", 0,
                               {Group::whole(70, 0), Group::num(10, 0.0), Group::num(20, 0.0),
                                Group::num(11, 1.0), Group::num(21, 1.0), Group::num(12, center[0]),
                                Group::num(22, center[1]), Group::pt(16, 0.0, 0.0, 1.0),
                                Group::pt(17, 0.0, 0.0, 0.0), Group::num(40, size),
                                Group::num(41, 1.34), Group::num(42, 50.0)}});
    }
    Table &appids = db.table("APPID");
    if (!appids.find("ACAD")) db.put_record(appids, {"ACAD", 0, {Group::whole(70, 0)}});
    Table &dimstyles = db.table("DIMSTYLE");
    if (!dimstyles.find("STANDARD")) db.put_record(dimstyles, {"STANDARD", 0, {Group::whole(70, 0)}});

    Block &model = space_block(db, "*Model_Space");
    Block &paper = space_block(db, "*Paper_Space");
    Table &records = db.table("BLOCK_RECORD");
    for (const auto &b : db.blocks()) {
        if (b->record_handle == 0) b->record_handle = db.new_handle();
        if (!records.find(b->name)) records.put({b->name, b->record_handle, {}});
    }

    // The named object dictionary (made with ACAD_GROUP when missing) and
    // the layouts an AC1015 file has.
    Handle root = named_object_dictionary(db);
    std::optional<ObjectRecord> root_record = find_object(db, root);
    if (!root_record) return;  // a root without a handle, or no handle left for one
    // The layouts are the dictionary the root names ACAD_LAYOUT.  An entry
    // that names anything else (an object of another type, or none) gives
    // way to a new dictionary: an R14 save leaves such an object out, with
    // the entry, and the layouts would otherwise be made on reopening.
    bool has_layouts = false, names_other = false;
    for (const DictionaryEntry &e : dictionary_entries(*root_record)) {
        if (upper(e.name) != "ACAD_LAYOUT") continue;
        std::optional<ObjectRecord> named = find_object(db, e.handle);
        if (named && named->type == "DICTIONARY") has_layouts = true;
        else names_other = true;
    }
    if (!has_layouts && db.handles_left() >= 3) {  // (no handles left: no layouts)
        if (names_other) {
            while (dictionary_remove(db, root, "ACAD_LAYOUT")) {}
            root_record = find_object(db, root);
        }
        Handle layouts = db.new_handle();
        Handle model_layout = db.new_handle(), paper_layout = db.new_handle();
        Builder b;
        dictionary(b, layouts, root, {{"Layout1", paper_layout}, {"Model", model_layout}});
        layout(b, model_layout, layouts, "Model", 0, model.record_handle);
        layout(b, paper_layout, layouts, "Layout1", 1, paper.record_handle);
        append_objects(db, b.tags);
        root_record->groups.push_back(Group::str(3, "ACAD_LAYOUT"));
        root_record->groups.push_back(Group::ref(350, layouts));
        replace_object(db, *root_record);
        for (auto [block, handle] : {std::pair{&model, model_layout}, std::pair{&paper, paper_layout}}) {
            TableRecord *r = records.find(block->name);
            if (!find_group(r->groups, 340)) r->groups.push_back(Group::ref(340, handle));
        }
    }
}

}  // namespace cad::dxf
