// CHANGE's and CHPROP's property questions (property_changes.h).
#include "platform/cad/cmd/property_changes.h"

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/entity_lists.h"

namespace cad::cmd {

namespace {

// The text of a property on one entity.
std::string property_text(const Entity &e, const std::string &what)
{
    if (what == "LAyer")
        return e.layer;
    const Group *g = nullptr;
    if (what == "Color") {
        g = find_group(e.groups, 62);
        return color_name(g ? static_cast<int>(g->integer) : 256);
    }
    if (what == "LType") {
        g = find_group(e.groups, 6);
        return g ? g->text : "BYLAYER";
    }
    int code = what == "ltScale" ? 48 : 39;
    g = find_group(e.groups, code);
    return distance_text(g ? g->real[0] : (code == 48 ? 1.0 : 0.0));
}

std::string shared(const std::vector<Entity *> &entities, const std::string &what)
{
    std::string first;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        std::string t = property_text(*entities[i], what);
        if (i == 0)
            first = t;
        else if (t != first)
            return "varies";
    }
    return first;
}

void set_group(Entity &e, Group g)
{
    std::vector<Group> groups = e.groups;
    if (Group *old = find_group(groups, g.code))
        *old = std::move(g);
    else
        groups.push_back(std::move(g));
    database().replace(e, e.layer, std::move(groups));
}

void remove_group(Entity &e, int code)
{
    std::vector<Group> groups;
    for (const Group &g : e.groups)
        if (g.code != code)
            groups.push_back(g);
    database().replace(e, e.layer, std::move(groups));
}

// Moves an entity to the given elevation: its points' Z.
void set_elevation(Entity &e, double z)
{
    std::vector<Group> groups = e.groups;
    for (Group &g : groups)
        if ((g.code == 10 || g.code == 11) && e.type != "MTEXT")
            g.real[2] = z;
        else if (g.code == 38 && e.type == "LWPOLYLINE")
            g.real[0] = z;
    if (e.type == "LWPOLYLINE" && !find_group(groups, 38))
        groups.push_back(Group::num(38, z));
    database().replace(e, e.layer, std::move(groups));
}

}  // namespace

Task change_properties(Context &ctx, std::vector<Entity *> entities, bool elevation)
{
    std::vector<std::string> options = {"Color", "LAyer", "LType", "ltScale", "Thickness"};
    if (elevation)
        options.insert(options.begin() + 1, "Elev");
    const std::string prompt = elevation ? "\nChange what property (Color/Elev/LAyer/LType/ltScale/Thickness) ? "
                                         : "\nChange what property (Color/LAyer/LType/ltScale/Thickness) ? ";
    Database &db = database();
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (blank(a))
            co_return RTNORM;
        std::optional<std::string> k = keyword_of(a, options);
        if (!k) {
            say("\nInvalid option keyword.");
            continue;
        }
        const std::string value_prompt = *k == "Color"     ? "\nNew color <" + shared(entities, *k) + ">: "
                                         : *k == "Elev"    ? "\nNew elevation <0.0000>: "
                                         : *k == "LAyer"   ? "\nNew layer <" + shared(entities, *k) + ">: "
                                         : *k == "LType"   ? "\nNew linetype <" + shared(entities, *k) + ">: "
                                         : *k == "ltScale" ? "\nNew linetype scale <" + shared(entities, *k) + ">: "
                                                           : "\nNew thickness <" + shared(entities, *k) + ">: ";
        for (;;) {
            Answer v = co_await ctx.ask(value_prompt);
            if (blank(v))
                break;
            std::string typed = text_of(v);
            if (*k == "Color") {
                std::optional<int> color = parse_color(typed);
                if (!color) {
                    say("\nColor number or standard color name required.");
                    continue;
                }
                for (Entity *e : entities)
                    if (*color == 256)
                        remove_group(*e, 62);
                    else
                        set_group(*e, Group::whole(62, *color));
            } else if (*k == "LAyer") {
                if (!valid_layer_name(typed)) {
                    say("\nInvalid layer name.");
                    continue;
                }
                Table &layers = db.table("LAYER");
                if (!layers.find(typed))
                    db.put_record(layers, {typed, 0, {Group::whole(70, 0), Group::whole(62, 7),
                                                      Group::str(6, "CONTINUOUS")}});
                std::string name = layers.find(typed)->name;
                for (Entity *e : entities)
                    db.replace(*e, name, e->groups);
            } else if (*k == "LType") {
                const TableRecord *lt = db.table("LTYPE").find(typed);
                if (!lt) {
                    say("\nLinetype " + typed + " not found.  Use the LINETYPE command to load it.");
                    continue;
                }
                for (Entity *e : entities)
                    if (upper(lt->name) == "BYLAYER")
                        remove_group(*e, 6);
                    else
                        set_group(*e, Group::str(6, lt->name));
            } else {
                std::optional<double> d = distance_of(v);
                if (!d || (*k == "ltScale" && *d <= 0)) {
                    say("\nRequires numeric value.");
                    continue;
                }
                for (Entity *e : entities) {
                    if (*k == "Elev")
                        set_elevation(*e, *d);
                    else
                        set_group(*e, Group::num(*k == "ltScale" ? 48 : 39, *d));
                }
            }
            break;
        }
    }
}

}  // namespace cad::cmd
