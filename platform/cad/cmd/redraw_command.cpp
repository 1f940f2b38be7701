// REDRAW: the drawing shown again, without what programs drew over it
// (grdraw, grvecs, a slide shown by VSLIDE).
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/core/overlay.h"

namespace cad::cmd {
namespace {

Task redraw_command(Context &)
{
    clear_temporary_graphics();
    co_return RTNORM;
}

}  // namespace

void register_redraw_command() { register_builtin({"REDRAW", redraw_command}); }

}  // namespace cad::cmd
