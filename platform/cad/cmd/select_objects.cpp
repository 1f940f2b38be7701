// "Select objects: " inside a command.  ads_ssget reads the user directly;
// a command must also take its selection from ads_command's arguments, so
// the loop here asks through the command's own prompts and accepts the
// values an application passes (entity names, selection sets, points) as
// well as what a person types or picks.
#include <algorithm>
#include <cstdio>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"

namespace cad::cmd {
namespace {

const Prompt select_prompt{"\nSelect objects: "};
const Prompt select_one_prompt{"\nSelect object: "};
const Prompt remove_prompt{"\nRemove objects: "};
const Prompt first_corner{"\nFirst corner: "};
const Prompt other_corner{"\nOther corner: "};

// A picked ATTRIB or SEQEND selects its INSERT; entities inside block
// definitions and deleted ones cannot be selected.
Entity *selectable(Entity *e)
{
    Database &db = database();
    if (e && e->is_sub_entity())
        e = db.find(e->owner);
    if (!e || e->deleted || e->block)
        return nullptr;
    return e;
}

struct Selecting {
    SelectionSet set;
    bool removing = false;

    void apply(const SelectionSet &picked)
    {
        SelectionSet found;
        for (EntityId id : picked)
            if (Entity *e = selectable(database().find(id));
                e && std::find(found.begin(), found.end(), e->id) == found.end())
                found.push_back(e->id);
        char msg[80];
        if (removing) {
            long removed = 0;
            for (EntityId id : found) {
                auto it = std::find(set.begin(), set.end(), id);
                if (it != set.end()) {
                    set.erase(it);
                    ++removed;
                }
            }
            std::snprintf(msg, sizeof msg, "\n%ld found, %ld removed",
                          static_cast<long>(found.size()), removed);
        } else {
            long duplicates = 0;
            for (EntityId id : found) {
                if (std::find(set.begin(), set.end(), id) != set.end())
                    ++duplicates;
                else
                    set.push_back(id);
            }
            if (duplicates)
                std::snprintf(msg, sizeof msg, "\n%ld found (%ld duplicate)",
                              static_cast<long>(found.size()), duplicates);
            else
                std::snprintf(msg, sizeof msg, "\n%ld found", static_cast<long>(found.size()));
        }
        say(msg);
    }
};

SelectionSet every_entity()
{
    SelectionSet out;
    for_each_selectable([&](Entity &e) { out.push_back(e.id); });
    return out;
}

}  // namespace

Entity *entity_of(const Answer &a, bool nested)
{
    if (a.kind == Answer::Kind::Entity) {
        Entity *e = database().find(a.name);
        return e && !e->deleted ? e : nullptr;
    }
    if (a.kind == Answer::Kind::Point || a.kind == Answer::Kind::Text) {
        if (auto p = point_of(a))
            return entity_at((*p)[0], (*p)[1], nested);
    }
    return nullptr;
}

Task select_objects(Context &ctx, SelectionSet *chosen)
{
    Selecting s;
    for (;;) {
        Answer a = co_await ctx.ask(s.removing ? remove_prompt : select_prompt);
        if (blank(a))
            break;
        if (a.kind == Answer::Kind::Entity) {
            Entity *e = database().find(a.name);
            s.apply(e ? SelectionSet{e->id} : SelectionSet{});
            continue;
        }
        if (a.kind == Answer::Kind::SelectionSet) {
            const SelectionSet *given = find_selection_set(a.name);
            s.apply(given ? *given : SelectionSet{});
            continue;
        }
        std::string word = a.kind == Answer::Kind::Text ? upper(a.text) : std::string();
        bool crossing = word == "C" || word == "CROSSING";
        if (word == "W" || word == "WINDOW" || crossing) {
            std::optional<Point3> p1, p2;
            while (!p1) {
                Answer c = co_await ctx.ask(first_corner);
                if (!(p1 = point_of(c)))
                    say("\nInvalid point.");
            }
            while (!p2) {
                Answer c = co_await ctx.ask(other_corner);
                if (!(p2 = point_of(c)))
                    say("\nInvalid point.");
            }
            const ads_point a1 = {(*p1)[0], (*p1)[1], 0}, a2 = {(*p2)[0], (*p2)[1], 0};
            s.apply(entities_in_window(a1, a2, crossing));
            continue;
        }
        if (auto p = point_of(a)) {
            if (Entity *e = entity_at((*p)[0], (*p)[1], false)) {
                s.apply({e->id});
                continue;
            }
            // Empty space: the first corner of an implied window, a
            // crossing one when the other corner lies to the left.
            std::optional<Point3> q;
            while (!q) {
                Answer c = co_await ctx.ask(other_corner);
                if (!(q = point_of(c)))
                    say("\nInvalid point.");
            }
            const ads_point a1 = {(*p)[0], (*p)[1], 0}, a2 = {(*q)[0], (*q)[1], 0};
            s.apply(entities_in_window(a1, a2, (*q)[0] < (*p)[0]));
            continue;
        }
        if (word == "L" || word == "LAST") {
            Entity *last = database().last();
            s.apply(last ? SelectionSet{last->id} : SelectionSet{});
        } else if (word == "P" || word == "PREVIOUS") {
            s.apply(previous_selection());
        } else if (word == "ALL") {
            s.apply(every_entity());
        } else if (word == "R" || word == "REMOVE") {
            s.removing = true;
        } else if (word == "A" || word == "ADD") {
            s.removing = false;
        } else {
            say("\n*Invalid selection*\nExpects a point or "
                "Window/Last/Crossing/ALL/Add/Remove/Previous");
        }
    }
    if (!s.set.empty())
        set_previous_selection(s.set);
    *chosen = std::move(s.set);
    co_return RTNORM;
}

Task select_one_object(Context &ctx, SelectionSet *chosen)
{
    chosen->clear();
    for (;;) {
        Answer a = co_await ctx.ask(select_one_prompt);
        if (blank(a))
            co_return RTNORM;
        Entity *e = nullptr;
        if (a.kind == Answer::Kind::SelectionSet) {
            if (const SelectionSet *given = find_selection_set(a.name))
                for (EntityId id : *given)
                    if ((e = selectable(database().find(id))))
                        break;
        } else {
            e = selectable(entity_of(a));
        }
        if (e) {
            chosen->push_back(e->id);
            set_previous_selection(*chosen);
            co_return RTNORM;
        }
        say("\n0 found");
    }
}

}  // namespace cad::cmd
