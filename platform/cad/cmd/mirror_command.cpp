// MIRROR: mirror images of the selected entities about the line from
// "First point of mirror line: " to "Second point: "; "Delete old objects?
// <N> " keeps the originals unless Yes.  Texts stay readable unless
// MIRRTEXT is 1.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task mirror_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    Task selecting = select_editable(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    if (chosen.empty())
        co_return RTNORM;
    std::optional<Point3> p1, p2;
    Task a = get_point(ctx, "\nFirst point of mirror line: ", &p1);
    Call ac{a};
    co_await ac;
    for (;;) {
        Task b = get_point(ctx, "\nSecond point: ", &p2);
        Call bc{b};
        co_await bc;
        if ((*p2)[0] != (*p1)[0] || (*p2)[1] != (*p1)[1])
            break;
        say("\nThe mirror line needs two different points.");
    }
    bool delete_old = false;
    for (;;) {
        Answer d = co_await ctx.ask("\nDelete old objects? <N> ");
        if (d.is_enter())
            break;
        if (auto yes = yes_no_of(d)) {
            delete_old = *yes;
            break;
        }
        say("\nInvalid option keyword.");
    }
    Transform t = Transform::mirror(*p1, *p2);
    for (Entity *e : chosen) {
        if (delete_old) {
            transform_in_place(*e, t);
        } else {
            copy_transformed(*e, t);
        }
    }
    co_return RTNORM;
}

}  // namespace

void register_mirror_command() { register_builtin({"MIRROR", mirror_command}); }

}  // namespace cad::cmd
