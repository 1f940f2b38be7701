// C:DDEDIT: annotation objects picked one after another and edited with
// their Arabic shown as it is read.  A TEXT in the dialog qlmx_txtedit, an
// ATTDEF in the attribute definition editor, an MTEXT in the host's own
// multiline editor, converted to code page 1256 for it and back afterwards.
#include <cstdio>
#include <cstring>
#include <utility>

#include "edit/attdef_edit.h"
#include "edit/edit_text.h"
#include "edit/mtext_contents.h"
#include "engine/conversion.h"
#include "entry/arabic_style.h"
#include "frame/handlers.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

// A style name as the STYLE table holds it, whole.
constexpr std::size_t style_name_limit = 256;

// What the user typed in text_edit, read by the OK action while the dialog
// runs and converted to drawing text in place afterwards.
char edited_text[field_buffer_size];

void accept_text(ads_callback_packet *packet)
{
    ads_get_tile(packet->dialog, "text_edit", edited_text, tile_read_limit);
    ads_done_dialog(packet->dialog, DLGOK);
}

// The TEXT's string in qlmx_txtedit; written back after OK.  RTCAN ends
// the command, any other code asks for the next object.
int edit_text(const ads_name entity, ListOwner data, const char *style)
{
    char text[field_buffer_size];
    const char *stored = group_string(data.get(), 1);
    switch (to_dialog_text(text, sizeof text, stored ? stored : "")) {
    case DialogText::failed: return RTNORM;
    case DialogText::cut:
        // Cut to fit the edit box, OK would lose the rest of the text.
        ads_printf("\nQALAMIX: The text is too long to edit in the dialog box"
                   " (%zu characters at most); it is left as it is.",
                   edit_box_limit);
        return RTNORM;
    case DialogText::whole: break;
    }
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("qlmx_txtedit", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_printf("\nQALAMIX: Cannot start dialog box.");
        return RTCAN;
    }
    ads_action_tile(dialog, "accept", accept_text);
    ads_set_tile(dialog, "text_edit", text);
    ads_mode_tile(dialog, "text_edit", MODE_SETSEL);
    data.reset();
    if (!is_arabic_style(style))
        ads_set_tile(dialog, "error", latin_only_message);
    int status = DLGCANCEL;
    ads_start_dialog(dialog, &status);
    // OK without a change leaves the text as it is stored: a text that the
    // conversion would not give back byte for byte is never rewritten.
    if (status != DLGOK || std::strcmp(edited_text, text) == 0)
        return RTNORM;

    if (!to_drawing_text_checked(edited_text))
        return RTNORM;
    data = fetch_entity(entity);
    if (!data)
        return RTCAN;
    resbuf *string = find_group_code(data.get(), 1);
    if (!replace_group_string(string, edited_text)) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return RTNORM;
    }
    if (ads_entmod(data.get()) != RTNORM) {
        report_modify_failure();
        return RTCAN;
    }
    return RTNORM;
}

// Whether an MTEXT's contents, its group 3 chunks then its group 1, are
// `text`.
bool contents_are(resbuf *list, const char *text)
{
    for (const resbuf *g = list; g; g = g->rbnext) {
        if (g->restype != 3 || !g->resval.rstring)
            continue;
        std::size_t n = std::strlen(g->resval.rstring);
        if (std::strncmp(text, g->resval.rstring, n) != 0)
            return false;
        text += n;
    }
    const char *last = group_string(list, 1);
    return std::strcmp(text, last ? last : "") == 0;
}

// The MTEXT in the host's multiline editor, which reads the user: its
// contents in code page 1256 while it runs, in drawing text before and after.
int edit_mtext(const ads_name entity, ListOwner data, const char *style)
{
    if (!is_arabic_style(style))
        ads_alert(latin_only_message);
    // The contents as they are stored, put back should the editor not end
    // well: a cancelled edit must not leave them in code page 1256.
    ListOwner stored = fetch_entity(entity);
    if (!stored)
        return RTCAN;
    resbuf *list = data.release();
    int converted = convert_mtext_contents(&list, mtext_to_windows);
    data.reset(list);  // now its whole contents in group 1, as the editor shows them
    if (converted != RTNORM)
        return converted;

    int code = ads_command(RTSTR, "_.DDEDIT", RTENAME, entity, RTSTR, "", RTNONE);
    if (code != RTNORM) {
        ads_command(RTNONE);
        ads_command(RTNONE);
        if (ads_entmod(stored.get()) != RTNORM)
            report_modify_failure();
        return code;
    }
    ListOwner edited = fetch_entity(entity);
    if (!edited) {
        ads_entmod(stored.get());  // not left in code page 1256
        return RTCAN;
    }
    // Left as the editor showed them: the stored bytes go back as they were,
    // never a text that the conversion would not give back byte for byte.
    const char *shown = group_string(data.get(), 1);
    if (contents_are(edited.get(), shown ? shown : "")) {
        if (ads_entmod(stored.get()) != RTNORM)
            report_modify_failure();
        return RTNORM;
    }
    data = std::move(edited);
    stored.reset();
    list = data.release();
    converted = convert_mtext_contents(&list, mtext_to_drawing);
    data.reset(list);
    return converted;
}

}  // namespace

void ddedit_command()
{
    int result = RTNORM;
    while (result != RTREJ) {
        ads_name entity = {0, 0};
        ads_point picked = {0, 0, 0};
        result = ads_entsel("\nSelect an annotation object: ", entity, picked);
        if (result == RTERROR) {
            int number = read_errno();
            if (number == errno_enter_answered)
                return;
            if (number == errno_nothing_picked)
                ads_printf(" No object found.");
            continue;
        }
        if (result == RTCAN)
            return;
        if (result != RTNORM)
            continue;

        ListOwner data = fetch_entity(entity);
        if (!data)
            return;
        bool text = entity_is(data.get(), "TEXT");
        bool attdef = entity_is(data.get(), "ATTDEF");
        bool mtext = entity_is(data.get(), "MTEXT");
        if (!text && !attdef && !mtext)
            continue;
        char style[style_name_limit];
        const char *style_group = group_string(data.get(), 7);
        std::snprintf(style, sizeof style, "%s", style_group ? style_group : "STANDARD");

        if (text)
            result = edit_text(entity, std::move(data), style);
        else if (attdef)
            result = edit_attribute_definition(data.get(), style);
        else
            result = edit_mtext(entity, std::move(data), style);
        if (result == RTCAN)
            return;
    }
}
