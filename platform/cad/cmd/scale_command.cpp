// SCALE: the selected entities scaled about "Base point: " by "<Scale
// factor>/Reference: "; Reference scales "Reference length <1>: " to "New
// length: ".
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"

namespace cad::cmd {
namespace {

Task scale_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    std::optional<Point3> base;
    Task selecting = select_with_base(ctx, &chosen, &base);
    Call sc{selecting};
    co_await sc;
    if (!base)
        co_return RTNORM;
    double factor = 0;
    for (;;) {
        std::optional<double> f;
        std::string k;
        Task t = get_distance(ctx, "\n<Scale factor>/Reference: ", &*base, &f, false, {"Reference"}, &k);
        Call tc{t};
        co_await tc;
        if (k == "Reference") {
            std::optional<double> from, to;
            Task r = get_distance(ctx, "\nReference length <1>: ", nullptr, &from, true);
            Call rc{r};
            co_await rc;
            Task n = get_distance(ctx, "\nNew length: ", &*base, &to);
            Call nc{n};
            co_await nc;
            double ref = from ? *from : 1.0;
            if (ref == 0) {
                say("\nValue must be nonzero.");
                continue;
            }
            f = *to / ref;
        }
        if (*f > 0) {
            factor = *f;
            break;
        }
        say("\nValue must be positive and nonzero.");
    }
    for (Entity *e : chosen)
        transform_in_place(*e, Transform::scale(*base, factor));
    co_return RTNORM;
}

}  // namespace

void register_scale_command() { register_builtin({"SCALE", scale_command}); }

}  // namespace cad::cmd
