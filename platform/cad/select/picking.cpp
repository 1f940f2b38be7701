// Finding entities at a picked point and in windows.
#include <algorithm>

#include "host/ads.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/select/selection.h"

namespace cad {

double pick_box()
{
    resbuf rb{};
    double size = 3.0;
    if (ads_getvar("PICKBOX", &rb) == RTNORM && rb.restype == RTSHORT)
        size = rb.resval.rint;
    return size > 0 ? size : 1e-9;
}

Entity *entity_at(double x, double y, bool nested)
{
    Database &db = database();
    double box = pick_box();
    Entity *best = nullptr;
    double best_distance = 0;
    for (EntityId id : db.drawing()) {
        Entity *e = db.find(id);
        if (e->deleted || (e->is_sub_entity() && e->type != "ATTRIB"))
            continue;
        std::optional<double> d = pick_distance(*e, x, y);
        if (!d || *d > box)
            continue;
        // Later entities lie on top: on a tie the later one is hit.
        if (!best || *d <= best_distance) {
            best = e;
            best_distance = *d;
        }
    }
    if (best && best->is_sub_entity() && !nested)
        best = db.find(best->owner);
    return best;
}

namespace {

bool inside_polygon(const std::vector<Pt> &poly, Pt p)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// Points of a curve that lie inside a polygon when the whole curve does and
// it crosses no edge: its ends and middle, and an arc's quadrant points.
std::vector<Pt> sample_points(const Curve &c)
{
    std::vector<Pt> out = {c.a, c.b, c.middle()};
    if (c.kind == Curve::Arc)
        for (int q = 0; q < 4; ++q)
            if (c.on_arc(q * 1.5707963267948966))
                out.push_back(c.at_angle(q * 1.5707963267948966));
    return out;
}

bool crosses_edges(const Curve &c, const std::vector<Pt> &points, bool closed)
{
    for (std::size_t i = 0; i + 1 < points.size() || (closed && i < points.size() && points.size() > 2); ++i)
        if (curve_meets_segment(c, points[i], points[(i + 1) % points.size()]))
            return true;
    return false;
}

}  // namespace

SelectionSet entities_in_window(const ads_point a, const ads_point b, bool crossing)
{
    double x1 = std::min(a[0], b[0]), x2 = std::max(a[0], b[0]);
    double y1 = std::min(a[1], b[1]), y2 = std::max(a[1], b[1]);
    SelectionSet out;
    for_each_selectable([&](Entity &e) {
        std::optional<Extents> x = entity_extents(e);
        if (!x)
            return;
        bool inside = x->x1 >= x1 && x->x2 <= x2 && x->y1 >= y1 && x->y2 <= y2;
        bool crossed = false;
        if (crossing && !inside) {
            // Only where the entity itself enters the window: a window
            // inside a circle does not cross it.
            bool touches = x->x1 <= x2 && x->x2 >= x1 && x->y1 <= y2 && x->y2 >= y1;
            if (touches)
                for (const Curve &c : outline_of(e))
                    if (curve_meets_rect(c, x1, y1, x2, y2)) {
                        crossed = true;
                        break;
                    }
        }
        if (inside || crossed)
            out.push_back(e.id);
    });
    return out;
}

SelectionSet entities_in_polygon(const std::vector<Pt> &polygon, bool crossing)
{
    SelectionSet out;
    if (polygon.size() < 3)
        return out;
    for_each_selectable([&](Entity &e) {
        std::vector<Curve> outline = outline_of(e);
        if (outline.empty())
            return;
        bool inside = true, crossed = false;
        for (const Curve &c : outline) {
            if (crosses_edges(c, polygon, true)) {
                inside = false;
                crossed = true;
                break;
            }
            for (Pt p : sample_points(c))
                if (!inside_polygon(polygon, p))
                    inside = false;
                else
                    crossed = true;  // a part of it lies inside
        }
        if (inside || (crossing && crossed))
            out.push_back(e.id);
    });
    return out;
}

SelectionSet entities_on_fence(const std::vector<Pt> &fence)
{
    SelectionSet out;
    if (fence.size() < 2)
        return out;
    for_each_selectable([&](Entity &e) {
        for (const Curve &c : outline_of(e))
            if (crosses_edges(c, fence, false)) {
                out.push_back(e.id);
                return;
            }
    });
    return out;
}

}  // namespace cad
