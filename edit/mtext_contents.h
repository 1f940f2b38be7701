// The whole contents of a multiline text converted in one go: its group 3
// chunks and its group 1 joined into one group 1 string, converted, and the
// entity modified.
#ifndef QX_EDIT_MTEXT_CONTENTS_H
#define QX_EDIT_MTEXT_CONTENTS_H

#include "host/ads.h"

constexpr int mtext_to_windows = 1;  // drawing text to code page 1256
constexpr int mtext_to_drawing = 2;  // code page 1256 to drawing text, shaped
constexpr int mtext_round_trip = 3;  // the first, then the second

// Converts the MTEXT of the entity data list *list (which the caller still
// owns and releases; its head may change) and modifies the entity.  RTNORM
// for an entity that is not an MTEXT (nothing done) and when the host took
// the change; RTERROR, after its own report, in every other case.  After
// success the list holds the whole text in group 1 and no group 3.
int convert_mtext_contents(resbuf **list, int mode);

#endif
