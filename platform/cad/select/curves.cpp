// Entities as segments and arcs, and where such curves meet (curves.h).
#include "platform/cad/select/curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;
constexpr double eps = 1e-9;

double norm_angle(double a)
{
    a = std::fmod(a, two_pi);
    return a < 0 ? a + two_pi : a;
}

double group_real(const Entity &e, int code, double fallback)
{
    const Group *g = find_group(e.groups, code);
    return g ? g->real[0] : fallback;
}

std::optional<Pt> group_point(const std::vector<Group> &groups, int code)
{
    const Group *g = find_group(groups, code);
    if (!g)
        return std::nullopt;
    return Pt{g->real[0], g->real[1]};
}

Curve segment(Pt a, Pt b)
{
    Curve c;
    c.kind = Curve::Segment;
    c.a = a;
    c.b = b;
    return c;
}

Curve arc(Pt centre, double r, double start, double end, bool full)
{
    Curve c;
    c.kind = Curve::Arc;
    c.centre = centre;
    c.radius = r;
    c.start = norm_angle(start);
    c.end = norm_angle(end);
    c.full = full;
    c.a = c.at_angle(c.start);
    c.b = c.at_angle(c.end);
    return c;
}

// A polyline's vertices with their bulges, joined into curves.
struct Vertex {
    Pt at;
    double bulge = 0;
};

void join(const std::vector<Vertex> &v, bool closed, std::vector<Curve> &out)
{
    for (std::size_t i = 0; i + 1 < v.size() || (closed && v.size() > 1 && i < v.size()); ++i) {
        const Vertex &from = v[i];
        const Vertex &to = v[(i + 1) % v.size()];
        if (from.bulge != 0)
            out.push_back(bulge_arc(from.at, to.at, from.bulge));
        else
            out.push_back(segment(from.at, to.at));
    }
}

double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool inside(Pt p, double x1, double y1, double x2, double y2)
{
    return p.x >= x1 - eps && p.x <= x2 + eps && p.y >= y1 - eps && p.y <= y2 + eps;
}

// Where the line through p with direction d meets a circle: the parameters t.
std::vector<double> line_circle(Pt p, Pt d, Pt c, double r)
{
    double fx = p.x - c.x, fy = p.y - c.y;
    double a = d.x * d.x + d.y * d.y;
    if (a == 0)
        return {};
    double b = 2 * (fx * d.x + fy * d.y);
    double k = fx * fx + fy * fy - r * r;
    double disc = b * b - 4 * a * k;
    if (disc < -eps * std::max(1.0, b * b))
        return {};
    if (disc <= 0)
        return {-b / (2 * a)};
    double s = std::sqrt(disc);
    return {(-b - s) / (2 * a), (-b + s) / (2 * a)};
}

}  // namespace

bool Curve::on_arc(double angle) const
{
    if (full)
        return true;
    double span = norm_angle(end - start);
    if (span == 0)
        span = two_pi;
    return norm_angle(angle - start) <= span + eps;
}

Pt Curve::at_angle(double angle) const
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Pt Curve::middle() const
{
    if (kind == Segment)
        return {(a.x + b.x) / 2, (a.y + b.y) / 2};
    double span = full ? two_pi : norm_angle(end - start);
    return at_angle(start + span / 2);
}

Pt Curve::nearest(Pt p) const
{
    if (kind == Segment) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        return {a.x + t * dx, a.y + t * dy};
    }
    if (p.x == centre.x && p.y == centre.y)
        return a;
    double angle = std::atan2(p.y - centre.y, p.x - centre.x);
    if (on_arc(angle))
        return at_angle(angle);
    return dist(p, a) <= dist(p, b) ? a : b;
}

Curve bulge_arc(Pt from, Pt to, double bulge)
{
    double chord = dist(from, to);
    if (chord == 0)
        return segment(from, to);
    double theta = 4 * std::atan(bulge);  // the included angle, signed
    double r = chord / (2 * std::sin(std::fabs(theta) / 2));
    // The centre lies on the chord's perpendicular bisector, to the left of
    // the chord for a counterclockwise arc.
    double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
    double ux = (to.x - from.x) / chord, uy = (to.y - from.y) / chord;
    // Centre to chord, negative past a half circle, where the centre crosses it.
    double h = r * std::cos(std::fabs(theta) / 2);
    double side = bulge > 0 ? 1 : -1;
    Pt c{mx - uy * h * side, my + ux * h * side};
    double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double a1 = std::atan2(to.y - c.y, to.x - c.x);
    return bulge > 0 ? arc(c, r, a0, a1, false) : arc(c, r, a1, a0, false);
}

std::vector<Curve> curves_of(const Entity &e)
{
    std::vector<Curve> out;
    if (e.type == "LINE") {
        auto a = group_point(e.groups, 10), b = group_point(e.groups, 11);
        if (a && b)
            out.push_back(segment(*a, *b));
    } else if (e.type == "CIRCLE" || e.type == "ARC") {
        auto c = group_point(e.groups, 10);
        double r = group_real(e, 40, 0);
        if (c && r > 0) {
            if (e.type == "CIRCLE")
                out.push_back(arc(*c, r, 0, 0, true));
            else
                out.push_back(arc(*c, r, group_real(e, 50, 0), group_real(e, 51, 0), false));
        }
    } else if (e.type == "LWPOLYLINE") {
        std::vector<Vertex> v;
        for (const Group &g : e.groups) {
            if (g.code == 10)
                v.push_back({{g.real[0], g.real[1]}, 0});
            else if (g.code == 42 && !v.empty())
                v.back().bulge = g.real[0];
        }
        const Group *flags = find_group(e.groups, 70);
        join(v, flags && (flags->integer & 1), out);
    } else if (e.type == "POLYLINE") {
        const Group *flags = find_group(e.groups, 70);
        long f = flags ? flags->integer : 0;
        if (f & (16 | 64))
            return out;  // meshes and polyface meshes
        std::vector<Vertex> v;
        Database &db = database();
        for (Entity *s = db.next(&e); s && s->owner == e.id && s->type == "VERTEX"; s = db.next(s)) {
            const Group *vf = find_group(s->groups, 70);
            if (vf && (vf->integer & 16))
                continue;  // a spline's frame
            auto at = group_point(s->groups, 10);
            if (!at)
                continue;
            const Group *bulge = find_group(s->groups, 42);
            v.push_back({*at, bulge ? bulge->real[0] : 0});
        }
        join(v, f & 1, out);
    }
    return out;
}

std::vector<Pt> intersections(const Curve &p, const Curve &q)
{
    std::vector<Pt> out;
    if (p.kind == Curve::Segment && q.kind == Curve::Segment) {
        double rx = p.b.x - p.a.x, ry = p.b.y - p.a.y;
        double sx = q.b.x - q.a.x, sy = q.b.y - q.a.y;
        double den = rx * sy - ry * sx;
        if (std::fabs(den) < 1e-15)
            return out;
        double t = ((q.a.x - p.a.x) * sy - (q.a.y - p.a.y) * sx) / den;
        double u = ((q.a.x - p.a.x) * ry - (q.a.y - p.a.y) * rx) / den;
        if (t >= -eps && t <= 1 + eps && u >= -eps && u <= 1 + eps)
            out.push_back({p.a.x + t * rx, p.a.y + t * ry});
        return out;
    }
    if (p.kind == Curve::Arc && q.kind == Curve::Segment)
        return intersections(q, p);
    if (p.kind == Curve::Segment) {
        Pt d{p.b.x - p.a.x, p.b.y - p.a.y};
        for (double t : line_circle(p.a, d, q.centre, q.radius)) {
            if (t < -eps || t > 1 + eps)
                continue;
            Pt at{p.a.x + t * d.x, p.a.y + t * d.y};
            if (q.on_arc(std::atan2(at.y - q.centre.y, at.x - q.centre.x)))
                out.push_back(at);
        }
        return out;
    }
    // Two circles.
    double d = dist(p.centre, q.centre);
    if (d == 0 || d > p.radius + q.radius + eps || d < std::fabs(p.radius - q.radius) - eps)
        return out;
    double a = (p.radius * p.radius - q.radius * q.radius + d * d) / (2 * d);
    double h2 = p.radius * p.radius - a * a;
    double h = h2 > 0 ? std::sqrt(h2) : 0;
    double ux = (q.centre.x - p.centre.x) / d, uy = (q.centre.y - p.centre.y) / d;
    Pt m{p.centre.x + a * ux, p.centre.y + a * uy};
    std::vector<Pt> candidates = {{m.x - uy * h, m.y + ux * h}};
    if (h > 0)
        candidates.push_back({m.x + uy * h, m.y - ux * h});
    for (Pt c : candidates)
        if (p.on_arc(std::atan2(c.y - p.centre.y, c.x - p.centre.x)) &&
            q.on_arc(std::atan2(c.y - q.centre.y, c.x - q.centre.x)))
            out.push_back(c);
    return out;
}

bool curve_meets_segment(const Curve &c, Pt p, Pt q) { return !intersections(c, segment(p, q)).empty(); }

bool curve_meets_rect(const Curve &c, double x1, double y1, double x2, double y2)
{
    Pt probe = c.kind == Curve::Segment ? c.a : c.full ? c.at_angle(0) : c.a;
    if (inside(probe, x1, y1, x2, y2))
        return true;
    Pt corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int i = 0; i < 4; ++i)
        if (curve_meets_segment(c, corners[i], corners[(i + 1) % 4]))
            return true;
    return false;
}

}  // namespace cad
