// OSNAP (and -OSNAP): the running object snap modes, OSMODE, from "Object
// snap modes: " (a comma-separated list as osnap takes it; NONe or OFF for
// none).
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/select/object_snap.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

Task osnap_command(Context &ctx)
{
    for (;;) {
        Answer a = co_await ctx.ask("\nObject snap modes: ");
        std::string typed = text_of(a);
        std::optional<int> bits = upper(typed) == "OFF" || typed.empty() ? std::optional<int>(0) : snap_bits(typed);
        if (!bits) {
            say("\nInvalid object snap mode.");
            continue;
        }
        set_var_short("OSMODE", static_cast<short>(*bits));
        co_return RTNORM;
    }
}

}  // namespace

void register_osnap_command()
{
    register_builtin({"OSNAP", osnap_command});
    register_builtin({"-OSNAP", osnap_command});
}

}  // namespace cad::cmd
