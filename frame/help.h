// Help and the small actions every dialog binds to its standard tiles.
#ifndef QX_FRAME_HELP_H
#define QX_FRAME_HELP_H

#include "host/adsdlg.h"

// Topic the next help request opens; a dialog sets it before binding help.
extern short help_context;

// Opens QALAMIX.HLP at help_context (1 when it is out of 0..16).
void show_help();

void help_button_action(ads_callback_packet *packet);  // show_help
void accept_dialog(ads_callback_packet *packet);       // closes with status 1
void cancel_dialog(ads_callback_packet *packet);       // closes with status 0

// Paints the slide over the whole image tile on the dialog background.
void show_slide_in_tile(ads_hdlg dialog, const char *key, const char *slide);

// Paints an image tile: filled with a colour (no_tile_fill: not filled),
// then the slide over the whole tile (none for a null slide).
constexpr short no_tile_fill = -1000;
void paint_image_tile(ads_hdlg dialog, const char *key, short fill_color, const char *slide);

#endif
