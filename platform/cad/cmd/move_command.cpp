// MOVE: the selected entities (with their attributes and vertices) moved
// by the displacement from "Base point or displacement: " to "Second point
// of displacement: "; Enter at the second takes the first as the
// displacement itself.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task move_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    Task selecting = select_editable(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    if (chosen.empty())
        co_return RTNORM;
    std::optional<Point3> base, second;
    Task b = get_point(ctx, "\nBase point or displacement: ", &base);
    Call bc{b};
    co_await bc;
    Task s = get_point(ctx, "\nSecond point of displacement: ", &second, true);
    Call scc{s};
    co_await scc;
    Point3 d = displacement(*base, second);
    for (Entity *e : chosen)
        transform_in_place(*e, Transform::move(d[0], d[1], d[2]));
    co_return RTNORM;
}

}  // namespace

void register_move_command() { register_builtin({"MOVE", move_command}); }

}  // namespace cad::cmd
