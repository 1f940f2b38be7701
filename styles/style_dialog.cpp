// The style dialog's contents and actions: the style it is based on, the
// checks of the name and the values, and OK, which decides whether the
// style has to be made or changed or only made current.
#include "styles/style_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/text_helpers.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "styles/font_lines.h"
#include "styles/font_list.h"
#include "styles/font_selection.h"

char *current_style_value = nullptr;
char (*style_names)[style_name_size] = nullptr;
short style_count = 0;
int style_index = 0;
char edited_style_name[style_name_size] = "";
unsigned char style_state = current_style_state;
char height_text[style_value_size] = "";
char width_text[style_value_size] = "";
char oblique_text[style_value_size] = "";
int style_backwards = 0, style_upside_down = 0, style_vertical = 0;
int style_changed = 0;
int style_name_valid = 1, height_valid = 1, width_valid = 1, oblique_valid = 1;
int dialog_status = dialog_not_run;

namespace {

template <std::size_t N>
void copy_cut(char (&out)[N], const char *text)
{
    copy_text(out, N, text ? text : "");
}

const char *group_text(resbuf *entry, short code)
{
    const resbuf *group = find_group_code(entry, code);
    return group && group->resval.rstring ? group->resval.rstring : "";
}

double group_real(resbuf *entry, short code)
{
    const resbuf *group = find_group_code(entry, code);
    return group ? group->resval.rreal : 0.0;
}

int group_short(resbuf *entry, short code)
{
    const resbuf *group = find_group_code(entry, code);
    return group ? group->resval.rint : 0;
}

// A distance or an angle as the host writes it, cut to the field's size.
template <std::size_t N>
void write_number(char (&out)[N], double value, bool angle)
{
    char text[ADS_MAX_INPUT] = "";
    if ((angle ? ads_angtos(value, 0, -1, text) : ads_rtos(value, 2, -1, text)) != RTNORM)
        text[0] = '\0';
    copy_cut(out, text);
}

// A value's tile, at most style_field_limit characters.
void read_field(ads_hdlg dialog, const char *key, char (&out)[style_value_size])
{
    if (ads_get_tile(dialog, key, out, style_field_limit + 1) != RTNORM)
        out[0] = '\0';
}

int toggle_value(ads_hdlg dialog, const char *key)
{
    char value[8] = "";
    ads_get_tile(dialog, key, value, sizeof value);
    return std::atoi(value);
}

void refuse(ads_hdlg dialog, const char *key, const char *message)
{
    ads_mode_tile(dialog, key, MODE_SETFOCUS);
    ads_set_tile(dialog, "error", message);
}

// Whether the selected entry of a list names another font than the style's.
bool font_differs(const font_list_entry *list, short count, short selection, const char *style_font)
{
    if (selection < 0 || selection >= count)
        return style_font[0] != '\0';
    char name[sizeof list->file];
    font_entry_name(name, style_font);
    return !same_name_ignoring_case(list[selection].file, name);
}

}  // namespace

int load_style()
{
    const char *name = style_index >= 0 && style_index < style_count ? style_names[style_index] : "";
    ListOwner entry(ads_tblsearch("STYLE", name, 0));
    if (!entry) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return RTERROR;
    }
    write_number(width_text, group_real(entry.get(), 41), false);
    write_number(oblique_text, group_real(entry.get(), 50), true);
    write_number(height_text, group_real(entry.get(), 40), false);
    int generation = group_short(entry.get(), 71);
    style_backwards = (generation & 2) ? 1 : 0;
    style_upside_down = (generation & 4) ? 1 : 0;
    style_vertical = (group_short(entry.get(), 70) & 4) ? 1 : 0;
    copy_cut(style_primary_font, group_text(entry.get(), 3));
    copy_cut(style_big_font, group_text(entry.get(), 4));
    return RTNORM;
}

void reset_checks()
{
    style_name_valid = latin_font_valid = arabic_font_valid = 1;
    height_valid = width_valid = oblique_valid = 1;
    style_changed = 0;
}

void take_up_style(ads_hdlg dialog)
{
    load_style();
    reset_checks();
    add_style_fonts_to_list();
    fill_font_lists(dialog);
    match_style_fonts();
    check_latin_font(dialog);
    check_arabic_font(dialog);
    fill_style_dialog(dialog);
}

void fill_style_list(ads_hdlg dialog)
{
    ads_start_list(dialog, "style_list", LIST_NEW, 0);
    for (short i = 0; i < style_count; ++i)
        ads_add_list(style_names[i]);
    ads_end_list();
}

void fill_style_dialog(ads_hdlg dialog)
{
    ads_set_tile(dialog, "style_name", edited_style_name);
    char index[12];
    std::snprintf(index, sizeof index, "%d", style_index);
    ads_set_tile(dialog, "style_list", index);
    ads_set_tile(dialog, "error", "");
    if (style_state == current_style_state) {
        ads_set_tile(dialog, "style_status", "Current style");
    } else if (style_state == existing_style_state) {
        ads_set_tile(dialog, "style_status", "Existing style");
    } else if (style_name_valid && style_index >= 0 && style_index < style_count) {
        char status[64];
        std::snprintf(status, sizeof status, "New style based on: %s", style_names[style_index]);
        ads_set_tile(dialog, "style_status", status);
    }
    show_font_selection(dialog, style_vertical);
    ads_set_tile(dialog, "width_factor", width_text);
    ads_set_tile(dialog, "oblique_angle", oblique_text);
    ads_set_tile(dialog, "height", height_text);
    ads_set_tile(dialog, "backward", style_backwards ? "1" : "0");
    ads_set_tile(dialog, "upside_down", style_upside_down ? "1" : "0");
}

void read_style_tiles(ads_hdlg dialog)
{
    read_field(dialog, "width_factor", width_text);
    read_field(dialog, "oblique_angle", oblique_text);
    read_field(dialog, "height", height_text);
    style_backwards = toggle_value(dialog, "backward");
    style_upside_down = toggle_value(dialog, "upside_down");
    style_vertical = toggle_value(dialog, "vertical");
}

int is_valid_text(const char *text, int mode)
{
    if (mode == 0) {
        if (text[0] == '\0')
            return 0;
        for (const char *p = text; *p; ++p) {
            unsigned char ch = static_cast<unsigned char>(*p);
            if (!ads_isalnum(ch) && ch != '$' && ch != '-' && ch != '_')
                return 0;
        }
        return 1;
    }
    if (mode == 1) {
        // Digits and at most one point; a point alone is no number.
        int points = 0, digits = 0;
        for (const char *p = text; *p; ++p) {
            unsigned char ch = static_cast<unsigned char>(*p);
            if (ch == '.')
                ++points;
            else if (ads_isdigit(ch))
                ++digits;
            else
                return 0;
        }
        return points <= 1 && (digits > 0 || points == 0);
    }
    return 1;
}

void check_style_name(ads_hdlg dialog)
{
    if (is_valid_text(edited_style_name, 0)) {
        style_name_valid = 1;
        ads_set_tile(dialog, "error", "");
    } else {
        ads_set_tile(dialog, "error", "Invalid characters in style name.");
        ads_set_tile(dialog, "style_status", "Invalid style");
        style_name_valid = 0;
    }
}

void check_number_field(ads_hdlg dialog, number_field field)
{
    const bool height = field == height_field;
    char value[style_value_size];
    read_field(dialog, height ? "height" : "width_factor", value);
    int &valid = height ? height_valid : width_valid;
    if (!is_valid_text(value, 1)) {
        ads_set_tile(dialog, "error", height ? "Invalid Height value." : "Invalid Width factor value.");
        valid = 0;
        return;
    }
    if (std::atof(value) != std::atof(height ? height_text : width_text))
        style_changed = 1;
    valid = 1;
    ads_set_tile(dialog, "error", "");
}

void check_oblique(ads_hdlg dialog)
{
    char value[style_value_size];
    read_field(dialog, "oblique_angle", value);
    ads_real typed = 0.0, stored = 0.0;
    if (ads_angtof(value, -1, &typed) != RTNORM) {
        ads_set_tile(dialog, "error", "Invalid Obliquing angle value.");
        oblique_valid = 0;
        return;
    }
    if (ads_angtof(oblique_text, -1, &stored) != RTNORM || typed != stored)
        style_changed = 1;
    oblique_valid = 1;
    ads_set_tile(dialog, "error", "");
}

void on_style_name(ads_callback_packet *packet)
{
    char typed[style_name_size];
    copy_cut(typed, packet->value);
    if (std::strcmp(typed, edited_style_name) == 0)
        return;
    if (packet->reason != CBR_SELECT && packet->reason != CBR_LOST_FOCUS)
        return;
    if (style_index >= 0 && style_index < style_count && same_name_ignoring_case(typed, style_names[style_index]))
        return;
    style_state = same_name_ignoring_case(typed, current_style_value ? current_style_value : "")
                      ? current_style_state
                      : new_style_state;
    for (short i = 0; i < style_count; ++i) {
        if (same_name_ignoring_case(typed, style_names[i])) {
            style_index = i;
            if (style_state != current_style_state)
                style_state = existing_style_state;
            style_changed = 0;
            break;
        }
    }
    copy_cut(edited_style_name, typed);
    check_style_name(packet->dialog);
    if (style_name_valid)
        take_up_style(packet->dialog);
}

void on_style_list(ads_callback_packet *packet)
{
    char *end = nullptr;
    long index = std::strtol(packet->value ? packet->value : "", &end, 10);
    if (!packet->value || end == packet->value || index < 0 || index >= style_count)
        return;
    if (same_name_ignoring_case(edited_style_name, style_names[index]))
        return;
    style_index = static_cast<int>(index);
    style_changed = 0;
    style_state = same_name_ignoring_case(style_names[index], current_style_value ? current_style_value : "")
                      ? current_style_state
                      : existing_style_state;
    copy_cut(edited_style_name, style_names[index]);
    take_up_style(packet->dialog);
}

void on_pick_height(ads_callback_packet *packet)
{
    read_style_tiles(packet->dialog);
    ads_done_dialog(packet->dialog, dialog_pick_height);
}

namespace {

// A value is done when its box is left or Enter ends it there: Enter keeps
// the focus in the box, so OK would not find a width or angle ended so.
bool value_done(const ads_callback_packet *packet)
{
    return packet->reason == CBR_LOST_FOCUS || packet->reason == CBR_SELECT;
}

}  // namespace

void on_height(ads_callback_packet *packet)
{
    if (value_done(packet))
        check_number_field(packet->dialog, height_field);
}

void on_width(ads_callback_packet *packet)
{
    if (value_done(packet))
        check_number_field(packet->dialog, width_field);
}

void on_oblique(ads_callback_packet *packet)
{
    if (value_done(packet))
        check_oblique(packet->dialog);
}

void on_accept(ads_callback_packet *packet)
{
    ads_hdlg dialog = packet->dialog;
    if (!style_name_valid)
        return refuse(dialog, "style_name", "Invalid characters in style name.");
    load_style();
    if (!latin_font_valid)
        return refuse(dialog, "latin_fonts", "Main font file not found.");
    if (!arabic_font_valid)
        return refuse(dialog, "arabic_fonts", "Arabic font file not found.");
    check_number_field(dialog, height_field);
    if (!height_valid)
        return refuse(dialog, "height", "Invalid Height value.");
    if (!width_valid)
        return refuse(dialog, "width_factor", "Invalid Width Factor value.");
    if (!oblique_valid)
        return refuse(dialog, "oblique_angle", "Invalid Obliquing angle value.");

    if (style_state == new_style_state)
        style_changed = 1;
    else if (toggle_value(dialog, "backward") != style_backwards ||
             toggle_value(dialog, "upside_down") != style_upside_down ||
             toggle_value(dialog, "vertical") != style_vertical)
        style_changed = 1;
    if (font_differs(latin_font_list, latin_list_count, latin_selection, style_primary_font) ||
        font_differs(arabic_font_list, arabic_list_count, arabic_selection, style_big_font))
        style_changed = 1;

    bool latin = latin_selection >= 0 && latin_selection < latin_list_count;
    bool arabic = arabic_selection >= 0 && arabic_selection < arabic_list_count;
    if (!latin && !arabic)
        return refuse(dialog, "latin_fonts", "No font file specified.");
    if (style_changed)
        read_style_tiles(dialog);
    ads_done_dialog(dialog, DLGOK);
}
