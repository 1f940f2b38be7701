// ARC, by the host's combinations of three of start point, second point,
// centre, end point, included angle, chord length, radius and start
// direction:
//   "Center/<Start point>: "
//   after a start point "Center/End/<Second point>: ", then "End point: "
//   after Center "Center: ", then the start point or the end
//   "Angle/Length of chord/<End point>: "
//   after End "End point: ", then "Angle/Direction/Radius/<Center point>: "
// Arcs run counterclockwise from start to end; a negative included angle,
// chord length or radius gives the other arc.
#include <cmath>
#include <numbers>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

constexpr double pi = std::numbers::pi;

double direction(const Point3 &from, const Point3 &to) { return std::atan2(to[1] - from[1], to[0] - from[0]); }
double distance(const Point3 &a, const Point3 &b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

void make_arc(const Point3 &c, double r, double start, double end)
{
    if (!(r > 0)) {
        say("\nInvalid arc.");
        return;
    }
    auto norm = [](double a) {
        a = std::fmod(a, 2 * pi);
        return a < 0 ? a + 2 * pi : a;
    };
    make_entity("ARC", {Group::pt(10, c[0], c[1], c[2]), Group::num(40, r), Group::num(50, norm(start)),
                        Group::num(51, norm(end))});
}

// An arc from its centre and start, turning by an included angle
// (counterclockwise when positive).
void arc_by_angle(const Point3 &c, const Point3 &s, double included)
{
    double a0 = direction(c, s);
    if (included >= 0)
        make_arc(c, distance(c, s), a0, a0 + included);
    else
        make_arc(c, distance(c, s), a0 + included, a0);
}

// The centre of the arc from s to e with an included angle (positive:
// counterclockwise from s).
Point3 centre_of(const Point3 &s, const Point3 &e, double included)
{
    double chord = distance(s, e);
    double r = chord / (2 * std::sin(std::fabs(included) / 2));
    double h = r * std::cos(std::fabs(included) / 2) * (included > 0 ? 1 : -1);
    double ux = (e[0] - s[0]) / chord, uy = (e[1] - s[1]) / chord;
    return {(s[0] + e[0]) / 2 - uy * h, (s[1] + e[1]) / 2 + ux * h, s[2]};
}

Task ask_real(Context &ctx, std::string prompt, double *out)
{
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (auto v = distance_of(a)) {
            *out = *v;
            co_return RTNORM;
        }
        say("\nRequires numeric value.");
    }
}

// From the centre and start: "Angle/Length of chord/<End point>: ".
Task finish_from_centre(Context &ctx, Point3 c, Point3 s)
{
    std::optional<Point3> e;
    std::string k;
    Task t = get_point(ctx, "\nAngle/Length of chord/<End point>: ", &e, false, {"Angle", "Length"}, &k);
    Call tc{t};
    co_await tc;
    double r = distance(c, s);
    if (k == "Angle") {
        double a = 0;
        Task at = get_amount(ctx, "\nIncluded angle: ", nullptr, &a);
        Call ac{at};
        co_await ac;
        arc_by_angle(c, s, a);
    } else if (k == "Length") {
        double l = 0;
        Task lt = ask_real(ctx, "\nLength of chord: ", &l);
        Call lc{lt};
        co_await lc;
        if (std::fabs(l) > 2 * r || l == 0) {
            say("\nInvalid chord length.");
            co_return RTNORM;
        }
        double half = std::asin(std::fabs(l) / (2 * r));
        arc_by_angle(c, s, l > 0 ? 2 * half : 2 * pi - 2 * half);
    } else {
        make_arc(c, r, direction(c, s), direction(c, *e));
    }
    co_return RTNORM;
}

Task arc_command(Context &ctx)
{
    std::optional<Point3> first;
    std::string k;
    Task t1 = get_point(ctx, "\nCenter/<Start point>: ", &first, false, {"Center"}, &k);
    Call c1{t1};
    co_await c1;
    if (k == "Center") {
        std::optional<Point3> c, s;
        Task tc = get_point(ctx, "\nCenter: ", &c);
        Call cc{tc};
        co_await cc;
        Task ts = get_point(ctx, "\nStart point: ", &s);
        Call sc{ts};
        co_await sc;
        Task finish = finish_from_centre(ctx, *c, *s);
        Call fc{finish};
        co_await fc;
        co_return RTNORM;
    }
    Point3 s = *first;
    std::optional<Point3> second;
    Task t2 = get_point(ctx, "\nCenter/End/<Second point>: ", &second, false, {"Center", "End"}, &k);
    Call c2{t2};
    co_await c2;
    if (k == "Center") {
        std::optional<Point3> c;
        Task tc = get_point(ctx, "\nCenter: ", &c);
        Call cc{tc};
        co_await cc;
        Task finish = finish_from_centre(ctx, *c, s);
        Call fc{finish};
        co_await fc;
        co_return RTNORM;
    }
    if (k == "End") {
        std::optional<Point3> e, c;
        Task te = get_point(ctx, "\nEnd point: ", &e);
        Call ec{te};
        co_await ec;
        Task tc = get_point(ctx, "\nAngle/Direction/Radius/<Center point>: ", &c, false,
                            {"Angle", "Direction", "Radius"}, &k);
        Call cc{tc};
        co_await cc;
        if (distance(s, *e) == 0) {
            say("\nInvalid arc.");
            co_return RTNORM;
        }
        if (k == "Angle") {
            double a = 0;
            Task at = get_amount(ctx, "\nIncluded angle: ", nullptr, &a);
            Call ac{at};
            co_await ac;
            if (a == 0) {
                say("\nInvalid arc.");
                co_return RTNORM;
            }
            Point3 centre = centre_of(s, *e, a);
            arc_by_angle(centre, s, a);
        } else if (k == "Radius") {
            double r = 0;
            Task rt = ask_real(ctx, "\nRadius: ", &r);
            Call rc{rt};
            co_await rc;
            double chord = distance(s, *e);
            if (std::fabs(r) * 2 < chord) {
                say("\nInvalid arc.");
                co_return RTNORM;
            }
            double half = std::asin(chord / (2 * std::fabs(r)));
            double included = r > 0 ? 2 * half : 2 * pi - 2 * half;
            Point3 centre = centre_of(s, *e, included);
            arc_by_angle(centre, s, included);
        } else if (k == "Direction") {
            std::optional<double> dir;
            Task dt = get_angle(ctx, "\nDirection from start point: ", &s, &dir);
            Call dc{dt};
            co_await dc;
            // The tangent at the start and the chord make half the included angle.
            double chord_dir = direction(s, *e);
            double half = std::remainder(chord_dir - *dir, 2 * pi);
            if (half == 0) {
                say("\nInvalid arc.");
                co_return RTNORM;
            }
            Point3 centre = centre_of(s, *e, 2 * half);
            arc_by_angle(centre, s, 2 * half);
        } else {
            make_arc(*c, distance(*c, s), direction(*c, s), direction(*c, *e));
        }
        co_return RTNORM;
    }
    std::optional<Point3> e;
    Task te = get_point(ctx, "\nEnd point: ", &e);
    Call ec{te};
    co_await ec;
    const Point3 &m = *second;
    double cross = (m[0] - s[0]) * ((*e)[1] - s[1]) - (m[1] - s[1]) * ((*e)[0] - s[0]);
    double d = 2 * (s[0] * (m[1] - (*e)[1]) + m[0] * ((*e)[1] - s[1]) + (*e)[0] * (s[1] - m[1]));
    if (std::fabs(d) < 1e-12) {
        say("\nInvalid arc.");
        co_return RTNORM;
    }
    double s2 = s[0] * s[0] + s[1] * s[1], m2 = m[0] * m[0] + m[1] * m[1], e2 = (*e)[0] * (*e)[0] + (*e)[1] * (*e)[1];
    Point3 c = {(s2 * (m[1] - (*e)[1]) + m2 * ((*e)[1] - s[1]) + e2 * (s[1] - m[1])) / d,
                (s2 * ((*e)[0] - m[0]) + m2 * (s[0] - (*e)[0]) + e2 * (m[0] - s[0])) / d, s[2]};
    // Through the second point: counterclockwise from the start when the
    // three turn left, else from the end.
    if (cross > 0)
        make_arc(c, distance(c, s), direction(c, s), direction(c, *e));
    else
        make_arc(c, distance(c, s), direction(c, *e), direction(c, s));
    co_return RTNORM;
}

}  // namespace

void register_arc_command() { register_builtin({"ARC", arc_command}); }

}  // namespace cad::cmd
