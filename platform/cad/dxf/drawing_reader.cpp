// A document's records as the host's drawing: header variables, tables,
// block definitions and entities, with what the host does not model kept
// aside for the next save.
#include "platform/cad/dxf/drawing.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/cad/dxf/records.h"

namespace cad::dxf {

namespace {

std::string at(int line) { return "line " + std::to_string(line) + ": "; }

bool fail(std::string *error, const std::string &message) {
    if (error) *error = message;
    return false;
}

// Converts one header variable's tags to the host's value.  A value of the
// wrong kind makes the file malformed; one outside the range the host allows
// (a later release's OSMODE bits, say) is left out, *in_range false, and the
// variable keeps its value of a new drawing.
bool header_value(const VarInfo &info, const TagView *begin, const TagView *end, int name_line, VarValue &v,
                  bool *in_range, std::string *error) {
    *in_range = true;
    auto bad = [&](const char *why) {
        return fail(error, at(name_line) + "$" + info.name + " " + why);
    };
    if (begin == end) return bad("has no value");
    switch (info.kind) {
    case VarKind::Short:
        if (tag_kind(begin->code) != TagKind::Int16) return bad("is not a whole number");
        v = VarValue::of_short(static_cast<short>(begin->integer()));
        if (info.min < info.max && (v.i < info.min || v.i > info.max)) *in_range = false;
        break;
    case VarKind::Real:
        if (tag_kind(begin->code) != TagKind::Real) return bad("is not a number");
        v = VarValue::of_real(begin->real());
        if (info.min < info.max && (v.r < info.min || v.r > info.max)) *in_range = false;
        if (info.positive && !(v.r > 0)) *in_range = false;
        break;
    case VarKind::String:
        v = VarValue::of_string(begin->text());
        break;
    case VarKind::Point2:
    case VarKind::Point3: {
        std::array<double, 3> p{};
        int seen = 0;
        for (const TagView *t = begin; t != end; ++t) {
            int axis = (t->code - info.dxf_code) / 10;
            if (tag_kind(t->code) != TagKind::Real || (t->code - info.dxf_code) % 10 != 0 || axis < 0 || axis > 2)
                return bad("is not a point");
            p[axis] = t->real();
            seen |= 1 << axis;
        }
        if ((seen & 3) != 3) return bad("is not a point");
        v = info.kind == VarKind::Point2 ? VarValue::of_point2(p[0], p[1]) : VarValue::of_point3(p);
        break;
    }
    }
    return true;
}

bool read_header(const Record &tags, Database &db, std::vector<HeaderValue> &header, std::string *error) {
    std::size_t i = 0;
    while (i < tags.size()) {
        const TagView &name_tag = tags[i];
        std::size_t end = i + 1;
        while (end < tags.size() && tags[end].code != 9) ++end;
        const TagView *first = tags.first + i + 1, *last = tags.first + end;
        std::string name(name_tag.value());
        if (name.size() < 2 || name[0] != '$')
            return fail(error, at(name_tag.line) + "bad header variable name \"" + name + "\"");
        std::string bare = upper(name.substr(1));
        const VarInfo *info = variable_info(bare);
        if (bare == "ACADVER") {
            // The version read is not kept: the drawing is saved in the host's layout.
        } else if (bare == "HANDSEED") {
            auto seed = first == last || first->code != 5 ? std::nullopt : parse_handle(first->value());
            if (!seed) return fail(error, at(name_tag.line) + "$HANDSEED is not a handle");
            db.set_handseed(*seed);
        } else if (info && info->dxf_code != 0 && info->scope == VarScope::Drawing) {
            HeaderValue hv{info->name, {}};
            bool in_range;
            if (!header_value(*info, first, last, name_tag.line, hv.value, &in_range, error)) return false;
            if (in_range) header.push_back(std::move(hv));
        } else {
            std::vector<Group> groups;
            tags_to_groups(first, last, false, groups);
            db.header_extras.emplace_back(name, std::move(groups));
        }
        i = end;
    }
    return true;
}

// A record kept whole (OBJECTS, CLASSES): one group per tag, so that it is
// written back exactly as read.
void keep_records(const std::vector<Record> &records, std::vector<Group> &out) {
    for (const Record &r : records)
        for (const TagView &t : r) tags_to_groups(&t, &t + 1, false, out);
}

bool claim_record_handles(const std::vector<Record> &records, Database &db, std::string *error) {
    for (const Record &r : records)
        for (const TagView &t : r)
            if (t.code == 5) {
                Handle h = parse_handle(t.value()).value_or(0);
                if (h != 0 && !db.claim_handle(h))
                    return fail(error, at(t.line) + "handle " + std::string(t.value()) + " is used twice");
                break;
            }
    return true;
}

// The handle a record's group 5 gives (or 105), 0 when it has none.
Handle record_handle(const Record &r, int code = 5) {
    for (const TagView &t : r)
        if (t.code == code) return parse_handle(t.value()).value_or(0);
    return 0;
}

// Block records are claimed with their blocks; their lines are kept for the
// check that every one of them found its block.
bool read_tables(const std::vector<TableSection> &tables, Database &db,
                 std::vector<std::pair<std::string, int>> &block_records, std::string *error) {
    for (const TableSection &section : tables) {
        std::string name = upper(section.name());
        // Entries are written under their table's name, which must not end
        // the table or its section when the file is read again.
        for (const char *word : {"TABLE", "ENDTAB", "SECTION", "ENDSEC", "EOF"})
            if (name == word)
                return fail(error, at(section.head[0].line) + "a table cannot be named " + name);
        if (db.find_table(name))
            return fail(error, at(section.head[0].line) + "table " + name + " appears twice");
        Handle h = record_handle(section.head);
        if (h != 0 && db.handle_used(h))
            return fail(error, at(section.head[0].line) + "handle " + handle_text(h) + " is used twice");
        Table &table = db.table(name, h);
        for (const Record &entry : section.entries) {
            TableRecord r;
            if (!record_to_table_record(entry, name, r, error)) return false;
            if (table.find(r.name))
                return fail(error, at(entry[0].line) + name + " entry \"" + r.name + "\" appears twice");
            if (name == "BLOCK_RECORD") {
                // Their handles are claimed with the block definitions they describe.
                block_records.emplace_back(r.name, entry[0].line);
                table.put(std::move(r));
            } else if (!db.put_record(table, std::move(r))) {
                return fail(error, at(entry[0].line) + "handle of " + name + " entry is used twice");
            }
        }
    }
    return true;
}

// Entities of one container in order, with ATTRIBs and SEQEND (VERTEX and
// SEQEND after a POLYLINE) tied to the entity they follow.
// Records made entities in parallel: each is converted on its own, and a
// large drawing has many.  converted[i] is records[i]'s entity; *failed the
// index of the first record that could not be converted (records.size() when
// none), with its message in *failure.
void convert_records(const std::vector<Record> &records, std::vector<std::unique_ptr<Entity>> &converted,
                     std::size_t *failed, std::string *failure) {
    converted.resize(records.size());
    *failed = records.size();
    std::size_t workers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
    std::size_t per = (records.size() + workers - 1) / workers;
    std::vector<std::size_t> first_failure(workers, records.size());
    std::vector<std::string> messages(workers);
    auto work = [&](std::size_t w) {
        std::size_t end = std::min(records.size(), (w + 1) * per);
        for (std::size_t i = w * per; i < end; ++i)
            if (!record_to_entity(records[i], *(converted[i] = std::make_unique<Entity>()), &messages[w])) {
                first_failure[w] = i;
                return;
            }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
    work(0);
    for (std::thread &t : threads) t.join();
    for (std::size_t w = 0; w < workers; ++w)
        if (first_failure[w] < *failed) {
            *failed = first_failure[w];
            *failure = messages[w];
        }
}

bool read_entities(const std::vector<Record> &records, Block *block, Database &db, std::string *error) {
    EntityId owner = 0;
    std::string owner_type;
    constexpr std::size_t kParallelFrom = 4096;
    std::vector<std::unique_ptr<Entity>> converted;
    std::size_t failed = records.size();
    std::string failure;
    bool parallel = records.size() >= kParallelFrom;
    if (parallel) convert_records(records, converted, &failed, &failure);
    db.reserve_entities(records.size(), block);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record &record = records[i];
        std::unique_ptr<Entity> made;
        if (parallel) {
            if (i == failed) return fail(error, failure);
            made = std::move(converted[i]);
        } else if (!record_to_entity(record, *(made = std::make_unique<Entity>()), error)) {
            return false;
        }
        Entity &e = *made;
        const std::string type = e.type;
        EntityId mine = 0;
        if (type == "ATTRIB" || type == "VERTEX" || type == "SEQEND") {
            bool fits = owner != 0 && (type == "SEQEND" || (type == "ATTRIB") == (owner_type == "INSERT"));
            if (!fits)
                return fail(error, at(record[0].line) + type + " without the " +
                                       (type == "VERTEX" ? "POLYLINE" : type == "ATTRIB" ? "INSERT" : "INSERT or POLYLINE") +
                                       " it belongs to");
            mine = owner;
        } else if (owner != 0) {
            return fail(error, at(record[0].line) + owner_type + " not ended by SEQEND");
        }
        Handle h = e.handle;
        Entity *added = db.add_entity(std::move(made), block, mine);
        if (!added && h == 0) return fail(error, at(record[0].line) + "no handle is left for this " + type);
        if (!added) return fail(error, at(record[0].line) + "handle " + handle_text(h) + " is used twice");
        if (type == "SEQEND") {
            owner = 0;
        } else if (type == "POLYLINE" ||
                   (type == "INSERT" && find_group(added->groups, 66) && find_group(added->groups, 66)->integer == 1)) {
            owner = added->id;
            owner_type = type;
        }
    }
    if (owner != 0) return fail(error, at(records.back()[0].line) + owner_type + " not ended by SEQEND");
    return true;
}

bool read_blocks(const std::vector<BlockSection> &blocks, Database &db, std::string *error) {
    Table *records = db.find_table("BLOCK_RECORD");
    for (const BlockSection &section : blocks) {
        Block b;
        bool have_handle = false, have_owner = false, have_layer = false, have_name = false, have_flags = false;
        bool have_marker = false;  // the owner stands before the subclass markers
        std::vector<const TagView *> rest;
        for (std::size_t i = 1; i < section.begin.size(); ++i) {
            const TagView &t = section.begin[i];
            have_marker = have_marker || t.code == 100;
            if (t.code == 5 && !have_handle) { b.handle = parse_handle(t.value()).value_or(0); have_handle = true; }
            else if (t.code == 330 && !have_owner && !have_marker) {
                b.record_handle = parse_handle(t.value()).value_or(0);
                have_owner = true;
            }
            else if (t.code == 8 && !have_layer) { b.layer = t.text(); have_layer = true; }
            else if (t.code == 2 && !have_name) { b.name = t.text(); have_name = true; }
            else if (t.code == 70 && !have_flags) { b.flags = static_cast<int>(t.integer()); have_flags = true; }
            else if (t.code == 10) b.base[0] = t.real();
            else if (t.code == 20) b.base[1] = t.real();
            else if (t.code == 30) b.base[2] = t.real();
            else if (t.code != 100) rest.push_back(&t);
        }
        int line = section.begin[0].line;
        if (b.name.empty()) return fail(error, at(line) + "BLOCK without a name (group 2)");
        // R12 names the two spaces with a dollar sign.
        if (upper(b.name) == "$MODEL_SPACE") b.name = "*Model_Space";
        if (upper(b.name) == "$PAPER_SPACE") b.name = "*Paper_Space";
        if (db.find_block(b.name)) return fail(error, at(line) + "block \"" + b.name + "\" is defined twice");
        if (records)
            if (const TableRecord *r = records->find(b.name)) b.record_handle = r->handle;
        tags_to_groups(rest.data(), rest.data() + rest.size(), false, b.groups);
        b.end_handle = record_handle(section.end);
        Block *added = db.add_block(std::move(b));
        if (!added) return fail(error, at(line) + "a handle of block definition is used twice");
        if (!read_entities(section.entities, added, db, error)) return false;
    }
    return true;
}

}  // namespace

bool document_to_database(const Document &doc, Database &db, std::vector<HeaderValue> &header,
                          std::string *error) {
    header.clear();
    if (!read_header(doc.header, db, header, error)) return false;
    if (doc.has_classes) {
        std::vector<Group> groups;
        keep_records(doc.classes, groups);
        db.section_extras.emplace_back("CLASSES", std::move(groups));
    }
    std::vector<std::pair<std::string, int>> block_records;
    if (!read_tables(doc.tables, db, block_records, error)) return false;
    if (!read_blocks(doc.blocks, db, error)) return false;
    if (Table *records = db.find_table("BLOCK_RECORD"))
        for (const auto &[name, line] : block_records) {
            const TableRecord *r = records->find(name);
            if (!db.find_block(name) && r->handle != 0 && !db.claim_handle(r->handle))
                return fail(error, at(line) + "handle " + handle_text(r->handle) + " of block record \"" + name +
                                       "\" is used twice");
        }
    if (!read_entities(doc.entities, nullptr, db, error)) return false;
    if (!claim_record_handles(doc.objects, db, error)) return false;
    if (doc.has_objects) {
        std::vector<Group> groups;
        keep_records(doc.objects, groups);
        db.section_extras.emplace_back("OBJECTS", std::move(groups));
    }
    for (const auto &[name, tags] : doc.other_sections) {
        std::vector<Group> groups;
        for (const TagView &t : tags) tags_to_groups(&t, &t + 1, false, groups);
        db.section_extras.emplace_back(name, std::move(groups));
    }
    // The tables and records every drawing has, when the file leaves them
    // out; made last, so that their handles are none the file gives.
    db.add_missing_defaults();
    return true;
}

void apply_header(const std::vector<HeaderValue> &header) {
    for_each_saved_variable([](const VarInfo &info, const VarValue &) {
        if (info.scope == VarScope::Drawing) set_var(info.name, info.initial);
    });
    for (const HeaderValue &hv : header) set_var(hv.name, hv.value);
}

}  // namespace cad::dxf
