// The drawing's non-graphical objects and the names programs get for them
// and for symbol table records.
//
// Objects (dictionaries, the named object dictionary at their root,
// xrecords, groups, layouts ...) stay as the OBJECTS section a file had:
// one group per tag in Database::section_extras, so that they are written
// back exactly as read.  A record starts at each group 0; its handle is its
// group 5.  A drawing without the section gets one when a program first
// asks for the named object dictionary or makes an object: the root and its
// ACAD_GROUP dictionary, as a new drawing of the host has them.  Changes to
// the section are journaled (the section as it was), so that UNDO takes
// them back with the rest of a group.
//
// Objects and table records are not in the entity store.  Their entity
// names are {-handle, generation}, the form a reference to something that
// is no entity already takes (entity_lists.h); ads_entget, ads_entmod and
// ads_handent resolve them.
#ifndef QX_PLATFORM_CAD_DB_OBJECTS_H
#define QX_PLATFORM_CAD_DB_OBJECTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ads.h"
#include "platform/cad/db/database.h"

namespace cad {

struct ObjectRecord {
    std::string type;           // group 0
    Handle handle = 0;          // group 5
    std::vector<Group> groups;  // the rest, in order
};

// The object with that handle, or nothing.
std::optional<ObjectRecord> find_object(Database &db, Handle h);
// Replaces the groups of the object with the record's handle; false when
// there is none.
bool replace_object(Database &db, const ObjectRecord &record);
// Appends a new object (a fresh handle when it has none); its handle, or 0
// when a given one is in use.
Handle add_object(Database &db, ObjectRecord record);

// The named object dictionary, made (with ACAD_GROUP) when missing; 0 when
// it is missing and the drawing has no handles left to make it with.
Handle named_object_dictionary(Database &db);

// A dictionary's entries: names (group 3) and the objects they name (the
// 350 or 360 after each).
struct DictionaryEntry {
    std::string name;
    Handle handle = 0;
};
std::vector<DictionaryEntry> dictionary_entries(const ObjectRecord &dictionary);
// Adds, removes or renames an entry of a dictionary (names match without
// regard to case); false when the entry is (or, for add and rename, the new
// name already is) not as the change needs.
bool dictionary_add(Database &db, Handle dictionary, const std::string &name, Handle object);
bool dictionary_remove(Database &db, Handle dictionary, const std::string &name);
bool dictionary_rename(Database &db, Handle dictionary, const std::string &old_name, const std::string &new_name);

// A symbol table record found by its handle, and its table; the BLOCK
// entity of a block definition counts as the record of the BLOCK table.
struct RecordRef {
    Table *table = nullptr;        // null for a block
    TableRecord *record = nullptr;
    Block *block = nullptr;
};
std::optional<RecordRef> find_record_by_handle(Database &db, Handle h);

// The entity name of an object or table record.
void handle_name(const Database &db, Handle h, ads_name name);
// The handle an object or table record name stands for, or 0.
Handle named_handle(const Database &db, const ads_name name);

// The entget list of an object or table record (null when the name stands
// for neither, or an allocation fails).
resbuf *object_list(Database &db, Handle h);
// ads_entmod of an object or table record: the list's groups replace the
// record's (name, type and handle stay).
int modify_object(Database &db, Handle h, const resbuf *list);
// ads_entmake of an object without an owner (DICTIONARY, XRECORD, GROUP):
// its handle, or 0 when the list makes no such object.
Handle make_object(Database &db, const resbuf *list);

// The name of the block definition the last ENDBLK made completed.
const std::string &completed_block_name();

// The bytes extended data takes, as xdsize and xdroom count them: two for
// each group's code and, for its value, a string's bytes and terminator, 8
// for a real or a handle, 24 for a point, 2 or 4 for an integer, and for an
// application name the two of its place in the APPID table.
long xdata_size(const std::vector<Group> &xdata);
// The room an entity has for extended data: 16383 bytes less what it holds.
inline constexpr long xdata_limit = 16383;

// The names a symbol table entry may have: letters, digits, "$", "-" and
// "_" (and with pipes, "|" inside the name, as external references
// name theirs), at most 31 bytes.  Bytes above 127 count as letters.
bool valid_symbol_name(std::string_view name, bool pipes);

}  // namespace cad

// The ADS functions over objects, names and extended data.
extern "C" {
int ads_entmakex(const struct resbuf *ent, ads_name result);
int ads_handent(const char *handle, ads_name entres);
int ads_tblobjname(const char *tblname, const char *sym, ads_name result);
int ads_namedobjdict(ads_name result);
struct resbuf *ads_dictsearch(const ads_name dict, const char *sym, int setnext);
struct resbuf *ads_dictnext(const ads_name dict, int rewind);
int ads_regapp(const char *appname);
int ads_xdroom(const ads_name ent, long *result);
int ads_xdsize(const struct resbuf *rb, long *result);
int ads_snvalid(const char *tbstr, int pipetest);
}

#endif
