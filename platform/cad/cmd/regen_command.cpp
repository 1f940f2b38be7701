// REGEN: "Regenerating drawing." and the drawing shown again from its
// database, as REDRAW shows it.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/core/overlay.h"

namespace cad::cmd {
namespace {

Task regen_command(Context &)
{
    say("\nRegenerating drawing.");
    clear_temporary_graphics();
    co_return RTNORM;
}

}  // namespace

void register_regen_command() { register_builtin({"REGEN", regen_command}); }

}  // namespace cad::cmd
