// The Latin and Arabic font lists of the style dialog, their previews and
// the vertical toggle.  A list tile's row 0 is "NONE SELECTED"; row k is
// entry k - 1.
#include "styles/font_selection.h"

#include <cstdio>
#include <cstdlib>

#include "engine/text_helpers.h"
#include "frame/help.h"
#include "styles/font_files.h"

int latin_font_valid = 1;
int arabic_font_valid = 1;

const char *const dimension_font_names[dimension_font_count] = {
    "GALVERT1", "DMIRDAN", "DVELOT", "DPENV", "DFENDRO",
};

namespace {

bool latin_selected() { return latin_selection >= 0 && latin_selection < latin_list_count; }
bool arabic_selected() { return arabic_selection >= 0 && arabic_selection < arabic_list_count; }

bool latin_is_dimension_font()
{
    return latin_selected() && is_dimension_font(latin_font_list[latin_selection].file);
}

// The list tile's value for a selection: its row.
void show_row(ads_hdlg dialog, const char *key, short selection, bool selected)
{
    char row[8];
    std::snprintf(row, sizeof row, "%d", selected ? selection + 1 : 0);
    ads_set_tile(dialog, key, row);
}

void fill_list(ads_hdlg dialog, const char *key, const font_list_entry *list, short count)
{
    ads_start_list(dialog, key, LIST_NEW, 0);
    ads_add_list("NONE SELECTED");
    for (short i = 0; i < count; ++i)
        ads_add_list(list[i].description);
    ads_end_list();
}

// The row of a list event, or -1 when it is none of the list's rows.
int row_of(const ads_callback_packet *packet, short count)
{
    char *end = nullptr;
    long row = std::strtol(packet->value ? packet->value : "", &end, 10);
    if (!packet->value || end == packet->value || row < 0 || row > count)
        return -1;
    return static_cast<int>(row);
}

}  // namespace

int is_dimension_font(const char *name)
{
    for (const char *dimension : dimension_font_names)
        if (same_name_ignoring_case(name, dimension))
            return 1;
    return 0;
}

void fill_font_lists(ads_hdlg dialog)
{
    fill_list(dialog, "arabic_fonts", arabic_font_list, arabic_list_count);
    fill_list(dialog, "latin_fonts", latin_font_list, latin_list_count);
}

void show_font_preview(ads_hdlg dialog, const char *key, const font_list_entry *entry)
{
    paint_image_tile(dialog, key, 0, entry && entry->slide[0] ? entry->slide : nullptr);
}

namespace {

// After a Latin font was found: an outline or dimension font cannot be
// written vertically; a shape font can when no Arabic font is chosen.
void vertical_for_found_latin_font(ads_hdlg dialog)
{
    if (main_font_kind == outline_font || latin_is_dimension_font())
        ads_mode_tile(dialog, "vertical", MODE_DISABLE);
    else if (main_font_kind == shape_font && !arabic_selected())
        ads_mode_tile(dialog, "vertical", MODE_ENABLE);
}

// Without an Arabic font the toggle is usable unless the main font forbids it.
bool vertical_allowed_without_arabic()
{
    return main_font_kind != outline_font && !latin_is_dimension_font();
}

void check_font(ads_hdlg dialog, bool selected, int list, int *kind, int *valid, const char *message)
{
    if (!selected)
        return;
    if (resolve_list_font(list, kind) == RTNORM) {
        *valid = 1;
        if (dialog)
            ads_set_tile(dialog, "error", "");
    } else {
        *valid = 0;
        if (dialog)
            ads_set_tile(dialog, "error", message);
    }
}

}  // namespace

void check_latin_font(ads_hdlg dialog)
{
    check_font(dialog, latin_selected(), latin_list, &main_font_kind, &latin_font_valid,
               "Main font file not found.");
}

void check_arabic_font(ads_hdlg dialog)
{
    int scratch = unknown_font;
    check_font(dialog, arabic_selected(), arabic_list, &scratch, &arabic_font_valid,
               "Arabic font file not found.");
}

void show_font_selection(ads_hdlg dialog, int vertical)
{
    if (latin_selected()) {
        show_row(dialog, "latin_fonts", latin_selection, true);
        show_font_preview(dialog, "latin_slide", &latin_font_list[latin_selection]);
        if (resolve_list_font(latin_list, &main_font_kind) == RTNORM)
            vertical_for_found_latin_font(dialog);
    } else {
        show_row(dialog, "latin_fonts", latin_selection, false);
        show_font_preview(dialog, "latin_slide", nullptr);
    }
    if (arabic_selected()) {
        ads_set_tile(dialog, "vertical", "0");
        ads_mode_tile(dialog, "vertical", MODE_DISABLE);
        show_row(dialog, "arabic_fonts", arabic_selection, true);
        show_font_preview(dialog, "arabic_slide", &arabic_font_list[arabic_selection]);
    } else {
        if (vertical_allowed_without_arabic()) {
            ads_mode_tile(dialog, "vertical", MODE_ENABLE);
            ads_set_tile(dialog, "vertical", vertical ? "1" : "0");
        }
        show_row(dialog, "arabic_fonts", arabic_selection, false);
        show_font_preview(dialog, "arabic_slide", nullptr);
    }
}

void on_latin_fonts(ads_callback_packet *packet)
{
    int row = row_of(packet, latin_list_count);
    if (row < 0)
        return;
    if (row == 0) {
        latin_selection = latin_list_count;
        show_font_preview(packet->dialog, "latin_slide", nullptr);
        latin_font_valid = 1;
        return;
    }
    latin_selection = static_cast<short>(row - 1);
    show_font_preview(packet->dialog, "latin_slide", &latin_font_list[latin_selection]);
    check_latin_font(packet->dialog);
    if (latin_font_valid)
        vertical_for_found_latin_font(packet->dialog);
}

void on_arabic_fonts(ads_callback_packet *packet)
{
    int row = row_of(packet, arabic_list_count);
    if (row < 0)
        return;
    if (row == 0) {
        arabic_selection = arabic_list_count;
        if (vertical_allowed_without_arabic())
            ads_mode_tile(packet->dialog, "vertical", MODE_ENABLE);
        show_font_preview(packet->dialog, "arabic_slide", nullptr);
        arabic_font_valid = 1;
        return;
    }
    arabic_selection = static_cast<short>(row - 1);
    ads_mode_tile(packet->dialog, "vertical", MODE_DISABLE);
    show_font_preview(packet->dialog, "arabic_slide", &arabic_font_list[arabic_selection]);
    check_arabic_font(packet->dialog);
}
