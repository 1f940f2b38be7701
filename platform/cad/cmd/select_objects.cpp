// "Select objects: " inside a command.  ads_ssget reads the user directly;
// a command must also take its selection from ads_command's arguments, so
// the loop here asks through the command's own prompts and accepts the
// values an application passes (entity names, selection sets, points) as
// well as what a person types or picks.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"

namespace cad::cmd {
namespace {

const Prompt select_prompt{"\nSelect objects: "};
const Prompt select_one_prompt{"\nSelect object: "};
const Prompt select_or_all_prompt{"\nSelect objects or <all objects>: "};
const Prompt remove_prompt{"\nRemove objects: "};
const Prompt first_corner{"\nFirst corner: "};
const Prompt other_corner{"\nOther corner: "};
const Prompt first_polygon_point{"\nFirst polygon point: "};
const Prompt first_fence_point{"\nFirst fence point: "};
const Prompt next_chain_point{"\nUndo/<Endpoint of line>: "};

const char *const invalid_selection =
    "\n*Invalid selection*\nExpects a point or "
    "Window/Last/Crossing/BOX/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Multiple/Previous/Undo/AUto/SIngle";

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
    // What each selection added or removed, for Undo.
    std::vector<std::pair<bool, SelectionSet>> steps;

    void apply(const SelectionSet &picked)
    {
        SelectionSet found;
        for (EntityId id : picked)
            if (Entity *e = selectable(database().find(id));
                e && std::find(found.begin(), found.end(), e->id) == found.end())
                found.push_back(e->id);
        char msg[80];
        SelectionSet changed;
        if (removing) {
            long removed = 0;
            for (EntityId id : found) {
                auto it = std::find(set.begin(), set.end(), id);
                if (it != set.end()) {
                    set.erase(it);
                    changed.push_back(id);
                    ++removed;
                }
            }
            std::snprintf(msg, sizeof msg, "\n%ld found, %ld removed",
                          static_cast<long>(found.size()), removed);
        } else {
            long duplicates = 0;
            for (EntityId id : found) {
                if (std::find(set.begin(), set.end(), id) != set.end()) {
                    ++duplicates;
                } else {
                    set.push_back(id);
                    changed.push_back(id);
                }
            }
            if (duplicates)
                std::snprintf(msg, sizeof msg, "\n%ld found (%ld duplicate)",
                              static_cast<long>(found.size()), duplicates);
            else
                std::snprintf(msg, sizeof msg, "\n%ld found", static_cast<long>(found.size()));
        }
        say(msg);
        if (!changed.empty())
            steps.emplace_back(removing, std::move(changed));
    }

        // Undo: takes back the last selection's additions or removals.
    void undo()
    {
        if (steps.empty()) {
            say("\nAll selection already undone.");  // nothing to take back
            return;
        }
        auto [removed, ids] = std::move(steps.back());
        steps.pop_back();
        for (EntityId id : ids) {
            auto it = std::find(set.begin(), set.end(), id);
            if (removed && it == set.end())
                set.push_back(id);
            else if (!removed && it != set.end())
                set.erase(it);
        }
    }
};

// The points of a polygon or fence, asked until Enter; "U" takes back the
// last one.
Task chain_points(Context &ctx, const Prompt &first, std::vector<Pt> *out)
{
    out->clear();
    for (;;) {
        Answer a = co_await ctx.ask(out->empty() ? first : next_chain_point);
        if (blank(a))
            co_return RTNORM;
        if (a.kind == Answer::Kind::Text && (upper(a.text) == "U" || upper(a.text) == "UNDO")) {
            if (!out->empty())
                out->pop_back();
            continue;
        }
        if (auto p = point_of(a))
            out->push_back({(*p)[0], (*p)[1]});
        else
            say("\nInvalid point.");
    }
}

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

Task select_objects(Context &ctx, SelectionSet *chosen, bool *or_all)
{
    Selecting s;
    std::optional<std::size_t> single_from;  // SIngle: the steps taken before it
    bool first = or_all != nullptr;
    if (or_all)
        *or_all = false;
    for (;;) {
        if (single_from && s.steps.size() > *single_from)
            break;
        Answer a = co_await ctx.ask(first ? select_or_all_prompt : s.removing ? remove_prompt : select_prompt);
        if (first && blank(a)) {
            *or_all = true;
            break;
        }
        first = false;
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
        if (!word.empty() && word.front() == '_')
            word.erase(0, 1);  // the international name of an option: the same words here
        bool crossing = word == "C" || word == "CROSSING";
        bool box = word == "BOX";
        if (word == "W" || word == "WINDOW" || crossing || box) {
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
            // A box is a window drawn to the right, a crossing to the left.
            s.apply(entities_in_window(a1, a2, crossing || (box && (*p2)[0] < (*p1)[0])));
            continue;
        }
        if (word == "F" || word == "FENCE" || word == "WP" || word == "WPOLYGON" || word == "CP" ||
            word == "CPOLYGON") {
            bool fence = word[0] == 'F';
            std::vector<Pt> points;
            Task chain = chain_points(ctx, fence ? first_fence_point : first_polygon_point, &points);
            Call cc{chain};
            co_await cc;
            if (fence ? points.size() >= 2 : points.size() >= 3)
                s.apply(fence ? entities_on_fence(points) : entities_in_polygon(points, word[0] == 'C'));
            continue;
        }
        if (word == "SI" || word == "SINGLE") {
            single_from = s.steps.size();  // the next selection ends the loop
            continue;
        }
        if (word == "U" || word == "UNDO") {
            s.undo();
            continue;
        }
        if (word == "AU" || word == "AUTO" || word == "M" || word == "MULTIPLE")
            continue;  // picks and implied windows are what the loop does anyway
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
            say(invalid_selection);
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
