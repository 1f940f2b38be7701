// INSERT: a reference to a block definition.  The block's name (or ? to
// list them; Enter takes the last one inserted), the insertion point, the
// X scale factor (or Corner, or XYZ for three factors), the Y scale factor
// (X by default), the rotation, then the value of every attribute the
// definition holds, in the order of its ATTDEFs: constant ones are not
// asked (they stay in the definition), preset ones take their default,
// and verified ones are asked again.  The reference is made the host's
// way: the INSERT with group 66 = 1, one ATTRIB per attribute, a SEQEND.
#include <cmath>
#include <optional>
#include <vector>

#include "host/owners.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

std::string last_block;  // what Enter at the name takes

// An attribute to make, read from its ATTDEF.
struct AttributeDefinition {
    std::vector<Group> groups;  // the ATTDEF's
    std::string tag, prompt, value;
    int flags = 0;
};

std::string text_group(const std::vector<Group> &groups, int code)
{
    const Group *g = find_group(groups, code);
    return g ? g->text : std::string();
}

double real_group(const std::vector<Group> &groups, int code, double fallback)
{
    const Group *g = find_group(groups, code);
    return g ? g->real[0] : fallback;
}

long int_group(const std::vector<Group> &groups, int code)
{
    const Group *g = find_group(groups, code);
    return g ? g->integer : 0;
}

// The definition's non-constant ATTDEFs, in its order.
std::vector<AttributeDefinition> attributes_of(const Block &block)
{
    std::vector<AttributeDefinition> out;
    for (EntityId id : block.entities) {
        const Entity *e = database().find(id);
        if (!e || e->deleted || e->type != "ATTDEF")
            continue;
        AttributeDefinition d;
        d.groups = e->groups;
        d.flags = static_cast<int>(int_group(e->groups, 70));
        if (d.flags & 2)
            continue;
        d.tag = text_group(e->groups, 2);
        d.prompt = text_group(e->groups, 3);
        d.value = text_group(e->groups, 1);
        out.push_back(std::move(d));
    }
    return out;
}

void list_blocks()
{
    say("\nDefined blocks.");
    for (const auto &b : database().blocks())
        if (!b->name.empty() && b->name.front() != '*')
            say("\n  " + b->name);
}

// Asks a scale factor with a default; Corner and XYZ are returned as
// keywords when allowed.
Task ask_scale(Context &ctx, std::string prompt, std::vector<std::string> options, double *factor,
               std::string *keyword)
{
    keyword->clear();
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (blank(a))
            co_return RTNORM;
        if (auto k = keyword_of(a, options)) {
            *keyword = *k;
            co_return RTNORM;
        }
        std::optional<double> d = a.kind == Answer::Kind::Point ? std::nullopt : distance_of(a);
        if (d && *d != 0) {
            *factor = *d;
            co_return RTNORM;
        }
        say(d ? "\nValue must be nonzero." : "\nRequires numeric value.");
    }
}

Task ask_insertion_point(Context &ctx, Point3 *at)
{
    for (;;) {
        Answer a = co_await ctx.ask("\nInsertion point: ");
        if (auto p = point_of(a)) {
            *at = *p;
            co_return RTNORM;
        }
        say("\nInvalid point.");
    }
}

// The rotation about the insertion point (Enter: 0).
Task ask_rotation(Context &ctx, Point3 at, double *rotation)
{
    for (;;) {
        Answer a = co_await ctx.ask("\nRotation angle <0>: ");
        if (blank(a))
            co_return RTNORM;
        if (auto r = angle_of(a, &at)) {
            *rotation = *r;
            co_return RTNORM;
        }
        say("\nRequires numeric angle or second point.");
    }
}

// INSERT *NAME: the pieces of the block placed in the drawing, scaled alike
// in X and Y and turned, instead of a reference (attribute definitions
// stay definitions).
Task insert_pieces(Context &ctx, const std::string &name)
{
    Point3 at{};
    {
        Task t = ask_insertion_point(ctx, &at);
        Call t_call{t};
        co_await t_call;
    }
    double factor = 1;
    std::string keyword;
    {
        Task t = ask_scale(ctx, "\nScale factor <1>: ", {}, &factor, &keyword);
        Call t_call{t};
        co_await t_call;
    }
    double rotation = 0;
    {
        Task t = ask_rotation(ctx, at, &rotation);
        Call t_call{t};
        co_await t_call;
    }
    Block *block = database().find_block(name);
    if (!block) {
        say("\nBlock " + name + " not found.");
        co_return RTNORM;
    }
    Transform t;
    t.a = t.d = factor * std::cos(rotation);
    t.c = factor * std::sin(rotation);
    t.b = -t.c;
    t.tx = at[0] - (t.a * block->base[0] + t.b * block->base[1]);
    t.ty = at[1] - (t.c * block->base[0] + t.d * block->base[1]);
    t.tz = at[2] - block->base[2];
    std::vector<EntityId> pieces = block->entities;
    for (EntityId id : pieces) {
        const Entity *e = database().find(id);
        if (e && !e->deleted && !e->is_sub_entity())
            copy_transformed_into(*e, t, nullptr);
    }
    last_block = name;
    co_return RTNORM;
}

Task insert_command(Context &ctx)
{
    std::string name;
    bool pieces = false;
    for (;;) {
        const std::string prompt =
            "\nBlock name (or ?)" + (last_block.empty() ? std::string() : " <" + last_block + ">") + ": ";
        Answer a = co_await ctx.ask(prompt);
        if (blank(a)) {
            if (last_block.empty())
                co_return RTNORM;
            name = last_block;
        } else {
            name = text_of(a);
        }
        if (name == "?") {
            list_blocks();
            continue;
        }
        pieces = name.size() > 1 && name[0] == '*';
        if (pieces)
            name.erase(0, 1);
        if (Block *b = database().find_block(name)) {
            name = b->name;
            break;
        }
        say("\nBlock " + name + " not found.");
    }
    if (pieces) {
        Task t = insert_pieces(ctx, name);
        Call t_call{t};
        co_await t_call;
        co_return RTNORM;
    }
    Point3 at{};
    {
        Task t = ask_insertion_point(ctx, &at);
        Call t_call{t};
        co_await t_call;
    }
    double sx = 1, sy = 1, sz = 1;
    std::string keyword;
    {
        Task t = ask_scale(ctx, "\nX scale factor <1> / Corner / XYZ: ", {"Corner", "XYZ"}, &sx, &keyword);
        Call t_call{t};
        co_await t_call;
    }
    bool corner = keyword == "Corner";
    bool xyz = keyword == "XYZ";
    if (xyz) {
        Task t = ask_scale(ctx, "\nX scale factor <1> / Corner: ", {"Corner"}, &sx, &keyword);
        Call t_call{t};
        co_await t_call;
        corner = keyword == "Corner";
    }
    if (corner) {
        for (;;) {
            Answer a = co_await ctx.ask("\nOther corner: ");
            std::optional<Point3> p = point_of(a);
            if (p && (*p)[0] != at[0] && (*p)[1] != at[1]) {
                sx = (*p)[0] - at[0];
                sy = (*p)[1] - at[1];
                break;
            }
            say("\nInvalid point.");
        }
    } else {
        sy = sx;
        Task t = ask_scale(ctx, "\nY scale factor (default=X): ", {}, &sy, &keyword);
        Call t_call{t};
        co_await t_call;
    }
    sz = sx;
    if (xyz) {
        Task t = ask_scale(ctx, "\nZ scale factor (default=X): ", {}, &sz, &keyword);
        Call t_call{t};
        co_await t_call;
    }
    double rotation = 0;
    {
        Task t = ask_rotation(ctx, at, &rotation);
        Call t_call{t};
        co_await t_call;
    }

    Block *block = database().find_block(name);
    if (!block) {
        say("\nBlock " + name + " not found.");
        co_return RTNORM;
    }
    Point3 base = {block->base[0], block->base[1], block->base[2]};
    std::vector<AttributeDefinition> attributes = attributes_of(*block);
    if (!attributes.empty() && var_short("ATTREQ", 1) != 0) {
        say("\nEnter attribute values");
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                bool any = false;
                for (const AttributeDefinition &d : attributes)
                    any = any || (d.flags & 4);
                if (!any)
                    break;
                say("\nVerify attribute values");
            }
            for (AttributeDefinition &d : attributes) {
                if ((d.flags & 8) || (pass == 1 && !(d.flags & 4)))
                    continue;
                const Prompt prompt{"\n" + (d.prompt.empty() ? d.tag : d.prompt) + " <" + d.value + ">: ",
                                    false, true};
                Answer a = co_await ctx.ask(prompt);
                if (!blank(a))
                    d.value = text_of(a);
            }
        }
    }

    // Where a point of the definition lands in the drawing.
    double c = std::cos(rotation), s = std::sin(rotation);
    auto place = [&](const double *q, ads_point out) {
        double x = (q[0] - base[0]) * sx, y = (q[1] - base[1]) * sy;
        out[0] = at[0] + x * c - y * s;
        out[1] = at[1] + x * s + y * c;
        out[2] = at[2] + (q[2] - base[2]) * sz;
    };
    ads_point ins = {at[0], at[1], at[2]};
    // Group 66 only when attributes follow, as the host writes it.
    ListOwner insert(attributes.empty()
                         ? ads_buildlist(RTDXF0, "INSERT", 2, name.c_str(), 10, ins, 41, sx, 42, sy,
                                         43, sz, 50, rotation, 0)
                         : ads_buildlist(RTDXF0, "INSERT", 2, name.c_str(), 10, ins, 41, sx, 42, sy,
                                         43, sz, 50, rotation, 66, 1, 0));
    if (!append_current_properties(insert.get()) || ads_entmake(insert.get()) != RTNORM) {
        say("\nCannot insert the block.");
        co_return RTNORM;
    }
    for (const AttributeDefinition &d : attributes) {
        const Group *p10 = find_group(d.groups, 10);
        const Group *p11 = find_group(d.groups, 11);
        ads_point at10 = {0, 0, 0}, at11;
        if (p10)
            place(p10->real, at10);
        if (p11)
            place(p11->real, at11);
        else
            std::copy(at10, at10 + 3, at11);
        double height = real_group(d.groups, 40, 0.2) * std::fabs(sy);
        double width = real_group(d.groups, 41, 1.0) * std::fabs(sx / sy);
        std::string style = text_group(d.groups, 7);
        if (style.empty())
            style = "STANDARD";
        ListOwner attrib(ads_buildlist(
            RTDXF0, "ATTRIB", 10, at10, 40, height, 1, d.value.c_str(), 50,
            real_group(d.groups, 50, 0.0) + rotation, 41, width, 51, real_group(d.groups, 51, 0.0), 7,
            style.c_str(), 72, static_cast<int>(int_group(d.groups, 72)), 11, at11, 2, d.tag.c_str(),
            70, d.flags, 74, static_cast<int>(int_group(d.groups, 74)), 0));
        if (!attrib || ads_entmake(attrib.get()) != RTNORM) {
            say("\nCannot make the attribute " + d.tag + ".");
            co_return RTNORM;  // the host drops the unfinished INSERT at the next entity made
        }
    }
    if (!attributes.empty()) {
        ListOwner seqend(ads_buildlist(RTDXF0, "SEQEND", 0));
        if (!seqend || ads_entmake(seqend.get()) != RTNORM)
            say("\nCannot insert the block.");
    }
    last_block = name;
    co_return RTNORM;
}

}  // namespace

void register_insert_command()
{
    last_block.clear();
    register_builtin({"INSERT", insert_command});
}

}  // namespace cad::cmd
