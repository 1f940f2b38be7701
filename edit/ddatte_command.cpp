// C:DDATTE: the attribute values of picked block references edited in
// qlmx_ddatte with their Arabic shown as it is read, next to the prompts of
// the block definition; changed values written back in drawing text.
#include "edit/ddatte_command.h"

#include <cstdio>
#include <string>

#include "edit/attribute_pages.h"
#include "edit/edit_text.h"
#include "engine/conversion.h"
#include "frame/handlers.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

// The block name as the dialog shows it.
constexpr std::size_t block_name_shown = 31;

void no_editable_attributes() { ads_printf(" That block has no editable attributes."); }

enum class Next { block, end };

// The dialog for one picked INSERT of block `name`.
Next edit_block_attributes(const ads_name insert, const std::string &name)
{
    ads_hdlg dialog = nullptr;
    if (ads_new_dialog("qlmx_ddatte", dcl_id, NULLCB, &dialog) != RTNORM || !dialog) {
        ads_printf("\nQALAMIX: Cannot start dialog box.");
        return Next::end;
    }
    ads_set_tile(dialog, "block", name.substr(0, block_name_shown).c_str());
    int count = count_attributes(insert);
    bool ready = count > 0 && allocate_attribute_slots(count) && load_attribute_values(insert);
    if (ready && load_attribute_prompts(name.c_str()) != RTNORM) {
        ads_printf("\nCannot get attrib prompt");
        ready = false;
    }
    if (!ready) {
        ads_done_dialog(dialog, DLGCANCEL);  // never shown: discarded
        if (count != 0)
            return Next::end;
        no_editable_attributes();  // group 66 said attributes follow; none do
        return Next::block;
    }
    if (run_attribute_dialog(dialog) != DLGOK)
        return Next::end;
    write_attribute_values(insert);
    return Next::block;
}

}  // namespace

int count_attributes(const ads_name insert)
{
    int count = 0;
    ads_name at = {insert[0], insert[1]};
    ads_name next;
    while (ads_entnext(at, next) == RTNORM) {
        ListOwner data = fetch_entity(next);
        if (!data)
            return -1;
        if (!entity_is(data.get(), "ATTRIB"))
            break;
        ++count;
        at[0] = next[0];
        at[1] = next[1];
    }
    return count;
}

bool load_attribute_values(const ads_name insert)
{
    ads_name attribute;
    if (ads_entnext(insert, attribute) != RTNORM) {
        ads_printf("\nENTNEXT error");
        return false;
    }
    for (int i = 0; i < attribute_pages.count; ++i) {
        if (i > 0 && ads_entnext(attribute, attribute) != RTNORM) {
            ads_printf("\nENTNEXT error");
            return false;
        }
        ListOwner data = fetch_entity(attribute);
        if (!data)
            return false;
        attribute_slot &slot = attribute_pages.slots[i];
        const char *value = group_string(data.get(), 1);
        DialogText shown = to_dialog_text(slot.value, sizeof slot.value, value ? value : "");
        if (shown == DialogText::failed)
            return false;
        slot.kept = shown == DialogText::cut;
    }
    return true;
}

int load_attribute_prompts(const char *block_name)
{
    ListOwner block(ads_tblsearch("BLOCK", block_name, 1));
    if (!block) {
        ads_printf("\nQALAMIX: cannot find specified block in database");
        return RTERROR;
    }
    const resbuf *first = find_group_code(block.get(), -2);
    if (!first)
        return RTERROR;
    ads_name at = {first->resval.rlname[0], first->resval.rlname[1]};
    block.reset();
    int filled = 0;
    while (filled < attribute_pages.count) {
        ListOwner data = fetch_entity(at);
        if (!data)
            return RTERROR;
        const resbuf *flags = find_group_code(data.get(), 70);
        if (entity_is(data.get(), "ATTDEF") && !(flags && (flags->resval.rint & 2))) {
            const char *prompt = group_string(data.get(), 3);
            if (!prompt || !prompt[0])
                prompt = group_string(data.get(), 2);
            attribute_slot &slot = attribute_pages.slots[filled];
            if (to_dialog_text(slot.prompt, sizeof slot.prompt, prompt ? prompt : "") ==
                DialogText::failed)
                return RTERROR;
            if (++filled == attribute_pages.count)
                break;
        }
        if (ads_entnext(at, at) != RTNORM)
            return RTERROR;
    }
    return RTNORM;
}

void write_attribute_values(const ads_name insert)
{
    ads_name attribute;
    if (ads_entnext(insert, attribute) != RTNORM) {
        ads_printf("\nENTNEXT error");
        return;
    }
    for (int j = 0; j < attribute_pages.count; ++j) {
        attribute_slot &slot = attribute_pages.slots[j];
        if (slot.changed) {
            ListOwner data = fetch_entity(attribute);
            if (!data)
                return;
            if (!to_drawing_text_checked(slot.value))
                return;
            if (!replace_group_string(find_group_code(data.get(), 1), slot.value)) {
                ads_alert("QALAMIX: Cannot allocate memory.");
                return;
            }
            if (ads_entmod(data.get()) != RTNORM) {
                report_modify_failure();
                return;
            }
        }
        if (j + 1 < attribute_pages.count && ads_entnext(attribute, attribute) != RTNORM) {
            ads_printf("\nENTNEXT error");
            return;
        }
    }
    ads_entupd(insert);
}

void ddatte_command()
{
    for (;;) {
        attribute_pages.current_page = 1;
        ads_name insert = {0, 0};
        ads_point picked = {0, 0, 0};
        int code = ads_entsel("\nSelect block: ", insert, picked);
        if (code == RTERROR && read_errno() == errno_nothing_picked) {
            ads_printf(" No object found.");
            continue;
        }
        if (code != RTNORM)
            return;
        ListOwner data = fetch_entity(insert);
        if (!data)
            return;
        if (!entity_is(data.get(), "INSERT")) {
            ads_printf(" That entity is not a block.");
            continue;
        }
        const resbuf *follow = find_group_code(data.get(), 66);
        if (!follow || follow->resval.rint == 0) {
            no_editable_attributes();
            continue;
        }
        const char *block = group_string(data.get(), 2);
        std::string name = block ? block : "";
        data.reset();
        Next next = edit_block_attributes(insert, name);
        free_attribute_slots();
        if (next == Next::end)
            return;
    }
}
