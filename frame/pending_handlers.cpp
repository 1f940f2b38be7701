// Commands whose units are not part of this build yet: each answers with one
// line so that the name is registered and the user learns why nothing
// happens.  A unit that brings a command deletes its line here and defines
// the handler itself.
#include "frame/handlers.h"
#include "host/ads.h"

namespace {
void not_available(const char *name)
{
    ads_printf("\nQALAMIX: %s is not available yet.", name);
}
}  // namespace

void qxbolden_command() { not_available("QXBOLDEN"); }
void qxstyle_command() { not_available("QXSTYLE"); }
