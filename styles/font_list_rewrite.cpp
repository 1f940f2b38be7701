// Adding a style's fonts to the font list file.  The file is read whole,
// and the new contents go whole into a temporary file beside it
// (QALAMIX.TMP) before anything else is touched; only then does the list
// move to the backup (QALAMIX.OLD) and the temporary file take its name.  Whatever fails on the way, the user's
// list stays in QALAMIX.INI: a full disk or a write that stops halfway
// loses only the temporary file, and a failed last rename puts the old file
// back.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "styles/font_lines.h"
#include "styles/font_list.h"

namespace {

// The longest line that lists a font, and what a new section adds to it.
constexpr std::size_t font_line_limit = 2 * ADS_MAX_PATH + 4;
constexpr std::size_t added_limit = 2 * (1 + sizeof "***lfonts\n" + font_line_limit);

// The line that lists a font: its base name in capitals, then the font as
// the style names it, less any line feed or carriage return, which would
// end the line or drop out of the name read back.  Its length.
std::size_t font_line(char *out, const char *style_font)
{
    char font[ADS_MAX_PATH];
    std::size_t kept = 0;
    for (const char *p = style_font; *p && kept + 1 < sizeof font; ++p)
        if (*p != '\n' && *p != '\r')
            font[kept++] = *p;
    font[kept] = '\0';
    char base[ADS_MAX_PATH];
    font_base_name(base, font);
    for (char *p = base; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    int n = std::snprintf(out, font_line_limit, "%s, %s\n", base, font);
    if (n >= font_list_line_size) {
        // A line longer than is read at once would read as two entries,
        // neither of them the font's: the font goes by the name its entry
        // holds instead, and its description by as much as is shown.
        char name[sizeof font_list_entry::file];
        font_entry_name(name, font);
        n = std::snprintf(out, font_line_limit, "%.*s, %s\n", max_description, base, name);
    }
    return n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), font_line_limit - 1);
}

struct pending_font {
    const char *font;
    bool pending;  // not listed, and not written yet
};

// The new contents, made in place: the list's bytes lie at buffer +
// added_limit and the list with the missing fonts goes to buffer, right
// after the first header of their section, or at the end in a section of
// their own.  What is written never reaches bytes not read yet, as it adds
// at most added_limit bytes.  Its length.
std::size_t add_font_lines(char *buffer, std::size_t size, pending_font *arabic, pending_font *latin)
{
    const char *bytes = buffer + added_limit;
    std::size_t copied = 0, n = 0;  // bytes of the list copied, bytes of the new contents
    font_section section = no_section;
    auto copy_to = [&](std::size_t end) {
        std::memmove(buffer + n, bytes + copied, end - copied);
        n += end - copied;
        copied = end;
    };
    auto end_line = [&] {
        if (n > 0 && buffer[n - 1] != '\n')
            buffer[n++] = '\n';
    };
    for_each_font_line(bytes, size, [&](const char *line, std::size_t length, std::size_t end) {
        if (classify_font_line(line, length, &section) != font_line::header)
            return;
        pending_font *missing = section == arabic_section  ? arabic
                                : section == latin_section ? latin
                                                           : nullptr;
        if (!missing || !missing->pending)
            return;
        copy_to(end);
        // A header cut from a longer line ends its line here, which leaves
        // what each piece of the line reads as unchanged.
        end_line();
        n += font_line(buffer + n, missing->font);
        missing->pending = false;
    });
    copy_to(size);
    for (pending_font *missing : {latin, arabic}) {
        if (!missing->pending)
            continue;
        end_line();
        const char *header = missing == latin ? "***lfonts\n" : "***afonts\n";
        std::memcpy(buffer + n, header, std::strlen(header));
        n += std::strlen(header);
        n += font_line(buffer + n, missing->font);
    }
    return n;
}

enum class write_result { whole, not_opened, cut_short };

// Writes the new contents to the temporary file.
write_result write_whole(const char *path, const char *bytes, std::size_t size)
{
    std::FILE *out = std::fopen(path, "w");
    if (!out)
        return write_result::not_opened;
    bool whole = std::fwrite(bytes, 1, size, out) == size;
    // Closing writes what is still buffered: a full disk may show only here.
    whole = std::fclose(out) == 0 && whole;
    return whole ? write_result::whole : write_result::cut_short;
}

// Moves the list to the backup name, deleting an old backup in the way.
int move_to_backup(const char *backup)
{
    if (std::rename(font_list_path, backup) == 0)
        return RTNORM;
    // No backup yet is no backup in the way.
    if (std::remove(backup) != 0 && errno != ENOENT) {
        ads_printf("\nQALAMIX: Cannot delete file: %s", backup);
        return RTERROR;
    }
    if (std::rename(font_list_path, backup) == 0)
        return RTNORM;
    ads_printf("\nQALAMIX: Cannot write file %s", font_list_path);
    return RTNONE;
}

}  // namespace

int add_style_fonts_to_list()
{
    pending_font arabic{style_big_font, !font_listed(style_big_font, arabic_section)};
    pending_font latin{style_primary_font, !font_listed(style_primary_font, latin_section)};
    // Lists that could not be read would make every font look unlisted.
    if (!font_lists_read || (!arabic.pending && !latin.pending))
        return RTNORM;

    char backup[ADS_MAX_PATH], temporary[ADS_MAX_PATH];
    if (!sibling_file_name(backup, sizeof backup, font_list_path, "OLD") ||
        !sibling_file_name(temporary, sizeof temporary, font_list_path, "TMP")) {
        ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
        return RTNORM;
    }
    // Everything happens while the list's bytes and the new contents are
    // held: the lists are read from the new contents once they are the file.
    int rc = RTNORM;
    font_file_read read = with_font_file(font_list_path, added_limit, [&](char *contents, std::size_t size) {
        std::size_t length = add_font_lines(contents, size, &arabic, &latin);
        switch (write_whole(temporary, contents, length)) {
        case write_result::whole:
            break;
        case write_result::not_opened:
            ads_printf("\nQALAMIX: cannot open file \"%s\"", temporary);
            return;
        case write_result::cut_short:
            std::remove(temporary);
            ads_printf("\nQALAMIX: Cannot write file %s", temporary);
            return;
        }
        rc = move_to_backup(backup);
        if (rc != RTNORM) {
            std::remove(temporary);
            rc = rc == RTERROR ? RTERROR : RTNORM;
            return;
        }
        if (std::rename(temporary, font_list_path) != 0) {
            if (std::rename(backup, font_list_path) == 0) {
                std::remove(temporary);
                ads_printf("\nQALAMIX: Cannot write file %s", font_list_path);
            } else {
                // Neither name could be given back: both copies stay for the
                // user, and the message says where.
                ads_printf("\nQALAMIX: The font list is kept in %s", backup);
            }
            return;
        }
        read_font_lists_from(contents, length);
    });
    if (read == font_file_read::cannot_open || read == font_file_read::read_failed)
        ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
    return rc;
}
