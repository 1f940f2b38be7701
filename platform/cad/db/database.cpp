// The drawing database: groups, tables, block definitions and the entity
// store.  Entities live in one store indexed by id, so that a name resolves
// in constant time; the drawing and each block keep their order as a list of
// ids, and appending to either is constant time too.
#include "platform/cad/db/database.h"

#include <cstring>

#include "platform/cad/core/host_state.h"

namespace cad {

std::string handle_text(Handle h)
{
    static const char digits[] = "0123456789ABCDEF";
    char buf[20];
    int n = 0;
    do {
        buf[n++] = digits[h & 15];
        h >>= 4;
    } while (h);
    std::string out;
    while (n)
        out += buf[--n];
    return out;
}

std::optional<Handle> parse_handle(std::string_view text)
{
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    Handle h = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return std::nullopt;
        h = h << 4 | static_cast<Handle>(d);
    }
    return h;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Group Group::str(int code, std::string_view s)
{
    Group g;
    g.code = code;
    g.text = s;
    return g;
}

Group Group::num(int code, double v)
{
    Group g;
    g.code = code;
    g.real[0] = v;
    return g;
}

Group Group::pt(int code, double x, double y, double z)
{
    Group g;
    g.code = code;
    g.real[0] = x;
    g.real[1] = y;
    g.real[2] = z;
    return g;
}

Group Group::whole(int code, long v)
{
    Group g;
    g.code = code;
    g.integer = v;
    return g;
}

Group Group::ref(int code, Handle h) { return str(code, handle_text(h)); }

bool Group::operator==(const Group &o) const
{
    if (code != o.code)
        return false;
    switch (value_kind(code)) {
    case ValueKind::Real: return real[0] == o.real[0];
    case ValueKind::Point:
        return real[0] == o.real[0] && real[1] == o.real[1] && real[2] == o.real[2];
    case ValueKind::Short: case ValueKind::Long: return integer == o.integer;
    case ValueKind::None: return true;
    default: return text == o.text;
    }
}

const Group *find_group(const std::vector<Group> &groups, int code)
{
    for (const Group &g : groups)
        if (g.code == code)
            return &g;
    return nullptr;
}

Group *find_group(std::vector<Group> &groups, int code)
{
    for (Group &g : groups)
        if (g.code == code)
            return &g;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Tables

TableRecord *Table::find(std::string_view name)
{
    auto it = index_.find(upper(name));
    return it == index_.end() ? nullptr : &records_[it->second];
}

const TableRecord *Table::find(std::string_view name) const
{
    auto it = index_.find(upper(name));
    return it == index_.end() ? nullptr : &records_[it->second];
}

TableRecord &Table::put(TableRecord record)
{
    if (TableRecord *old = find(record.name)) {
        old->groups = std::move(record.groups);
        return *old;
    }
    index_[upper(record.name)] = records_.size();
    records_.push_back(std::move(record));
    return records_.back();
}

void Table::erase(std::string_view name)
{
    auto it = index_.find(upper(name));
    if (it == index_.end())
        return;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i)
        index_[upper(records_[i].name)] = i;
    if (cursor > records_.size())
        cursor = records_.size();
}

// ---------------------------------------------------------------------------
// Database

namespace {
long next_generation = 1;
}

Database::Database() { clear(true); }

void Database::clear(bool with_defaults)
{
    store_.clear();
    drawing_.clear();
    blocks_.clear();
    block_index_.clear();
    tables_.clear();
    handles_.clear();
    used_handles_.clear();
    header_extras.clear();
    section_extras.clear();
    block_cursor = 0;
    seed_ = 1;
    exhausted_ = false;
    generation_ = next_generation++;
    if (with_defaults)
        add_missing_defaults();
}

void Database::add_missing_defaults()
{
    auto put = [this](Table &t, TableRecord record) {
        if (!t.find(record.name))
            put_record(t, std::move(record));
    };
    Table &ltypes = table("LTYPE");
    for (const char *name : {"BYBLOCK", "BYLAYER"})
        put(ltypes, {name, 0, {Group::whole(70, 0), Group::str(3, ""), Group::whole(72, 65),
                               Group::whole(73, 0), Group::num(40, 0.0)}});
    put(ltypes, {"CONTINUOUS", 0,
                 {Group::whole(70, 0), Group::str(3, "Solid line"), Group::whole(72, 65),
                  Group::whole(73, 0), Group::num(40, 0.0)}});
    put(table("LAYER"), {"0", 0, {Group::whole(70, 0), Group::whole(62, 7), Group::str(6, "CONTINUOUS")}});
    put(table("STYLE"), {"STANDARD", 0,
                         {Group::whole(70, 0), Group::num(40, 0.0), Group::num(41, 1.0),
                          Group::num(50, 0.0), Group::whole(71, 0), Group::num(42, 0.2),
                          Group::str(3, "txt"), Group::str(4, "")}});
    put(table("APPID"), {"ACAD", 0, {Group::whole(70, 0)}});
}

void Database::reserve_entities(std::size_t n, const Block *block)
{
    store_.reserve(store_.size() + n);
    if (!block)
        drawing_.reserve(drawing_.size() + n);
}

Entity *Database::add_entity(Entity entity, Block *block, EntityId owner)
{
    return add_entity(std::make_unique<Entity>(std::move(entity)), block, owner);
}

Entity *Database::add_entity(std::unique_ptr<Entity> e, Block *block, EntityId owner)
{
    if (e->handle == 0)
        e->handle = new_handle();
    else if (!claim_handle(e->handle))
        return nullptr;
    if (e->handle == 0)
        return nullptr;  // no handle is left
    e->id = static_cast<EntityId>(store_.size() + 1);
    e->block = block;
    e->owner = owner;
    std::vector<EntityId> &order = block ? block->entities : drawing_;
    e->place = order.size();
    order.push_back(e->id);
    handles_.put(e->handle, e->id);
    store_.push_back(std::move(e));
    Entity *added = store_.back().get();
    if (journal)
        journal(Change{Change::Added, added->id, {}});
    return added;
}

Entity *Database::find(EntityId id)
{
    if (id < 1 || static_cast<std::size_t>(id) > store_.size())
        return nullptr;
    return store_[id - 1].get();
}

const Entity *Database::find(EntityId id) const
{
    if (id < 1 || static_cast<std::size_t>(id) > store_.size())
        return nullptr;
    return store_[id - 1].get();
}

Entity *Database::find(const ads_name name)
{
    if (!name || name[1] != generation_)
        return nullptr;
    return find(name[0]);
}

Entity *Database::find_by_handle(Handle h)
{
    EntityId id = handles_.find(h);
    return id == 0 ? nullptr : find(id);
}

const Entity *Database::find_by_handle(Handle h) const
{
    EntityId id = handles_.find(h);
    return id == 0 ? nullptr : find(id);
}

void Database::name_of(const Entity &e, ads_name name) const
{
    name[0] = e.id;
    name[1] = generation_;
}

void Database::for_each_entity(const std::function<void(const Entity &)> &f) const
{
    for (EntityId id : drawing_)
        f(*find(id));
    for (const auto &b : blocks_)
        for (EntityId id : b->entities)
            f(*find(id));
}

Entity *Database::next(const Entity *e)
{
    const std::vector<EntityId> &order = e ? (e->block ? e->block->entities : drawing_) : drawing_;
    for (std::size_t i = e ? e->place + 1 : 0; i < order.size(); ++i) {
        Entity *n = find(order[i]);
        if (!n->deleted)
            return n;
    }
    return nullptr;
}

Entity *Database::last()
{
    for (std::size_t i = drawing_.size(); i-- > 0;) {
        Entity *e = find(drawing_[i]);
        if (!e->deleted && !e->is_sub_entity())
            return e;
    }
    return nullptr;
}

void Database::replace(Entity &e, std::string layer, std::vector<Group> groups)
{
    if (journal)
        journal(Change{Change::Modified, e.id, e});
    e.layer = std::move(layer);
    e.groups = std::move(groups);
}

void Database::toggle_deleted(Entity &e)
{
    if (journal)
        journal(Change{Change::DeleteToggled, e.id, {}});
    e.deleted = !e.deleted;
}

std::optional<std::vector<Group>> Database::objects_section() const
{
    for (const auto &[name, groups] : section_extras)
        if (name == "OBJECTS")
            return groups;
    return std::nullopt;
}

void Database::set_objects_section(std::optional<std::vector<Group>> groups)
{
    for (auto it = section_extras.begin(); it != section_extras.end(); ++it)
        if (it->first == "OBJECTS") {
            if (groups)
                it->second = std::move(*groups);
            else
                section_extras.erase(it);
            return;
        }
    if (groups)
        section_extras.emplace_back("OBJECTS", std::move(*groups));
}

void Database::undo(const Change &change)
{
    if (change.kind == Change::ObjectsChanged) {
        set_objects_section(change.objects_before);
        return;
    }
    if (change.kind == Change::RecordPut) {
        Table *t = find_table(change.table);
        if (!t)
            return;
        if (change.record_before)
            t->put(*change.record_before);
        else
            t->erase(change.record);  // its handle stays used: handles are never reused
        return;
    }
    Entity *e = find(change.id);
    if (!e)
        return;
    switch (change.kind) {
    case Change::Added:
        e->deleted = true;
        e->unmade = true;
        break;
    case Change::Modified:
        e->layer = change.before.layer;
        e->groups = change.before.groups;
        break;
    case Change::DeleteToggled:
        // A redo of its making toggles it back.
        e->deleted = !e->deleted;
        e->unmade = e->unmade && e->deleted;
        break;
    case Change::RecordPut:
    case Change::ObjectsChanged: break;
    }
}

Block *Database::add_block(Block block)
{
    std::string key = upper(block.name);
    if (block.name.empty() || block_index_.count(key))
        return nullptr;
    for (Handle *h : {&block.handle, &block.end_handle}) {
        if (*h == 0)
            *h = new_handle();
        else if (!claim_handle(*h))
            return nullptr;
    }
    if (block.record_handle != 0 && !claim_handle(block.record_handle))
        return nullptr;
    blocks_.push_back(std::make_unique<Block>(std::move(block)));
    block_index_[key] = blocks_.back().get();
    return blocks_.back().get();
}

Block *Database::find_block(std::string_view name)
{
    auto it = block_index_.find(upper(name));
    return it == block_index_.end() ? nullptr : it->second;
}

Table *Database::find_table(std::string_view name)
{
    std::string key = upper(name);
    for (auto &t : tables_)
        if (t->name() == key)
            return t.get();
    return nullptr;
}

Table &Database::table(std::string_view name, Handle handle)
{
    if (Table *t = find_table(name))
        return *t;
    if (handle == 0 || !claim_handle(handle))
        handle = new_handle();
    tables_.push_back(std::make_unique<Table>(upper(name), handle));
    return *tables_.back();
}

bool Database::put_record(Table &table, TableRecord record)
{
    const TableRecord *old = table.find(record.name);
    if (!old) {
        if (record.handle == 0)
            record.handle = new_handle();
        else if (!claim_handle(record.handle))
            return false;
    }
    if (journal) {
        Change c{Change::RecordPut, 0, {}};
        c.table = table.name();
        c.record = record.name;
        if (old)
            c.record_before = *old;
        journal(c);
    }
    table.put(std::move(record));
    return true;
}

Handle Database::new_handle()
{
    while (!exhausted_ && used_handles_.contains(seed_))
        pass_handle(seed_);
    if (exhausted_)
        return 0;
    Handle h = seed_;
    used_handles_.insert(h);
    pass_handle(h);
    return h;
}

// The seed moves past h; past the last handle there is nothing more.
void Database::pass_handle(Handle h)
{
    if (h == kLastHandle)
        exhausted_ = true;
    else if (h >= seed_)
        seed_ = h + 1;
}

bool Database::claim_handle(Handle h)
{
    if (h == 0 || !used_handles_.insert(h))
        return false;
    pass_handle(h);
    return true;
}

void Database::reserve_handles_through(Handle h)
{
    if (h != 0)
        pass_handle(h);
}

void Database::set_handseed(Handle h)
{
    if (h == kLastHandle)
        exhausted_ = true;
    else if (h > seed_)
        seed_ = h;
}

namespace {
std::unique_ptr<Database> &current()
{
    static std::unique_ptr<Database> db = std::make_unique<Database>();
    return db;
}
}  // namespace

Database &database() { return *current(); }

void install_database(std::unique_ptr<Database> db)
{
    if (db)
        current() = std::move(db);
}

}  // namespace cad
