// C:QXHELP and QXHELP, the help request, and the shared dialog actions.
#include "frame/help.h"

#include "frame/handlers.h"
#include "host/arx.h"
#include "host/ads.h"

short help_context = 1;

void show_help()
{
    if (help_context < 0 || help_context > 16)
        help_context = 1;
    char file[ADS_MAX_PATH];
    if (ads_findfile("QALAMIX.HLP", file) != RTNORM) {
        ads_alert("Missing QALAMIX.HLP file.");
        return;
    }
    if (!WinHelpA(adsw_acadMainWnd(), file, HELP_CONTEXT, static_cast<ULONG_PTR>(help_context)))
        ads_alert("WinHelp failed");
}

// Both names share this handler: the LISP form may name a topic, the
// command always opens the contents.
void qxhelp_command()
{
    const resbuf *args = ads_getargs();
    help_context = (args && args->restype == RTSHORT) ? args->resval.rint : 1;
    show_help();
}

void help_button_action(ads_callback_packet *) { show_help(); }

void accept_dialog(ads_callback_packet *packet) { ads_done_dialog(packet->dialog, DLGOK); }

void cancel_dialog(ads_callback_packet *packet) { ads_done_dialog(packet->dialog, DLGCANCEL); }

void paint_image_tile(ads_hdlg dialog, const char *key, short fill_color, const char *slide)
{
    short width = 0, height = 0;
    if (ads_dimensions_tile(dialog, key, &width, &height) != RTNORM)
        return;
    if (ads_start_image(dialog, key) != RTNORM)
        return;
    if (fill_color != no_tile_fill)
        ads_fill_image(0, 0, width, height, fill_color);
    if (slide)
        ads_slide_image(0, 0, width, height, slide);
    ads_end_image();
}

void show_slide_in_tile(ads_hdlg dialog, const char *key, const char *slide)
{
    paint_image_tile(dialog, key, BGLCOLOR, slide);
}
