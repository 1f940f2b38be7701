// Between tag records and the drawing database's groups: how a record of the
// file becomes an entity, a table record or a block, and back.  The host keeps
// the groups of the types it models without subclass markers and owner;
// this layer takes them off when reading and puts them back, in the places
// the format wants them, when writing.  Types the host does not model keep
// every group as the file had it.
#ifndef QX_PLATFORM_CAD_DXF_RECORDS_H
#define QX_PLATFORM_CAD_DXF_RECORDS_H

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/dxf/document.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/dxf/tags.h"

namespace cad::dxf {

// Points.  A point group (10, 11, ..., 210, 1010) followed by its Y and Z
// becomes one group with all three; followed by its Y alone (as R12 files
// from other programs write points) it is complete there: a flat point,
// written back without its Z.  flat_points says the 10s are flat by nature
// (LWPOLYLINE vertices) and not marked.
void tags_to_groups(const TagView *begin, const TagView *end, bool flat_points, std::vector<Group> &out);
void tags_to_groups(const TagView *const *begin, const TagView *const *end, bool flat_points, std::vector<Group> &out);
void tags_to_groups(const Tag *begin, const Tag *end, bool flat_points, std::vector<Group> &out);
// The reverse; a point group followed by its Y group is written alone, and
// flat points (and with flat_points every 10) as X and Y only.
void groups_to_tags(const std::vector<Group> &groups, bool flat_points, Tags &out);
Tag group_to_tag(const Group &g);

// An entity's record: handle, layer and groups (owner and markers dropped
// for modeled types).  False with "line N: ..." when the record is unusable.
bool record_to_entity(const Record &record, Entity &e, std::string *error);
// The record of an entity with the owner given, in a file's layout.
void entity_to_record(const Entity &e, Handle owner, Tags &out, DxfVersion version);
// The same in R2000's layout, which holds everything.
void write_entity_record(const Entity &e, Handle owner, Tags &out);

// A symbol table record (handle in 5, or 105 for DIMSTYLE).
bool record_to_table_record(const Record &record, std::string_view table, TableRecord &r, std::string *error);
void table_record_to_record(const TableRecord &r, std::string_view table, Handle owner, Tags &out,
                            DxfVersion version);
void write_table_record(const TableRecord &r, std::string_view table, Handle owner, Tags &out);

}  // namespace cad::dxf

#endif
