// ROTATE: the selected entities turned about "Base point: " by
// "<Rotation angle>/Reference: " (an amount, or the direction to a point);
// Reference turns from "Reference angle <0>: " to "New angle: ".
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task rotate_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    std::optional<Point3> base;
    Task selecting = select_with_base(ctx, &chosen, &base);
    Call sc{selecting};
    co_await sc;
    if (!base)
        co_return RTNORM;
    double angle = 0;
    for (;;) {
        Answer a = co_await ctx.ask("\n<Rotation angle>/Reference: ");
        if (keyword_of(a, {"Reference"})) {
            double from = 0, to = 0;
            for (;;) {
                Answer r = co_await ctx.ask("\nReference angle <0>: ");
                if (r.is_enter())
                    break;
                std::optional<double> v = angle_amount(r);
                if (auto p = point_of(r)) {
                    // Two points pick the reference angle.
                    std::optional<Point3> second;
                    Task st = get_point(ctx, "\nSecond point: ", &second);
                    Call stc{st};
                    co_await stc;
                    v = angle_amount(Answer{Answer::Kind::Point, {}, *second, true}, &*p);
                }
                if (v) {
                    from = *v;
                    break;
                }
                say("\nRequires numeric angle or two points.");
            }
            Task n = get_amount(ctx, "\nNew angle: ", &*base, &to);
            Call nc{n};
            co_await nc;
            angle = to - from;
            break;
        }
        if (auto v = angle_amount(a, &*base)) {
            angle = *v;
            break;
        }
        say("\nRequires numeric angle or second point.");
    }
    for (Entity *e : chosen)
        transform_in_place(*e, Transform::rotate(*base, angle));
    co_return RTNORM;
}

}  // namespace

void register_rotate_command() { register_builtin({"ROTATE", rotate_command}); }

}  // namespace cad::cmd
