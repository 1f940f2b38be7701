// The drawing database of the CAD host stand-in: the current drawing as
// group-code records in the DXF model.  Three layers, each usable alone:
//   Group    one (code, value) pair, as a DXF file or a result buffer holds it;
//   Entity   a record of groups with its type, handle, layer and host state;
//   Database the drawing: entities in drawing order, block definitions, the
//            symbol tables, the handle seed and whatever a file carried that
//            the host does not model.
// The ADS entry points (ads_entget, ads_tblsearch, ...) are thin functions
// over this; a DXF reader fills a Database with the add_* functions and a
// writer walks it.  Test-facing and host-internal: the application module
// never includes this.
#ifndef QX_PLATFORM_CAD_DB_DATABASE_H
#define QX_PLATFORM_CAD_DB_DATABASE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/ads.h"
#include "platform/cad/db/handle_maps.h"

namespace cad {

// A handle (group 5): unique in its drawing, never reused, kept across save
// and load.  Written in files as upper-case hexadecimal without leading zeros.
std::string handle_text(Handle h);
// Parses hexadecimal handle text; nullopt when it is empty, not hexadecimal
// or does not fit.
std::optional<Handle> parse_handle(std::string_view text);

// One group.  Which member carries the value follows from the code, as
// cad::value_kind tells: String -> text, Real -> real[0], Point -> real[0..2],
// Short/Long -> integer, Binary -> text (raw bytes).  Name-kind codes (-2,
// 330..369: references to other objects) hold the referenced object's handle
// as hexadecimal text, exactly as a file carries it; ads_entget turns it into
// an entity name when the handle names an entity.
struct Group {
    int code = 0;
    // A point a file gave without its Z (an R12 file's 10/20, say): Z is 0
    // and the point is written back as X and Y alone.
    bool flat = false;
    std::string text;
    double real[3] = {0, 0, 0};
    long integer = 0;

    static Group str(int code, std::string_view s);
    static Group num(int code, double v);
    static Group pt(int code, double x, double y, double z = 0);
    static Group pt(int code, const ads_point p) { return pt(code, p[0], p[1], p[2]); }
    static Group whole(int code, long v);
    static Group ref(int code, Handle h);

    bool operator==(const Group &other) const;
};

// The first group with a code, or null.
const Group *find_group(const std::vector<Group> &groups, int code);
Group *find_group(std::vector<Group> &groups, int code);

using EntityId = long;  // 1, 2, ...: the entity's place in the session store
struct Block;

// An entity.  groups holds every group but 0 (type), 5 (handle) and 8
// (layer), in the order they were given.  For the types the host models
// (TEXT, MTEXT, ATTDEF, ATTRIB, INSERT, SEQEND, LINE, CIRCLE, ARC, POINT,
// LWPOLYLINE, POLYLINE, VERTEX) it holds no subclass markers (100) or owner (330): a reader
// drops them and a writer supplies them.  Any other type keeps every group
// of its record verbatim and is carried through untouched.  An MTEXT keeps
// its whole contents in one group 1 (a reader joins the 3 chunks; a writer
// splits them again).
struct Entity {
    std::string type;         // upper case, as group 0 names it
    Handle handle = 0;
    std::string layer = "0";
    std::vector<Group> groups;

    // Host state beside the record.
    EntityId id = 0;
    Block *block = nullptr;   // the definition holding it; null: the drawing
    EntityId owner = 0;       // ATTRIB, VERTEX, SEQEND: the INSERT or POLYLINE they follow
    std::size_t place = 0;    // index in its container's order
    bool deleted = false;     // ads_entdel toggles it
    // Its making was undone: the drawing has it no more (until a REDO
    // makes it again), so ads_entdel cannot bring it back as it can a
    // deleted one.
    bool unmade = false;
    bool highlighted = false; // ads_redraw modes 3 and 4
    bool blanked = false;     // ads_redraw mode 2 (mode 1 clears it)

    // An entity that belongs to another (ATTRIB, SEQEND, VERTEX): entnext
    // walks into it, entlast and selection skip it.
    bool is_sub_entity() const { return owner != 0; }
};

// A record of a symbol table (STYLE, LAYER, LTYPE, ...): its name and the
// groups after the name, in order, without 0, 5, 2, 100 and 330.
struct TableRecord {
    std::string name;
    Handle handle = 0;
    std::vector<Group> groups;
};

// A symbol table; names are matched without regard to case.
class Table {
public:
    Table(std::string name, Handle handle) : name_(std::move(name)), handle_(handle) {}
    const std::string &name() const { return name_; }
    Handle handle() const { return handle_; }
    const std::vector<TableRecord> &records() const { return records_; }
    TableRecord *find(std::string_view name);
    const TableRecord *find(std::string_view name) const;
    // Adds a record at the end or replaces the groups of the one of that
    // name (keeping its handle); returns it.
    TableRecord &put(TableRecord record);
    // Removes the record of that name (undoing its creation).
    void erase(std::string_view name);

    // The cursor ads_tblnext advances: the index of the next record.
    std::size_t cursor = 0;

private:
    std::string name_;
    Handle handle_;
    std::vector<TableRecord> records_;
    std::unordered_map<std::string, std::size_t> index_;  // upper-case name -> place
};

// A block definition: the BLOCK entity's data, its entities in order (ATTDEFs
// among them; each Entity's block points back here) and the ENDBLK.
struct Block {
    std::string name;
    Handle handle = 0;          // the BLOCK entity
    Handle end_handle = 0;      // the ENDBLK entity
    Handle record_handle = 0;   // its BLOCK_RECORD table entry (0: none yet)
    std::string layer = "0";
    int flags = 0;              // group 70
    double base[3] = {0, 0, 0}; // group 10
    std::vector<Group> groups;  // other groups of the BLOCK entity (3, 1, 4, ...)
    std::vector<EntityId> entities;
};

// Something the journal records before a change, so that it can be undone.
struct Change {
    enum Kind { Added, Modified, DeleteToggled, RecordPut, ObjectsChanged };
    Kind kind;
    EntityId id;
    Entity before;  // Modified: the entity as it was
    // RecordPut: the table and the record's name, and the record as it was
    // (nothing when the change created it).
    std::string table = {};
    std::string record = {};
    std::optional<TableRecord> record_before = {};
    // ObjectsChanged: the OBJECTS section as it was (nothing when the
    // drawing had none).
    std::optional<std::vector<Group>> objects_before = {};
};

class Database {
public:
    // A new drawing (as NEW makes it): tables STYLE with STANDARD on the txt
    // font, LAYER with "0", LTYPE with BYBLOCK, BYLAYER and CONTINUOUS, APPID
    // with ACAD; no entities.
    Database();
    // Empties the drawing; with_defaults false leaves no table at all, for a
    // reader that takes every table from its file.  Entity names handed out
    // before no longer resolve.
    void clear(bool with_defaults = true);

    // --- Entities -------------------------------------------------------
    // Appends an entity to the drawing (block null) or to a block definition.
    // A handle of 0 gets a fresh one; a given handle must be unused, else
    // nothing is added and null returned.  owner names the INSERT an ATTRIB
    // or SEQEND belongs to (0 for a main entity).  The entity's id, block
    // and owner members are set here.
    Entity *add_entity(Entity entity, Block *block = nullptr, EntityId owner = 0);
    // The same for an entity already made on the heap, which the drawing
    // adopts (a reader makes many at once).
    Entity *add_entity(std::unique_ptr<Entity> entity, Block *block = nullptr, EntityId owner = 0);

    // Makes room for n more entities (a reader that knows how many are
    // coming spares the stores and handle maps their growing).
    void reserve_entities(std::size_t n, const Block *block = nullptr);

    Entity *find(EntityId id);
    const Entity *find(EntityId id) const;
    Entity *find(const ads_name name);
    Entity *find_by_handle(Handle h);
    const Entity *find_by_handle(Handle h) const;
    void name_of(const Entity &e, ads_name name) const;

    // Entities of the drawing in drawing order, deleted ones included.
    const std::vector<EntityId> &drawing() const { return drawing_; }
    // Calls f for every entity of the drawing, then of every block
    // definition, in order (deleted ones included).
    void for_each_entity(const std::function<void(const Entity &)> &f) const;

    // The entity after e in its container, deleted ones skipped; null at
    // the end.  From null: the first entity of the drawing.
    Entity *next(const Entity *e);
    // The last main entity of the drawing that is not deleted, or null.
    Entity *last();

    // Replaces an entity's record (type, layer, groups), keeping its id,
    // handle and place.  Validation is the caller's (ads_entmod).
    void replace(Entity &e, std::string layer, std::vector<Group> groups);
    void toggle_deleted(Entity &e);

    // --- Block definitions ------------------------------------------------
    // Adds an empty definition (fresh handles where 0); null when a block of
    // that name exists or a given handle is in use.
    Block *add_block(Block block);
    Block *find_block(std::string_view name);
    const std::vector<std::unique_ptr<Block>> &blocks() const { return blocks_; }
    std::size_t block_cursor = 0;  // ads_tblnext over "BLOCK"

    // --- Symbol tables ------------------------------------------------------
    Table *find_table(std::string_view name);  // "STYLE", "layer", ...
    // The table of that name, made if missing (with the given handle, or a
    // fresh one when it is 0 or already in use).
    Table &table(std::string_view name, Handle handle = 0);
    const std::vector<std::unique_ptr<Table>> &tables() const { return tables_; }
    // Adds or replaces a record, giving a new one a fresh handle when it has
    // none; false when a given handle of a new record is in use.  Journaled.
    bool put_record(Table &table, TableRecord record);

    // --- Handles ------------------------------------------------------------
    // Handles run from 1 to FFFFFFFFFFFFFFFF and are never reused: once the
    // last has been given, new_handle gives 0 (no handle).  No entity is
    // made without a handle; the tables, their records and the blocks that
    // every drawing must have are made with none.
    Handle new_handle();
    // How many handles new_handle can still give.
    std::uint64_t handles_left() const { return exhausted_ ? 0 : kLastHandle - seed_ + 1; }
    // Marks a handle used; false when it already is.
    bool claim_handle(Handle h);
    bool handle_used(Handle h) const { return used_handles_.contains(h); }
    // $HANDSEED: the next handle new_handle gives; setting it never goes
    // below one past the highest handle in use.  When every handle has been
    // given it is the last one, and a seed of the last one read back means
    // that again (so that a drawing saved then reads back the same).
    Handle handseed() const { return exhausted_ ? kLastHandle : seed_; }
    void set_handseed(Handle h);
    // Keeps new_handle from giving h or any handle below it (a reader that
    // has seen the handles of a whole file, before it makes what the file
    // leaves without one).
    void reserve_handles_through(Handle h);
    static constexpr Handle kLastHandle = ~Handle(0);

    // Puts in the tables and records every drawing has (those a new
    // drawing starts with) where they are missing, as the host does for a
    // file that leaves them out.
    void add_missing_defaults();

    // --- What a file carried that the host does not model ----------------
    // HEADER variables other than those the host keeps, in file order: the
    // variable's name ("$ACADVER") with its groups.
    std::vector<std::pair<std::string, std::vector<Group>>> header_extras;
    // Whole sections the host does not model (OBJECTS, CLASSES, ...), by
    // name, each as its groups between SECTION/2 and ENDSEC.
    std::vector<std::pair<std::string, std::vector<Group>>> section_extras;

    // --- Journal ------------------------------------------------------------
    // Called before every change of an entity; empty: no journal.
    std::function<void(const Change &)> journal;
    // Undoes a recorded change.
    void undo(const Change &change);
    // The OBJECTS section (nothing when the drawing has none), and setting
    // it (nothing: no section); objects.cpp journals its changes with them.
    std::optional<std::vector<Group>> objects_section() const;
    void set_objects_section(std::optional<std::vector<Group>> groups);

    // The tag of this drawing's entity names (ads_name[1]); a new one at
    // every clear, so that names from a closed drawing do not resolve.
    long generation() const { return generation_; }

private:
    void pass_handle(Handle h);
    std::vector<std::unique_ptr<Entity>> store_;  // by id - 1
    std::vector<EntityId> drawing_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::unordered_map<std::string, Block *> block_index_;  // upper-case name
    std::vector<std::unique_ptr<Table>> tables_;
    HandleIndex<EntityId> handles_;  // entity handles
    HandleSet used_handles_;
    Handle seed_ = 1;
    bool exhausted_ = false;  // the last handle has been given
    long generation_ = 0;
};

// The current drawing.
Database &database();
// Puts a drawing in place of the current one (a reader builds a complete
// drawing aside and installs it, so that nothing is ever half loaded).
void install_database(std::unique_ptr<Database> db);

// Upper-case copy (ASCII letters only), for matching names without case.
std::string upper(std::string_view s);

}  // namespace cad

#endif
