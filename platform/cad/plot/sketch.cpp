// The drawing turned into runs of the pen (sketch.h).
#include "platform/cad/plot/sketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/vars/variables.h"

namespace cad::plot {

Affine Affine::after(const Affine &p) const
{
    return {a * p.a + b * p.d, a * p.b + b * p.e, a * p.c + b * p.f + c,
            d * p.a + e * p.d, d * p.b + e * p.e, d * p.c + e * p.f + f};
}

double Affine::scale() const { return std::sqrt(std::fabs(a * e - b * d)); }

namespace {

constexpr double two_pi = 2 * std::numbers::pi;
// Block references within block references, at most this deep (a block
// that holds itself ends there).
constexpr int max_depth = 16;
// A multiple reference draws at most this many copies of its block.
constexpr long max_copies = 1'000'000;

double real(const Entity &e, int code, double fallback)
{
    const Group *g = find_group(e.groups, code);
    return g ? g->real[0] : fallback;
}

long integer(const Entity &e, int code, long fallback)
{
    const Group *g = find_group(e.groups, code);
    return g ? g->integer : fallback;
}

// The map from an entity's object coordinate system (normal 210, at the
// given elevation) to the world, seen from above; nothing when the entity
// lies in the world's own plane.
std::optional<Affine> object_system(const Entity &e, double elevation)
{
    const Group *n = find_group(e.groups, 210);
    if (!n)
        return std::nullopt;
    double nx = n->real[0], ny = n->real[1], nz = n->real[2];
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len == 0 || (nx == 0 && ny == 0 && nz > 0))
        return std::nullopt;
    nx /= len, ny /= len, nz /= len;
    // The arbitrary axis algorithm of the DXF format.
    double ax, ay, az;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
        ax = nz, ay = 0, az = -nx;  // world Y x N
    else
        ax = -ny, ay = nx, az = 0;  // world Z x N
    double la = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= la, ay /= la, az /= la;
    double bx = ny * az - nz * ay, by = nz * ax - nx * az;  // N x Ax
    return Affine{ax, bx, elevation * nx, ay, by, elevation * ny};
}

struct LayerLook {
    bool off = false, frozen = false;
    Rgb colour = aci_colour(7);
};

// Where entities are drawn: the map of their container to the world, and
// what a block reference gives the entities of its block.
struct Scope {
    std::uint32_t transform = 0;
    bool in_block = false;
    std::string layer;            // the reference's layer, for entities on "0"
    Rgb byblock = aci_colour(7);  // the reference's colour
    int depth = 0;
};

class Sketcher {
public:
    Sketcher(Sketch &out, std::size_t block_pieces) : out_(out), block_budget_(block_pieces) {}

    void container(const std::vector<EntityId> &order, const Scope &scope,
                   const std::unordered_set<EntityId> *chosen);

private:
    Sketch &out_;
    Database &db_ = database();
    std::unordered_map<std::string, LayerLook> layers_;

    const LayerLook &layer(const std::string &name);
    void entity(const std::vector<EntityId> &order, std::size_t at, const Scope &scope);
    std::uint32_t transform_of(const Entity &e, const Scope &scope, double elevation);
    std::uint32_t add_transform(const Affine &m);
    void begin_run(Rgb colour, std::uint32_t transform);
    void add_vertex(double x, double y, double bulge = 0) { out_.vertices.push_back({x, y, bulge}); }
    void end_run(bool closed = false, double width = 0, bool dot = false);

    void arc(Rgb colour, std::uint32_t t, double cx, double cy, double r, double a0, double a1);
    void lwpolyline(const Entity &e, Rgb colour, std::uint32_t t);
    void polyline(const Entity &e, const std::vector<EntityId> &order, std::size_t at, Rgb colour,
                  const Scope &scope);
    void text(std::string_view type, const Entity &e, Rgb colour, std::uint32_t t);
    void insert(const Entity &e, const std::string &layer_name, Rgb colour, const Scope &scope);

    Run run_;
    // What block references may still draw, and the size of the sketch at
    // which the one being drawn stops.
    std::size_t block_budget_;
    std::size_t stop_at_ = 0;
    std::size_t pieces() const { return out_.vertices.size() + out_.transforms.size(); }
};

const LayerLook &Sketcher::layer(const std::string &name)
{
    auto it = layers_.find(name);
    if (it != layers_.end())
        return it->second;
    LayerLook look;
    if (Table *t = db_.find_table("LAYER"))
        if (const TableRecord *r = t->find(name)) {
            long colour = 7, flags = 0;
            for (const Group &g : r->groups) {
                if (g.code == 62)
                    colour = g.integer;
                else if (g.code == 70)
                    flags = g.integer;
            }
            look.off = colour < 0;  // a negative colour: the layer is off
            look.frozen = flags & 1;
            look.colour = aci_colour(static_cast<int>(std::labs(colour)));
            if (const Group *g = find_group(r->groups, 420))
                look.colour = true_colour(g->integer);
        }
    return layers_.emplace(name, look).first->second;
}

std::uint32_t Sketcher::add_transform(const Affine &m)
{
    out_.transforms.push_back(m);
    return static_cast<std::uint32_t>(out_.transforms.size() - 1);
}

std::uint32_t Sketcher::transform_of(const Entity &e, const Scope &scope, double elevation)
{
    std::optional<Affine> ocs = object_system(e, elevation);
    if (!ocs)
        return scope.transform;
    return add_transform(out_.transforms[scope.transform].after(*ocs));
}

void Sketcher::begin_run(Rgb colour, std::uint32_t transform)
{
    run_ = Run{};
    run_.colour = colour;
    run_.transform = transform;
    run_.first = static_cast<std::uint32_t>(out_.vertices.size());
}

void Sketcher::end_run(bool closed, double width, bool dot)
{
    run_.count = static_cast<std::uint32_t>(out_.vertices.size() - run_.first);
    if (run_.count == 0)
        return;
    run_.closed = closed && run_.count > 1;
    run_.width = width;
    run_.dot = dot;
    if (!bound_run(out_, run_)) {
        out_.vertices.resize(run_.first);  // a vertex or a map out of all measure
        return;
    }
    out_.extents.add(run_.bounds);
    out_.runs.push_back(run_);
}

void Sketcher::arc(Rgb colour, std::uint32_t t, double cx, double cy, double r, double a0, double a1)
{
    double sweep = std::fmod(a1 - a0, two_pi);
    if (sweep <= 0)
        sweep += two_pi;  // equal angles: the whole circle
    int n = static_cast<int>(std::ceil(sweep / std::numbers::pi - 1e-9));
    n = std::max(n, 1);
    double step = sweep / n, bulge = std::tan(step / 4);
    begin_run(colour, t);
    for (int i = 0; i <= n; ++i) {
        double a = a0 + i * step;
        add_vertex(cx + r * std::cos(a), cy + r * std::sin(a), i < n ? bulge : 0);
    }
    end_run();
}

void Sketcher::lwpolyline(const Entity &e, Rgb colour, std::uint32_t t)
{
    begin_run(colour, t);
    for (const Group &g : e.groups) {
        if (g.code == 10)
            add_vertex(g.real[0], g.real[1]);
        else if (g.code == 42 && out_.vertices.size() > run_.first)
            out_.vertices.back().bulge = g.real[0];
    }
    end_run(integer(e, 70, 0) & 1, std::max(0.0, real(e, 43, 0)));
}

void Sketcher::polyline(const Entity &e, const std::vector<EntityId> &order, std::size_t at, Rgb colour,
                        const Scope &scope)
{
    std::vector<const Entity *> vertices;
    for (std::size_t i = at + 1; i < order.size(); ++i) {
        const Entity *v = db_.find(order[i]);
        if (v->owner != e.id)
            break;
        if (v->type == "VERTEX" && !v->deleted)
            vertices.push_back(v);
    }
    const long flags = integer(e, 70, 0);
    auto point = [](const Entity *v) {
        const Group *g = find_group(v->groups, 10);
        return g ? Point{g->real[0], g->real[1]} : Point{};
    };
    auto vertex_flags = [](const Entity *v) {
        const Group *g = find_group(v->groups, 70);
        return g ? g->integer : 0L;
    };
    if (flags & 16) {
        // A polygon mesh: M rows of N vertices, each direction maybe closed.
        long m = integer(e, 71, 0), n = integer(e, 72, 0);
        if (m <= 0 || n <= 0 || static_cast<std::size_t>(m * n) > vertices.size())
            return;
        for (long i = 0; i < m; ++i) {
            begin_run(colour, scope.transform);
            for (long j = 0; j < n; ++j)
                add_vertex(point(vertices[i * n + j]).x, point(vertices[i * n + j]).y);
            end_run(flags & 32);
        }
        for (long j = 0; j < n; ++j) {
            begin_run(colour, scope.transform);
            for (long i = 0; i < m; ++i)
                add_vertex(point(vertices[i * n + j]).x, point(vertices[i * n + j]).y);
            end_run(flags & 1);
        }
        return;
    }
    if (flags & 64) {
        // A polyface mesh: the vertices, then faces naming up to four of
        // them (from 1; a negative number hides the edge that starts there).
        std::vector<Point> corners;
        for (const Entity *v : vertices)
            if (vertex_flags(v) & 64)
                corners.push_back(point(v));
        for (const Entity *v : vertices) {
            if ((vertex_flags(v) & 192) != 128)
                continue;
            std::vector<long> face;
            for (int code = 71; code <= 74; ++code)
                if (const Group *g = find_group(v->groups, code); g && g->integer != 0)
                    face.push_back(g->integer);
            for (std::size_t k = 0; k < face.size(); ++k) {
                long from = face[k], to = std::labs(face[(k + 1) % face.size()]);
                if (from < 0 || face.size() < 2 || static_cast<std::size_t>(from) > corners.size() ||
                    static_cast<std::size_t>(to) > corners.size())
                    continue;
                begin_run(colour, scope.transform);
                add_vertex(corners[from - 1].x, corners[from - 1].y);
                add_vertex(corners[to - 1].x, corners[to - 1].y);
                end_run();
            }
        }
        return;
    }
    // A 2D polyline lies in its object coordinate system, a 3D one in the world.
    const bool flat = !(flags & 8);
    const Group *start = find_group(e.groups, 10);
    std::uint32_t t = flat ? transform_of(e, scope, start ? start->real[2] : 0) : scope.transform;
    begin_run(colour, t);
    for (const Entity *v : vertices) {
        if (vertex_flags(v) & 16)
            continue;  // a spline's frame point
        Point p = point(v);
        const Group *b = find_group(v->groups, 42);
        add_vertex(p.x, p.y, flat && b ? b->real[0] : 0);
    }
    end_run(flags & 1, std::max(0.0, real(e, 40, 0)));
}

void Sketcher::text(std::string_view type, const Entity &e, Rgb colour, std::uint32_t t)
{
    std::optional<shape::PlacedText> placed = shape::place_text(type, e.groups);
    if (!placed)
        return;
    for (const shape::Polyline &stroke : placed->strokes) {
        begin_run(colour, t);
        for (const Point &p : stroke)
            add_vertex(p.x, p.y);
        end_run();
    }
}

void Sketcher::insert(const Entity &e, const std::string &layer_name, Rgb colour, const Scope &scope)
{
    if (scope.depth >= max_depth)
        return;
    ads_matrix m;
    Block *block = insert_matrix(e, m);
    if (!block)
        return;
    const Affine placed{m[0][0], m[0][1], m[0][3], m[1][0], m[1][1], m[1][3]};
    const Group *at = find_group(e.groups, 10);
    std::optional<Affine> ocs = object_system(e, at ? at->real[2] : 0);
    const Affine outer = ocs ? out_.transforms[scope.transform].after(*ocs) : out_.transforms[scope.transform];
    long columns = std::max(1L, integer(e, 70, 1)), rows = std::max(1L, integer(e, 71, 1));
    if (columns * rows > max_copies)
        columns = rows = 1;
    const double dx = real(e, 44, 0), dy = real(e, 45, 0), rotation = real(e, 50, 0);
    const double c = std::cos(rotation), s = std::sin(rotation);
    Scope inner;
    inner.in_block = true;
    inner.layer = layer_name;
    inner.byblock = colour;
    inner.depth = scope.depth + 1;
    const std::size_t start = pieces();
    if (scope.depth == 0)
        stop_at_ = start + block_budget_;
    for (long row = 0; row < rows && !out_.cut_short; ++row)
        for (long column = 0; column < columns && !out_.cut_short; ++column) {
            if (pieces() >= stop_at_) {
                out_.cut_short = true;
                break;
            }
            Affine copy = placed;
            copy.c += c * column * dx - s * row * dy;
            copy.f += s * column * dx + c * row * dy;
            inner.transform = add_transform(outer.after(copy));
            container(block->entities, inner, nullptr);
        }
    if (scope.depth == 0)
        block_budget_ -= std::min(block_budget_, pieces() - start);
}

void Sketcher::entity(const std::vector<EntityId> &order, std::size_t at, const Scope &scope)
{
    const Entity &e = *db_.find(order[at]);
    if (integer(e, 60, 0) == 1 || (!scope.in_block && integer(e, 67, 0) == 1))
        return;
    const std::string &layer_name = scope.in_block && e.layer == "0" ? scope.layer : e.layer;
    const LayerLook &look = layer(layer_name);
    // A block reference on a layer that is off still shows what its block
    // holds on other layers; on a frozen layer it shows nothing.
    if (look.frozen || (look.off && e.type != "INSERT"))
        return;
    Rgb colour = look.colour;
    if (const Group *g = find_group(e.groups, 420)) {
        colour = true_colour(g->integer);
    } else if (const Group *g = find_group(e.groups, 62)) {
        if (g->integer == 0)
            colour = scope.byblock;
        else if (g->integer > 0 && g->integer < 256)
            colour = aci_colour(static_cast<int>(g->integer));
    }

    const std::string &type = e.type;
    if (type == "INSERT") {
        insert(e, layer_name, colour, scope);
        for (std::size_t i = at + 1; i < order.size(); ++i) {
            const Entity *sub = db_.find(order[i]);
            if (sub->owner != e.id)
                break;
            if (sub->type == "ATTRIB" && !sub->deleted) {
                const std::vector<EntityId> one{sub->id};
                entity(one, 0, scope);
            }
        }
        return;
    }
    if (type == "LINE") {
        const Group *a = find_group(e.groups, 10), *b = find_group(e.groups, 11);
        if (!a || !b)
            return;
        begin_run(colour, scope.transform);
        add_vertex(a->real[0], a->real[1]);
        add_vertex(b->real[0], b->real[1]);
        end_run();
    } else if (type == "POINT") {
        const Group *p = find_group(e.groups, 10);
        if (!p || out_.points.nothing())
            return;
        begin_run(colour, scope.transform);
        add_vertex(p->real[0], p->real[1]);
        end_run(false, 0, true);
    } else if (type == "CIRCLE" || type == "ARC") {
        const Group *p = find_group(e.groups, 10);
        double r = real(e, 40, 0);
        if (!p || !(r > 0))
            return;
        std::uint32_t t = transform_of(e, scope, p->real[2]);
        double cx = p->real[0], cy = p->real[1];
        if (type == "ARC") {
            arc(colour, t, cx, cy, r, real(e, 50, 0), real(e, 51, 0));
            return;
        }
        begin_run(colour, t);
        add_vertex(cx + r, cy, 1);
        add_vertex(cx - r, cy, 1);
        end_run(true);
    } else if (type == "LWPOLYLINE") {
        lwpolyline(e, colour, transform_of(e, scope, real(e, 38, 0)));
    } else if (type == "POLYLINE") {
        polyline(e, order, at, colour, scope);
    } else if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") {
        std::string_view shown = type;
        if (type == "ATTDEF" && scope.in_block) {
            // A block reference has attributes in place of its definitions,
            // except for constant ones, which show their value.
            if (!(integer(e, 70, 0) & 2))
                return;
            shown = "ATTRIB";
        }
        const Group *p = find_group(e.groups, 10);
        text(shown, e, colour, transform_of(e, scope, p ? p->real[2] : 0));
    } else if (type == "MTEXT") {
        text(type, e, colour, scope.transform);
    }
}

void Sketcher::container(const std::vector<EntityId> &order, const Scope &scope,
                         const std::unordered_set<EntityId> *chosen)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Entity *e = db_.find(order[i]);
        if (!e || e->deleted || e->is_sub_entity())
            continue;
        if (chosen && !chosen->count(e->id))
            continue;
        entity(order, i, scope);
    }
}

}  // namespace

bool bulge_arc(const Vertex &p, const Vertex &q, BulgeArc &arc)
{
    double dx = q.x - p.x, dy = q.y - p.y, k = (1 - p.bulge * p.bulge) / (4 * p.bulge);
    arc.cx = (p.x + q.x) / 2 - dy * k;
    arc.cy = (p.y + q.y) / 2 + dx * k;
    arc.r = std::hypot(p.x - arc.cx, p.y - arc.cy);
    arc.a0 = std::atan2(p.y - arc.cy, p.x - arc.cx);
    arc.a1 = std::atan2(q.y - arc.cy, q.x - arc.cx);
    return arc.r > 0 && std::isfinite(arc.r);
}

bool bound_run(const Sketch &sketch, Run &run)
{
    const Affine &m = sketch.transforms[run.transform];
    Bounds b;
    const Vertex *v = sketch.vertices.data() + run.first;
    for (std::uint32_t i = 0; i < run.count; ++i) {
        Point w = m.apply({v[i].x, v[i].y});
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(v[i].bulge))
            return false;
        b.add(w);
        if (v[i].bulge == 0 || (i + 1 == run.count && !run.closed))
            continue;
        // The arc to the next vertex, sampled finely enough for extents.
        BulgeArc arc;
        if (!bulge_arc(v[i], v[(i + 1) % run.count], arc))
            continue;
        const double sweep = 4 * std::atan(v[i].bulge);
        constexpr int samples = 32;
        for (int s = 1; s < samples; ++s) {
            double a = arc.a0 + sweep * s / samples;
            b.add(m.apply({arc.cx + arc.r * std::cos(a), arc.cy + arc.r * std::sin(a)}));
        }
    }
    double half = run.width > 0 ? run.width * m.scale() / 2 : 0;
    if (run.dot && !sketch.points.plain_dot() && sketch.points.size > 0)
        half = sketch.points.size / 2;  // a figure of a size in drawing units
    if (half > 0) {
        b.add(Point{b.x1 - half, b.y1 - half});
        b.add(Point{b.x2 + half, b.y2 + half});
    }
    run.bounds = b;
    return std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2) &&
           std::isfinite(run.width);
}

Sketch sketch_drawing(const std::vector<EntityId> *chosen, std::size_t block_pieces)
{
    Sketch out;
    out.points = {var_short("PDMODE"), var_real("PDSIZE")};
    std::unordered_set<EntityId> set;
    if (chosen)
        set.insert(chosen->begin(), chosen->end());
    if (block_pieces == 0) {
        std::size_t entities = database().drawing().size();
        for (const auto &b : database().blocks())
            entities += b->entities.size();
        block_pieces = std::max(max_block_pieces, block_pieces_per_entity * entities);
    }
    Sketcher s(out, block_pieces);
    s.container(database().drawing(), Scope{}, chosen ? &set : nullptr);
    return out;
}

}  // namespace cad::plot
