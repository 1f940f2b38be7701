// ID: the coordinates of "Point: ", written "X = x     Y = y     Z = z" in
// current units; the point becomes LASTPOINT.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task id_command(Context &ctx)
{
    std::optional<Point3> p;
    Task t = get_point(ctx, "\nPoint: ", &p);
    Call c{t};
    co_await c;
    say("\nX = " + distance_text((*p)[0]) + "     Y = " + distance_text((*p)[1]) + "     Z = " +
        distance_text((*p)[2]));
    co_return RTNORM;
}

}  // namespace

void register_id_command() { register_builtin({"ID", id_command}); }

}  // namespace cad::cmd
