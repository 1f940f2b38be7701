// The host's drawing as ASCII DXF, written record by record straight into
// the output, in the layout of R14, R2000 or R12.
#include "platform/cad/dxf/drawing.h"

#include <cmath>

#include "platform/cad/dxf/records.h"

namespace cad::dxf {

namespace {

// The symbol tables in the order the format writes them; R12 has no
// BLOCK_RECORD table, nor any other.
const char *const kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                   "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};

// The entity types an R12 file holds.
bool is_r12_type(std::string_view type) {
    static const char *const types[] = {"LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT", "SHAPE",
                                        "INSERT", "ATTDEF", "ATTRIB", "POLYLINE", "VERTEX", "SEQEND",
                                        "3DFACE", "VIEWPORT", "DIMENSION"};
    for (const char *t : types)
        if (type == t) return true;
    return false;
}

class Writer {
public:
    Writer(const Database &db, std::string &out, DxfVersion version) : db_(db), w_(out), version_(version) {}

    std::size_t run();

private:
    bool r12() const { return version_ == DxfVersion::R12; }
    bool r2000() const { return version_ == DxfVersion::R2000; }
    void begin_section(std::string_view name) {
        w_.write(0, "SECTION");
        w_.write(2, name);
    }
    void end_section() { w_.write(0, "ENDSEC"); }
    void owner(Handle h) {
        if (r2000()) w_.write(330, handle_text(h));
    }
    void header();
    void tables();
    void table_head(std::string_view name, Handle h, std::size_t count);
    void blocks();
    void entities(const std::vector<EntityId> &ids, Handle container, Handle paper_space);
    void r12_entity(const Entity &e);
    void r14_objects(const std::vector<Group> &groups);
    void r12_mtext(const Entity &e);
    void r12_lwpolyline(const Entity &e);
    const std::vector<Group> *section_extra(std::string_view name) const {
        for (const auto &[n, groups] : db_.section_extras)
            if (n == name) return &groups;
        return nullptr;
    }
    // Groups kept one per tag (OBJECTS, CLASSES and sections of other names).
    void kept(const std::vector<Group> &groups) {
        for (const Group &g : groups) w_.write(group_to_tag(g));
    }
    Handle block_record(std::string_view name) const {
        for (const auto &b : db_.blocks())
            if (upper(b->name) == upper(name)) return b->record_handle;
        return 0;
    }

    const Database &db_;
    TagWriter w_;
    DxfVersion version_;
    Tags record_;
    std::size_t left_out_ = 0;
};

void Writer::header() {
    Tags out;
    out.emplace_back(9, "$ACADVER");
    out.emplace_back(1, acadver(version_));
    for_each_saved_variable([&out](const VarInfo &info, const VarValue &v) {
        if (info.scope != VarScope::Drawing) return;
        out.emplace_back(9, "$" + info.name);
        switch (v.kind) {
        case VarKind::Short: out.push_back(int_tag(info.dxf_code, v.i)); break;
        case VarKind::Real: out.push_back(real_tag(info.dxf_code, v.r)); break;
        case VarKind::String: out.push_back(text_tag(info.dxf_code, v.s)); break;
        case VarKind::Point2:
        case VarKind::Point3:
            out.push_back(real_tag(info.dxf_code, v.p[0]));
            out.push_back(real_tag(info.dxf_code + 10, v.p[1]));
            if (v.kind == VarKind::Point3) out.push_back(real_tag(info.dxf_code + 20, v.p[2]));
            break;
        }
    });
    if (r12()) {
        out.emplace_back(9, "$HANDLING");
        out.push_back(int_tag(70, 1));
    }
    out.emplace_back(9, "$HANDSEED");
    out.emplace_back(5, handle_text(db_.handseed()));
    for (const auto &[name, groups] : db_.header_extras) {
        if (r12() && name == "$HANDLING") continue;
        out.emplace_back(9, name);
        groups_to_tags(groups, false, out);
    }
    begin_section("HEADER");
    w_.write_all(out);
    end_section();
}

void Writer::table_head(std::string_view name, Handle h, std::size_t count) {
    w_.write(0, "TABLE");
    w_.write(2, name);
    if (!r12()) {
        w_.write(5, handle_text(h));
        owner(0);
        w_.write(100, "AcDbSymbolTable");
    }
    w_.write_int(70, static_cast<long long>(count));
    if (name == "DIMSTYLE" && r2000()) {
        w_.write(100, "AcDbDimStyleTable");
        w_.write_int(71, 0);
    }
}

void Writer::tables() {
    std::vector<const Table *> tables;
    for (const char *name : kTableOrder)
        for (const auto &t : db_.tables())
            if (t->name() == name && !(r12() && t->name() == "BLOCK_RECORD")) tables.push_back(t.get());
    if (!r12())
        for (const auto &t : db_.tables()) {
            bool listed = false;
            for (const char *name : kTableOrder) listed = listed || t->name() == name;
            if (!listed) tables.push_back(t.get());
        }
    auto write_record = [&](const TableRecord &r, const Table &t) {
        record_.clear();
        table_record_to_record(r, t.name(), t.handle(), record_, version_);
        w_.write_all(record_);
    };
    begin_section("TABLES");
    for (const Table *t : tables) {
        if (t->name() == "BLOCK_RECORD") {
            // One record for every block definition, with what the file gave it.
            table_head(t->name(), t->handle(), db_.blocks().size());
            for (const auto &b : db_.blocks()) {
                TableRecord r;
                if (const TableRecord *kept = t->find(b->name)) r = *kept;
                r.name = b->name;
                r.handle = b->record_handle;
                write_record(r, *t);
            }
        } else {
            table_head(t->name(), t->handle(), t->records().size());
            for (const TableRecord &r : t->records()) write_record(r, *t);
        }
        w_.write(0, "ENDTAB");
    }
    end_section();
}

void Writer::blocks() {
    begin_section("BLOCKS");
    Tags tags;
    for (const auto &b : db_.blocks()) {
        std::string record = handle_text(b->record_handle);
        // R12 names the two spaces with a dollar sign.
        std::string name = b->name;
        if (r12() && upper(name) == "*MODEL_SPACE") name = "$MODEL_SPACE";
        if (r12() && upper(name) == "*PAPER_SPACE") name = "$PAPER_SPACE";
        w_.write(0, "BLOCK");
        w_.write(5, handle_text(b->handle));
        owner(b->record_handle);
        if (!r12()) w_.write(100, "AcDbEntity");
        w_.write(text_tag(8, b->layer));
        if (!r12()) w_.write(100, "AcDbBlockBegin");
        w_.write(text_tag(2, name));
        w_.write_int(70, b->flags);
        w_.write_real(10, b->base[0]);
        w_.write_real(20, b->base[1]);
        w_.write_real(30, b->base[2]);
        if (!find_group(b->groups, 3)) w_.write(text_tag(3, name));
        if (!find_group(b->groups, 1)) w_.write(1, "");
        tags.clear();
        groups_to_tags(b->groups, false, tags);
        w_.write_all(tags);
        entities(b->entities, b->record_handle, 0);
        w_.write(0, "ENDBLK");
        w_.write(5, handle_text(b->end_handle));
        owner(b->record_handle);
        if (!r12()) w_.write(100, "AcDbEntity");
        w_.write(text_tag(8, b->layer));
        if (!r12()) w_.write(100, "AcDbBlockEnd");
    }
    end_section();
}

// Entities of one container, without deleted ones (nor what belongs to a
// deleted one).  Main entities are owned by the container's block record;
// ATTRIB, VERTEX and SEQEND by the entity they follow.
void Writer::entities(const std::vector<EntityId> &ids, Handle container, Handle paper_space) {
    for (EntityId id : ids) {
        const Entity *e = db_.find(id);
        if (!e || e->deleted) continue;
        Handle own = container;
        if (e->owner != 0) {
            const Entity *main = db_.find(e->owner);
            if (!main || main->deleted) continue;
            own = main->handle;
        } else if (paper_space != 0) {
            const Group *space = find_group(e->groups, 67);
            if (space && space->integer == 1) own = paper_space;
        }
        if (r12()) {
            r12_entity(*e);
            continue;
        }
        record_.clear();
        entity_to_record(*e, own, record_, version_);
        w_.write_all(record_);
    }
}

// The objects R14 has (those of its OBJECTS section); the later releases'
// (the layouts of R2000 among them) are left out of an R14 file, and so are
// the dictionary entries that name them and the objects' owners.
bool is_r14_object(std::string_view type) {
    static const char *const types[] = {"DICTIONARY", "GROUP", "IDBUFFER", "IMAGEDEF", "IMAGEDEF_REACTOR",
                                        "LAYER_INDEX", "MLINESTYLE", "OBJECT_PTR", "RASTERVARIABLES",
                                        "SPATIAL_INDEX", "SPATIAL_FILTER", "XRECORD", "ACAD_PROXY_OBJECT"};
    for (const char *t : types)
        if (type == t) return true;
    return false;
}

void Writer::r14_objects(const std::vector<Group> &groups) {
    // The records: runs of groups from one group 0 to the next.
    std::vector<std::pair<std::size_t, std::size_t>> records;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].code == 0 || records.empty()) records.emplace_back(i, i);
    for (std::size_t r = 0; r < records.size(); ++r)
        records[r].second = r + 1 < records.size() ? records[r + 1].first : groups.size();
    HandleSet left;
    for (auto [from, to] : records)
        if (groups[from].code == 0 && !is_r14_object(groups[from].text))
            for (std::size_t i = from; i < to; ++i)
                if (groups[i].code == 5) {
                    left.insert(parse_handle(groups[i].text).value_or(0));
                    break;
                }
    for (auto [from, to] : records) {
        if (groups[from].code == 0 && !is_r14_object(groups[from].text)) continue;
        // The owner (a 330 ahead of the subclass markers, outside the
        // application groups) is R2000's.
        bool inside = false, before_markers = true;
        for (std::size_t i = from; i < to; ++i) {
            const Group &g = groups[i];
            if (g.code == 102) inside = !g.text.empty() && g.text[0] == '{';
            if (g.code == 100) before_markers = false;
            if (g.code == 330 && !inside && before_markers) continue;
            // An entry of a dictionary: its name (3), then the object (350, 360).
            if (g.code == 3 && i + 1 < to && (groups[i + 1].code == 350 || groups[i + 1].code == 360) &&
                left.contains(parse_handle(groups[i + 1].text).value_or(0))) {
                ++i;
                continue;
            }
            w_.write(group_to_tag(g));
        }
    }
}

void Writer::r12_entity(const Entity &e) {
    if (e.type == "MTEXT") return r12_mtext(e);
    if (e.type == "LWPOLYLINE") return r12_lwpolyline(e);
    if (!is_r12_type(e.type)) {
        ++left_out_;
        return;
    }
    record_.clear();
    entity_to_record(e, 0, record_, DxfVersion::R12);
    w_.write_all(record_);
}

// An MTEXT as one TEXT a line of its contents ("\P" ends a line), the first
// line at the top of the box, the others below it at the lines' spacing.
void Writer::r12_mtext(const Entity &e) {
    const Group *at = find_group(e.groups, 10), *height = find_group(e.groups, 40),
                *contents = find_group(e.groups, 1), *style = find_group(e.groups, 7),
                *rotation = find_group(e.groups, 50), *space = find_group(e.groups, 67);
    double h = height ? height->real[0] : 0.2;
    double angle = rotation ? rotation->real[0] : 0.0;  // radians in an MTEXT
    std::string_view text = contents ? std::string_view(contents->text) : std::string_view{};
    double x = at ? at->real[0] : 0, y = at ? at->real[1] : 0, z = at ? at->real[2] : 0;
    std::size_t line = 0;
    for (;;) {
        std::size_t end = text.find("\\P");
        std::string_view piece = text.substr(0, end);
        Entity t;
        t.type = "TEXT";
        t.handle = line == 0 ? e.handle : 0;
        t.layer = e.layer;
        double down = h * (1 + 5.0 / 3.0 * static_cast<double>(line));
        t.groups.push_back(Group::pt(10, x + down * std::sin(angle), y - down * std::cos(angle), z));
        t.groups.push_back(Group::num(40, h));
        t.groups.push_back(Group::str(1, piece));
        if (angle != 0) t.groups.push_back(Group::num(50, angle));  // radians, as the database keeps them
        if (style) t.groups.push_back(*style);
        if (space) t.groups.push_back(*space);
        record_.clear();
        entity_to_record(t, 0, record_, DxfVersion::R12);
        if (t.handle == 0) record_.erase(record_.begin() + 1);  // no handle of its own
        w_.write_all(record_);
        ++line;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
}

// An LWPOLYLINE as the POLYLINE of R12, with a VERTEX for every point (its
// bulge and widths with it) and a SEQEND.
void Writer::r12_lwpolyline(const Entity &e) {
    const Group *flags = find_group(e.groups, 70), *elevation = find_group(e.groups, 38),
                *space = find_group(e.groups, 67), *color = find_group(e.groups, 62);
    auto common = [&](const char *type) {
        w_.write(0, type);
        w_.write(text_tag(8, e.layer));
        if (space) w_.write_int(67, space->integer);
        if (color) w_.write_int(62, color->integer);
    };
    w_.write(0, "POLYLINE");
    w_.write(5, handle_text(e.handle));
    w_.write(text_tag(8, e.layer));
    if (space) w_.write_int(67, space->integer);
    if (color) w_.write_int(62, color->integer);
    w_.write_int(66, 1);
    w_.write_real(10, 0.0);
    w_.write_real(20, 0.0);
    w_.write_real(30, elevation ? elevation->real[0] : 0.0);
    w_.write_int(70, flags ? flags->integer & 1 : 0);
    bool open_vertex = false;
    for (const Group &g : e.groups) {
        if (g.code == 10) {
            common("VERTEX");
            w_.write_real(10, g.real[0]);
            w_.write_real(20, g.real[1]);
            w_.write_real(30, elevation ? elevation->real[0] : 0.0);
            open_vertex = true;
        } else if (open_vertex && (g.code == 40 || g.code == 41 || g.code == 42)) {
            w_.write_real(g.code, g.real[0]);
        }
    }
    common("SEQEND");
}

std::size_t Writer::run() {
    header();
    if (!r12())
        if (const auto *classes = section_extra("CLASSES")) {
            begin_section("CLASSES");
            kept(*classes);
            end_section();
        }
    tables();
    blocks();
    begin_section("ENTITIES");
    entities(db_.drawing(), block_record("*Model_Space"), block_record("*Paper_Space"));
    end_section();
    if (!r12()) {
        if (const auto *objects = section_extra("OBJECTS")) {
            begin_section("OBJECTS");
            if (r2000()) kept(*objects);
            else r14_objects(*objects);
            end_section();
        }
        for (const auto &[name, groups] : db_.section_extras) {
            if (name == "CLASSES" || name == "OBJECTS") continue;
            begin_section(name);
            kept(groups);
            end_section();
        }
    }
    w_.write(0, "EOF");
    return left_out_;
}

}  // namespace

std::size_t write_database(const Database &db, std::string &out, DxfVersion version) {
    return Writer(db, out, version).run();
}

}  // namespace cad::dxf
