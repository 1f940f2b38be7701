// Classifying and splitting the lines of the font list file.  A newline is
// a line feed or a carriage return, so that a file written with the line
// ends of Windows reads as it does there.
#include "styles/font_lines.h"

#include <cstring>

#include "engine/text_helpers.h"

namespace {

bool is_newline(char ch) { return ch == '\n' || ch == '\r'; }

const char *skip_spaces(const char *line)
{
    while (*line == ' ')
        ++line;
    return line;
}

// Copies at most size - 1 bytes of [from, to) into out, without the bytes
// for which drop is true.
template <typename Drop>
void copy_field(char *out, std::size_t size, const char *from, const char *to, Drop drop)
{
    std::size_t n = 0;
    for (; from < to && n + 1 < size; ++from)
        if (!drop(*from))
            out[n++] = *from;
    out[n] = '\0';
}

}  // namespace

font_line classify_font_line(const char *line, font_section *section)
{
    line = skip_spaces(line);
    const char *rest = line;
    while (is_newline(*rest))
        ++rest;
    if (*rest == '\0' || line[0] == '/')
        return font_line::comment;
    if (std::strncmp(line, "***", 3) == 0) {
        // The name without its stars, spaces and newlines, cut to what a
        // known name could be: a longer one is no known name.
        char name[8];
        std::size_t n = 0;
        bool too_long = false;
        for (const char *p = line + 3; *p; ++p) {
            if (*p == '*' || *p == ' ' || is_newline(*p))
                continue;
            if (n + 1 < sizeof name)
                name[n++] = *p;
            else
                too_long = true;
        }
        name[n] = '\0';
        *section = too_long                   ? no_section
                   : same_name(name, "afonts") ? arabic_section
                   : same_name(name, "lfonts") ? latin_section
                                               : no_section;
        return font_line::header;
    }
    for (const char *p = line; *p; ++p)
        if (*p != ',' && !is_newline(*p))
            return font_line::entry;
    return font_line::empty_entry;
}

void parse_font_entry(const char *line, font_list_entry *entry)
{
    line = skip_spaces(line);
    // The fields between commas, empty ones skipped; newlines do not count.
    const char *field[3][2] = {};
    int fields = 0;
    const char *end = line + std::strlen(line);
    for (const char *start = line; start <= end && fields < 3;) {
        const char *comma = std::strchr(start, ',');
        const char *stop = comma ? comma : end;
        bool empty = true;
        for (const char *p = start; p < stop; ++p)
            empty = empty && is_newline(*p);
        if (!empty) {
            field[fields][0] = start;
            field[fields][1] = stop;
            ++fields;
        }
        start = stop + 1;
    }
    auto newline = [](char ch) { return is_newline(ch); };
    auto blank = [](char ch) { return ch == ' ' || is_newline(ch); };
    if (fields > 0)
        copy_field(entry->description, max_description + 1, field[0][0], field[0][1], newline);
    if (fields > 1) {
        copy_field(entry->file, sizeof entry->file, field[1][0], field[1][1], blank);
        font_base_name(entry->file, entry->file);
    }
    if (fields > 2)
        copy_field(entry->slide, sizeof entry->slide, field[2][0], field[2][1], blank);
}
