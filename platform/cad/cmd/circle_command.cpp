// CIRCLE: "3P/2P/TTR/<Center point>: ", then "Diameter/<Radius> <r>: " (the
// last radius, CIRCLERAD, is the default); 3P asks three points on the
// circle, 2P the two ends of a diameter, TTR two entities the circle
// touches ("Enter Tangent spec: ") and its radius.
#include <cmath>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/select/curves.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

void make_circle(const Point3 &c, double r)
{
    set_var_real("CIRCLERAD", r);
    make_entity("CIRCLE", {Group::pt(10, c[0], c[1], c[2]), Group::num(40, r)});
}

// The circle through three points; nothing when they lie on a line.
std::optional<std::pair<Point3, double>> through(const Point3 &a, const Point3 &b, const Point3 &c)
{
    double d = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
    if (std::fabs(d) < 1e-12)
        return std::nullopt;
    double a2 = a[0] * a[0] + a[1] * a[1], b2 = b[0] * b[0] + b[1] * b[1], c2 = c[0] * c[0] + c[1] * c[1];
    double x = (a2 * (b[1] - c[1]) + b2 * (c[1] - a[1]) + c2 * (a[1] - b[1])) / d;
    double y = (a2 * (c[0] - b[0]) + b2 * (a[0] - c[0]) + c2 * (b[0] - a[0])) / d;
    return std::pair<Point3, double>{{x, y, a[2]}, std::hypot(a[0] - x, a[1] - y)};
}

// The curves a circle of radius r touching c has its centre on: lines
// either side of a segment (made long, so that they act as lines), circles
// inside and outside an arc.
std::vector<Curve> offsets(const Curve &c, double r)
{
    std::vector<Curve> out;
    if (c.kind == Curve::Segment) {
        double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, len = std::hypot(dx, dy);
        if (len == 0)
            return out;
        double ux = dx / len, uy = dy / len, far = 1e6;
        for (int side : {1, -1}) {
            Curve o;
            o.a = {c.a.x - ux * far - uy * r * side, c.a.y - uy * far + ux * r * side};
            o.b = {c.b.x + ux * far - uy * r * side, c.b.y + uy * far + ux * r * side};
            out.push_back(o);
        }
        return out;
    }
    for (double rr : {c.radius + r, c.radius - r})
        if (rr > 0) {
            Curve o = c;
            o.radius = rr;
            o.full = true;
            out.push_back(o);
        }
    return out;
}

// The curve of an entity nearest a picked point.
std::optional<Curve> curve_at(const Point3 &p)
{
    Entity *e = entity_at(p[0], p[1], false);
    if (!e)
        return std::nullopt;
    std::optional<Curve> best;
    double best_d = 0;
    for (const Curve &c : curves_of(*e)) {
        Pt n = c.nearest({p[0], p[1]});
        double d = std::hypot(n.x - p[0], n.y - p[1]);
        if (!best || d < best_d) {
            best = c;
            best_d = d;
        }
    }
    return best;
}

Task circle_command(Context &ctx)
{
    std::optional<Point3> centre;
    std::string option;
    Task first = get_point(ctx, "\n3P/2P/TTR/<Center point>: ", &centre, false, {"3P", "2P", "TTR"}, &option);
    Call first_call{first};
    co_await first_call;
    if (option == "3P") {
        std::optional<Point3> p1, p2, p3;
        Task a = get_point(ctx, "\nFirst point: ", &p1);
        Call ac{a};
        co_await ac;
        Task b = get_point(ctx, "\nSecond point: ", &p2);
        Call bc{b};
        co_await bc;
        Task c = get_point(ctx, "\nThird point: ", &p3);
        Call cc{c};
        co_await cc;
        if (auto circle = through(*p1, *p2, *p3))
            make_circle(circle->first, circle->second);
        else
            say("\nThe three points lie on one line: no circle passes through them.");
        co_return RTNORM;
    }
    if (option == "2P") {
        std::optional<Point3> p1, p2;
        Task a = get_point(ctx, "\nFirst point on diameter: ", &p1);
        Call ac{a};
        co_await ac;
        Task b = get_point(ctx, "\nSecond point on diameter: ", &p2);
        Call bc{b};
        co_await bc;
        Point3 c = {((*p1)[0] + (*p2)[0]) / 2, ((*p1)[1] + (*p2)[1]) / 2, (*p1)[2]};
        double r = std::hypot((*p1)[0] - (*p2)[0], (*p1)[1] - (*p2)[1]) / 2;
        if (r > 0)
            make_circle(c, r);
        co_return RTNORM;
    }
    if (option == "TTR") {
        std::optional<Point3> t1, t2;
        std::optional<Curve> c1, c2;
        while (!c1) {
            Task a = get_point(ctx, "\nEnter Tangent spec: ", &t1);
            Call ac{a};
            co_await ac;
            if (!(c1 = curve_at(*t1)))
                say("\nNo line, arc or circle there.");
        }
        while (!c2) {
            Task b = get_point(ctx, "\nEnter second Tangent spec: ", &t2);
            Call bc{b};
            co_await bc;
            if (!(c2 = curve_at(*t2)))
                say("\nNo line, arc or circle there.");
        }
        std::optional<double> r;
        const std::string prompt = "\nRadius <" + distance_text(var_real("CIRCLERAD")) + ">: ";
        Task rt = get_distance(ctx, prompt, nullptr, &r, true);
        Call rc{rt};
        co_await rc;
        double radius = r ? *r : var_real("CIRCLERAD");
        std::optional<Pt> best;
        double best_score = 0;
        for (const Curve &o1 : offsets(*c1, radius))
            for (const Curve &o2 : offsets(*c2, radius))
                for (Pt p : intersections(o1, o2)) {
                    double score = std::hypot(p.x - (*t1)[0], p.y - (*t1)[1]) + std::hypot(p.x - (*t2)[0], p.y - (*t2)[1]);
                    if (!best || score < best_score) {
                        best = p;
                        best_score = score;
                    }
                }
        if (!best || radius <= 0) {
            say("\nCircle does not exist.");
            co_return RTNORM;
        }
        make_circle({best->x, best->y, (*t1)[2]}, radius);
        co_return RTNORM;
    }
    for (;;) {
        // The last radius is the default once there is one.
        const double last = var_real("CIRCLERAD");
        const std::string prompt =
            last > 0 ? "\nDiameter/<Radius> <" + distance_text(last) + ">: " : std::string("\nDiameter/<Radius>: ");
        std::optional<double> r;
        std::string k;
        Task ask = get_distance(ctx, prompt, &*centre, &r, last > 0, {"Diameter"}, &k);
        Call ask_call{ask};
        co_await ask_call;
        if (k == "Diameter") {
            const std::string dprompt =
                last > 0 ? "\nDiameter <" + distance_text(2 * last) + ">: " : std::string("\nDiameter: ");
            std::optional<double> d;
            Task ad = get_distance(ctx, dprompt, &*centre, &d, last > 0);
            Call adc{ad};
            co_await adc;
            r = d ? std::optional<double>(*d / 2) : std::optional<double>(var_real("CIRCLERAD"));
        } else if (!r) {
            r = var_real("CIRCLERAD");
        }
        if (*r <= 0) {
            say("\nValue must be positive and nonzero.");
            continue;
        }
        make_circle(*centre, *r);
        co_return RTNORM;
    }
}

}  // namespace

void register_circle_command() { register_builtin({"CIRCLE", circle_command}); }

}  // namespace cad::cmd
