// edit_attribute_definition, its OK action that checks the tag, the
// write-back of the changed fields, show_tag_info and QX_TAG_INFO.
#include "edit/attdef_edit.h"

#include <cstdio>
#include <cstring>

#include "edit/edit_text.h"
#include "engine/conversion.h"
#include "engine/text_helpers.h"
#include "entry/arabic_style.h"
#include "frame/command_table.h"
#include "frame/handlers.h"
#include "frame/help.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "platform/win/win32.h"

namespace {

// One field of the ATTDEF as the dialog shows it.
struct AttdefField {
    const char *tile;
    short group;
    const char *name;  // in the note about a field too long for its box
    char value[field_buffer_size];  // code page 1256; drawing text once written
    bool changed;
    // Too long for its edit box: shown cut, disabled, never read back.
    bool kept;
};

// The state the OK action and the write-back share: tag, prompt and
// default value, in the order they are converted and written.
AttdefField fields[] = {
    {"tag_edit", 2, "tag", "", false, false},
    {"prompt_edit", 3, "prompt", "", false, false},
    {"default_edit", 1, "default value", "", false, false},
};
AttdefField &tag = fields[0];

void refuse(ads_hdlg dialog, const char *message)
{
    ads_set_tile(dialog, "error", message);
    ads_mode_tile(dialog, tag.tile, MODE_SETFOCUS);
}

// OK: the fields read, the tag checked.  An Arabic letter in the tag asks
// the user through a_tag_info whether to keep it.
void accept_attdef(ads_callback_packet *packet)
{
    ads_hdlg dialog = packet->dialog;
    for (AttdefField &field : fields) {
        if (field.kept)
            continue;
        char typed[TILE_STR_LIMIT] = "";
        ads_get_tile(dialog, field.tile, typed, tile_read_limit);
        if (std::strcmp(typed, field.value) != 0) {
            std::strcpy(field.value, typed);
            field.changed = true;
        }
    }
    if (!tag.kept) {
        if (tag.value[0] == '\0')
            return refuse(dialog, "The tag cannot be null");
        if (std::strchr(tag.value, ' '))
            return refuse(dialog, "The tag cannot contain spaces");
        for (const char *c = tag.value; *c; ++c) {
            unsigned char ch = static_cast<unsigned char>(*c);
            if (!IsCharAlphaA(static_cast<char>(ch)) || is_latin_letter(ch))
                continue;
            switch (show_tag_info()) {
            case 0: ads_set_tile(dialog, "error", "Unable to display Arabic tag info dialog"); return;
            case 1: ads_done_dialog(dialog, DLGOK); return;
            default:
                ads_set_tile(dialog, tag.tile, "");
                ads_mode_tile(dialog, tag.tile, MODE_SETFOCUS);
                return;
            }
        }
    }
    ads_done_dialog(dialog, DLGOK);
}

// The list's group with that code; a list that lacks it gets one, empty.
// Null when there is no memory for it.
resbuf *string_group_of(resbuf *list, short code)
{
    resbuf *last = list;
    for (resbuf *g = list; g; g = g->rbnext) {
        if (g->restype == code)
            return g;
        last = g;
    }
    resbuf *added = last ? ads_newrb(code) : nullptr;
    if (!added)
        return nullptr;
    added->resval.rstring = nullptr;
    last->rbnext = added;
    return added;
}

// Writes the changed fields in drawing text; RTERROR when one could not be
// made ready (the entity is then left as it was).
int write_attdef(resbuf *list)
{
    bool any = false;
    for (AttdefField &field : fields) {
        if (!field.changed)
            continue;
        if (!to_drawing_text_checked(field.value))
            return RTERROR;
        if (!replace_group_string(string_group_of(list, field.group), field.value)) {
            ads_alert("QALAMIX: Cannot allocate memory.");
            return RTERROR;
        }
        any = true;
    }
    if (any && ads_entmod(list) != RTNORM)
        report_modify_failure();
    return RTNORM;
}

}  // namespace

int edit_attribute_definition(resbuf *list, const char *style)
{
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("qlmx_attedit", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_printf("\nQALAMIX: Cannot start dialog box.");
        return RTCAN;
    }
    const AttdefField *too_long = nullptr;
    for (AttdefField &field : fields) {
        const char *stored = group_string(list, field.group);
        DialogText shown = to_dialog_text(field.value, sizeof field.value, stored ? stored : "");
        if (shown == DialogText::failed) {
            ads_done_dialog(dialog, DLGCANCEL);  // never shown: discarded
            return RTNORM;
        }
        field.changed = false;
        field.kept = shown == DialogText::cut;
        if (field.kept && !too_long)
            too_long = &field;
    }
    for (const AttdefField &field : fields) {
        ads_set_tile(dialog, field.tile, field.value);
        if (field.kept)
            ads_mode_tile(dialog, field.tile, MODE_DISABLE);
    }
    ads_action_tile(dialog, "accept", accept_attdef);
    if (!is_arabic_style(style)) {
        ads_set_tile(dialog, "error", latin_only_message);
    } else if (too_long) {
        char note[TILE_STR_LIMIT];
        std::snprintf(note, sizeof note, "The %s is too long to edit here and is kept as it is.",
                      too_long->name);
        ads_set_tile(dialog, "error", note);
    }
    int status = DLGCANCEL;
    ads_start_dialog(dialog, &status);
    if (status == DLGOK)
        report_result(write_attdef(list));
    return RTNORM;
}

int show_tag_info()
{
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("a_tag_info", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_fail("QALAMIX: Cannot start dialog box.");
        return 0;
    }
    ads_action_tile(dialog, "accept", accept_dialog);
    int status = DLGCANCEL;
    ads_start_dialog(dialog, &status);
    return status == DLGOK ? 1 : 2;
}

void qx_tag_info_function()
{
    ads_retint(show_tag_info());
    void_return_pending = 0;
}
