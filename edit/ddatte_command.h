// C:DDATTE's steps over the drawing: the prompts of a block definition and
// the write-back of changed values to a block reference's attributes.
#ifndef QX_EDIT_DDATTE_COMMAND_H
#define QX_EDIT_DDATTE_COMMAND_H

#include "host/ads.h"

// The number of ATTRIB entities after the INSERT, or -1 after a report.
int count_attributes(const ads_name insert);

// Fills the values of the attribute_pages.count slots from the INSERT's
// ATTRIBs, in code page 1256; false after a report.
bool load_attribute_values(const ads_name insert);

// Fills the prompts of the first attribute_pages.count slots from the
// non-constant ATTDEFs of the block definition, in order (the tag where the
// prompt is empty).  RTNORM, or RTERROR.
int load_attribute_prompts(const char *block_name);

// Writes every changed slot to the INSERT's ATTRIB of the same place, in
// drawing text, then regenerates the INSERT.  Stops at the first failure,
// after reporting it; what was written stays written.
void write_attribute_values(const ads_name insert);

#endif
