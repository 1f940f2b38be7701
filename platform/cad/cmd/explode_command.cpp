// EXPLODE: block references become the entities of their definitions, put
// where the reference put them (attribute definitions come back, the
// reference's attributes go); polylines become their lines and arcs.  A
// reference scaled differently in X and Y, or anything else, is not
// exploded ("1 was not able to be exploded.").  Run by a program, EXPLODE
// takes one object, as the host's does, unless QAFLAGS (bit value 1) asks for
// the selection loop.
#include <cmath>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/select/curves.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

// The groups every entity may carry that the pieces of a polyline keep.
std::vector<Group> common_groups(const Entity &e)
{
    std::vector<Group> out;
    for (const Group &g : e.groups)
        if (g.code == 6 || g.code == 39 || g.code == 48 || g.code == 62 || g.code == 370)
            out.push_back(g);
    return out;
}

bool explode_insert(Entity &insert)
{
    ads_matrix m;
    Block *block = insert_matrix(insert, m);
    if (!block)
        return false;
    const Group *sx = find_group(insert.groups, 41), *sy = find_group(insert.groups, 42);
    double x = sx ? sx->real[0] : 1, y = sy ? sy->real[0] : 1;
    if (std::fabs(std::fabs(x) - std::fabs(y)) > 1e-10 * std::max(std::fabs(x), 1.0))
        return false;
    Transform t;
    t.a = m[0][0];
    t.b = m[0][1];
    t.c = m[1][0];
    t.d = m[1][1];
    t.tx = m[0][3];
    t.ty = m[1][3];
    t.tz = m[2][3];
    Database &db = database();
    for (EntityId id : block->entities) {
        Entity *e = db.find(id);
        if (!e || e->deleted || e->is_sub_entity())
            continue;
        copy_transformed_into(*e, t, insert.block);
    }
    return true;
}

bool explode_polyline(Entity &e)
{
    std::vector<Curve> curves = curves_of(e);
    if (curves.empty())
        return false;
    double z = 0;
    if (const Group *elevation = find_group(e.groups, e.type == "LWPOLYLINE" ? 38 : 10))
        z = e.type == "LWPOLYLINE" ? elevation->real[0] : elevation->real[2];
    Database &db = database();
    for (const Curve &c : curves) {
        Entity piece;
        piece.layer = e.layer;
        piece.groups = common_groups(e);
        if (c.kind == Curve::Segment) {
            piece.type = "LINE";
            piece.groups.push_back(Group::pt(10, c.a.x, c.a.y, z));
            piece.groups.push_back(Group::pt(11, c.b.x, c.b.y, z));
        } else {
            piece.type = "ARC";
            piece.groups.push_back(Group::pt(10, c.centre.x, c.centre.y, z));
            piece.groups.push_back(Group::num(40, c.radius));
            piece.groups.push_back(Group::num(50, c.start));
            piece.groups.push_back(Group::num(51, c.end));
        }
        db.add_entity(std::move(piece), e.block);
    }
    return true;
}

Task explode_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    if (ctx.by_program && !(var_short("QAFLAGS") & 1)) {
        SelectionSet one;
        Task selecting = select_one_object(ctx, &one);
        Call sc{selecting};
        co_await sc;
        chosen = editable(one);
    } else {
        Task selecting = select_editable(ctx, &chosen);
        Call sc{selecting};
        co_await sc;
    }
    long refused = 0;
    for (Entity *e : chosen) {
        bool done = e->type == "INSERT" ? explode_insert(*e)
                    : (e->type == "LWPOLYLINE" || e->type == "POLYLINE") ? explode_polyline(*e)
                                                                         : false;
        if (!done) {
            ++refused;
            continue;
        }
        ads_name name;
        database().name_of(*e, name);
        ads_entdel(name);
    }
    if (refused)
        say("\n" + std::to_string(refused) + (refused == 1 ? " was" : " were") + " not able to be exploded.");
    co_return RTNORM;
}

}  // namespace

void register_explode_command() { register_builtin({"EXPLODE", explode_command}); }

}  // namespace cad::cmd
