// Finding the font file of a font list entry on the host's search path, and
// the name the STYLE command is then given for it.
#ifndef QX_STYLES_FONT_FILES_H
#define QX_STYLES_FONT_FILES_H

// Which list resolve_list_font works on.
enum { latin_list = 0, arabic_list = 1 };

// Finds the font file of name: with flag 1 the name as it stands first, then
// name.SHX, name.TTF, and name filled with "_" to eight characters with .PFB
// and .PFA.  *kind becomes the font kind found (unknown_font when none).  A
// base name longer than eight characters is never looked up.
int find_font_file(const char *name, int *kind, int flag);

// Resolves the selected entry of a list to resolved_main_font (Latin) or
// resolved_big_font (Arabic): the style's own font when it is that entry's
// file and is found, else the entry's file name when that is found.
int resolve_list_font(int list, int *kind);

#endif
