// The ERRNO values the database, table and selection functions set when they
// refuse, with the host's numbers, and the one place that sets ERRNO.
//
//   2  invalid entity or selection set name (no such entity, a stale name,
//      one whose making was undone)
//   4  invalid selection set
//   5  improper use of a block definition (entdel of an entity inside one)
//   7  object selection: the pick found nothing
//   8  end of the entity file (entnext past the last entity)
//   9  end of a block definition (entnext past its last entity)
//  10  the drawing has no last entity
//  18  invalid table name
//  21  zero value not allowed (a circle or arc of radius 0)
//  22  value out of range (a TEXT, ATTDEF or ATTRIB string longer than
//      text_string_limit bytes, a negative radius, extended data past
//      xdata_limit bytes)
//  24  attempt to change an entity's type
//  25  bad layer name (empty, or a character a name may not hold)
//  26  bad linetype name (group 6 names no LTYPE entry)
//  27  bad colour (group 62 outside 0-256)
//  28  bad text style name (the STYLE table has no such entry)
//  30  bad field for the entity type: a required group is missing or a
//      group carries a value of the wrong kind, or extended data of an
//      application that is not registered
//  31  attempt to modify a deleted entity
//  32  attempt to modify a SEQEND
//  33  attempt to change the handle
//  36  bad entity type (entmake of a type the host does not make, an ATTRIB
//      or SEQEND with no INSERT waiting for it, an ENDBLK with no BLOCK)
//  39  invalid block name (an INSERT of a block that is not defined, a BLOCK
//      whose name is taken)
//  52  entity selection: a bare Enter
#ifndef QX_PLATFORM_CAD_DB_ERRORS_H
#define QX_PLATFORM_CAD_DB_ERRORS_H

namespace cad {

enum DbErrno : short {
    errno_none = 0,
    errno_bad_name = 2,
    errno_bad_selection_set = 4,
    errno_block_definition = 5,
    errno_pick_failed = 7,
    errno_end_of_entities = 8,
    errno_end_of_block = 9,
    errno_no_last_entity = 10,
    errno_bad_table = 18,
    errno_zero_value = 21,
    errno_out_of_range = 22,
    errno_type_change = 24,
    errno_bad_layer = 25,
    errno_bad_linetype = 26,
    errno_bad_color = 27,
    errno_bad_style = 28,
    errno_bad_field = 30,
    errno_deleted_entity = 31,
    errno_seqend = 32,
    errno_handle_change = 33,
    errno_bad_entity_type = 36,
    errno_bad_block = 39,
    errno_null_response = 52,
};

// The longest string a TEXT, ATTDEF or ATTRIB holds in group 1: 2048 bytes,
// which with its terminator fills the host's 2049-byte text buffer.
inline constexpr unsigned long text_string_limit = 2048;

// Sets ERRNO through ads_setvar; returns RTERROR so that a refusal reads
// "return refuse(errno_bad_name);".
int refuse(DbErrno code);

}  // namespace cad

#endif
