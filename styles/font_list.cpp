// The font list file: its place, its default contents, the two-pass reading
// into the Arabic and Latin lists, and matching a style's fonts to entries.
#include "styles/font_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "styles/font_lines.h"

char font_list_path[ADS_MAX_PATH] = "";

font_list_entry *arabic_font_list = nullptr;
font_list_entry *latin_font_list = nullptr;
short arabic_list_count = 0;
short latin_list_count = 0;
bool font_lists_read = false;
short arabic_selection = 0;
short latin_selection = 0;

char style_primary_font[ADS_MAX_PATH] = "";
char style_big_font[ADS_MAX_PATH] = "";
char resolved_main_font[ADS_MAX_PATH] = "";
char resolved_big_font[ADS_MAX_PATH] = "";
int main_font_kind = unknown_font;

const char *const default_font_list[default_font_list_lines] = {
    "// Arabic font files.",
    "// Format:",
    "// description, file name, slide spec.",
    "***afonts",
    "ZARMEN Outlined, ZARMEN.SHX, qalamix(zarmen)",
    "VELOT Outlined, VELOT.SHX, qalamix(velot)",
    "PENV Mono, PENV.SHX, qalamix(penv)",
    "FENDRO Freehand, FENDRO.SHX, qalamix(fendro)",
    "MIRDAN Outlined, MIRDAN.SHX, qalamix(mirdan)",
    "TOLB Normal, TOLB1.SHX, qalamix(tolb1)",
    "TOLB Royal, TOLB2.SHX, qalamix(tolb2)",
    "GORMIL Mono, GORMIL.SHX, qalamix(gormil)",
    "ULZE Outlined, ULZE.SHX, qalamix(ulze)",
    "",
    "",
    "// Latin font files.",
    "// Format:",
    "// description, file name, slide spec.",
    "***lfonts",
    "Roman Simplex, romans, qalamix1(romans)",
    "Roman Complex, romanc, qalamix1(romanc)",
    "Roman Duplex, romand, qalamix1(romand)",
    "Roman Triplex, romant, qalamix1(romant)",
    "Italic, italic, qalamix1(italic)",
    "Italic Complex, italicc, qalamix1(italicc)",
    "Italic Triplex, italict, qalamix1(italict)",
    "Simplex, simplex, qalamix1(simplex)",
    "Complex, complex, qalamix1(complex)",
    "Arabic DIM FENDRO, dfendro, qalamix(dfendro)",
    "Arabic DIM VELOT, dvelot, qalamix(dvelot)",
    "Arabic DIM PENV, dpenv, qalamix(dpenv)",
    "Arabic DIM MIRDAN, dmirdan, qalamix(dmirdan)",
    "Arabic DIM FONT1, galvert1, qalamix(galvert1)",
    "Script Simplex, scripts, qalamix1(scripts)",
    "Script Complex, scriptc, qalamix1(scriptc)",
    "Greek Simplex, greeks, qalamix1(greeks)",
    "Greek Complex, greekc, qalamix1(greekc)",
    "Gothic English, gothice, qalamix1(gothice)",
    "Gothic German, gothicg, qalamix1(gothicg)",
    "Gothic Italian, gothici, qalamix1(gothici)",
    "Astronomical, syastro, qalamix1(syastro)",
    "Mathematical, symath, qalamix1(symath)",
    "Music Symbols, symusic, qalamix1(symusic)",
    "Mapping Symbols, symap, qalamix1(symap)",
    "Meteorological, symeteo, qalamix1(symeteo)",
    "Isocp, isocp, qalamix1(isocp)",
    "Isocp2, isocp2, qalamix1(isocp2)",
    "Isocp3, isocp3, qalamix1(isocp3)",
    "Isoct, isoct, qalamix1(isoct)",
    "Isoct2, isoct2, qalamix1(isoct2)",
    "Isoct3, isoct3, qalamix1(isoct3)",
    "Mono-spaced TXT, monotxt, qalamix1(monotxt)",
    "Original TXT, txt, qalamix1(txt)",
};

// A file name with its last three characters replaced by ext; false when
// the name is too short or the result would not fit.
bool sibling_file_name(char *out, std::size_t size, const char *name, const char *ext)
{
    std::size_t length = std::strlen(name);
    if (length < 3 || length >= size)
        return false;
    std::memcpy(out, name, length - 3);
    std::memcpy(out + length - 3, ext, 4);
    return true;
}

int ensure_font_list_file()
{
    if (!sibling_file_name(font_list_path, sizeof font_list_path, ads_getappname(), "INI")) {
        ads_printf("\nQALAMIX: Cannot create file %s", ads_getappname());
        return RTERROR;
    }
    if (std::FILE *existing = std::fopen(font_list_path, "r")) {
        std::fclose(existing);
        return RTNORM;
    }
    // Only a missing file is written anew: one that is there but cannot be
    // opened now is the user's list all the same, and reading it reports it.
    if (errno != ENOENT)
        return RTNORM;
    std::FILE *file = std::fopen(font_list_path, "w");
    if (!file) {
        ads_printf("\nQALAMIX: Cannot create file %s", font_list_path);
        return RTERROR;
    }
    bool written = true;
    for (const char *line : default_font_list)
        written = written && std::fputs(line, file) != EOF && std::fputc('\n', file) != EOF;
    // A default list cut short by a full disk is not left behind: the next
    // command would take it for the user's own.
    if (std::fclose(file) != 0 || !written) {
        std::remove(font_list_path);
        ads_printf("\nQALAMIX: Cannot create file %s", font_list_path);
        return RTERROR;
    }
    return RTNORM;
}

void free_font_lists()
{
    acad_free(arabic_font_list);
    acad_free(latin_font_list);
    arabic_font_list = latin_font_list = nullptr;
    arabic_list_count = latin_list_count = 0;
    font_lists_read = false;
}

namespace {

// Walks the lines, telling the entries of each list to take.
template <typename Take>
void scan_font_lines(const char *bytes, std::size_t size, Take take)
{
    font_section section = no_section;
    short taken[3] = {0, 0, 0};
    for_each_font_line(bytes, size, [&](const char *line, std::size_t length, std::size_t) {
        if (classify_font_line(line, length, &section) == font_line::entry && section != no_section &&
            taken[section] < max_font_list_entries)
            take(section, taken[section]++, line, length);
    });
}

// Lists are allocated in whole blocks of entries: the list read again after
// an entry is added then fits the memory the list it replaces has left,
// instead of growing the heap (and touching megabytes of new pages) at
// every addition.
constexpr std::size_t list_block = 64;

// A zero-filled list of count entries.
font_list_entry *new_list(short count)
{
    if (count == 0)
        return nullptr;
    std::size_t size = sizeof(font_list_entry) * static_cast<std::size_t>(count);
    std::size_t blocks = (static_cast<std::size_t>(count) + list_block - 1) / list_block;
    auto *list = static_cast<font_list_entry *>(acad_malloc(sizeof(font_list_entry) * list_block * blocks));
    if (list)
        std::memset(list, 0, size);
    return list;
}

}  // namespace

int read_font_lists_from(const char *bytes, std::size_t size)
{
    free_font_lists();
    short counts[3] = {0, 0, 0};
    scan_font_lines(bytes, size,
                    [&](font_section section, short, const char *, std::size_t) { ++counts[section]; });

    font_list_entry *arabic = new_list(counts[arabic_section]);
    font_list_entry *latin = new_list(counts[latin_section]);
    if ((counts[arabic_section] && !arabic) || (counts[latin_section] && !latin)) {
        acad_free(arabic);
        acad_free(latin);
        ads_alert("QALAMIX: Cannot allocate memory.");
        return RTERROR;
    }
    arabic_font_list = arabic;
    latin_font_list = latin;
    arabic_list_count = counts[arabic_section];
    latin_list_count = counts[latin_section];

    font_list_entry *lists[3] = {nullptr, arabic, latin};
    scan_font_lines(bytes, size, [&](font_section section, short index, const char *line, std::size_t length) {
        parse_font_entry(line, length, &lists[section][index]);
    });
    font_lists_read = true;
    return RTNORM;
}

int read_font_lists()
{
    int rc = RTERROR;
    switch (with_font_file(font_list_path, 0, [&](const char *bytes, std::size_t size) {
        rc = read_font_lists_from(bytes, size);
    })) {
    case font_file_read::read:
        return rc;
    case font_file_read::cannot_open:
        // The lists keep what they held.
        ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
        return RTERROR;
    case font_file_read::read_failed:
        // Lists cut short by a read error would pass for the user's.
        free_font_lists();
        ads_printf("\nQALAMIX: cannot open file \"%s\"", font_list_path);
        return RTERROR;
    case font_file_read::no_memory:
        free_font_lists();
        return RTERROR;
    }
    return RTERROR;
}

namespace {

// The index of the first entry that holds the name of font, or count.  A
// style without the font (an empty name) selects no entry, even one written
// without a file name.
short find_font_entry(const font_list_entry *list, short count, const char *font)
{
    char name[sizeof list->file];
    font_entry_name(name, font);
    if (name[0] == '\0')
        return count;
    for (short i = 0; i < count; ++i)
        if (same_name_ignoring_case(list[i].file, name))
            return i;
    return count;
}

}  // namespace

void match_style_fonts()
{
    arabic_selection = find_font_entry(arabic_font_list, arabic_list_count, style_big_font);
    latin_selection = find_font_entry(latin_font_list, latin_list_count, style_primary_font);
}

bool font_listed(const char *font, font_section section)
{
    char name[sizeof font_list_entry::file];
    font_entry_name(name, font);
    if (name[0] == '\0')
        return true;  // a style without that font needs no entry
    return section == arabic_section
               ? find_font_entry(arabic_font_list, arabic_list_count, font) < arabic_list_count
               : find_font_entry(latin_font_list, latin_list_count, font) < latin_list_count;
}
