// Classifying and splitting the lines of the font list file.  A line is a
// stretch of the file's bytes; a newline is a line feed or a carriage
// return, so that a file written with the line ends of Windows reads as it
// does there.
#include "styles/font_lines.h"

#include <cstring>

#include "engine/text_helpers.h"

namespace {

bool is_newline(char ch) { return ch == '\n' || ch == '\r'; }

// Where the line goes on after its leading spaces.
std::size_t skip_spaces(const char *line, std::size_t length)
{
    std::size_t at = 0;
    while (at < length && line[at] == ' ')
        ++at;
    return at;
}

}  // namespace

font_line classify_font_line(const char *line, std::size_t length, font_section *section)
{
    std::size_t at = skip_spaces(line, length);
    std::size_t rest = at;
    while (rest < length && is_newline(line[rest]))
        ++rest;
    if (rest == length || line[at] == '/')
        return font_line::comment;
    if (length - at >= 3 && std::memcmp(line + at, "***", 3) == 0) {
        // The name without its stars, spaces and newlines, cut to what a
        // known name could be: a longer one is no known name.
        char name[8];
        std::size_t n = 0;
        bool too_long = false;
        for (std::size_t i = at + 3; i < length; ++i) {
            const char ch = line[i];
            if (ch == '*' || ch == ' ' || is_newline(ch))
                continue;
            if (n + 1 < sizeof name)
                name[n++] = ch;
            else
                too_long = true;
        }
        name[n] = '\0';
        *section = too_long                   ? no_section
                   : same_name_ignoring_case(name, "afonts") ? arabic_section
                   : same_name_ignoring_case(name, "lfonts") ? latin_section
                                               : no_section;
        return font_line::header;
    }
    for (std::size_t i = at; i < length; ++i)
        if (line[i] != ',' && !is_newline(line[i]))
            return font_line::entry;
    return font_line::empty_entry;
}

namespace {

// Copies [from, to) into out, at most room characters, without the bytes
// drop says to leave out; false when nothing but newlines was there.
template <typename Drop>
bool copy_field(const char *from, const char *to, char *out, std::size_t room, Drop drop)
{
    std::size_t n = 0;
    bool counts = false;
    for (; from < to; ++from) {
        if (is_newline(*from))
            continue;
        counts = true;
        if (n < room && !drop(*from))
            out[n++] = *from;
    }
    out[n] = '\0';
    return counts;
}

}  // namespace

void font_entry_name(char (&out)[sizeof font_list_entry::file], const char *font)
{
    char name[ADS_MAX_PATH];
    std::size_t n = 0;
    for (; *font && n + 1 < sizeof name; ++font)
        if (*font != ' ' && !is_newline(*font))
            name[n++] = *font;
    name[n] = '\0';
    font_base_name(name, name);
    copy_text(out, sizeof out, name);
}

void parse_font_entry(const char *line, std::size_t length, font_list_entry *entry)
{
    // The fields between commas, empty ones skipped; the file name and the
    // slide spec lose their spaces.  Most lines have no carriage return and
    // no space inside a name: their fields are copied whole.  The file name
    // is the name its entry holds, its folder dropped before it is cut.
    std::size_t first = skip_spaces(line, length);
    line += first;
    std::size_t size = length - first;
    if (size > 0 && line[size - 1] == '\n')
        --size;
    const bool plain = !std::memchr(line, '\r', size);
    char file[font_list_line_size];  // the whole field: its folder goes before it is cut
    char *const out[3] = {entry->description, file, entry->slide};
    const std::size_t room[3] = {max_description, sizeof file - 1, sizeof entry->slide - 1};
    int field = 0;
    for (std::size_t at = 0; field < 3 && at <= size;) {
        const void *comma = std::memchr(line + at, ',', size - at);
        const std::size_t stop = comma ? static_cast<std::size_t>(static_cast<const char *>(comma) - line) : size;
        std::size_t start = at;
        if (field > 0)  // spaces do not go into a name, but they are something
            while (start < stop && line[start] == ' ')
                ++start;
        const std::size_t count = stop - start;
        bool taken;
        if (plain && (field == 0 || !std::memchr(line + start, ' ', count))) {
            taken = count > 0 || start > at;
            std::size_t n = count < room[field] ? count : room[field];
            std::memcpy(out[field], line + start, n);
            out[field][n] = '\0';
        } else if (field == 0) {
            taken = copy_field(line + at, line + stop, out[field], room[field], [](char) { return false; });
        } else {
            taken = copy_field(line + at, line + stop, out[field], room[field], [](char ch) { return ch == ' '; });
        }
        if (taken)
            ++field;
        if (!comma)
            break;
        at = stop + 1;
    }
    if (field > 1) {
        // As font_entry_name gives it: the field has lost its spaces.
        font_base_name(file, file);
        copy_text(entry->file, sizeof entry->file, file);
    }
}
