// DIST: the distance between "First point: " and "Second point: ", its
// angle in the XY plane and from it, and the three deltas; the distance
// becomes DISTANCE.
#include <cmath>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

Task dist_command(Context &ctx)
{
    std::optional<Point3> a, b;
    Task ta = get_point(ctx, "\nFirst point: ", &a);
    Call ca{ta};
    co_await ca;
    Task tb = get_point(ctx, "\nSecond point: ", &b);
    Call cb{tb};
    co_await cb;
    double dx = (*b)[0] - (*a)[0], dy = (*b)[1] - (*a)[1], dz = (*b)[2] - (*a)[2];
    double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    double in_plane = std::atan2(dy, dx);
    if (in_plane < 0)
        in_plane += 2 * 3.14159265358979323846;
    double from_plane = std::atan2(dz, std::hypot(dx, dy));
    if (from_plane < 0)
        from_plane += 2 * 3.14159265358979323846;
    set_var_real("DISTANCE", d);
    say("\nDistance = " + distance_text(d) + ",  Angle in XY Plane = " + angle_text(in_plane) +
        ",  Angle from XY Plane = " + angle_text(from_plane));
    say("\nDelta X = " + distance_text(dx) + ",  Delta Y = " + distance_text(dy) + ",   Delta Z = " +
        distance_text(dz));
    co_return RTNORM;
}

}  // namespace

void register_dist_command() { register_builtin({"DIST", dist_command}); }

}  // namespace cad::cmd
