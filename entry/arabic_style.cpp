// The Arabic style test over the STYLE table and the typing phase's entry
// and exit: messages, keyboard layout and cursor.
#include "entry/arabic_style.h"

#include <cstdio>

#include "engine/keyboard.h"
#include "engine/text_helpers.h"
#include "entry/dtext_state.h"
#include "host/ads.h"
#include "host/host_routines.h"
#include "host/owners.h"

const char *const arabic_font_names[arabic_font_count] = {
    "ZARMEN", "VELOT", "FENDRO", "MIRDAN", "TOLB1", "TOLB2", "PENV", "GORMIL", "ULZE", "temp$",
};
const char *const plus_cursor_fonts[plus_cursor_font_count] = {
    "DVELOT", "DFENDRO", "DMIRDAN", "DPENV", "galvert1",
};

char last_big_font_name[font_name_size] = "";
int arabic_typing_active = 0;
const char *typing_cursor = "|";

namespace {
ListOwner find_style(const char *style)
{
    return ListOwner(ads_tblsearch("STYLE", style, 0));
}

// The string of a group, or null when the group is missing or not a string.
const char *group_string(const ListOwner &entry, short code)
{
    const resbuf *group = find_group_code(entry.get(), code);
    return group && group->restype != RTNONE ? group->resval.rstring : nullptr;
}

// Copies the base name of a font file into dst (size bytes), cut to fit.
void copy_base_name(char *dst, std::size_t size, const char *file)
{
    std::snprintf(dst, size, "%s", file);
    font_base_name(dst, dst);
}

bool listed(const char *name, const char *const *names, std::size_t count)
{
    if (name[0] == '\0')
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (same_name_ignoring_case(name, names[i]))
            return true;
    return false;
}

// The two messages end in Arabic, in code page 1256.
constexpr const char arabic_enabled_message[] =
    "\nArabic is enabled  "
    "\xC7\xE1\xE1\xDB\xC9\x20\xC7\xE1\xDA\xD1\xC8\xED\xC9\x20\xCC\xC7\xE5\xD2\xC9";
constexpr const char switch_hint_message[] =
    "\nUse Alt-Right-Shift to activate  "
    "\xED\xE3\xDF\xE4\x20\xC7\xE1\xCA\xCD\xE6\xED\xE1\x20\xC8\xED\xE4\x20\xC7\xE1\xE1\xDB\xCA"
    "\xED\xE4\x20\xC8\xC7\xE1\xD8\xD1\xDE\x20\xC7\xE1\xE3\xDA\xE5\xE6\xCF\xC9\x20\x0A\x0A";
}  // namespace

int is_arabic_style(const char *style)
{
    ListOwner entry = find_style(style);
    if (!entry)
        return 0;
    const char *big_font = group_string(entry, 4);
    if (!big_font)
        return 0;
    copy_base_name(last_big_font_name, sizeof last_big_font_name, big_font);
    entry.reset();
    return listed(last_big_font_name, arabic_font_names, arabic_font_count) ? 1 : 0;
}

int style_exists(const char *style)
{
    return find_style(style) ? 1 : 0;
}

double style_fixed_height(const char *style)
{
    ListOwner entry = find_style(style);
    if (!entry)
        return -1.0;
    const resbuf *height = find_group_code(entry.get(), 40);
    const resbuf *flags = find_group_code(entry.get(), 70);
    if (flags && (flags->resval.rint & 4)) {
        text_rotation = 4.71238898038469;
        format_rotation_text();
    }
    return height ? height->resval.rreal : 0.0;
}

int enter_arabic_typing()
{
    if (!is_arabic_style(current_text_style))
        return 1;
    ads_printf("%s", arabic_enabled_message);
    ads_printf("%s", switch_hint_message);
    if (resume_arabic_keyboard == 1)
        switch_keyboard(2);
    arabic_typing_active = 1;
    typing_cursor = "|";

    ListOwner entry = find_style(current_text_style);
    const char *primary_font = entry ? group_string(entry, 3) : nullptr;
    if (!primary_font)
        return 1;
    char base[font_name_size];
    copy_base_name(base, sizeof base, primary_font);
    if (listed(base, plus_cursor_fonts, plus_cursor_font_count))
        typing_cursor = "+";
    return 1;
}

int leave_arabic_typing()
{
    if (!is_arabic_style(current_text_style))
        return 1;
    resume_arabic_keyboard = current_keyboard_direction() == 2 ? 1 : 0;
    switch_keyboard(1);
    arabic_typing_active = 0;
    return 1;
}
