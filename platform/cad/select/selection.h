// Selection sets and the picking they are made from: the set store behind
// ads_ssget, ads_ssadd, ads_ssname ..., the previous set ("P"), filter
// lists, and finding entities at a point or in a window.  Host-internal and
// test-facing: the application module never includes this.
//
// Picked and typed points are taken as world coordinates.  The pick box is
// PICKBOX drawing units either side of the point (there is no screen to
// measure pixels on); the nearest entity within it is hit.
#ifndef QX_PLATFORM_CAD_SELECT_SELECTION_H
#define QX_PLATFORM_CAD_SELECT_SELECTION_H

#include <array>
#include <optional>
#include <vector>

#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/select/curves.h"

namespace cad {

using SelectionSet = std::vector<EntityId>;  // in the order selected, no repeats

// The set store.  A set's name is {number, selection_set_tag}.
inline constexpr long selection_set_tag = 0x5353;
void new_selection_set(const SelectionSet &members, ads_name name);
SelectionSet *find_selection_set(const ads_name name);
bool free_selection_set(const ads_name name);
// Sets not yet freed (for tests that check nothing leaks).
long live_selection_sets();
void free_all_selection_sets();

// How members of a set were selected, as ssnamex reports it.
struct SelectionMethod {
    // 0 not told (X, L, P, ssadd), 1 a pick, 2 a window or window polygon,
    // 3 a crossing window or crossing polygon, 4 a fence.
    int kind = 0;
    // A pick: its point; a window or polygon: its corners; a fence: where it
    // crosses the entity.
    std::vector<std::array<double, 3>> points;
};
// Records how members of a set were selected (one method for all of them:
// a window given once is one polygon of the set).
void record_selection_method(const ads_name set, const SelectionSet &members, SelectionMethod how);
// How a member was selected; null when nothing was recorded (kind 0).
const SelectionMethod *selection_method(const ads_name set, EntityId member);

// The pickfirst set: what sssetfirst selected, which ssget "I" and
// ssgetfirst give back.
const SelectionSet &pickfirst_set();
void set_pickfirst_set(SelectionSet set);

// The previous selection set: the last one ssget made.
const SelectionSet &previous_selection();
void set_previous_selection(SelectionSet set);

// Whether an entity passes a filter list (null: every entity).  Supports
// groups compared for equality (strings with wild cards, without regard to
// case), -4 relational operators before a group ("=", "!=", "/=", "<>",
// "<", "<=", ">", ">=", "*"; applied to each coordinate of a point), the bit
// tests "&" (any bit of the mask) and "&=" (all of them), the -4 grouping
// operators "<AND" "AND>", "<OR" "OR>", "<XOR" "XOR>", "<NOT" "NOT>", and
// -3 followed by 1001 application names (the entity carries extended data
// of each).  A group the entity leaves out matches its default: 62 BYLAYER
// (256), 6 "BYLAYER", 67 model space (0).
bool passes_filter(const Entity &e, const resbuf *filter);

// The main entities of the drawing that can be selected (not deleted).
template <class F>
void for_each_selectable(F f)
{
    Database &db = database();
    for (EntityId id : db.drawing()) {
        Entity *e = db.find(id);
        if (!e->deleted && !e->is_sub_entity())
            f(*e);
    }
}

// The nearest selectable entity within the pick box of (x, y); with
// nested, an INSERT's ATTRIBs are candidates of their own.
Entity *entity_at(double x, double y, bool nested);
// The half size of the pick box in drawing units (PICKBOX).
double pick_box();

// Entities whose extents lie inside a window; crossing: also those whose
// outline (entity_geometry.h) enters the window or crosses its edges.
SelectionSet entities_in_window(const ads_point a, const ads_point b, bool crossing);
// The same for a polygon (closed from its last corner to its first):
// entities wholly inside it, and when crossing those whose outline crosses
// its edges or has a part inside.
SelectionSet entities_in_polygon(const std::vector<Pt> &polygon, bool crossing);
// Entities whose outline a fence (an open chain of segments) crosses.
SelectionSet entities_on_fence(const std::vector<Pt> &fence);

}  // namespace cad

#endif
