// POINT: a point entity at "Point: ".
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task point_command(Context &ctx)
{
    std::optional<Point3> p;
    Task t = get_point(ctx, "\nPoint: ", &p);
    Call c{t};
    co_await c;
    make_entity("POINT", {Group::pt(10, (*p)[0], (*p)[1], (*p)[2])});
    co_return RTNORM;
}

}  // namespace

void register_point_command() { register_builtin({"POINT", point_command}); }

}  // namespace cad::cmd
