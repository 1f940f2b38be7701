// C:QXSTYLE: makes and changes text styles that pair a Latin main font with
// an Arabic big font, in the dialog qlmx_ddstyle.  OK makes the style with
// the host's STYLE command, or only makes it current when nothing differs
// from the existing style.  The dialog closes for a height picked on the
// drawing and opens again with everything as it was.
#include <cstdio>
#include <cstring>

#include "engine/text_helpers.h"
#include "frame/handlers.h"
#include "frame/help.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "styles/font_list.h"
#include "styles/font_selection.h"
#include "styles/style_dialog.h"

namespace {

constexpr short style_help_topic = 2;

bool shape_file_entry(resbuf *entry)
{
    const resbuf *flags = find_group_code(entry, 70);
    return flags && (flags->resval.rint & 1);
}

int read_short_variable(const char *name, short *value)
{
    resbuf rb{};
    if (ads_getvar(name, &rb) != RTNORM || rb.restype != RTSHORT)
        return RTERROR;
    *value = rb.resval.rint;
    return RTNORM;
}

void set_short_variable(const char *name, short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ads_setvar(name, &rb);
}

bool style_still_asks()
{
    short active = 0;
    return read_short_variable("CMDACTIVE", &active) == RTNORM && active != 0;
}

// Opens the dialog once; false when it cannot be shown.  A width factor
// or an angle changed before a height pick is only found when its box is
// left, so what was found then stays found when the dialog opens again.
bool run_style_dialog()
{
    dialog_status = dialog_not_run;
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("qlmx_ddstyle", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_alert("QALAMIX: Cannot start dialog box.");
        return false;
    }
    fill_style_list(dialog);
    fill_font_lists(dialog);
    fill_style_dialog(dialog);
    paint_image_tile(dialog, "qlmx_logo", no_tile_fill, "qalamix(logo)");
    ads_action_tile(dialog, "accept", on_accept);
    ads_action_tile(dialog, "cancel", cancel_dialog);
    help_context = style_help_topic;
    ads_action_tile(dialog, "help", help_button_action);
    ads_action_tile(dialog, "style_name", on_style_name);
    ads_action_tile(dialog, "style_list", on_style_list);
    ads_action_tile(dialog, "grs_height", on_pick_height);
    ads_action_tile(dialog, "latin_fonts", on_latin_fonts);
    ads_action_tile(dialog, "arabic_fonts", on_arabic_fonts);
    ads_action_tile(dialog, "height", on_height);
    ads_action_tile(dialog, "width_factor", on_width);
    ads_action_tile(dialog, "oblique_angle", on_oblique);
    if (ads_start_dialog(dialog, &dialog_status) != RTNORM) {
        ads_alert("QALAMIX: Cannot start dialog box.");
        return false;
    }
    return true;
}

// The height picked on the drawing; false when the command is to end.
bool pick_height()
{
    ads_initget(RSG_NONULL | RSG_NONEG | RSG_2D, nullptr);
    ads_real distance = 0.0;
    int rc = ads_getdist(nullptr, "\nHeight: ", &distance);
    if (rc == RTCAN)
        return true;
    if (rc != RTNORM)
        return false;
    char text[ADS_MAX_INPUT] = "";
    if (ads_rtos(distance, 2, -1, text) == RTNORM)
        copy_text(height_text, sizeof height_text, text);
    return true;
}

}  // namespace

int collect_style_names()
{
    short count = 0;
    for (ListOwner entry(ads_tblnext("STYLE", 1)); entry; entry.reset(ads_tblnext("STYLE", 0)))
        if (!shape_file_entry(entry.get()) && count < max_font_list_entries)
            ++count;
    if (count == 0) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return RTERROR;
    }
    auto *names = static_cast<char(*)[style_name_size]>(
        acad_malloc(sizeof(char[style_name_size]) * static_cast<std::size_t>(count)));
    if (!names) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return RTERROR;
    }
    short stored = 0;
    int current = -1;
    for (ListOwner entry(ads_tblnext("STYLE", 1)); entry && stored < count;
         entry.reset(ads_tblnext("STYLE", 0))) {
        if (shape_file_entry(entry.get()))
            continue;
        const resbuf *name = find_group_code(entry.get(), 2);
        copy_text(names[stored], style_name_size, name && name->resval.rstring ? name->resval.rstring : "");
        if (current < 0 && current_style_value && same_name_ignoring_case(names[stored], current_style_value))
            current = stored;
        ++stored;
    }
    style_names = names;
    style_count = stored;
    // The style remembered from the last command may be gone from this drawing.
    if (current >= 0)
        style_index = current;
    else if (style_index < 0 || style_index >= style_count)
        style_index = 0;
    return RTNORM;
}

void make_style()
{
    short filedia = 1;
    bool filedia_read = read_short_variable("FILEDIA", &filedia) == RTNORM;
    set_short_variable("FILEDIA", 0);

    bool arabic = arabic_selection >= 0 && arabic_selection < arabic_list_count;
    bool latin = latin_selection >= 0 && latin_selection < latin_list_count;
    char main_base[ADS_MAX_PATH];
    font_base_name(main_base, resolved_main_font);
    bool dimension = latin && is_dimension_font(main_base);
    char font[2 * ADS_MAX_PATH + 2];
    // With only an Arabic font chosen, the style keeps its own main font.
    std::snprintf(font, sizeof font, "%s%s%s", latin || !arabic ? resolved_main_font : style_primary_font,
                  arabic ? "," : "", arabic ? resolved_big_font : "");
    const char *backwards = style_backwards ? "Y" : "N";
    const char *upside_down = style_upside_down ? "Y" : "N";
    const bool vertical_answer = !arabic && main_font_kind == shape_font && !dimension;
    int rc = RTNORM;
    if (vertical_answer || arabic || main_font_kind == outline_font || dimension)
        rc = ads_command(RTSTR, "_.STYLE", RTSTR, edited_style_name, RTSTR, font, RTSTR, height_text,
                         RTSTR, width_text, RTSTR, oblique_text, RTSTR, backwards, RTSTR,
                         upside_down, RTNONE);
    // STYLE asks whether the text is vertical only for a shape font that can
    // be written so: the answer goes only to that question, never to the
    // command prompt after STYLE has ended.
    if (vertical_answer && rc == RTNORM && style_still_asks())
        rc = ads_command(RTSTR, style_vertical ? "Y" : "N", RTNONE);
    if (rc != RTNORM)
        ads_command(RTNONE);
    // An answer STYLE refused leaves it asking again, and the answers after
    // it went to the wrong questions: the command is cancelled, so that
    // nothing half-made stays and the user's next input is not taken for
    // its answers.
    if (style_still_asks())
        ads_command(0);
    if (filedia_read)
        set_short_variable("FILEDIA", filedia);
}

void release_style_data()
{
    acad_free(style_names);
    style_names = nullptr;
    style_count = 0;
    free_font_lists();
    acad_free(current_style_value);
    current_style_value = nullptr;
}

void qxstyle_command()
{
    if (ensure_font_list_file() != RTNORM)
        return;
    resbuf textstyle{};
    if (ads_getvar("TEXTSTYLE", &textstyle) != RTNORM || textstyle.restype != RTSTR) {
        ads_alert("Cannot get TEXTSTYLE");
        return;
    }
    current_style_value = textstyle.resval.rstring;
    copy_text(edited_style_name, sizeof edited_style_name, current_style_value);
    style_state = current_style_state;

    if (collect_style_names() != RTNORM) {
        release_style_data();
        return;
    }
    read_font_lists();

    dialog_status = dialog_not_run;
    if (load_style() != RTNORM) {
        release_style_data();
        return;
    }
    reset_checks();
    add_style_fonts_to_list();
    match_style_fonts();
    check_latin_font(nullptr);
    check_arabic_font(nullptr);

    while (dialog_status >= DLGSTATUS) {
        if (!run_style_dialog()) {
            release_style_data();
            return;
        }
        if (dialog_status == dialog_pick_height && !pick_height()) {
            release_style_data();
            return;
        }
    }
    if (dialog_status == DLGOK && !style_changed) {
        resbuf name{};
        name.restype = RTSTR;
        name.resval.rstring = edited_style_name;
        if (ads_setvar("TEXTSTYLE", &name) != RTNORM)
            ads_printf("\nQALAMIX: cannot set TEXTSTYLE");
    } else if (dialog_status == DLGOK) {
        make_style();
    }
    release_style_data();
}
