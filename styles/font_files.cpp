// Font files of list entries on the host's search path.
#include "styles/font_files.h"

#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "host/ads.h"
#include "styles/font_lines.h"
#include "styles/font_list.h"

namespace {

constexpr std::size_t max_font_base = 8;

// Whether the host finds name + suffix; a name that does not fit is not found.
bool findable(const char *name, const char *suffix)
{
    char wanted[ADS_MAX_PATH], found[ADS_MAX_PATH];
    int n = std::snprintf(wanted, sizeof wanted, "%s%s", name, suffix);
    return n > 0 && static_cast<std::size_t>(n) < sizeof wanted && ads_findfile(wanted, found) == RTNORM;
}

// The kind of font a file's extension names.
int kind_of_file(const char *path)
{
    const char *dot = std::strrchr(path, '.');
    if (!dot)
        return unknown_font;
    if (same_name_ignoring_case(dot, ".SHX"))
        return shape_font;
    if (same_name_ignoring_case(dot, ".PFA") || same_name_ignoring_case(dot, ".PFB") || same_name_ignoring_case(dot, ".TTF"))
        return outline_font;
    return unknown_font;
}

}  // namespace

int find_font_file(const char *name, int *kind, int flag)
{
    *kind = unknown_font;
    char base[ADS_MAX_PATH];
    if (std::strlen(name) >= sizeof base)
        return RTERROR;
    font_base_name(base, name);
    std::size_t base_length = std::strlen(base);
    if (base_length > max_font_base)
        return RTERROR;

    char found[ADS_MAX_PATH];
    if (flag == 1 && ads_findfile(name, found) == RTNORM)
        *kind = kind_of_file(found);
    if (*kind != unknown_font)
        return RTNORM;

    // PostScript fonts have eight-character names filled with underscores.
    char filled[max_font_base + 1];
    std::memset(filled, '_', max_font_base - base_length);
    filled[max_font_base - base_length] = '\0';
    char pfb[max_font_base + 5], pfa[max_font_base + 5];
    std::snprintf(pfb, sizeof pfb, "%s.PFB", filled);
    std::snprintf(pfa, sizeof pfa, "%s.PFA", filled);
    if (findable(name, ".SHX"))
        *kind = shape_font;
    else if (findable(name, ".TTF") || findable(name, pfb) || findable(name, pfa))
        *kind = outline_font;
    return *kind == unknown_font ? RTERROR : RTNORM;
}

int resolve_list_font(int list, int *kind)
{
    const bool latin = list == latin_list;
    if (!latin && list != arabic_list)
        return RTNORM;
    const font_list_entry *entries = latin ? latin_font_list : arabic_font_list;
    short count = latin ? latin_list_count : arabic_list_count;
    short selection = latin ? latin_selection : arabic_selection;
    if (selection < 0 || selection >= count)
        return RTERROR;
    const char *entry_file = entries[selection].file;
    const char *style_font = latin ? style_primary_font : style_big_font;
    char *resolved = latin ? resolved_main_font : resolved_big_font;

    char style_name[sizeof font_list_entry::file];
    font_entry_name(style_name, style_font);
    if (same_name_ignoring_case(style_name, entry_file) && find_font_file(style_font, kind, 1) == RTNORM) {
        copy_text(resolved, ADS_MAX_PATH, style_font);
        return RTNORM;
    }
    if (find_font_file(entry_file, kind, 0) == RTNORM) {
        copy_text(resolved, ADS_MAX_PATH, entry_file);
        return RTNORM;
    }
    return RTERROR;
}
