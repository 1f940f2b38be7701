// The lines of the font list file as the reader and the rewriting see them
// alike, so that both passes of a read and every rewrite agree on what each
// line is.
#ifndef QX_STYLES_FONT_LINES_H
#define QX_STYLES_FONT_LINES_H

#include <cstddef>

#include "styles/font_list.h"

enum class font_line {
    comment,      // empty, or starting with "/"
    header,       // "***name": the section is set to the list it names
    entry,        // an entry of the current section
    empty_entry,  // nothing but commas: no entry
};

// What a line read from the file is (leading spaces do not count).  For a
// header, *section becomes the section it names (no_section for another name).
font_line classify_font_line(const char *line, font_section *section);

// Fills entry from an entry line.
void parse_font_entry(const char *line, font_list_entry *entry);

// Whether a style's font needs no entry: its base name is empty, or a file
// name of the section's list.
bool font_listed(const char *font, font_section section);

// name with its last three characters replaced by ext (three characters)
// into out; false when name is shorter than three or out too small.
bool sibling_file_name(char *out, std::size_t size, const char *name, const char *ext);

#endif
