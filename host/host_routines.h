// Host routines the whole application shares.
#ifndef QX_HOST_HOST_ROUTINES_H
#define QX_HOST_HOST_ROUTINES_H

#include "host/ads.h"

// Handle of the loaded dialog file; every dialog is opened from it.
extern int dcl_id;

// The first record of list (which may be null) with the given type code.
struct resbuf *find_group_code(struct resbuf *list, short code);

// Lets the group hold a host heap copy of text in place of its string;
// false, with the group as it was, when the copy cannot be had (or there
// is no group).
bool replace_group_string(struct resbuf *group, const char *text);

// The short value of the host variable ERRNO (0 when it cannot be read).
int read_errno();

// After a refused ads_entmod: "\nQALAMIX: Cannot modify entity. Error #%d".
void report_modify_failure();

// 1 for RTNORM; otherwise 0, after "\nQALAMIX critical error." for RTREJ and
// "\nQALAMIX error." for RTERROR.
int report_result(int code);

#endif
