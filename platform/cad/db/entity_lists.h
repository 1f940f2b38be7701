// Entity records and result-buffer lists: the host's order of each modelled
// type's groups and the defaults it fills in, conversion between groups and
// result buffers, and reading an entity data list (as ads_entmod and
// ads_entmake receive it) into groups.
#ifndef QX_PLATFORM_CAD_DB_ENTITY_LISTS_H
#define QX_PLATFORM_CAD_DB_ENTITY_LISTS_H

#include <string>
#include <string_view>
#include <vector>

#include "host/ads.h"
#include "platform/cad/db/database.h"

namespace cad {

// The types whose groups the host knows (TEXT, MTEXT, ATTDEF, ATTRIB,
// INSERT, SEQEND, LINE, CIRCLE, ARC, POINT, LWPOLYLINE, POLYLINE, VERTEX).
bool is_modelled_type(std::string_view type);
// SOLID, TRACE and 3DFACE: records kept as they are made or read, drawn
// through their four corners 10 to 13.
bool is_corner_type(std::string_view type);

// How a modelled type needs a group.
enum class Need {
    Required,   // entmake and entmod refuse a list without it
    Default,    // filled in when missing
    Justified,  // the alignment point 11 of TEXT, ATTDEF and ATTRIB: filled
                // in (equal to 10) when the text is justified
    Optional,   // shown only when stored
};
struct FieldSpec {
    short code;
    Need need;
};
// The type's own groups in the host's order (empty for a type not modelled).
const std::vector<FieldSpec> &fields_of(std::string_view type);

// The default a file or an old record lacks (the host's static defaults:
// style STANDARD, width factor 1, normal 0,0,1 ...).  groups are the
// entity's, for the values that depend on others (11 = 10).
Group static_default(std::string_view type, int code, const std::vector<Group> &groups);

// True when a TEXT, ATTDEF or ATTRIB is justified (its alignment point counts).
bool is_justified(std::string_view type, const std::vector<Group> &groups);

// The groups ads_entget shows after layer 8: for a modelled type the common
// groups (6, 62, 67, ...) as stored, the type's groups in the host's order
// with defaults filled in, then whatever else is stored; for any other type
// the groups as stored.  Extended data (1001 and on) is left out.
std::vector<Group> shown_groups(const Entity &e);

// One result buffer for a group, from the host allocator; null when an
// allocation fails.  A reference (-2, 330..369) becomes the entity name of
// the entity with that handle; a handle that names no entity becomes the
// name {-handle, generation}, which group_from_buffer turns back into it.
resbuf *buffer_from_group(const Database &db, const Group &g);
Group group_from_buffer(const Database &db, const resbuf &rb);

// MTEXT contents in an entget list: chunks of this many bytes in group 3,
// the rest (at most as many) in group 1.
inline constexpr std::size_t mtext_chunk_size = 250;

// The whole entget list: -1, 0, 5, 8 (a SEQEND then -2, its INSERT), the
// shown groups (an MTEXT's long contents in chunks), and when apps is given the extended data of the
// applications it names (wild cards, "*" for every one) after a -3 marker.
// Null when an allocation fails (nothing is left allocated).
resbuf *entity_list(const Database &db, const Entity &e, const resbuf *apps);

// An entity data list read into its parts.
struct ParsedList {
    bool has_name = false;  // group -1
    ads_name name = {0, 0};
    bool has_type = false;
    bool type_leads = false;  // group 0 comes first, or second after -1
    std::string type;       // group 0, upper case
    bool has_handle = false;
    std::string handle;     // group 5
    bool has_layer = false;
    std::string layer;      // group 8
    std::vector<Group> groups;  // the rest, MTEXT chunks joined, xdata excluded
    bool has_xdata = false;     // a -3 marker was present
    std::vector<Group> xdata;   // 1001 and on
    short bad_field = 0;        // a group whose value is unusable (null string)
};
// type_hint: the type of the entity an entmod list is for (a list need
// not name it), so that its MTEXT chunks are joined.
ParsedList parse_list(const Database &db, const resbuf *list, std::string_view type_hint = {});

// Whether a layer name is acceptable.
bool valid_layer_name(std::string_view name);

}  // namespace cad

#endif
