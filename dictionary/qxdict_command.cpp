// C:QXDICT: selects the TEXT entities that can take Arabic and hold none
// yet, and offers them one by one in arabic_dictionary until the set is
// empty or the user stops.  A replace rewrites the text with the meaning,
// an append makes a new TEXT below it; either way the text leaves the set.
#include <cstring>

#include "dictionary/translation.h"
#include "engine/conversion.h"
#include "entry/arabic_style.h"
#include "frame/handlers.h"
#include "frame/help.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

constexpr char nothing_to_translate[] = "No Text that can be translated found.";

// Keeps the texts that can be translated; false when an entity cannot be read.
bool keep_translatable(translation_state_t &t)
{
    for (long i = 0; i < t.count;) {
        ads_name entity;
        if (ads_ssname(t.selection, i, entity) != RTNORM)
            return false;
        ListOwner list(ads_entget(entity));
        if (!list) {
            ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
            return false;
        }
        resbuf *style = find_group_code(list.get(), 7);
        resbuf *text = find_group_code(list.get(), 1);
        const char *style_name = style && style->resval.rstring ? style->resval.rstring : "STANDARD";
        bool holds_arabic = text && text->resval.rstring && std::strchr(text->resval.rstring, 127);
        if (!is_arabic_style(style_name) || holds_arabic) {
            ads_ssdel(entity, t.selection);
            --t.count;
        } else {
            ++i;
        }
    }
    return true;
}

void bind_actions(ads_hdlg dialog)
{
    ads_action_tile(dialog, "arabic_list", arabic_list_action);
    ads_action_tile(dialog, "replace", replace_action);
    ads_action_tile(dialog, "append", append_action);
    ads_action_tile(dialog, "add_word", add_word_action);
    ads_action_tile(dialog, "nextext", next_text_action);
    ads_action_tile(dialog, "prevtext", previous_text_action);
    ads_action_tile(dialog, "accept", accept_dialog);
    ads_action_tile(dialog, "cancel", cancel_dialog);
    help_context = 11;
    ads_action_tile(dialog, "help", help_button_action);
}

// Writes the meaning into the current text or a new one; false ends the loop.
bool write_translation(int status)
{
    translation_state_t &t = translation_state;
    to_drawing_text(meaning_buffer);
    ListOwner list(ads_entget(t.current));
    if (!list) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return false;
    }
    if (!place_translation(list.get(), meaning_buffer, status)) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return false;
    }
    if (status == replace_status) {
        if (ads_entmod(list.get()) != RTNORM) {
            report_modify_failure();
            return false;
        }
    } else if (ads_entmake(list.get()) != RTNORM) {
        ads_printf("\nCould not create TEXT. Error #%d", read_errno());
        return false;
    }
    return true;
}

void translate_texts()
{
    translation_state_t &t = translation_state;
    for (;;) {
        ads_hdlg dialog = nullptr;
        if (ads_new_dialog("arabic_dictionary", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
            ads_printf("QALAMIX: Cannot start dialog box.");
            return;
        }
        bind_actions(dialog);
        if (t.count - t.index == 1)
            ads_mode_tile(dialog, "nextext", MODE_DISABLE);
        if (t.index == 0)
            ads_mode_tile(dialog, "prevtext", MODE_DISABLE);
        if (load_current_text(dialog) != RTNORM) {
            ads_done_dialog(dialog, DLGCANCEL);  // never shown
            return;
        }
        int status = DLGCANCEL;
        ads_start_dialog(dialog, &status);
        if (status != replace_status && status != append_status)
            return;
        if (!write_translation(status))
            return;
        ads_ssdel(t.current, t.selection);
        if (--t.count == 0)
            return;
        if (t.index == t.count)
            --t.index;
    }
}

}  // namespace

void qxdict_command()
{
    ListOwner filter(ads_buildlist(RTDXF0, "TEXT", 0));
    if (!filter) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return;
    }
    ads_printf("\nSelect text to be translated...");
    translation_state_t &t = translation_state;
    int selected = ads_ssget(nullptr, nullptr, nullptr, filter.get(), t.selection);
    filter.reset();
    if (selected == RTCAN)
        return;
    if (selected != RTNORM) {
        ads_alert(nothing_to_translate);
        return;
    }
    if (ads_sslength(t.selection, &t.count) != RTNORM)
        t.count = 0;
    if (!keep_translatable(t)) {
        ads_ssfree(t.selection);
        return;
    }
    if (t.count == 0) {
        ads_alert(nothing_to_translate);
        ads_ssfree(t.selection);
        return;
    }
    t.index = 0;
    dictionary_open();
    translate_texts();
    ads_ssfree(t.selection);
    dictionary_close();
}
