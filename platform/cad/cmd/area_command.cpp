// AREA: the area and perimeter of a polygon of points ("<First point>/
// Object/Add/Subtract: ", then "Next point: " until Enter, named by the
// mode while adding or subtracting) or of a circle
// or polyline (Object, "Select objects: "), shown as "Area = a, Perimeter
// = p" ("Circumference" for a circle, "Length" for an open polyline).  Add
// and Subtract keep a running total ("Total area = t"), asked again until
// Enter.  AREA and PERIMETER keep the last.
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

struct Measure {
    double area = 0, perimeter = 0;
    const char *perimeter_name = "Perimeter";
};

// A polygon's vertices with the bulge of the side each one starts.
struct Corner {
    double x, y, bulge;
};

// The area a closed chain of sides encloses (arcs where a bulge is set)
// and the length of its sides, the closing one counted when closed.
Measure of_corners(const std::vector<Corner> &v, bool closed)
{
    Measure m;
    if (!closed)
        m.perimeter_name = "Length";
    double twice = 0, bulges = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Corner &p = v[i], &q = v[(i + 1) % v.size()];
        twice += p.x * q.y - q.x * p.y;
        bool counted = closed || i + 1 < v.size();
        double chord = std::hypot(q.x - p.x, q.y - p.y);
        if (p.bulge == 0 || chord == 0 || !(closed || i + 1 < v.size())) {
            if (counted)
                m.perimeter += chord;
            continue;
        }
        double theta = 4 * std::atan(std::fabs(p.bulge));
        double r = chord / (2 * std::sin(theta / 2));
        double segment = r * r * (theta - std::sin(theta)) / 2;
        bulges += p.bulge > 0 ? segment : -segment;
        if (counted)
            m.perimeter += r * theta;
    }
    m.area = std::fabs(twice / 2 + bulges);
    return m;
}

std::optional<Measure> of_entity(const Entity &e)
{
    if (e.type == "CIRCLE") {
        const Group *r = find_group(e.groups, 40);
        if (!r)
            return std::nullopt;
        return Measure{std::numbers::pi * r->real[0] * r->real[0], 2 * std::numbers::pi * r->real[0], "Circumference"};
    }
    std::vector<Corner> v;
    if (e.type == "LWPOLYLINE") {
        for (const Group &g : e.groups)
            if (g.code == 10)
                v.push_back({g.real[0], g.real[1], 0});
            else if (g.code == 42 && !v.empty())
                v.back().bulge = g.real[0];
    } else if (e.type == "POLYLINE") {
        Database &db = database();
        for (Entity *s = db.next(&e); s && s->owner == e.id && s->type == "VERTEX"; s = db.next(s)) {
            const Group *at = find_group(s->groups, 10), *b = find_group(s->groups, 42);
            if (at)
                v.push_back({at->real[0], at->real[1], b ? b->real[0] : 0});
        }
    } else {
        return std::nullopt;
    }
    if (v.size() < 2)
        return std::nullopt;
    const Group *flags = find_group(e.groups, 70);
    bool closed = flags && (flags->integer & 1);
    // An open one is measured as if a line closed it.
    Measure m = of_corners(v, true);
    if (!closed) {
        m.perimeter = of_corners(v, false).perimeter;
        m.perimeter_name = "Length";
    }
    return m;
}

void report(const Measure &m)
{
    set_var_real("AREA", m.area);
    set_var_real("PERIMETER", m.perimeter);
    say("\nArea = " + distance_text(m.area) + ", " + m.perimeter_name + " = " + distance_text(m.perimeter));
}

Task area_command(Context &ctx)
{
    int mode = 0;  // 0 single, 1 adding, -1 subtracting
    double total = 0;
    for (;;) {
        const char *prompt = mode == 0 ? "\n<First point>/Object/Add/Subtract: "
                             : mode > 0 ? "\n<First point>/Object/Subtract: "
                                        : "\n<First point>/Object/Add: ";
        std::optional<Point3> first;
        std::string k;
        Task t = get_point(ctx, prompt, &first, mode != 0, {"Object", "Add", "Subtract"}, &k);
        Call tc{t};
        co_await tc;
        if (!first && k.empty())
            co_return RTNORM;
        if (k == "Add" || k == "Subtract") {
            mode = k == "Add" ? 1 : -1;
            continue;
        }
        std::optional<Measure> m;
        if (k == "Object") {
            const char *select = mode > 0 ? "\n(ADD mode) Select objects: "
                                 : mode < 0 ? "\n(SUBTRACT mode) Select objects: "
                                            : "\nSelect objects: ";
            // Adding or subtracting, objects are asked for until Enter.
            for (;;) {
                Answer a = co_await ctx.ask(select);
                if (blank(a)) {
                    if (mode == 0)
                        co_return RTNORM;
                    break;
                }
                Entity *e = entity_of(a);
                std::optional<Measure> one = e ? of_entity(*e) : std::nullopt;
                if (!one) {
                    say(e ? "\nSelected object is not a circle or polyline." : "\n0 found");
                    continue;
                }
                report(*one);
                if (mode == 0)
                    co_return RTNORM;
                total += mode * one->area;
                set_var_real("AREA", total);
                say("\nTotal area = " + distance_text(total));
            }
            continue;
        } else {
            std::vector<Corner> corners = {{(*first)[0], (*first)[1], 0}};
            const char *next_prompt = mode > 0 ? "\n(ADD mode) Next point: "
                                      : mode < 0 ? "\n(SUBTRACT mode) Next point: "
                                                 : "\nNext point: ";
            for (;;) {
                std::optional<Point3> next;
                Task n = get_point(ctx, next_prompt, &next, true);
                Call nc{n};
                co_await nc;
                if (!next)
                    break;
                corners.push_back({(*next)[0], (*next)[1], 0});
            }
            m = of_corners(corners, true);
        }
        if (!m)
            continue;
        report(*m);
        if (mode == 0)
            co_return RTNORM;
        total += mode * m->area;
        set_var_real("AREA", total);
        say("\nTotal area = " + distance_text(total));
    }
}

}  // namespace

void register_area_command() { register_builtin({"AREA", area_command}); }

}  // namespace cad::cmd
