// The lines of the font list file as the reader and the rewriting see them
// alike, so that both passes of a read and every rewrite agree on what each
// line is, and the whole file read into host memory once for both.
#ifndef QX_STYLES_FONT_LINES_H
#define QX_STYLES_FONT_LINES_H

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "host/owners.h"
#include "styles/font_list.h"

// Calls visit(line, length, end) for every line of the bytes as a reader
// with a 256-byte line buffer sees them: at most 255 bytes, up to and with
// a line feed.  A line ends at a NUL byte, as a string read that way does;
// end is the offset just past the line in the bytes.
template <typename Visit>
void for_each_font_line(const char *bytes, std::size_t size, Visit visit)
{
    const bool nul = std::memchr(bytes, '\0', size) != nullptr;
    for (std::size_t at = 0; at < size;) {
        std::size_t room = std::min<std::size_t>(size - at, font_list_line_size - 1);
        const void *feed = std::memchr(bytes + at, '\n', room);
        std::size_t n = feed ? static_cast<std::size_t>(static_cast<const char *>(feed) - (bytes + at)) + 1 : room;
        visit(bytes + at, nul ? strnlen(bytes + at, n) : n, at + n);
        at += n;
    }
}

enum class font_file_read { read, cannot_open, read_failed, no_memory };

// Reads the whole file at path into host memory, after room bytes left
// free for the caller, and hands it to use(buffer, size): the file's bytes
// are at buffer + room.  The memory is released afterwards.  No memory has
// been alerted already.
template <typename Use>
font_file_read with_font_file(const char *path, std::size_t room, Use use)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return font_file_read::cannot_open;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    std::rewind(file);
    if (size < 0) {
        std::fclose(file);
        return font_file_read::read_failed;
    }
    HostBuffer buffer(room + static_cast<std::size_t>(size) + 1);
    if (!buffer) {
        std::fclose(file);
        ads_alert("QALAMIX: Cannot allocate memory.");
        return font_file_read::no_memory;
    }
    std::size_t got = std::fread(buffer.get() + room, 1, static_cast<std::size_t>(size), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return font_file_read::read_failed;
    use(buffer.get(), got);
    return font_file_read::read;
}

enum class font_line {
    comment,      // empty, or starting with "/"
    header,       // "***name": the section is set to the list it names
    entry,        // an entry of the current section
    empty_entry,  // nothing but commas: no entry
};

// What a line is (leading spaces do not count).  For a header, *section
// becomes the section it names (no_section for another name).
font_line classify_font_line(const char *line, std::size_t length, font_section *section);

// Fills entry (zero-filled) from an entry line.
void parse_font_entry(const char *line, std::size_t length, font_list_entry *entry);

// The file name an entry holds for font: the name without its spaces,
// folder and extension, cut to what an entry holds.  The entries read from
// the file hold theirs so, and a style's font is compared with the entries
// so, whatever its folder: a font once added to the file is listed.
void font_entry_name(char (&out)[sizeof font_list_entry::file], const char *font);

// Whether a style's font needs no entry: it has no name, or an entry of the
// section's list holds its name.
bool font_listed(const char *font, font_section section);

// name with its last three characters replaced by ext (three characters)
// into out; false when name is shorter than three or out too small.
bool sibling_file_name(char *out, std::size_t size, const char *name, const char *ext);

#endif
