// The attribute definition editor that DDEDIT opens on an ATTDEF (tag,
// prompt and default value in qlmx_attedit, the tag checked), and the
// information dialog about Arabic tags, also offered as QX_TAG_INFO.
#ifndef QX_EDIT_ATTDEF_EDIT_H
#define QX_EDIT_ATTDEF_EDIT_H

#include "host/ads.h"

// Edits the ATTDEF of the entity data list (the caller owns and releases
// it), whose text style is `style`.  RTCAN when qlmx_attedit cannot be
// started; RTNORM otherwise (Cancel, and failures already reported, too).
int edit_attribute_definition(resbuf *list, const char *style);

// Shows a_tag_info: 0 when it cannot be started, 1 after OK, 2 otherwise.
int show_tag_info();

#endif
