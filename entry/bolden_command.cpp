// QXBOLDEN: the level prompt, the selection loop and the overlay copies.
// Each picked text keeps its data; the copies are made from its list with
// only the style changed, and a picked attribute is copied as a TEXT.
#include "entry/bolden_command.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "entry/arabic_style.h"
#include "frame/handlers.h"
#include "host/host_routines.h"
#include "host/owners.h"

char bolden_level = 'C';

namespace {

constexpr int errno_missed_pick = 7;
constexpr int errno_nothing_picked = 52;

// PENV, GORMIL and FENDRO have no bold companions.
const char *const unsupported_fonts[] = {"PENV", "GORMIL", "FENDRO"};

const char *group_text(resbuf *list, short code)
{
    const resbuf *group = find_group_code(list, code);
    return group && group->restype != RTNONE && group->resval.rstring ? group->resval.rstring : nullptr;
}

// An attribute's list as the list of a TEXT: no tag, flags or field length,
// and its vertical alignment where a text keeps it.
bool attribute_as_text(resbuf *list)
{
    if (!replace_group_string(find_group_code(list, 0), "TEXT"))
        return false;
    remove_group_code(list, 2);
    remove_group_code(list, 70);
    remove_group_code(list, 73);
    if (resbuf *vertical = find_group_code(list, 74))
        vertical->restype = 73;
    return true;
}

enum class copy_result { made, no_memory, refused };

copy_result make_overlay(resbuf *list, const char *style)
{
    if (!set_style_group(list, style)) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return copy_result::no_memory;
    }
    if (ads_entmake(list) != RTNORM) {
        ads_printf("\nQALAMIX: error #%d in entity make", read_errno());
        return copy_result::refused;
    }
    return copy_result::made;
}

bool is_type(const char *type, const char *wanted) { return type && same_name_ignoring_case(type, wanted); }

// The companion font file of a level for font F; its full path in path.
bool find_companion(int level, const char *font, char *file, std::size_t size, char *path)
{
    std::snprintf(file, size, "B%d%s.SHX", level, font);
    if (ads_findfile(file, path) == RTNORM)
        return true;
    char message[ADS_MAX_PATH + 32];
    std::snprintf(message, sizeof message, "Cannot find \"%s\" file", file);
    ads_alert(message);
    return false;
}

void bold_style_name(char *out, std::size_t size, int level, const char *style)
{
    std::snprintf(out, size, "B%d%s", level, style);
}

// Asks for the level; false when the command is to end.
bool ask_level()
{
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "\nBoldening level (First/Second/Combined)/<%c>: ", bolden_level);
    ads_initget(RSG_NOLIM, "First Second Combined");
    char answer[ADS_MAX_INPUT] = "";
    int rc = ads_getkword(prompt, answer);
    if (rc == RTCAN || rc == RTERROR)
        return false;
    if (rc == RTNORM && answer[0])
        bolden_level = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    return true;
}

enum class pick_result { picked, again, end };

pick_result pick_text(ads_name entity)
{
    ads_printf("\n");
    ads_point point, transform[4];
    resbuf *containers = nullptr;
    int rc = ads_nentsel("Select text to bolden: ", entity, point, transform, &containers);
    ListOwner container_list(containers);
    if (rc == RTNORM)
        return pick_result::picked;
    if (rc != RTERROR)
        return pick_result::end;
    switch (read_errno()) {
    case errno_missed_pick:
        ads_prompt("\nNo object found.");
        return pick_result::again;
    case errno_nothing_picked:
        return pick_result::end;
    default:
        ads_prompt("\nFailed to select TEXT");
        return pick_result::end;
    }
}

enum class bolden_result { done, next, end };

// The copy of one level: the companion font found, the bold style made
// (or found), the copy of the text in it.  next when the font is missing,
// end when the command cannot go on.
bolden_result copy_at_level(int level, const char *font, const char *style, resbuf *style_entry, resbuf *data)
{
    char file[font_name_size + 8], path[ADS_MAX_PATH], bold_style[ADS_MAX_INPUT + 2];
    if (!find_companion(level, font, file, sizeof file, path))
        return bolden_result::next;
    bold_style_name(bold_style, sizeof bold_style, level, style);
    if (!make_bold_style(bold_style, style_entry, path))
        return bolden_result::end;
    if (make_overlay(data, bold_style) != copy_result::made)
        return bolden_result::end;
    return bolden_result::done;
}

// Boldens one picked entity at bolden_level.
bolden_result bolden_entity(const ads_name entity)
{
    ListOwner data(ads_entget(entity));
    if (!data) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return bolden_result::end;
    }
    const char *type = group_text(data.get(), 0);
    if (!is_type(type, "TEXT") && !is_type(type, "MTEXT") && !is_type(type, "ATTRIB")) {
        ads_prompt("Selected entity must be TEXT, MTEXT, or ATTRIBUTE");
        return bolden_result::next;
    }
    if (is_type(type, "ATTRIB") && !attribute_as_text(data.get())) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return bolden_result::end;
    }
    char style[ADS_MAX_INPUT];
    const char *style_group = group_text(data.get(), 7);
    copy_text(style, sizeof style, style_group ? style_group : "STANDARD");
    if (!is_arabic_style(style)) {
        ads_prompt(latin_only_message);
        return bolden_result::next;
    }
    char font[font_name_size];
    copy_text(font, sizeof font, last_big_font_name);
    for (char *p = font; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    for (const char *unsupported : unsupported_fonts) {
        if (std::strcmp(font, unsupported) == 0) {
            ads_alert("QALAMIX: Font Not Supported");
            return bolden_result::next;
        }
    }
    ListOwner style_entry(ads_tblsearch("STYLE", style, 0));
    if (!style_entry) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return bolden_result::end;
    }

    if (bolden_level == 'F' || bolden_level == 'C') {
        if (bolden_result r = copy_at_level(1, font, style, style_entry.get(), data.get()); r != bolden_result::done)
            return r;
        if (bolden_level == 'F') {
            ads_printf("\nBoldening level 1 done");
            return bolden_result::next;
        }
    }
    if (bolden_level == 'S' || bolden_level == 'C') {
        if (bolden_result r = copy_at_level(2, font, style, style_entry.get(), data.get()); r != bolden_result::done)
            return r;
        ads_printf(bolden_level == 'C' ? "\nBoldening levels 1 & 2 done" : "\nBoldening level 2 done");
    }
    return bolden_result::next;
}

}  // namespace

void remove_group_code(resbuf *list, short code)
{
    if (!list)
        return;
    for (resbuf *before = list; before->rbnext; before = before->rbnext) {
        resbuf *record = before->rbnext;
        if (record->restype == code) {
            before->rbnext = record->rbnext;
            record->rbnext = nullptr;
            ads_relrb(record);
            return;
        }
    }
}

bool set_style_group(resbuf *list, const char *style)
{
    if (resbuf *group = find_group_code(list, 7))
        return replace_group_string(group, style);
    resbuf *group = ads_newrb(7);
    if (!group)
        return false;
    group->resval.rstring = acad__strdup(style);
    if (!group->resval.rstring) {
        ads_relrb(group);
        return false;
    }
    resbuf *last = list;
    while (last->rbnext)
        last = last->rbnext;
    last->rbnext = group;
    return true;
}

bool make_bold_style(const char *name, resbuf *source_style, const char *font_path)
{
    if (ListOwner existing(ads_tblsearch("STYLE", name, 0)); existing)
        return true;
    // STYLE makes the new style current; without the current one kept
    // it could not be given back.
    resbuf saved{};
    if (ads_getvar("TEXTSTYLE", &saved) != RTNORM || saved.restype != RTSTR) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return false;
    }

    const char *main_font = group_text(source_style, 3);
    char fonts[2 * ADS_MAX_PATH + 2];
    std::snprintf(fonts, sizeof fonts, "%s,%s", main_font ? main_font : "", font_path);
    const resbuf *height = find_group_code(source_style, 40);
    const resbuf *width = find_group_code(source_style, 41);
    const resbuf *oblique = find_group_code(source_style, 50);
    const resbuf *generation = find_group_code(source_style, 71);
    int flags = generation ? generation->resval.rint : 0;
    int rc = ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts,
                         RTREAL, height ? height->resval.rreal : 0.0,
                         RTREAL, width ? width->resval.rreal : 1.0,
                         RTANG, oblique ? oblique->resval.rreal : 0.0,
                         RTSTR, (flags & 2) ? "Y" : "N", RTSTR, (flags & 4) ? "Y" : "N", RTNONE);

    bool restored = ads_setvar("TEXTSTYLE", &saved) == RTNORM;
    acad_free(saved.resval.rstring);
    if (!restored) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return false;
    }
    ListOwner made(ads_tblsearch("STYLE", name, 0));
    if (rc != RTNORM || !made) {
        ads_printf("\nQALAMIX: cannot create new style \"%s\"", name);
        return false;
    }
    return true;
}

void qxbolden_command()
{
    if (!ask_level())
        return;
    for (;;) {
        ads_name entity;
        pick_result picked = pick_text(entity);
        if (picked == pick_result::end)
            return;
        if (picked == pick_result::again)
            continue;
        if (bolden_entity(entity) == bolden_result::end)
            return;
    }
}
