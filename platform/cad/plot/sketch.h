// The drawing as a pen draws it: every entity a picture shows turned into
// runs of the pen — polylines whose segments are straight or arcs — each in
// its colour, in drawing order, in coordinates that one affine map per run
// takes to the world.  Pictures render a sketch; tests read it.
//
//   LINE, POINT               the segment; the point as PDMODE and PDSIZE
//                             show it (a dot, nothing, a cross, a tick, in
//                             a circle or a square), drawn in the picture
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
// Block references draw their blocks again and again, so that a small file
// (a block of ten references to a block of ten references ...) can hold
// more than memory does: together they draw at most max_block_pieces
// vertices and maps, or block_pieces_per_entity for every entity of the
// drawing and its blocks when that is more, and a sketch they fill up is
// marked cut short.
//
// Colours: an entity's true colour (420), else its colour number (62) in
// the ACI palette; BYLAYER (256, or no 62) takes the layer's colour, BYBLOCK
// (0) the colour of the block reference drawing it.  In a block definition
// an entity on layer "0" takes the layer of the reference.
#ifndef QX_PLATFORM_CAD_PLOT_SKETCH_H
#define QX_PLATFORM_CAD_PLOT_SKETCH_H

#include <cstddef>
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

// The circle a bulged segment from p to q lies on, and the angles on it
// where the segment starts and ends; false when it has none (a segment of
// no length).
struct BulgeArc {
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0;
};
bool bulge_arc(const Vertex &p, const Vertex &q, BulgeArc &arc);

struct Run {
    Rgb colour;
    std::uint32_t first = 0, count = 0;  // its vertices in Sketch::vertices
    std::uint32_t transform = 0;         // its map to the world in Sketch::transforms
    double width = 0;                    // a wide polyline's width before the map; 0: the pen's
    bool closed = false;
    bool dot = false;                    // a POINT: one vertex, drawn as Sketch::points says
    Bounds bounds;                       // in the world
};

// How points are shown (the system variables PDMODE and PDSIZE): the figure
// (0 a dot, 1 nothing, 2 a cross, 3 an X, 4 a tick upwards; plus 32 a
// circle about it, 64 a square), and its size: in drawing units when
// positive, else a part of the picture's height (0: a twentieth, -N: N %).
struct PointStyle {
    int mode = 0;
    double size = 0;
    int figure() const { return (mode & 7) <= 4 ? mode & 7 : 0; }
    bool circled() const { return mode & 32; }
    bool squared() const { return mode & 64; }
    bool plain_dot() const { return figure() == 0 && !circled() && !squared(); }
    bool nothing() const { return figure() == 1 && !circled() && !squared(); }
};

constexpr std::size_t max_block_pieces = std::size_t{1} << 22;
constexpr std::size_t block_pieces_per_entity = 64;
constexpr const char *cut_short_reason = "its block references draw more than a picture holds";

struct Sketch {
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    std::vector<Affine> transforms{Affine{}};  // [0]: the identity
    Bounds extents;                            // of every run, in the world
    PointStyle points;
    bool cut_short = false;                    // block references drew more than they may
};

// The current drawing, or only the main entities chosen (with what belongs
// to them: an INSERT's attributes, a POLYLINE's vertices); block references
// draw at most `block_pieces` vertices and maps (0: as many as the drawing's
// size allows, above).
Sketch sketch_drawing(const std::vector<EntityId> *chosen = nullptr, std::size_t block_pieces = 0);

// Sets a run's bounds in the world from its vertices (arcs sampled); false
// when they are not finite numbers.
bool bound_run(const Sketch &sketch, Run &run);

}  // namespace cad::plot

#endif
