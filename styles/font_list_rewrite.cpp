// Adding a style's fonts to the font list file.  The file is read whole,
// and the new contents go whole into a temporary file beside it
// (QALAMIX.TMP) before anything else is touched; only then does the list move to the backup (QALAMIX.OLD) and
// the temporary file take its name.  Whatever fails on the way, the user's
// list stays in QALAMIX.INI: a full disk or a write that stops halfway
// loses only the temporary file, and a failed last rename puts the old file
// back.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "styles/font_lines.h"
#include "styles/font_list.h"

namespace {

// The line that lists a font: its base name in capitals, then the font as
// the style names it.
bool write_font_line(std::FILE *out, const char *font)
{
    char base[ADS_MAX_PATH];
    font_base_name(base, font);
    for (char *p = base; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    char line[2 * ADS_MAX_PATH + 4];
    std::snprintf(line, sizeof line, "%s, %s\n", base, font);
    return std::fputs(line, out) != EOF;
}

struct pending_font {
    const char *font;
    bool pending;  // not listed, and not written yet
};

// Writes the list to out with the missing fonts right after the first
// header of their section, or at the end in a section of their own.
bool write_with_fonts(const char *bytes, std::size_t size, std::FILE *out, pending_font *arabic,
                      pending_font *latin)
{
    std::size_t written = 0;  // bytes of the list already written
    bool ok = true;
    bool line_ended = true;  // what is written ends with a line feed
    font_section section = no_section;
    auto write_to = [&](std::size_t end) {
        if (end == written)
            return;
        ok = ok && std::fwrite(bytes + written, 1, end - written, out) == end - written;
        line_ended = bytes[end - 1] == '\n';
        written = end;
    };
    auto end_line = [&] {
        if (!line_ended)
            ok = ok && std::fputc('\n', out) != EOF;
        line_ended = true;
    };
    for_each_font_line(bytes, size, [&](const char *line, std::size_t length, std::size_t end) {
        if (classify_font_line(line, length, &section) != font_line::header)
            return;
        pending_font *missing = section == arabic_section  ? arabic
                                : section == latin_section ? latin
                                                           : nullptr;
        if (!missing || !missing->pending)
            return;
        write_to(end);
        // A header cut from a longer line ends its line here, which leaves
        // what each piece of the line reads as unchanged.
        end_line();
        ok = ok && write_font_line(out, missing->font);
        missing->pending = false;
    });
    write_to(size);
    if (latin->pending || arabic->pending)
        end_line();
    if (latin->pending)
        ok = ok && std::fputs("***lfonts\n", out) != EOF && write_font_line(out, latin->font);
    if (arabic->pending)
        ok = ok && std::fputs("***afonts\n", out) != EOF && write_font_line(out, arabic->font);
    return ok;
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
    bool whole = false;
    bool created = true;
    font_file_read read = with_font_file(font_list_path, [&](const char *bytes, std::size_t size) {
        std::FILE *out = std::fopen(temporary, "w");
        if (!out) {
            created = false;
            return;
        }
        whole = write_with_fonts(bytes, size, out, &arabic, &latin);
        // Closing writes what is still buffered: a full disk may show only here.
        whole = std::fclose(out) == 0 && whole;
    });
    if (read != font_file_read::read) {
        if (read != font_file_read::no_memory)
            ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
        return RTNORM;
    }
    if (!created) {
        ads_printf("\nQALAMIX: cannot open file \"%s\"", temporary);
        return RTNORM;
    }
    if (!whole) {
        std::remove(temporary);
        ads_printf("\nQALAMIX: Cannot write file %s", temporary);
        return RTNORM;
    }

    int rc = move_to_backup(backup);
    if (rc != RTNORM) {
        std::remove(temporary);
        return rc == RTERROR ? RTERROR : RTNORM;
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
        return RTNORM;
    }
    read_font_lists();
    return RTNORM;
}
