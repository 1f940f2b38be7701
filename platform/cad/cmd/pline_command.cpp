// PLINE: a lightweight polyline of line and arc segments with widths.
//   "From point: ", "Current line-width is W"
//   "Arc/Close/Halfwidth/Length/Undo/Width/<Endpoint of line>: "
//   arc mode: "Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/
//              Undo/Width/<Endpoint of arc>: "
// Arcs go on tangent to the segment before them unless their options say
// otherwise; each arc is kept as the bulge of its first vertex (the tangent
// of a quarter of its included angle).  Enter ends the polyline, Close ends
// it closed; PLINEWID keeps the width for the next one.
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

constexpr double pi = std::numbers::pi;

struct Vertex {
    Point3 at;
    double start_width = 0, end_width = 0, bulge = 0;
};

double direction(const Point3 &a, const Point3 &b) { return std::atan2(b[1] - a[1], b[0] - a[0]); }
double distance(const Point3 &a, const Point3 &b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
double norm_positive(double a)
{
    a = std::fmod(a, 2 * pi);
    return a < 0 ? a + 2 * pi : a;
}

Point3 rotated(const Point3 &p, const Point3 &c, double angle)
{
    double cs = std::cos(angle), sn = std::sin(angle);
    double x = p[0] - c[0], y = p[1] - c[1];
    return {c[0] + x * cs - y * sn, c[1] + x * sn + y * cs, p[2]};
}

struct Polyline {
    std::vector<Vertex> v;      // the last one is where the next segment starts
    std::vector<double> tangents;  // the direction at the end of each segment
    double width_start, width_end;
    bool arc_mode = false;

    double tangent() const { return tangents.empty() ? 0.0 : tangents.back(); }

    // A segment to p with the included angle (0 for a line).
    void add(const Point3 &p, double included)
    {
        Vertex &from = v.back();
        from.start_width = width_start;
        from.end_width = width_end;
        from.bulge = std::tan(included / 4);
        double chord = direction(from.at, p);
        tangents.push_back(included == 0 ? chord : chord + included / 2);
        v.push_back({p, width_end, width_end, 0});
        width_start = width_end;
    }

    void undo()
    {
        v.pop_back();
        tangents.pop_back();
        v.back().bulge = 0;
    }
};

void make(Polyline &pl, bool closed)
{
    if (pl.v.size() < 2)
        return;
    bool constant = true;
    for (std::size_t i = 0; i + (closed ? 0 : 1) < pl.v.size(); ++i)
        constant = constant && pl.v[i].start_width == pl.v[0].start_width &&
                   pl.v[i].end_width == pl.v[0].start_width;
    std::vector<Group> g = {Group::whole(90, static_cast<long>(pl.v.size())), Group::whole(70, closed ? 1 : 0)};
    if (constant)
        g.push_back(Group::num(43, pl.v[0].start_width));
    if (pl.v[0].at[2] != 0)
        g.push_back(Group::num(38, pl.v[0].at[2]));
    for (const Vertex &x : pl.v) {
        g.push_back(Group::pt(10, x.at[0], x.at[1], 0));
        if (!constant) {
            g.push_back(Group::num(40, x.start_width));
            g.push_back(Group::num(41, x.end_width));
        }
        if (x.bulge != 0)
            g.push_back(Group::num(42, x.bulge));
    }
    make_entity("LWPOLYLINE", std::move(g));
}

// The signed included angle of the arc from s through m to e.
std::optional<double> through_angle(const Point3 &s, const Point3 &m, const Point3 &e)
{
    double d = 2 * (s[0] * (m[1] - e[1]) + m[0] * (e[1] - s[1]) + e[0] * (s[1] - m[1]));
    if (std::fabs(d) < 1e-12)
        return std::nullopt;
    double s2 = s[0] * s[0] + s[1] * s[1], m2 = m[0] * m[0] + m[1] * m[1], e2 = e[0] * e[0] + e[1] * e[1];
    Point3 c = {(s2 * (m[1] - e[1]) + m2 * (e[1] - s[1]) + e2 * (s[1] - m[1])) / d,
                (s2 * (e[0] - m[0]) + m2 * (s[0] - e[0]) + e2 * (m[0] - s[0])) / d, 0};
    double cross = (m[0] - s[0]) * (e[1] - s[1]) - (m[1] - s[1]) * (e[0] - s[0]);
    double a = norm_positive(direction(c, e) - direction(c, s));
    return cross > 0 ? a : -(2 * pi - a);
}

Task ask_width(Context &ctx, Polyline &pl, bool half)
{
    for (int which = 0; which < 2; ++which) {
        double current = which == 0 ? pl.width_start : pl.width_end;
        if (half)
            current /= 2;
        const std::string prompt = std::string(which == 0 ? "\nStarting " : "\nEnding ") +
                                   (half ? "half-width <" : "width <") + distance_text(current) + ">: ";
        std::optional<double> w;
        Task t = get_distance(ctx, prompt, &pl.v.back().at, &w, true);
        Call c{t};
        co_await c;
        double value = (w ? *w : current) * (half ? 2 : 1);
        if (value < 0) {
            say("\nValue must be positive.");
            --which;
            continue;
        }
        if (which == 0)
            pl.width_start = pl.width_end = value;
        else
            pl.width_end = value;
    }
    set_var_real("PLINEWID", pl.width_end);
    co_return RTNORM;
}

Task pline_command(Context &ctx)
{
    std::optional<Point3> start;
    Task first = get_point(ctx, "\nFrom point: ", &start);
    Call first_call{first};
    co_await first_call;
    Polyline pl;
    pl.width_start = pl.width_end = var_real("PLINEWID");
    pl.v.push_back({*start, pl.width_start, pl.width_end, 0});
    say("\nCurrent line-width is " + distance_text(pl.width_start));
    const std::vector<std::string> line_options = {"Arc", "Close", "Halfwidth", "Length", "Undo", "Width"};
    const std::vector<std::string> arc_options = {"Angle", "CEnter", "CLose", "Direction", "Halfwidth", "Line",
                                                  "Radius", "Second", "Undo", "Width"};
    for (;;) {
        const std::string prompt = pl.arc_mode
            ? "\nAngle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width/<Endpoint of arc>: "
            : "\nArc/Close/Halfwidth/Length/Undo/Width/<Endpoint of line>: ";
        std::optional<Point3> p;
        std::string k;
        Task ask = get_point(ctx, prompt, &p, true, pl.arc_mode ? arc_options : line_options, &k);
        Call ask_call{ask};
        co_await ask_call;
        const Point3 from = pl.v.back().at;
        if (!p && k.empty()) {
            make(pl, false);
            co_return RTNORM;
        }
        if (k == "Close" || k == "CLose") {
            if (pl.v.size() < 3) {
                say("\nCannot close a polyline of fewer than two segments.");
                continue;
            }
            if (k == "CLose") {
                double chord = direction(from, pl.v.front().at);
                double included = 2 * std::remainder(chord - pl.tangent(), 2 * pi);
                pl.v.back().bulge = std::tan(included / 4);
            }
            pl.v.back().start_width = pl.width_start;
            pl.v.back().end_width = pl.width_end;
            make(pl, true);
            co_return RTNORM;
        }
        if (k == "Undo") {
            if (pl.v.size() < 2) {
                say("\nAll segments already undone.");
                continue;
            }
            pl.undo();
            continue;
        }
        if (k == "Width" || k == "Halfwidth") {
            Task w = ask_width(ctx, pl, k == "Halfwidth");
            Call wc{w};
            co_await wc;
            continue;
        }
        if (k == "Arc" || k == "Line") {
            pl.arc_mode = k == "Arc";
            continue;
        }
        if (k == "Length") {
            std::optional<double> len;
            Task lt = get_distance(ctx, "\nLength of line: ", &from, &len);
            Call lc{lt};
            co_await lc;
            double dir = pl.tangent();
            pl.add({from[0] + *len * std::cos(dir), from[1] + *len * std::sin(dir), from[2]}, 0);
            continue;
        }
        if (!pl.arc_mode) {
            if (distance(from, *p) > 0)
                pl.add(*p, 0);
            continue;
        }
        // Arc segments.
        if (p) {
            double chord = direction(from, *p);
            pl.add(*p, 2 * std::remainder(chord - pl.tangent(), 2 * pi));
            continue;
        }
        if (k == "Second") {
            std::optional<Point3> m, e;
            Task mt = get_point(ctx, "\nSecond point: ", &m);
            Call mc{mt};
            co_await mc;
            Task et = get_point(ctx, "\nEnd point: ", &e);
            Call ec{et};
            co_await ec;
            if (auto a = through_angle(from, *m, *e))
                pl.add(*e, *a);
            else
                say("\nInvalid arc.");
            continue;
        }
        if (k == "CEnter") {
            std::optional<Point3> c, e;
            Task ct = get_point(ctx, "\nCenter point: ", &c);
            Call cc{ct};
            co_await cc;
            std::string k2;
            Task et = get_point(ctx, "\nAngle/Length/<End point>: ", &e, false, {"Angle", "Length"}, &k2);
            Call ec{et};
            co_await ec;
            double r = distance(*c, from);
            double included = 0;
            if (k2 == "Angle") {
                Task at = get_amount(ctx, "\nIncluded angle: ", nullptr, &included);
                Call ac{at};
                co_await ac;
            } else if (k2 == "Length") {
                std::optional<double> l;
                Task lt = get_distance(ctx, "\nLength of chord: ", &from, &l);
                Call lc{lt};
                co_await lc;
                if (std::fabs(*l) > 2 * r || *l == 0) {
                    say("\nInvalid arc.");
                    continue;
                }
                included = 2 * std::asin(*l / (2 * r));
            } else {
                included = norm_positive(direction(*c, *e) - direction(*c, from));
            }
            if (included == 0 || r == 0) {
                say("\nInvalid arc.");
                continue;
            }
            pl.add(rotated(from, *c, included), included);
            continue;
        }
        if (k == "Angle" || k == "Radius" || k == "Direction") {
            double included = 0, radius = 0;
            if (k == "Angle") {
                Task at = get_amount(ctx, "\nIncluded angle: ", nullptr, &included);
                Call ac{at};
                co_await ac;
            } else if (k == "Radius") {
                std::optional<double> r;
                Task rt = get_distance(ctx, "\nRadius: ", &from, &r);
                Call rc{rt};
                co_await rc;
                radius = *r;
            }
            std::optional<double> dir;
            if (k == "Direction") {
                Task dt = get_angle(ctx, "\nDirection from starting point: ", &from, &dir);
                Call dc{dt};
                co_await dc;
            }
            std::optional<Point3> e;
            Task et = get_point(ctx, k == "Radius" ? "\nAngle/<End point>: " : "\nEnd point: ", &e);
            Call ec{et};
            co_await ec;
            double chord_len = distance(from, *e), chord = direction(from, *e);
            if (chord_len == 0) {
                say("\nInvalid arc.");
                continue;
            }
            if (k == "Radius") {
                if (2 * std::fabs(radius) < chord_len) {
                    say("\nInvalid arc.");
                    continue;
                }
                included = 2 * std::asin(chord_len / (2 * std::fabs(radius)));
                if (radius < 0)
                    included = -included;
            } else if (k == "Direction") {
                included = 2 * std::remainder(chord - *dir, 2 * pi);
            }
            pl.add(*e, included);
            continue;
        }
    }
}

}  // namespace

void register_pline_command() { register_builtin({"PLINE", pline_command}); }

}  // namespace cad::cmd
