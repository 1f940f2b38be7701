// The drawing as a pen draws it: every entity a picture shows turned into
// runs of the pen — polylines whose segments are straight or arcs — each in
// its colour, in drawing order, in coordinates that one affine map per run
// takes to the world.  Pictures render a sketch; tests read it.
//
//   LINE, POINT               the segment; a dot
//   CIRCLE, ARC               the curve (two half circles; the arc from its
//                             start angle counterclockwise to its end)
//   LWPOLYLINE, POLYLINE      the vertices with their bulges, closed when
//                             flagged; a constant width (43, or a POLYLINE's
//                             default start width 40) widens the pen.  A
//                             POLYLINE's spline frame is left out; a polygon
//                             mesh draws its lines in both directions, a
//                             polyface mesh the visible edges of its faces
//   TEXT, MTEXT, ATTRIB       the strokes of their fonts, as the host places
//   ATTDEF                    them; an ATTDEF shows its tag in the drawing,
//                             and in a block reference only a constant one
//                             shows, with its value
//   INSERT                    its block's entities where the reference puts
//                             them (scale, rotation, columns and rows of a
//                             multiple reference), references within it too,
//                             then its attributes
// Entities in their object coordinate system (210) are drawn where it puts
// them, seen from above.  Deleted, invisible (60) and paper space entities,
// and those on layers that are off or frozen, are left out.
//
// Colours: an entity's true colour (420), else its colour number (62) in
// the ACI palette; BYLAYER (256, or no 62) takes the layer's colour, BYBLOCK
// (0) the colour of the block reference drawing it.  In a block definition
// an entity on layer "0" takes the layer of the reference.
#ifndef QX_PLATFORM_CAD_PLOT_SKETCH_H
#define QX_PLATFORM_CAD_PLOT_SKETCH_H

#include <cstdint>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/plot/colours.h"
#include "platform/cad/shape/shape_program.h"

namespace cad::plot {

using shape::Bounds;
using shape::Point;

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    Point apply(Point p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    // This map after `first`.
    Affine after(const Affine &first) const;
    // How much the map scales lengths (the root of its determinant).
    double scale() const;
};

// A vertex and the bulge of the segment from it to the next vertex: the
// tangent of a quarter of the arc's included angle, positive for a
// counterclockwise arc, 0 for a straight segment.
struct Vertex {
    double x = 0, y = 0, bulge = 0;
};

struct Run {
    Rgb colour;
    std::uint32_t first = 0, count = 0;  // its vertices in Sketch::vertices
    std::uint32_t transform = 0;         // its map to the world in Sketch::transforms
    double width = 0;                    // a wide polyline's width before the map; 0: the pen's
    bool closed = false;
    bool dot = false;                    // a POINT: one vertex drawn as a dot
    Bounds bounds;                       // in the world
};

struct Sketch {
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    std::vector<Affine> transforms{Affine{}};  // [0]: the identity
    Bounds extents;                            // of every run, in the world
};

// The current drawing, or only the main entities chosen (with what belongs
// to them: an INSERT's attributes, a POLYLINE's vertices).
Sketch sketch_drawing(const std::vector<EntityId> *chosen = nullptr);

// Sets a run's bounds in the world from its vertices (arcs sampled); false
// when they are not finite numbers.
bool bound_run(const Sketch &sketch, Run &run);

}  // namespace cad::plot

#endif
