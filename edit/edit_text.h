// What the editing commands share: the strings of entity data lists, the
// limits of their dialogs' edit boxes, and stored text brought into them.
#ifndef QX_EDIT_EDIT_TEXT_H
#define QX_EDIT_EDIT_TEXT_H

#include <cstddef>

#include "host/adsdlg.h"
#include "host/owners.h"

// An edit box of the editing dialogs holds this many characters at most
// (their edit_limit in QALAMIX.DCL).
constexpr std::size_t edit_box_limit = 255;
// The length a tile is read with: a full edit box and the terminator, so
// that no character of what the user typed is lost.
constexpr int tile_read_limit = TILE_STR_LIMIT;
// An edit box's value once converted to drawing text, where every
// character may take two bytes, and its terminator.
constexpr std::size_t field_buffer_size = 2 * TILE_STR_LIMIT + 1;

// ERRNO after ads_entsel refused: the pick hit nothing, or the user
// answered with Enter.
constexpr int errno_nothing_picked = 7;
constexpr int errno_enter_answered = 52;

// The entity's data list; null after "\nQALAMIX: Cannot access AutoCAD
// database." when the host cannot give it.
ListOwner fetch_entity(const ads_name entity);

// The string of the list's first group with that code; null when there is
// none.
const char *group_string(resbuf *list, short code);

// Whether the entity of the data list is of that type (group 0, compared
// without regard to case).
bool entity_is(resbuf *list, const char *type);

// Stored drawing text brought into a dialog as Windows text.
enum class DialogText {
    whole,   // all of it, and it fits an edit box
    cut,     // too long for an edit box: dst holds its beginning, to be shown only
    failed,  // the conversion found no memory (the user has been told)
};
// Puts `stored` into dst (size bytes) as Windows text, switching the
// keyboard layout on its first element as every conversion does.  Never
// writes past dst, whatever the length of `stored`.
DialogText to_dialog_text(char *dst, std::size_t size, const char *stored);

#endif
