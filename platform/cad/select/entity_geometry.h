// Where an entity lies, for picking and windows: its extents and its
// distance from a picked point, in world coordinates of its own container
// (the drawing, or the block definition for an entity inside one).
//   LINE, LWPOLYLINE,  their segments and arcs (curves.h)
//   POLYLINE
//   CIRCLE, ARC        the curve (an arc only between its angles)
//   POINT              the point
//   INSERT             its block's entities where the reference puts them,
//                      and its insertion point; its extents take in its
//                      attributes, which a pick hits apart
//   TEXT, ATTDEF,      the text's box as the host draws it (text_geometry.h),
//   ATTRIB, MTEXT      rotated with the text
//   anything else      its group 10 point when it has one, else not at all
#ifndef QX_PLATFORM_CAD_SELECT_ENTITY_GEOMETRY_H
#define QX_PLATFORM_CAD_SELECT_ENTITY_GEOMETRY_H

#include <optional>

#include "platform/cad/db/database.h"
#include "platform/cad/select/curves.h"

namespace cad {

struct Extents {
    double x1, y1, x2, y2;
};

std::optional<Extents> entity_extents(const Entity &e);

// Sets EXTMIN and EXTMAX to the box of the current drawing's model space
// (text by the host's own measure of it), or to a box turned inside out
// when it has nothing with a place; a save writes them in the header.
void record_drawing_extents();

// The matrix of a block reference, taking its definition's coordinates to
// the coordinates the reference lies in; null when the block is not defined.
Block *insert_matrix(const Entity &insert, ads_matrix m);
// A point of the reference's space in its definition's coordinates, and the
// factor that turns a definition distance into one of the reference's
// space (the root of the XY scale's determinant).  False for a matrix
// without an inverse.
bool to_definition(const ads_matrix m, double x, double y, double *lx, double *ly, double *scale);
// Distance in the XY plane from the point to the entity; nothing when it
// has no place.
std::optional<double> pick_distance(const Entity &e, double x, double y);

// What crossing and polygon selection test against: the curves of LINE,
// ARC, CIRCLE and the polylines, the four edges of a text's box, and for
// anything else the edges of its extents (a point: one of no length).
std::vector<Curve> outline_of(const Entity &e);

}  // namespace cad

#endif
