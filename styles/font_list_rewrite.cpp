// Adding a style's fonts to the font list file.  The new contents go whole
// into a temporary file beside it (QALAMIX.TMP) before anything else is
// touched; only then does the list move to the backup (QALAMIX.OLD) and
// the temporary file take its name.  Whatever fails on the way, the user's
// list stays in QALAMIX.INI: a full disk or a write that stops halfway
// loses only the temporary file, and a failed last rename puts the old file
// back.
#include <cctype>
#include <cerrno>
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

// Copies the list from in to out, with the missing fonts written right after
// the first header of their section, or at the end in a section of their own.
bool copy_with_fonts(std::FILE *in, std::FILE *out, pending_font *arabic, pending_font *latin)
{
    char line[font_list_line_size];
    bool at_line_start = true;
    font_section section = no_section;
    while (std::fgets(line, sizeof line, in)) {
        if (std::fputs(line, out) == EOF)
            return false;
        std::size_t length = std::strlen(line);
        at_line_start = length > 0 && line[length - 1] == '\n';
        if (classify_font_line(line, &section) != font_line::header)
            continue;
        pending_font *missing = section == arabic_section  ? arabic
                                : section == latin_section ? latin
                                                           : nullptr;
        if (!missing || !missing->pending)
            continue;
        // A header cut from a longer line ends its line here, which leaves
        // what each piece of the line reads as unchanged.
        if (!at_line_start && std::fputc('\n', out) == EOF)
            return false;
        if (!write_font_line(out, missing->font))
            return false;
        missing->pending = false;
        at_line_start = true;
    }
    if (std::ferror(in))
        return false;
    if (!at_line_start && (latin->pending || arabic->pending) && std::fputc('\n', out) == EOF)
        return false;
    if (latin->pending && (std::fputs("***lfonts\n", out) == EOF || !write_font_line(out, latin->font)))
        return false;
    if (arabic->pending && (std::fputs("***afonts\n", out) == EOF || !write_font_line(out, arabic->font)))
        return false;
    return true;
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
    std::FILE *in = std::fopen(font_list_path, "r");
    if (!in) {
        ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
        return RTNORM;
    }
    std::FILE *out = std::fopen(temporary, "w");
    if (!out) {
        ads_printf("\nQALAMIX: cannot open file \"%s\"", temporary);
        std::fclose(in);
        return RTNORM;
    }
    bool whole = copy_with_fonts(in, out, &arabic, &latin);
    std::fclose(in);
    // Closing writes what is still buffered: a full disk may show only here.
    whole = std::fclose(out) == 0 && whole;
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
