// CHPROP: the properties of the selected entities (colour, layer,
// linetype, linetype scale, thickness).
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/property_changes.h"

namespace cad::cmd {
namespace {

Task chprop_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    Task selecting = select_editable(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    if (chosen.empty())
        co_return RTNORM;
    Task change = change_properties(ctx, chosen, false);
    Call cc{change};
    co_await cc;
    co_return RTNORM;
}

}  // namespace

void register_chprop_command() { register_builtin({"CHPROP", chprop_command}); }

}  // namespace cad::cmd
