// DDATTE_dia: the attribute dialog for AutoLISP, over a block name, prompts
// and values given by the caller; it returns the edited values.
//   (DDATTE_dia "TITLE" '("Project" "Scale") '("..." "1:50"))
// Prompts and values are drawing text, and so is the result.  Nothing in
// the drawing is read or written.
#include <cstring>

#include "edit/attribute_pages.h"
#include "edit/edit_text.h"
#include "engine/conversion.h"
#include "frame/command_table.h"
#include "frame/handlers.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

// The longest block name taken, as the refusal says.
constexpr std::size_t block_name_limit = 32;

void refuse(const char *message)
{
    ads_printf("%s", message);
    ads_retnil();
}

// The strings of a list argument that opens at `open` (RTLB): their number
// in *count, and the record after its RTLE (null when nothing follows).
// False when an element is not a string.
bool list_of_strings(const resbuf *open, int *count, const resbuf **after)
{
    *count = 0;
    const resbuf *rb = open->rbnext;
    for (; rb && rb->restype != RTLE; rb = rb->rbnext) {
        if (rb->restype != RTSTR)
            return false;
        ++*count;
    }
    *after = rb ? rb->rbnext : nullptr;
    return true;
}

const char *string_of(const resbuf *rb) { return rb->resval.rstring ? rb->resval.rstring : ""; }

// The slots filled from the arguments: every prompt converted, then every
// value, so that the last value's first element decides the layout.
bool fill_slots(const resbuf *prompts, const resbuf *values)
{
    const resbuf *p = prompts->rbnext;
    for (int k = 0; k < attribute_pages.count; ++k, p = p->rbnext) {
        attribute_slot &slot = attribute_pages.slots[k];
        if (to_dialog_text(slot.prompt, sizeof slot.prompt, string_of(p)) == DialogText::failed)
            return false;
    }
    const resbuf *v = values->rbnext;
    for (int k = 0; k < attribute_pages.count; ++k, v = v->rbnext) {
        attribute_slot &slot = attribute_pages.slots[k];
        DialogText shown = to_dialog_text(slot.value, sizeof slot.value, string_of(v));
        if (shown == DialogText::failed)
            return false;
        slot.kept = shown == DialogText::cut;
    }
    return true;
}

// After OK: every value in drawing text, in the order of the prompts; a
// value the user did not change, or could not, goes back as the caller
// gave it (never a conversion there and back that may differ).
void return_values(const resbuf *values)
{
    ListOwner result;
    resbuf *tail = nullptr;
    const resbuf *given = values->rbnext;
    for (int k = 0; k < attribute_pages.count; ++k, given = given->rbnext) {
        attribute_slot &slot = attribute_pages.slots[k];
        const char *value = string_of(given);
        if (!slot.kept && slot.changed) {
            if (!to_drawing_text_checked(slot.value))
                return;
            value = slot.value;
        }
        resbuf *element = ads_buildlist(RTSTR, value, 0);
        if (!element) {
            ads_alert("QALAMIX: Cannot allocate memory.");
            return;
        }
        if (tail)
            tail->rbnext = element;
        else
            result.reset(element);
        tail = element;
    }
    ads_retlist(result.get());
    void_return_pending = 0;
}

}  // namespace

void ddatte_dia_function()
{
    const resbuf *name = ads_getargs();
    if (!name || !name->rbnext)
        return refuse("\nQALAMIX: invalid number of arguments.");
    if (name->restype != RTSTR)
        return refuse("\nQALAMIX: argument #1 should be a block name.");
    if (std::strlen(string_of(name)) > block_name_limit) {
        ads_printf("\nQALAMIX: Block name cannot exceed 32 characters");
        return;
    }
    const resbuf *prompts = name->rbnext;
    if (prompts->restype != RTLB)
        return refuse("\nQALAMIX: argument #2 should be a list.");
    int count = 0;
    const resbuf *values = nullptr;
    if (!list_of_strings(prompts, &count, &values))
        return refuse("\nQALAMIX: prompt arguments should be of type string");
    if (count == 0 || !values)
        return refuse("\nQALAMIX: Invalid number of arguments.");
    if (values->restype != RTLB)
        return refuse("\nQALAMIX: no value arguments list");
    int value_count = 0;
    const resbuf *rest = nullptr;
    if (!list_of_strings(values, &value_count, &rest))
        return refuse("\nQALAMIX: value arguments should be of type string");
    if (value_count != count)
        return refuse("\nQALAMIX: Invalid number of arguments.");

    attribute_pages.current_page = 1;
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("qlmx_ddatte", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_printf("\nQALAMIX: Cannot start dialog box.");
        return;
    }
    ads_set_tile(dialog, "block", string_of(name));
    if (!allocate_attribute_slots(count) || !fill_slots(prompts, values)) {
        ads_done_dialog(dialog, DLGCANCEL);  // never shown: discarded
        free_attribute_slots();
        return;
    }
    if (run_attribute_dialog(dialog) == DLGOK) {
        return_values(values);
    } else {
        ads_retnil();
        void_return_pending = 0;
    }
    free_attribute_slots();
}
