// C:QXMTEXT: a multiline text written in the host's own editor, in code
// page 1256 as typed, then stored in drawing text like every other text.
#include "edit/mtext_contents.h"
#include "entry/arabic_style.h"
#include "entry/dtext_state.h"
#include "frame/handlers.h"
#include "host/host_routines.h"
#include "host/owners.h"

void qxmtext_command()
{
    read_current_text_style();
    if (!is_arabic_style(current_text_style))
        ads_alert(latin_only_message);
    ads_name before = {0, 0};
    if (ads_entlast(before) != RTNORM)
        before[0] = before[1] = 0;

    // (initdia): the MTEXT that follows opens its editor's dialog form.
    ListOwner initdia(ads_buildlist(RTSTR, "initdia", 0));
    if (!initdia) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return;
    }
    resbuf *value = nullptr;
    ads_invoke(initdia.get(), &value);
    ads_relrb(value);
    initdia.reset();

    if (ads_command(RTSTR, "_.MTEXT", RTNONE) != RTNORM) {
        ads_command(RTNONE);
        ads_command(RTNONE);
        return;
    }
    ads_name made;
    if (ads_entlast(made) != RTNORM || (made[0] == before[0] && made[1] == before[1]))
        return;  // the editor made nothing
    ListOwner data(ads_entget(made));
    if (!data) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return;
    }
    resbuf *list = data.release();
    convert_mtext_contents(&list, mtext_to_drawing);
    data.reset(list);
}
