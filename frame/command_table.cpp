// The command table, its registration and the dispatcher.
#include "frame/command_table.h"

#include "engine/keyboard.h"
#include "frame/handlers.h"
#include "host/ads.h"

const command_entry command_table[command_count] = {
    {"C:DTEXT", dtext_command},
    {"C:DDEDIT", ddedit_command},
    {"C:QXBOLDEN", qxbolden_command},
    {"C:QXSTYLE", qxstyle_command},
    {"C:DDATTE", ddatte_command},
    {"C:QXDICT", qxdict_command},
    {"C:QXTBAR", qxtbar_command},
    {"C:QXMTEXT", qxmtext_command},
    {"QX_TAG_INFO", qx_tag_info_function},
    {"DDATTE_dia", ddatte_dia_function},
    {"QX_CONV", qx_conv_function},
    {"IsCharArabic", is_char_arabic_function},
    {"QX_SWITCH", qx_switch_function},
    {"C:QXHELP", qxhelp_command},
    {"QXHELP", qxhelp_command},
    {"C:QXABOUT", qxabout_command},
};

short void_return_pending = 1;

int define_commands()
{
    for (short code = 0; code < command_count; ++code) {
        if (ads_defun(command_table[code].name, code) != RTNORM) {
            ads_printf("\nQALAMIX: failed to define command %s", command_table[code].name);
            return RTERROR;
        }
    }
    return RTNORM;
}

int undefine_commands()
{
    for (short code = 0; code < command_count; ++code)
        ads_undef(command_table[code].name, code);
    return RTNORM;
}

namespace {
// UNDOCTL bits: 1 undo enabled, 2 one step only, 4 automatic, 8 group open.
bool opens_undo_group(short undoctl) { return (undoctl & 1) && !(undoctl & (2 | 8)); }
bool automatic_undo(short undoctl) { return (undoctl & 4) != 0; }

short read_short_variable(const char *name)
{
    resbuf value{};
    if (ads_getvar(name, &value) != RTNORM || value.restype != RTSHORT)
        return 0;
    return value.resval.rint;
}
}  // namespace

int dispatch_command()
{
    int code = ads_getfuncode();
    if (code < 0 || code >= command_count) {
        ads_fail("QALAMIX: Received nonexistent function code.");
        return RTERROR;
    }

    resbuf saved_echo{};
    bool echo_saved = ads_getvar("CMDECHO", &saved_echo) == RTNORM;
    resbuf echo_off{};
    echo_off.restype = RTSHORT;
    echo_off.resval.rint = 0;
    ads_setvar("CMDECHO", &echo_off);

    bool drawing_command = code <= last_drawing_command;
    short undoctl = drawing_command ? read_short_variable("UNDOCTL") : 0;
    if (drawing_command) {
        if (opens_undo_group(undoctl))
            ads_command(RTSTR, "_.UNDO", RTSTR, "_g", RTNONE);
        if (automatic_undo(undoctl))
            ads_command(RTSTR, "_.UNDO", RTSTR, "_a", RTSTR, "_off", RTNONE);
    }

    read_numeral_shape();
    command_table[code].handler();

    if (void_return_pending) {
        switch_keyboard(1);
        ads_retvoid();
    } else {
        void_return_pending = 1;
    }

    if (drawing_command) {
        // A host command left waiting (started by an expression typed at one
        // of the handler's prompts, say) would take the UNDO calls below as
        // its answers: it is cancelled first.
        if ((opens_undo_group(undoctl) || automatic_undo(undoctl))
            && read_short_variable("CMDACTIVE") > 0)
            ads_command(0);
        if (opens_undo_group(undoctl)
            && ads_command(RTSTR, "_.UNDO", RTSTR, "_e", RTNONE) != RTNORM)
            ads_command(RTNONE);
        if (automatic_undo(undoctl))
            ads_command(RTSTR, "_.UNDO", RTSTR, "_a", RTSTR, "_on", RTNONE);
    }

    if (echo_saved)
        ads_setvar("CMDECHO", &saved_echo);
    return RTNORM;
}
