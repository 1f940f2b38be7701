// C:QXBOLDEN: Arabic text made bold by copies of it laid over it in bold
// companion styles: for a text in style S whose Arabic font is F, the style
// B1S pairs the Latin font of S with the font file B1F.SHX (first level),
// B2S with B2F.SHX (second level).
#ifndef QX_ENTRY_BOLDEN_COMMAND_H
#define QX_ENTRY_BOLDEN_COMMAND_H

#include "host/ads.h"

// 'F' First, 'S' Second or 'C' Combined: the level of the last run.
extern char bolden_level;

// Unlinks and releases the first record after the head with that type code.
void remove_group_code(resbuf *list, short code);

// Sets the style (group 7) of an entity's list to style, adding the group
// at the end when the list has none; false without memory.
bool set_style_group(resbuf *list, const char *style);

// Makes the bold style name from the source style's STYLE entry with the
// companion font's path as big font, unless it exists; whether it exists.
bool make_bold_style(const char *name, resbuf *source_style, const char *font_path);

#endif
