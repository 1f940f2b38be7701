// The attribute dialog qlmx_ddatte that DDATTE and DDATTE_dia share: one
// slot per attribute, shown ten to a page, and the dialog's actions.
#ifndef QX_EDIT_ATTRIBUTE_PAGES_H
#define QX_EDIT_ATTRIBUTE_PAGES_H

#include <cstddef>

#include "host/adsdlg.h"

constexpr std::size_t slot_prompt_size = 256;
// Twice an edit box's characters: the value is converted to drawing text
// in place when it is written out.
constexpr std::size_t slot_value_size = 512;
constexpr int rows_per_page = 10;

struct attribute_slot {
    char prompt[slot_prompt_size];  // code page 1256
    char value[slot_value_size];    // code page 1256 while the dialog runs
    unsigned char changed;          // 1: the user changed the value
    // 1: the value is too long for its edit box; it is shown cut, cannot be
    // edited, and is never read back, so that nothing of it is lost.
    unsigned char kept;
};

// The dialog's state, for one dialog at a time.  Slot i is always shown in
// row (i mod 10) + 1.
struct attribute_page_state {
    attribute_slot *slots;  // count slots from the host heap, or null
    int count;
    int page_count;
    int current_page;       // 1-based; 1 when a dialog starts
};
extern attribute_page_state attribute_pages;

// Takes `count` cleared slots from the host heap and sets the page count;
// false, after the alert, when the host has no memory for them.
bool allocate_attribute_slots(int count);
// Gives the slots back (nothing when there are none).
void free_attribute_slots();

// Runs the opened qlmx_ddatte over the filled slots from page 1: the rows,
// the page buttons, OK, Cancel and Help.  The dialog's status (1 after OK).
int run_attribute_dialog(ads_hdlg dialog);
// Stores the current page's edit boxes into their slots, marking changes.
void read_attribute_page(ads_hdlg dialog);
// Shows the current page's slots in their rows.
void show_attribute_page(ads_hdlg dialog);

#endif
