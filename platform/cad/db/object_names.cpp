// The entity names of objects and table records, and what ads_entget,
// ads_entmod and ads_entmake do with them (objects.h).
#include <climits>

#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/db/styles.h"

namespace cad {

namespace {

const char *record_subclass(const std::string &table)
{
    static const std::pair<const char *, const char *> names[] = {
        {"APPID", "AcDbRegAppTableRecord"}, {"BLOCK_RECORD", "AcDbBlockTableRecord"},
        {"DIMSTYLE", "AcDbDimStyleTableRecord"}, {"LAYER", "AcDbLayerTableRecord"},
        {"LTYPE", "AcDbLinetypeTableRecord"}, {"STYLE", "AcDbTextStyleTableRecord"},
        {"UCS", "AcDbUCSTableRecord"}, {"VIEW", "AcDbViewTableRecord"},
        {"VPORT", "AcDbViewportTableRecord"},
    };
    for (const auto &[t, n] : names)
        if (table == t)
            return n;
    return nullptr;
}

// Builds a result-buffer list group by group; null (all released) on failure.
struct ListBuilder {
    const Database &db;
    resbuf *head = nullptr, *tail = nullptr;
    bool ok = true;
    void add(resbuf *rb)
    {
        if (!ok)
            return;
        if (!rb) {
            ads_relrb(head);
            head = tail = nullptr;
            ok = false;
            return;
        }
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    void group(const Group &g) { add(buffer_from_group(db, g)); }
    void name(Handle h)
    {
        resbuf *rb = ads_newrb(-1);
        if (rb)
            handle_name(db, h, rb->resval.rlname);
        add(rb);
    }
    resbuf *take() { return ok ? head : nullptr; }
};

}  // namespace

std::optional<RecordRef> find_record_by_handle(Database &db, Handle h)
{
    if (h == 0)
        return std::nullopt;
    for (const auto &b : db.blocks())
        if (b->handle == h)
            return RecordRef{nullptr, nullptr, b.get()};
    for (const auto &t : db.tables()) {
        if (t->name() == "BLOCK_RECORD")
            continue;
        for (const TableRecord &r : t->records())
            if (r.handle == h)
                return RecordRef{t.get(), const_cast<TableRecord *>(&r), nullptr};
    }
    return std::nullopt;
}

void handle_name(const Database &db, Handle h, ads_name name)
{
    // A handle too large for a name has none (no drawing comes near it).
    name[0] = h <= static_cast<Handle>(LONG_MAX) ? -static_cast<long>(h) : 0;
    name[1] = db.generation();
}

Handle named_handle(const Database &db, const ads_name name)
{
    if (!name || name[0] >= 0 || name[0] == LONG_MIN || name[1] != db.generation())
        return 0;
    return static_cast<Handle>(-name[0]);
}

resbuf *object_list(Database &db, Handle h)
{
    ListBuilder out{db};
    if (std::optional<ObjectRecord> o = find_object(db, h)) {
        out.name(h);
        out.group(Group::str(0, o->type));
        out.group(Group::str(5, handle_text(h)));
        for (const Group &g : o->groups)
            if (g.code < 1000)
                out.group(g);
        return out.take();
    }
    std::optional<RecordRef> r = find_record_by_handle(db, h);
    if (!r)
        return nullptr;
    out.name(h);
    if (r->block) {
        const Block &b = *r->block;
        out.group(Group::str(0, "BLOCK"));
        out.group(Group::str(5, handle_text(h)));
        out.group(Group::str(8, b.layer));
        out.group(Group::str(2, b.name));
        out.group(Group::whole(70, b.flags));
        out.group(Group::pt(10, b.base[0], b.base[1], b.base[2]));
        for (EntityId id : b.entities)
            if (const Entity *e = db.find(id); e && !e->deleted) {
                out.group(Group::ref(-2, e->handle));
                break;
            }
        for (const Group &g : b.groups)
            out.group(g);
        return out.take();
    }
    const std::string &table = r->table->name();
    out.group(Group::str(0, table));
    out.group(Group::str(5, handle_text(h)));
    out.group(Group::str(100, "AcDbSymbolTableRecord"));
    if (const char *subclass = record_subclass(table))
        out.group(Group::str(100, subclass));
    out.group(Group::str(2, r->record->name));
    const std::vector<Group> groups =
        table == "STYLE" ? complete_style_groups(r->record->groups) : r->record->groups;
    for (const Group &g : groups)
        if (g.code < 1000)
            out.group(g);
    return out.take();
}

int modify_object(Database &db, Handle h, const resbuf *list)
{
    ParsedList p = parse_list(db, list);
    if (p.bad_field)
        return refuse(errno_bad_field);
    if (std::optional<ObjectRecord> o = find_object(db, h)) {
        if (p.has_type && p.type != upper(o->type))
            return refuse(errno_type_change);
        // The list is the record: owner, markers and data as given.
        ObjectRecord fresh{o->type, h, {}};
        for (const resbuf *rb = list; rb; rb = rb->rbnext) {
            int code = rb->restype == RTDXF0 ? 0 : rb->restype;
            if (code == -1 || code == 0 || code == 5 || code == -3 || code >= 1000)
                continue;
            fresh.groups.push_back(group_from_buffer(db, *rb));
        }
        for (const Group &g : o->groups)
            if (g.code >= 1000)
                fresh.groups.push_back(g);
        return replace_object(db, fresh) ? RTNORM : refuse(errno_bad_name);
    }
    std::optional<RecordRef> r = find_record_by_handle(db, h);
    if (!r || !r->record)
        return refuse(errno_bad_name);
    if (p.has_type && p.type != r->table->name())
        return refuse(errno_type_change);
    TableRecord fresh = *r->record;
    for (const Group &g : p.groups) {
        if (g.code == 2 || g.code == 100 || g.code == 330 || g.code == 102)
            continue;  // the name and the host's own groups stay
        if (Group *old = find_group(fresh.groups, g.code))
            *old = g;
        else
            fresh.groups.push_back(g);
    }
    if (r->table->name() == "LAYER")
        if (const Group *lt = find_group(fresh.groups, 6); lt && db.find_table("LTYPE") &&
                                                            !db.find_table("LTYPE")->find(lt->text))
            return refuse(errno_bad_linetype);
    return db.put_record(*r->table, std::move(fresh)) ? RTNORM : refuse(errno_bad_name);
}

Handle make_object(Database &db, const resbuf *list)
{
    ParsedList p = parse_list(db, list);
    if (!p.has_type || !p.type_leads || p.bad_field)
        return 0;
    const char *subclass = p.type == "DICTIONARY" ? "AcDbDictionary"
                           : p.type == "XRECORD"  ? "AcDbXrecord"
                           : p.type == "GROUP"    ? "AcDbGroup"
                                                  : nullptr;
    if (!subclass)
        return 0;
    ObjectRecord r{p.type, 0, {Group::str(330, "0"), Group::str(100, subclass)}};
    bool has_flag = false;
    for (const resbuf *rb = list; rb; rb = rb->rbnext) {
        int code = rb->restype == RTDXF0 ? 0 : rb->restype;
        if (code == -1 || code == 0 || code == 5 || code == 100 || code == 330 || code == 102 || code == -3)
            continue;
        if (code == 281 || code == 280)
            has_flag = true;
        r.groups.push_back(group_from_buffer(db, *rb));
    }
    if (p.type == "DICTIONARY" && !has_flag)
        r.groups.insert(r.groups.begin() + 2, Group::whole(281, 1));
    if (p.type == "XRECORD" && !has_flag)
        r.groups.insert(r.groups.begin() + 2, Group::whole(280, 1));
    return add_object(db, std::move(r));
}

}  // namespace cad
