// The pages of qlmx_ddatte: filling the rows, reading them back, turning the
// pages with the enable states that belong to each, and the slots' memory.
#include "edit/attribute_pages.h"

#include <cstdio>
#include <cstring>

#include "edit/edit_text.h"
#include "frame/help.h"
#include "host/ads.h"

attribute_page_state attribute_pages = {nullptr, 0, 0, 1};

namespace {

constexpr short attribute_help_topic = 13;

// The keys of row r: "prompt_r" and "edit_r".
struct RowKeys {
    char prompt[24];
    char edit[24];
};

RowKeys row_keys(int row)
{
    RowKeys keys;
    std::snprintf(keys.prompt, sizeof keys.prompt, "prompt_%d", row);
    std::snprintf(keys.edit, sizeof keys.edit, "edit_%d", row);
    return keys;
}

int row_of(int slot) { return slot % rows_per_page + 1; }

// The slots of the current page: [first, end).
int page_first() { return (attribute_pages.current_page - 1) * rows_per_page; }
int page_end()
{
    int end = attribute_pages.current_page * rows_per_page;
    return end < attribute_pages.count ? end : attribute_pages.count;
}

bool on_last_page() { return attribute_pages.current_page == attribute_pages.page_count; }

void set_mode(ads_hdlg dialog, const char *key, bool enabled)
{
    ads_mode_tile(dialog, key, enabled ? MODE_ENABLE : MODE_DISABLE);
}

// Rows from `row` to 10 emptied and disabled: the last page's rows without
// a slot.
void blank_rows_from(ads_hdlg dialog, int row)
{
    for (; row <= rows_per_page; ++row) {
        RowKeys keys = row_keys(row);
        ads_set_tile(dialog, keys.prompt, "");
        ads_set_tile(dialog, keys.edit, "");
        set_mode(dialog, keys.edit, false);
    }
}

void next_page(ads_callback_packet *packet)
{
    ads_hdlg dialog = packet->dialog;
    read_attribute_page(dialog);
    ++attribute_pages.current_page;
    ads_mode_tile(dialog, "edit_1", MODE_SETFOCUS);
    show_attribute_page(dialog);
    if (on_last_page()) {
        blank_rows_from(dialog, page_end() - page_first() + 1);
        set_mode(dialog, "next", false);
    }
    if (attribute_pages.current_page == 2)
        set_mode(dialog, "prev", true);
}

void previous_page(ads_callback_packet *packet)
{
    ads_hdlg dialog = packet->dialog;
    read_attribute_page(dialog);
    bool left_last = on_last_page();
    --attribute_pages.current_page;
    ads_mode_tile(dialog, "edit_1", MODE_SETFOCUS);
    if (left_last) {
        set_mode(dialog, "next", true);
        if (int filled = attribute_pages.count % rows_per_page; filled > 0)
            for (int row = filled + 1; row <= rows_per_page; ++row)
                set_mode(dialog, row_keys(row).edit, true);
    }
    show_attribute_page(dialog);
    if (attribute_pages.current_page == 1)
        set_mode(dialog, "prev", false);
}

void accept_attributes(ads_callback_packet *packet)
{
    read_attribute_page(packet->dialog);
    ads_done_dialog(packet->dialog, DLGOK);
}

}  // namespace

bool allocate_attribute_slots(int count)
{
    free_attribute_slots();
    std::size_t size = static_cast<std::size_t>(count) * sizeof(attribute_slot);
    auto *slots = static_cast<attribute_slot *>(acad_malloc(size));
    if (!slots) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return false;
    }
    std::memset(slots, 0, size);
    attribute_pages.slots = slots;
    attribute_pages.count = count;
    attribute_pages.page_count = count / rows_per_page + (count % rows_per_page ? 1 : 0);
    return true;
}

void free_attribute_slots()
{
    acad_free(attribute_pages.slots);
    attribute_pages.slots = nullptr;
    attribute_pages.count = 0;
    attribute_pages.page_count = 0;
}

int run_attribute_dialog(ads_hdlg dialog)
{
    attribute_pages.current_page = 1;
    show_attribute_page(dialog);
    for (int row = page_end() + 1; row <= rows_per_page; ++row)
        set_mode(dialog, row_keys(row).edit, false);
    set_mode(dialog, "prev", false);
    if (attribute_pages.count <= rows_per_page)
        set_mode(dialog, "next", false);
    for (int i = 0; i < attribute_pages.count; ++i)
        if (attribute_pages.slots[i].kept) {
            ads_set_tile(dialog, "error", "Values too long for their boxes are kept as they are.");
            break;
        }

    ads_action_tile(dialog, "accept", accept_attributes);
    ads_action_tile(dialog, "cancel", cancel_dialog);
    ads_action_tile(dialog, "prev", previous_page);
    ads_action_tile(dialog, "next", next_page);
    help_context = attribute_help_topic;
    ads_action_tile(dialog, "help", help_button_action);
    ads_mode_tile(dialog, "edit_1", MODE_SETFOCUS);
    int status = DLGCANCEL;
    ads_start_dialog(dialog, &status);
    return status;
}

void read_attribute_page(ads_hdlg dialog)
{
    for (int i = page_first(); i < page_end(); ++i) {
        attribute_slot &slot = attribute_pages.slots[i];
        if (slot.kept)
            continue;
        char typed[TILE_STR_LIMIT] = "";
        ads_get_tile(dialog, row_keys(row_of(i)).edit, typed, tile_read_limit);
        if (std::strcmp(typed, slot.value) != 0) {
            std::strcpy(slot.value, typed);
            slot.changed = 1;
        }
    }
}

void show_attribute_page(ads_hdlg dialog)
{
    for (int i = page_first(); i < page_end(); ++i) {
        const attribute_slot &slot = attribute_pages.slots[i];
        RowKeys keys = row_keys(row_of(i));
        ads_set_tile(dialog, keys.prompt, slot.prompt);
        ads_set_tile(dialog, keys.edit, slot.value);
        set_mode(dialog, keys.edit, !slot.kept);
    }
}
