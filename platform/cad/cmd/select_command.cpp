// SELECT: "Select objects: " as every editing command asks it; the
// selection becomes the previous selection set ("P").
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"

namespace cad::cmd {
namespace {

Task select_command(Context &ctx)
{
    SelectionSet chosen;
    Task selecting = select_objects(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    co_return RTNORM;
}

}  // namespace

void register_select_command() { register_builtin({"SELECT", select_command}); }

}  // namespace cad::cmd
