// COPY: copies of the selected entities, displaced as MOVE displaces them:
// "<Base point or displacement>/Multiple: ", "Second point of displacement: ";
// Multiple asks "Base point: " and then makes a copy for every second point
// until Enter.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

void copy_all(const std::vector<Entity *> &chosen, const Point3 &d)
{
    // The originals only: copies made now are not copied again.
    for (Entity *e : chosen)
        copy_transformed(*e, Transform::move(d[0], d[1], d[2]));
}

Task copy_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    Task selecting = select_editable(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    if (chosen.empty())
        co_return RTNORM;
    std::optional<Point3> base, second;
    std::string k;
    Task b = get_point(ctx, "\n<Base point or displacement>/Multiple: ", &base, false, {"Multiple"}, &k);
    Call bc{b};
    co_await bc;
    if (k == "Multiple") {
        Task mb = get_point(ctx, "\nBase point: ", &base);
        Call mbc{mb};
        co_await mbc;
        for (;;) {
            Task s = get_point(ctx, "\nSecond point of displacement: ", &second, true);
            Call scc{s};
            co_await scc;
            if (!second)
                co_return RTNORM;
            copy_all(chosen, displacement(*base, second));
        }
    }
    Task s = get_point(ctx, "\nSecond point of displacement: ", &second, true);
    Call scc{s};
    co_await scc;
    copy_all(chosen, displacement(*base, second));
    co_return RTNORM;
}

}  // namespace

void register_copy_command() { register_builtin({"COPY", copy_command}); }

}  // namespace cad::cmd
