// ads_ssget: the programmatic modes (X, L, P, W, C, a point) and the
// interactive "Select objects:" loop (points, W and C windows, an implied
// window from a pick in empty space, L, P, ALL, R and A, Enter to finish,
// entities picked by handle).  A filter list applies to every mode.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/input/input.h"
#include "platform/cad/select/selection.h"

using namespace cad;

namespace {

SelectionSet filtered(const SelectionSet &in, const resbuf *filter)
{
    Database &db = database();
    SelectionSet out;
    for (EntityId id : in) {
        Entity *e = db.find(id);
        if (e && !e->deleted && !e->is_sub_entity() && passes_filter(*e, filter) &&
            std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

SelectionSet all_entities()
{
    SelectionSet out;
    for_each_selectable([&](Entity &e) { out.push_back(e.id); });
    return out;
}

SelectionSet last_entity()
{
    SelectionSet out;
    if (Entity *e = database().last())
        out.push_back(e->id);
    return out;
}

SelectionSet at_point(double x, double y)
{
    SelectionSet out;
    if (Entity *e = entity_at(x, y, false))
        out.push_back(e->id);
    return out;
}

int finish(const SelectionSet &set, ads_name ss)
{
    if (set.empty())
        return RTERROR;
    new_selection_set(set, ss);
    set_previous_selection(set);
    return RTNORM;
}

void print(const std::string &text) { transcript().write(text); }

// The interactive loop.
class Picker {
public:
    explicit Picker(const resbuf *filter) : filter_(filter) {}

    // RTNORM with the set made, RTCAN on cancel.
    int run(SelectionSet &result)
    {
        while (true) {
            const char *prompt = removing_ ? "\nRemove objects: " : "\nSelect objects: ";
            print(prompt);
            set_current_prompt(prompt);
            std::optional<InputEvent> ev = read_event(ReadMode::Word);
            if (!ev)
                return RTCAN;
            switch (ev->kind) {
            case EventKind::Enter: result = set_; return RTNORM;
            case EventKind::Cancel: print("*Cancel*"); return RTCAN;
            case EventKind::Pick:
                echo_answer(*ev);
                if (!point(ev->point[0], ev->point[1]))
                    return RTCAN;
                break;
            case EventKind::PickHandle: {
                echo_answer(*ev);
                SelectionSet one;
                auto h = parse_handle(ev->text);
                Entity *e = h ? database().find_by_handle(*h) : nullptr;
                if (e && e->is_sub_entity())
                    e = database().find(e->owner);
                if (e && !e->block)
                    one.push_back(e->id);
                apply(one);
                break;
            }
            case EventKind::Line: {
                echo_answer(*ev);
                if (ev->text.empty()) {
                    result = set_;
                    return RTNORM;
                }
                if (!word(ev->text))
                    return RTCAN;
                break;
            }
            default: break;  // keys and dialog actions mean nothing here
            }
        }
    }

private:
    void apply(const SelectionSet &picked)
    {
        SelectionSet found = filtered(picked, filter_);
        char msg[64];
        if (removing_) {
            long removed = 0;
            for (EntityId id : found) {
                auto it = std::find(set_.begin(), set_.end(), id);
                if (it != set_.end()) {
                    set_.erase(it);
                    ++removed;
                }
            }
            std::snprintf(msg, sizeof msg, "\n%ld found, %ld removed", static_cast<long>(found.size()), removed);
        } else {
            long duplicates = 0;
            for (EntityId id : found) {
                if (std::find(set_.begin(), set_.end(), id) != set_.end())
                    ++duplicates;
                else
                    set_.push_back(id);
            }
            if (duplicates)
                std::snprintf(msg, sizeof msg, "\n%ld found (%ld duplicate)", static_cast<long>(found.size()), duplicates);
            else
                std::snprintf(msg, sizeof msg, "\n%ld found", static_cast<long>(found.size()));
        }
        print(msg);
    }

    // A point: the entity there, or the first corner of an implied window
    // (to the right a window, to the left a crossing).  False on cancel.
    bool point(double x, double y)
    {
        if (Entity *e = entity_at(x, y, false)) {
            apply({e->id});
            return true;
        }
        ads_point a = {x, y, 0}, b;
        int rc = ads_getcorner(a, "\nOther corner: ", b);
        if (rc == RTCAN)
            return false;
        if (rc == RTNORM)
            apply(entities_in_window(a, b, b[0] < a[0]));
        return true;
    }

    bool window(bool crossing)
    {
        ads_point a, b;
        int rc = ads_getpoint(nullptr, "\nFirst corner: ", a);
        if (rc == RTCAN)
            return false;
        if (rc != RTNORM)
            return true;
        rc = ads_getcorner(a, "\nOther corner: ", b);
        if (rc == RTCAN)
            return false;
        if (rc == RTNORM)
            apply(entities_in_window(a, b, crossing));
        return true;
    }

    bool word(const std::string &typed)
    {
        if (auto p = parse_point(typed))
            return point((*p)[0], (*p)[1]);
        std::string w = upper(typed);
        if (w == "W" || w == "WINDOW") return window(false);
        if (w == "C" || w == "CROSSING") return window(true);
        if (w == "L" || w == "LAST") { apply(last_entity()); return true; }
        if (w == "P" || w == "PREVIOUS") { apply(previous_selection()); return true; }
        if (w == "ALL") { apply(all_entities()); return true; }
        if (w == "R" || w == "REMOVE") { removing_ = true; return true; }
        if (w == "A" || w == "ADD") { removing_ = false; return true; }
        print("\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL/Add/Remove/Previous");
        return true;
    }

    const resbuf *filter_;
    SelectionSet set_;
    bool removing_ = false;
};

}  // namespace

extern "C" int ads_ssget(const char *str, const void *pt1, const void *pt2,
                         const struct resbuf *filter, ads_name ss)
{
    if (!ss)
        return RTERROR;
    const double *p1 = static_cast<const double *>(pt1);
    const double *p2 = static_cast<const double *>(pt2);
    if (!str) {
        if (p1)
            return finish(filtered(at_point(p1[0], p1[1]), filter), ss);
        SelectionSet picked;
        int rc = Picker(filter).run(picked);
        if (rc != RTNORM)
            return rc;
        return finish(picked, ss);
    }
    std::string mode = upper(str);
    if (!mode.empty() && mode[0] == '_')
        mode.erase(0, 1);
    if (mode == "X")
        return finish(filtered(all_entities(), filter), ss);
    if (mode == "L")
        return finish(filtered(last_entity(), filter), ss);
    if (mode == "P")
        return finish(filtered(previous_selection(), filter), ss);
    if (mode == "W" || mode == "C") {
        if (!p1 || !p2)
            return RTERROR;
        return finish(filtered(entities_in_window(p1, p2, mode == "C"), filter), ss);
    }
    return RTERROR;
}
