// Start-up checks and the dialog file, the per-drawing replacement of the
// host's DTEXT, DDEDIT and DDATTE, invocations, and the clean-up at unload.
#include "frame/life_cycle.h"

#include <cstdint>
#include <cstdio>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "entry/dtext_state.h"
#include "frame/command_table.h"
#include "frame/product_info.h"
#include "frame/toolbar.h"
#include "host/arx.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"

short app_enabled = 1;

namespace {
// Whether dcl_id holds a loaded dialog file, to be released at unload.
bool dialog_file_loaded = false;

void scan_keyboard_layouts()
{
    HKL layouts[10] = {};
    int count = GetKeyboardLayoutList(10, layouts);
    if (count > 10)
        count = 10;
    // From the last entry to the first, so the first of each kind stays.
    for (int i = count - 1; i >= 0; --i) {
        if ((reinterpret_cast<uintptr_t>(layouts[i]) & 0xFFFF) == 0x0409)
            latin_layout = layouts[i];
        else
            arabic_layout = layouts[i];
    }
}

void load_dialog_file()
{
    char file[ADS_MAX_PATH];
    if (ads_findfile("QALAMIX.DCL", file) != RTNORM) {
        // Ending the host here would lose the user's unsaved drawings; the
        // application stays loaded but disabled, as for an invalid file.
        ads_prompt("\nMissing QALAMIX.DCL file, aborting...");
        ads_prompt("\nACAD environment must include QALAMIX path.");
        ads_prompt("\nUse Preferences/Environment to set.");
        app_enabled = 0;
        return;
    }
    if (ads_load_dialog(file, &dcl_id) != RTNORM) {
        ads_alert("Invalid QALAMIX.DCL file.");
        app_enabled = 0;
        return;
    }
    dialog_file_loaded = true;
}
}  // namespace

void start_up(void *packet)
{
    acrxUnlockApplication(packet);
    // Every start-up checks afresh: the user who followed the advice below
    // and fixed the error gets a working application from the reload.
    app_enabled = 1;
    if (GetSystemMetrics(SM_MIDEASTENABLED) == 0) {
        ads_alert("QALAMIX ONLY runs on MS-Windows with Arabic Support.");
        app_enabled = 0;
    }
    load_dialog_file();
    scan_keyboard_layouts();
    if (!app_enabled)
        ads_alert("Unload QALAMIX, fix the error, and then reload QALAMIX");
}

void set_up_drawing()
{
    ads_queueexpr("(setq e$k$o (getvar \"cmdecho\"))");
    ads_queueexpr("(setvar \"cmdecho\" 0)");
    ads_queueexpr("(command \"_.undefine\" \"dtext\")");
    ads_queueexpr("(command \"_.undefine\" \"ddedit\")");
    ads_queueexpr("(command \"_.undefine\" \"ddatte\")");
    toolbar_action(toolbar_load);
    ads_queueexpr("(setvar \"cmdecho\" e$k$o)");
    char banner[128];
    std::snprintf(banner, sizeof banner, "(princ \"\\nQalamix for %s\")", product_title_suffix);
    ads_queueexpr(banner);

    read_numeral_shape();
    if (neutral_direction == 2)
        resume_arabic_keyboard = 1;
    reset_dtext_memory();
    define_commands();
}

void invoke_command()
{
    if (app_enabled)
        dispatch_command();
    else
        ads_alert("QALAMIX Disabled!");
    keyboard_switch_suppressed = false;
}

void unload_drawing() { undefine_commands(); }

void unload_application()
{
    if (dialog_file_loaded) {
        ads_unload_dialog(dcl_id);
        dialog_file_loaded = false;
    }
    WinHelpA(adsw_acadMainWnd(), "", HELP_QUIT, 0);
    ads_queueexpr("(setq e$k$o (getvar \"cmdecho\"))");
    ads_queueexpr("(setvar \"cmdecho\" 0)");
    ads_queueexpr("(command \"_.redefine\" \"dtext\")");
    ads_queueexpr("(command \"_.redefine\" \"ddedit\")");
    ads_queueexpr("(command \"_.redefine\" \"ddatte\")");
    ads_queueexpr("(setvar \"cmdecho\" e$k$o)");
    ads_queueexpr("(princ \"\\nQALAMIX Unloaded.\")");
}
