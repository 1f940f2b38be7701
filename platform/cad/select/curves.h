// The curves an entity is drawn with, in the XY plane of its container:
// straight segments and circular arcs.  Object snaps and crossing
// selection work on them rather than on extents, so that a window inside a
// circle does not cross it.
//   LINE                 one segment
//   LWPOLYLINE,          a segment or, for a vertex with a bulge, an arc
//   POLYLINE (VERTEX)    from each vertex to the next (closed: back to the first)
//   CIRCLE               a full arc
//   ARC                  an arc from its start angle counterclockwise to its end
#ifndef QX_PLATFORM_CAD_SELECT_CURVES_H
#define QX_PLATFORM_CAD_SELECT_CURVES_H

#include <optional>
#include <vector>

#include "platform/cad/db/database.h"

namespace cad {

struct Pt {
    double x = 0, y = 0;
};

struct Curve {
    enum Kind { Segment, Arc } kind = Segment;
    Pt a, b;               // Segment: the ends; Arc: its start and end points
    Pt centre;             // Arc
    double radius = 0;     // Arc
    double start = 0;      // Arc: angles in radians, counterclockwise from start
    double end = 0;
    bool full = false;     // Arc: a whole circle

    bool on_arc(double angle) const;  // Arc: whether the angle lies on it
    Pt at_angle(double angle) const;  // Arc: the point at an angle
    Pt middle() const;
    Pt nearest(Pt p) const;
};

std::vector<Curve> curves_of(const Entity &e);

// The points where two curves meet.
std::vector<Pt> intersections(const Curve &a, const Curve &b);
// Whether a curve enters the rectangle [x1, x2] × [y1, y2] (touching counts).
bool curve_meets_rect(const Curve &c, double x1, double y1, double x2, double y2);
// Whether a curve crosses or touches the segment p–q.
bool curve_meets_segment(const Curve &c, Pt p, Pt q);

// An arc from its ends and bulge (the tangent of a quarter of its angle,
// positive counterclockwise), as polylines store it.
Curve bulge_arc(Pt from, Pt to, double bulge);

}  // namespace cad

#endif
