// Entity extents and pick distances (entity_geometry.h).
#include "platform/cad/select/entity_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/db/entity_lists.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/vars/variables.h"

namespace cad {

namespace {

struct P {
    double x, y;
};

double num(const Entity &e, int code, double fallback)
{
    const Group *g = find_group(e.groups, code);
    return g ? g->real[0] : fallback;
}

std::optional<P> point(const Entity &e, int code)
{
    const Group *g = find_group(e.groups, code);
    if (!g)
        return std::nullopt;
    return P{g->real[0], g->real[1]};
}

double segment_distance(P a, P b, double x, double y)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The corners of a text's box, as the host draws it.
std::vector<P> text_corners(const Entity &e)
{
    std::vector<P> c;
    std::optional<shape::PlacedText> t = shape::place_text(e, false);
    if (!t)
        return c;
    for (const shape::Point &q : t->corners)
        c.push_back({q.x, q.y});
    return c;
}

bool is_text(const Entity &e)
{
    return e.type == "TEXT" || e.type == "ATTDEF" || e.type == "ATTRIB" || e.type == "MTEXT";
}

bool angle_within(double a, double start, double end)
{
    const double two_pi = 2 * std::numbers::pi;
    auto norm = [&](double t) { t = std::fmod(t, two_pi); return t < 0 ? t + two_pi : t; };
    a = norm(a - start);
    double span = norm(end - start);
    return a <= span;
}

bool inside_polygon(const std::vector<P> &poly, double x, double y)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// Block references inside block references, at most this deep.
int insert_depth = 0;
constexpr int max_insert_depth = 16;

}  // namespace

Block *insert_matrix(const Entity &insert, ads_matrix m)
{
    const Group *name = find_group(insert.groups, 2);
    Block *block = name ? database().find_block(name->text) : nullptr;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
    if (!block)
        return nullptr;
    const Group *at = find_group(insert.groups, 10);
    double sx = num(insert, 41, 1), sy = num(insert, 42, 1), sz = num(insert, 43, 1);
    double r = num(insert, 50, 0);
    double c = std::cos(r), sn = std::sin(r);
    m[0][0] = c * sx;
    m[0][1] = -sn * sy;
    m[1][0] = sn * sx;
    m[1][1] = c * sy;
    m[2][2] = sz;
    double ix = at ? at->real[0] : 0, iy = at ? at->real[1] : 0, iz = at ? at->real[2] : 0;
    m[0][3] = ix - (m[0][0] * block->base[0] + m[0][1] * block->base[1]);
    m[1][3] = iy - (m[1][0] * block->base[0] + m[1][1] * block->base[1]);
    m[2][3] = iz - sz * block->base[2];
    return block;
}

bool to_definition(const ads_matrix m, double x, double y, double *lx, double *ly, double *scale)
{
    double a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    double det = a * d - b * c;
    if (det == 0)
        return false;
    double px = x - m[0][3], py = y - m[1][3];
    *lx = (d * px - b * py) / det;
    *ly = (-c * px + a * py) / det;
    *scale = std::sqrt(std::fabs(det));
    return true;
}

std::optional<Extents> entity_extents(const Entity &e)
{
    std::vector<P> pts;
    if (e.type == "INSERT") {
        if (auto p = point(e, 10))
            pts.push_back(*p);
        ads_matrix m;
        Block *block = insert_matrix(e, m);
        if (block && insert_depth < max_insert_depth) {
            ++insert_depth;
            for (EntityId id : block->entities) {
                const Entity *in = database().find(id);
                if (in->deleted || in->type == "ATTDEF")
                    continue;
                if (auto x = entity_extents(*in))
                    for (P q : {P{x->x1, x->y1}, P{x->x2, x->y1}, P{x->x2, x->y2}, P{x->x1, x->y2}})
                        pts.push_back({m[0][0] * q.x + m[0][1] * q.y + m[0][3],
                                       m[1][0] * q.x + m[1][1] * q.y + m[1][3]});
            }
            --insert_depth;
        }
        // The attributes that follow a reference in the drawing belong to it.
        if (!e.block) {
            Database &db = database();
            const std::vector<EntityId> &order = db.drawing();
            for (std::size_t i = e.place + 1; i < order.size(); ++i) {
                const Entity *sub = db.find(order[i]);
                if (sub->owner != e.id)
                    break;
                if (sub->type != "ATTRIB")
                    continue;
                if (auto x = entity_extents(*sub)) {
                    pts.push_back({x->x1, x->y1});
                    pts.push_back({x->x2, x->y2});
                }
            }
        }
    } else if (e.type == "LINE") {
        auto a = point(e, 10), b = point(e, 11);
        if (a) pts.push_back(*a);
        if (b) pts.push_back(*b);
    } else if (e.type == "CIRCLE" || e.type == "ARC") {
        auto c = point(e, 10);
        if (!c)
            return std::nullopt;
        double r = num(e, 40, 0.0);
        if (e.type == "CIRCLE")
            return Extents{c->x - r, c->y - r, c->x + r, c->y + r};
        double a0 = num(e, 50, 0.0), a1 = num(e, 51, 0.0);
        pts.push_back({c->x + r * std::cos(a0), c->y + r * std::sin(a0)});
        pts.push_back({c->x + r * std::cos(a1), c->y + r * std::sin(a1)});
        for (int q = 0; q < 4; ++q)
            if (angle_within(q * std::numbers::pi / 2, a0, a1))
                pts.push_back({c->x + r * std::cos(q * std::numbers::pi / 2), c->y + r * std::sin(q * std::numbers::pi / 2)});
    } else if (e.type == "LWPOLYLINE" || e.type == "POLYLINE") {
        for (const Curve &c : curves_of(e)) {
            pts.push_back({c.a.x, c.a.y});
            pts.push_back({c.b.x, c.b.y});
            if (c.kind == Curve::Arc)
                for (int q = 0; q < 4; ++q)
                    if (c.on_arc(q * std::numbers::pi / 2)) {
                        Pt at = c.at_angle(q * std::numbers::pi / 2);
                        pts.push_back({at.x, at.y});
                    }
        }
        if (pts.empty())
            if (auto p = point(e, 10))
                pts.push_back(*p);
    } else if (is_text(e)) {
        // A text's extents take in its box and, for MTEXT, lines wider
        // than the reference width.
        std::optional<shape::PlacedText> t = shape::place_text(e, false);
        if (!t)
            return std::nullopt;
        return Extents{t->extents.x1, t->extents.y1, t->extents.x2, t->extents.y2};
    } else if (auto p = point(e, 10)) {
        pts.push_back(*p);
    }
    if (pts.empty())
        return std::nullopt;
    Extents x{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (P p : pts) {
        x.x1 = std::min(x.x1, p.x);
        x.y1 = std::min(x.y1, p.y);
        x.x2 = std::max(x.x2, p.x);
        x.y2 = std::max(x.y2, p.y);
    }
    return x;
}

std::optional<double> pick_distance(const Entity &e, double x, double y)
{
    if (e.type == "INSERT") {
        std::optional<double> best;
        if (auto p = point(e, 10))
            best = std::hypot(x - p->x, y - p->y);
        ads_matrix m;
        Block *block = insert_matrix(e, m);
        double lx, ly, scale;
        if (block && insert_depth < max_insert_depth && to_definition(m, x, y, &lx, &ly, &scale)) {
            ++insert_depth;
            for (EntityId id : block->entities) {
                const Entity *in = database().find(id);
                if (in->deleted || in->type == "ATTDEF")
                    continue;
                if (auto d = pick_distance(*in, lx, ly))
                    if (!best || *d * scale < *best)
                        best = *d * scale;
            }
            --insert_depth;
        }
        return best;
    }
    if (e.type == "LINE") {
        auto a = point(e, 10), b = point(e, 11);
        if (!a || !b)
            return std::nullopt;
        return segment_distance(*a, *b, x, y);
    }
    if (e.type == "CIRCLE" || e.type == "ARC") {
        auto c = point(e, 10);
        if (!c)
            return std::nullopt;
        double r = num(e, 40, 0.0);
        double d = std::hypot(x - c->x, y - c->y);
        if (e.type == "CIRCLE" || angle_within(std::atan2(y - c->y, x - c->x), num(e, 50, 0), num(e, 51, 0)))
            return std::fabs(d - r);
        double a0 = num(e, 50, 0.0), a1 = num(e, 51, 0.0);
        return std::min(std::hypot(x - c->x - r * std::cos(a0), y - c->y - r * std::sin(a0)),
                        std::hypot(x - c->x - r * std::cos(a1), y - c->y - r * std::sin(a1)));
    }
    if (e.type == "LWPOLYLINE" || e.type == "POLYLINE") {
        std::optional<double> best;
        for (const Curve &c : curves_of(e)) {
            Pt n = c.nearest({x, y});
            double d = std::hypot(x - n.x, y - n.y);
            if (!best || d < *best)
                best = d;
        }
        if (!best && e.type == "LWPOLYLINE")
            if (const Group *g = find_group(e.groups, 10))
                best = std::hypot(x - g->real[0], y - g->real[1]);
        return best;
    }
    if (is_text(e)) {
        std::vector<P> c = text_corners(e);
        if (c.empty())
            return std::nullopt;
        if (inside_polygon(c, x, y))
            return 0.0;
        double best = segment_distance(c[3], c[0], x, y);
        for (std::size_t i = 1; i < c.size(); ++i)
            best = std::min(best, segment_distance(c[i - 1], c[i], x, y));
        return best;
    }
    if (auto p = point(e, 10))
        return std::hypot(x - p->x, y - p->y);
    return std::nullopt;
}

std::vector<Curve> outline_of(const Entity &e)
{
    if (e.type == "LINE" || e.type == "ARC" || e.type == "CIRCLE" || e.type == "LWPOLYLINE" ||
        e.type == "POLYLINE") {
        std::vector<Curve> c = curves_of(e);
        if (!c.empty())
            return c;
    }
    std::vector<P> corners;
    if (is_text(e)) {
        corners = text_corners(e);
    } else if (auto x = entity_extents(e)) {
        if (x->x1 == x->x2 && x->y1 == x->y2)
            corners = {{x->x1, x->y1}};
        else
            corners = {{x->x1, x->y1}, {x->x2, x->y1}, {x->x2, x->y2}, {x->x1, x->y2}};
    }
    std::vector<Curve> out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        Curve edge;
        P a = corners[i], b = corners[(i + 1) % corners.size()];
        edge.a = {a.x, a.y};
        edge.b = {b.x, b.y};
        out.push_back(edge);
    }
    return out;
}

}  // namespace cad

namespace cad {

void record_drawing_extents()
{
    Database &db = database();
    std::optional<Extents> box;
    for (EntityId id : db.drawing()) {
        const Entity &e = *db.find(id);
        if (e.deleted || e.is_sub_entity())
            continue;
        const Group *space = find_group(e.groups, 67);
        if (space && space->integer == 1)
            continue;
        std::optional<Extents> x = entity_extents(e);
        if (!x)
            continue;
        if (!box)
            box = *x;
        box = Extents{std::min(box->x1, x->x1), std::min(box->y1, x->y1), std::max(box->x2, x->x2),
                      std::max(box->y2, x->y2)};
    }
    const double far_away = 1e20;
    set_var_point("EXTMIN", box ? std::array<double, 3>{box->x1, box->y1, 0.0}
                                : std::array<double, 3>{far_away, far_away, far_away});
    set_var_point("EXTMAX", box ? std::array<double, 3>{box->x2, box->y2, 0.0}
                                : std::array<double, 3>{-far_away, -far_away, -far_away});
}

}  // namespace cad
