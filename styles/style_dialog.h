// QXSTYLE's dialog qlmx_ddstyle and the state it works on: the drawing's
// style names, the style the dialog is based on, the name being made or
// changed, the values as text, the toggles and the results of the checks.
#ifndef QX_STYLES_STYLE_DIALOG_H
#define QX_STYLES_STYLE_DIALOG_H

#include "host/adsdlg.h"

constexpr int style_name_size = 32;  // at most 31 characters
constexpr int style_value_size = 32;
constexpr int style_field_limit = 30;  // characters read from a value's tile

enum { current_style_state = 0, existing_style_state = 1, new_style_state = 2 };
enum { dialog_pick_height = 4, dialog_not_run = 10 };

extern char *current_style_value;                // TEXTSTYLE at the start, host memory
extern char (*style_names)[style_name_size];     // host memory, style_count names
extern short style_count;
extern int style_index;
extern char edited_style_name[style_name_size];
extern unsigned char style_state;
extern char height_text[style_value_size];
extern char width_text[style_value_size];
extern char oblique_text[style_value_size];
extern int style_backwards, style_upside_down, style_vertical;
extern int style_changed;
extern int style_name_valid, height_valid, width_valid, oblique_valid;
extern int dialog_status;

int collect_style_names();
int load_style();
void reset_checks();
void take_up_style(ads_hdlg dialog);
void fill_style_list(ads_hdlg dialog);
void fill_style_dialog(ads_hdlg dialog);
void read_style_tiles(ads_hdlg dialog);
void check_style_name(ads_hdlg dialog);
// Which field check_number_field checks.
enum number_field { height_field, width_field };
void check_number_field(ads_hdlg dialog, number_field field);
void check_oblique(ads_hdlg dialog);
// Mode 0 a style name, mode 1 a number without sign or exponent.
int is_valid_text(const char *text, int mode);

void on_accept(ads_callback_packet *packet);
void on_style_name(ads_callback_packet *packet);
void on_style_list(ads_callback_packet *packet);
void on_pick_height(ads_callback_packet *packet);
void on_height(ads_callback_packet *packet);
void on_width(ads_callback_packet *packet);
void on_oblique(ads_callback_packet *packet);

void make_style();
void release_style_data();

#endif
