// Object snaps over the curves of the entities near a point (object_snap.h).
#include "platform/cad/select/object_snap.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/db/entity_lists.h"
#include "platform/cad/select/curves.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/select/selection.h"

namespace cad {

namespace {

struct Mode {
    const char *name;
    int bit;
};

constexpr Mode modes[] = {
    {"ENDPOINT", 1},    {"MIDPOINT", 2},      {"CENTER", 4},     {"NODE", 8},
    {"QUADRANT", 16},   {"INTERSECTION", 32}, {"INSERTION", 64}, {"PERPENDICULAR", 128},
    {"TANGENT", 256},   {"NEAREST", 512},     {"QUICK", 1024},   {"APPARENT", 2048},
    {"NONE", 0},
};

double aperture()
{
    resbuf rb{};
    double size = 10;
    if (ads_getvar("APERTURE", &rb) == RTNORM && rb.restype == RTSHORT)
        size = rb.resval.rint;
    return size > 0 ? size : 1e-9;
}

// LASTPOINT, the base of perpendicular and tangent snaps.
Pt last_point()
{
    resbuf rb{};
    if (ads_getvar("LASTPOINT", &rb) == RTNORM && (rb.restype == RT3DPOINT || rb.restype == RTPOINT))
        return {rb.resval.rpoint[0], rb.resval.rpoint[1]};
    return {0, 0};
}

double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Best {
    Pt pick;
    std::optional<Pt> found;
    void offer(Pt p)
    {
        if (!found || dist(p, pick) < dist(*found, pick))
            found = p;
    }
};

// The insertion point of a block reference or a text.
std::optional<Pt> insertion_point(const Entity &e)
{
    bool text = e.type == "TEXT" || e.type == "ATTDEF" || e.type == "ATTRIB";
    if (e.type != "INSERT" && !text && e.type != "MTEXT")
        return std::nullopt;
    int code = text && is_justified(e.type, e.groups) && find_group(e.groups, 11) ? 11 : 10;
    const Group *g = find_group(e.groups, code);
    if (!g)
        return std::nullopt;
    return Pt{g->real[0], g->real[1]};
}

void snaps_on(const Curve &c, int bits, Pt from, Best &best)
{
    if (bits & 1) {
        if (c.kind == Curve::Segment || !c.full) {
            best.offer(c.a);
            best.offer(c.b);
        }
    }
    if (bits & 2)
        best.offer(c.middle());
    if (c.kind == Curve::Arc) {
        if (bits & 4)
            best.offer(c.centre);
        if (bits & 16)
            for (int q = 0; q < 4; ++q)
                if (c.on_arc(q * std::numbers::pi / 2))
                    best.offer(c.at_angle(q * std::numbers::pi / 2));
    }
    if (bits & 512)
        best.offer(c.nearest(best.pick));
    if (bits & 128) {
        if (c.kind == Curve::Segment) {
            double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y;
            double len2 = dx * dx + dy * dy;
            if (len2 > 0) {
                double t = ((from.x - c.a.x) * dx + (from.y - c.a.y) * dy) / len2;
                best.offer({c.a.x + t * dx, c.a.y + t * dy});
            }
        } else if (from.x != c.centre.x || from.y != c.centre.y) {
            double angle = std::atan2(from.y - c.centre.y, from.x - c.centre.x);
            for (double a : {angle, angle + std::numbers::pi})
                if (c.on_arc(a))
                    best.offer(c.at_angle(a));
        }
    }
    if ((bits & 256) && c.kind == Curve::Arc) {
        double d = dist(from, c.centre);
        if (d > c.radius) {
            double base = std::atan2(from.y - c.centre.y, from.x - c.centre.x);
            double spread = std::acos(c.radius / d);
            for (double a : {base + spread, base - spread})
                if (c.on_arc(a))
                    best.offer(c.at_angle(a));
        }
    }
}

}  // namespace

std::optional<int> snap_bits(std::string_view list)
{
    int bits = 0;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string word;
        for (char c : list.substr(0, comma))
            if (!std::isspace(static_cast<unsigned char>(c)))
                word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (!word.empty() && word.front() == '_')
            word.erase(0, 1);
        if (word.empty())
            continue;
        bool known = false;
        for (const Mode &m : modes) {
            std::string_view name = m.name;
            if (word.size() >= 3 && name.substr(0, word.size()) == word) {
                bits |= m.bit;
                known = true;
                break;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return bits;
}

std::optional<std::array<double, 3>> object_snap(const ads_point pt, int bits)
{
    if (bits == 0)
        return std::nullopt;
    if (bits & 2048)
        bits |= 32;
    double box = aperture();
    Best best{{pt[0], pt[1]}, std::nullopt};
    Pt from = last_point();
    std::vector<Curve> near_curves;
    for_each_selectable([&](Entity &e) {
        std::optional<double> d = pick_distance(e, pt[0], pt[1]);
        if (!d || *d > box)
            return;
        if ((bits & 8) && e.type == "POINT")
            if (const Group *g = find_group(e.groups, 10))
                best.offer({g->real[0], g->real[1]});
        if (bits & 64)
            if (auto p = insertion_point(e))
                best.offer(*p);
        if ((bits & 512) && e.type == "POINT")
            if (const Group *g = find_group(e.groups, 10))
                best.offer({g->real[0], g->real[1]});
        for (const Curve &c : curves_of(e)) {
            snaps_on(c, bits, from, best);
            near_curves.push_back(c);
        }
    });
    if (bits & 32)
        for (std::size_t i = 0; i < near_curves.size(); ++i)
            for (std::size_t j = i + 1; j < near_curves.size(); ++j)
                for (Pt p : intersections(near_curves[i], near_curves[j]))
                    if (dist(p, best.pick) <= box)
                        best.offer(p);
    if (!best.found)
        return std::nullopt;
    return std::array<double, 3>{best.found->x, best.found->y, pt[2]};
}

}  // namespace cad

extern "C" int ads_osnap(const ads_point pt, const char *mode, ads_point result)
{
    if (!pt || !mode || !result)
        return RTERROR;
    std::optional<int> bits = cad::snap_bits(mode);
    if (!bits)
        return RTERROR;
    auto p = cad::object_snap(pt, *bits);
    if (!p)
        return RTERROR;
    for (int i = 0; i < 3; ++i)
        result[i] = (*p)[i];
    return RTNORM;
}
