// The font lists of the style dialog: the two list tiles, the preview slide
// of each chosen font, the check that its file is found, and the state of
// the vertical toggle, which only a style without an Arabic font whose main
// font is a shape font and no dimension font may use.
#ifndef QX_STYLES_FONT_SELECTION_H
#define QX_STYLES_FONT_SELECTION_H

#include "host/adsdlg.h"
#include "styles/font_list.h"

// 1 when the selected font was found or none is selected; OK reads them.
extern int latin_font_valid;
extern int arabic_font_valid;

// The file names of the five Qalamix dimension fonts.
constexpr int dimension_font_count = 5;
extern const char *const dimension_font_names[dimension_font_count];

void fill_font_lists(ads_hdlg dialog);
void show_font_selection(ads_hdlg dialog, int vertical);
// Fills the image tile with colour 0, then draws the entry's slide (none
// for a null entry).
void show_font_preview(ads_hdlg dialog, const char *key, const font_list_entry *entry);

// With no dialog (null) only the flag and the resolved font change.
void check_latin_font(ads_hdlg dialog);
void check_arabic_font(ads_hdlg dialog);

void on_latin_fonts(ads_callback_packet *packet);
void on_arabic_fonts(ads_callback_packet *packet);

int is_dimension_font(const char *name);

#endif
