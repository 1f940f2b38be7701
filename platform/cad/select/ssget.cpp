// ads_ssget: the programmatic modes (X, L, P, I, W, C, WP, CP, F, a point)
// and the interactive "Select objects:" loop (points, W and C windows, F
// fences, WP and CP polygons, an implied window from a pick in empty space,
// L, P, ALL, R and A, Enter to finish, entities picked by handle).  A filter list applies to every mode.
// The set remembers how each member was selected, for ssnamex.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/input/input.h"
#include "platform/cad/select/entity_geometry.h"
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

// The ways members were selected, recorded with the set once it is made.
using Methods = std::vector<std::pair<SelectionSet, SelectionMethod>>;

int finish(const SelectionSet &set, ads_name ss, const Methods &methods = {})
{
    if (set.empty())
        return RTERROR;
    new_selection_set(set, ss);
    for (const auto &[members, how] : methods)
        record_selection_method(ss, members, how);
    set_previous_selection(set);
    return RTNORM;
}

std::array<double, 3> point3(const double *p) { return {p[0], p[1], p[2]}; }

// A window's corners, in the order a polygon lists them.
SelectionMethod window_method(int kind, const double *a, const double *b)
{
    double x1 = std::min(a[0], b[0]), x2 = std::max(a[0], b[0]);
    double y1 = std::min(a[1], b[1]), y2 = std::max(a[1], b[1]);
    return {kind, {{x1, y1, a[2]}, {x2, y1, a[2]}, {x2, y2, a[2]}, {x1, y2, a[2]}}};
}

// The points of a WP, CP or F chain.
std::vector<Pt> chain_points(const resbuf *chain, std::vector<std::array<double, 3>> *out)
{
    std::vector<Pt> pts;
    for (; chain; chain = chain->rbnext)
        if (chain->restype == RT3DPOINT || chain->restype == RTPOINT) {
            pts.push_back({chain->resval.rpoint[0], chain->resval.rpoint[1]});
            out->push_back({chain->resval.rpoint[0], chain->resval.rpoint[1],
                            chain->restype == RT3DPOINT ? chain->resval.rpoint[2] : 0.0});
        }
    return pts;
}

// Each fence member with the points where the fence crosses it.
Methods fence_methods(const SelectionSet &members, const std::vector<Pt> &fence)
{
    Methods out;
    Database &db = database();
    for (EntityId id : members) {
        SelectionMethod how{4, {}};
        if (Entity *e = db.find(id))
            for (const Curve &c : outline_of(*e))
                for (std::size_t i = 0; i + 1 < fence.size(); ++i) {
                    Curve leg;
                    leg.a = fence[i];
                    leg.b = fence[i + 1];
                    for (Pt p : intersections(c, leg))
                        how.points.push_back({p.x, p.y, 0});
                }
        out.push_back({{id}, std::move(how)});
    }
    return out;
}

void print(const std::string &text) { transcript().write(text); }

// The interactive loop.
class Picker {
public:
    explicit Picker(const resbuf *filter) : filter_(filter) {}

    const Methods &methods() const { return methods_; }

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
                apply(one, {});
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
    void apply(const SelectionSet &picked, SelectionMethod how)
    {
        SelectionSet found = filtered(picked, filter_);
        if (!removing_ && how.kind != 0)
            methods_.push_back({found, std::move(how)});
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
            apply({e->id}, {1, {{x, y, 0}}});
            return true;
        }
        ads_point a = {x, y, 0}, b;
        int rc = ads_getcorner(a, "\nOther corner: ", b);
        if (rc == RTCAN)
            return false;
        if (rc == RTNORM)
            apply(entities_in_window(a, b, b[0] < a[0]), window_method(b[0] < a[0] ? 3 : 2, a, b));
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
            apply(entities_in_window(a, b, crossing), window_method(crossing ? 3 : 2, a, b));
        return true;
    }

    // The points of a fence or polygon, until Enter ("U" takes back the
    // last); false on cancel.
    bool chain(const char *first, std::vector<Pt> *out)
    {
        for (;;) {
            ads_point p;
            ads_initget(0, "Undo");
            int rc = out->empty() ? ads_getpoint(nullptr, first, p)
                                  : ads_getpoint(nullptr, "\nUndo/<Endpoint of line>: ", p);
            if (rc == RTCAN)
                return false;
            if (rc == RTKWORD) {
                if (!out->empty())
                    out->pop_back();
                continue;
            }
            if (rc != RTNORM)
                return true;
            out->push_back({p[0], p[1]});
        }
    }

    bool polygon(const std::string &w)
    {
        bool fence = w[0] == 'F';
        std::vector<Pt> pts;
        if (!chain(fence ? "\nFirst fence point: " : "\nFirst polygon point: ", &pts))
            return false;
        if (pts.size() < (fence ? 2u : 3u))
            return true;
        SelectionMethod how{fence ? 4 : w[0] == 'W' ? 2 : 3, {}};
        for (Pt p : pts)
            how.points.push_back({p.x, p.y, 0});
        if (fence) {
            SelectionSet on = entities_on_fence(pts);
            if (!removing_)
                for (auto &[members, m] : fence_methods(filtered(on, filter_), pts))
                    methods_.push_back({members, std::move(m)});
            apply(on, {});
        } else {
            apply(entities_in_polygon(pts, w[0] == 'C'), std::move(how));
        }
        return true;
    }

    bool word(const std::string &typed)
    {
        if (auto p = parse_point(typed))
            return point((*p)[0], (*p)[1]);
        std::string w = upper(typed);
        if (!w.empty() && w.front() == '_')
            w.erase(0, 1);  // an option's international name: the same words here
        if (w == "W" || w == "WINDOW") return window(false);
        if (w == "C" || w == "CROSSING") return window(true);
        if (w == "F" || w == "FENCE" || w == "WP" || w == "WPOLYGON" || w == "CP" || w == "CPOLYGON")
            return polygon(w);
        if (w == "L" || w == "LAST") { apply(last_entity(), {}); return true; }
        if (w == "P" || w == "PREVIOUS") { apply(previous_selection(), {}); return true; }
        if (w == "ALL") { apply(all_entities(), {}); return true; }
        if (w == "R" || w == "REMOVE") { removing_ = true; return true; }
        if (w == "A" || w == "ADD") { removing_ = false; return true; }
        print("\n*Invalid selection*\nExpects a point or Window/Last/Crossing/BOX/ALL/Fence/WPolygon/"
              "CPolygon/Group/Add/Remove/Multiple/Previous/Undo/AUto/SIngle");
        return true;
    }

    const resbuf *filter_;
    SelectionSet set_;
    Methods methods_;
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
        if (p1) {
            SelectionSet hit = filtered(at_point(p1[0], p1[1]), filter);
            return finish(hit, ss, {{hit, {1, {point3(p1)}}}});
        }
        SelectionSet picked;
        Picker picker(filter);
        int rc = picker.run(picked);
        if (rc != RTNORM)
            return rc;
        return finish(picked, ss, picker.methods());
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
    if (mode == "I")
        return finish(filtered(pickfirst_set(), filter), ss);
    if (mode == "W" || mode == "C") {
        if (!p1 || !p2)
            return RTERROR;
        SelectionSet in = filtered(entities_in_window(p1, p2, mode == "C"), filter);
        return finish(in, ss, {{in, window_method(mode == "C" ? 3 : 2, p1, p2)}});
    }
    if (mode == "WP" || mode == "CP" || mode == "F") {
        // pt1 is a chain of points.
        SelectionMethod how{mode == "WP" ? 2 : mode == "CP" ? 3 : 4, {}};
        std::vector<Pt> pts = chain_points(static_cast<const resbuf *>(pt1), &how.points);
        if (pts.size() < (mode == "F" ? 2u : 3u))
            return RTERROR;
        if (mode == "F") {
            SelectionSet on = filtered(entities_on_fence(pts), filter);
            return finish(on, ss, fence_methods(on, pts));
        }
        SelectionSet in = filtered(entities_in_polygon(pts, mode == "CP"), filter);
        return finish(in, ss, {{in, std::move(how)}});
    }
    return RTERROR;
}
