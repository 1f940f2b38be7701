// The font list file QALAMIX.INI beside the module: the Arabic fonts (big
// fonts of a style) and the Latin fonts (primary fonts) that QXSTYLE offers,
// read into two lists, rewritten so that it always lists the fonts of the
// style being edited, and the lookups that tie an entry to a font file.
//
// The file is plain text.  After leading spaces are dropped, an empty line
// or one starting with "/" is a comment; one starting with "***" is a section
// header ("***afonts" Arabic, "***lfonts" Latin, compared without regard to
// case once every "*", space and newline is gone); any other line after a
// header is an entry "description, file name, slide spec".  Lines are read
// 255 characters at a time, so a longer line reads as several.  The rules
// for unusual files are the same when counting, storing and rewriting:
//   - a header with another name ends the section; its entries are skipped;
//   - a section that occurs again continues its list where it stopped;
//   - a line of nothing but commas gives no entry;
//   - a list holds at most 32767 entries; further entries are skipped.
#ifndef QX_STYLES_FONT_LIST_H
#define QX_STYLES_FONT_LIST_H

#include <cstddef>

#include "host/ads.h"

constexpr int max_description = 30;

struct font_list_entry {
    char description[33];  // shown in the dialog's lists, at most max_description characters
    char file[81];         // base name of the font file
    char slide[51];        // preview slide, "library(slide)"
};

// Which list a section header names.
enum font_section { no_section, arabic_section, latin_section };

constexpr short max_font_list_entries = 32767;
constexpr int font_list_line_size = 256;  // a line is read at most 255 characters at a time

extern char font_list_path[ADS_MAX_PATH];

extern font_list_entry *arabic_font_list;
extern font_list_entry *latin_font_list;
extern short arabic_list_count;
extern short latin_list_count;

// Whether the lists hold what the file holds: the last read succeeded.
extern bool font_lists_read;

// Indices into the lists; the list's count means none is selected.
extern short arabic_selection;
extern short latin_selection;

// The fonts of the style the dialog works on, as its STYLE entry stores them.
extern char style_primary_font[ADS_MAX_PATH];
extern char style_big_font[ADS_MAX_PATH];

// The names QXSTYLE hands to the host's STYLE command.
extern char resolved_main_font[ADS_MAX_PATH];
extern char resolved_big_font[ADS_MAX_PATH];

// 0 shape font, 1 outline font (TrueType or PostScript), 10 not found yet.
enum { shape_font = 0, outline_font = 1, unknown_font = 10 };
extern int main_font_kind;

// The 53 lines of a new font list file.
constexpr int default_font_list_lines = 53;
extern const char *const default_font_list[default_font_list_lines];

// Sets font_list_path and writes the default file when there is none.
int ensure_font_list_file();

// Reads both lists from font_list_path; on failure to open, they keep what
// they held.
int read_font_lists();
// The same over the bytes of a font list file, read twice: once to count
// the entries of each list, once to store them.  The lists are replaced;
// RTERROR (after the alert, with empty lists) when a list finds no memory.
int read_font_lists_from(const char *bytes, std::size_t size);

// Adds the style's fonts to the file when a list lacks them, and reads the
// lists again.  Nothing is added from lists that could not be read.
int add_style_fonts_to_list();

// Selects the entries of the style's fonts, or none.
void match_style_fonts();

// Frees both lists; they are empty afterwards.
void free_font_lists();

#endif
