// The interpreter of shape definition bytes: one shape of a font turned
// into pen strokes.  The pen starts down at (0, 0) with vector lengths at
// their natural size; the bytes are commands:
//
//   0x10-0xFF  a vector: high nibble the length (1-15), low nibble one of 16
//              directions counterclockwise from east, on the square (1, 0),
//              (1, 0.5), (1, 1), (0.5, 1), (0, 1), ...
//   0   end of shape              1   pen down         2   pen up
//   3 n divide vector lengths by n                     4 n multiply them by n
//   5   push the location          6   pop it (at most four saved)
//   7   subshape: the shape drawn where the pen is, the pen carried on.  The
//       number is the next byte in a shapes file or big font, the next two
//       (high byte first) in a unifont; in a big font 7 followed by 0 is
//       the extended form: a two-byte number (high byte first), then the
//       primitive's offset x, y from the pen, its width and its height; the
//       primitive is drawn scaled from the font's character cell (character
//       width by character height) to that width and height
//   8 x y        a displacement (signed bytes)
//   9 x y ... 0 0  displacements up to a (0, 0) pair
//   10 r s       an octant arc: radius r, s = (-)0SC: clockwise when the top
//                bit is set, starting octant S (45-degree steps from east),
//                C octants (0: a full circle); the pen lies on the arc
//   11 so eo rh rl s  a fractional arc: starting and ending offsets in
//                256ths of an octant, radius rh * 256 + rl, s as for 10
//   12 x y b     an arc to the displacement with bulge b / 127 (127: a
//                half circle; negative: clockwise)
//   13 x y b ... 0 0  bulge arcs up to a (0, 0) displacement
//   14   the next command only in vertical text (skipped, arguments and
//        all, in horizontal text)
//
// Bounded: a subshape loop or nesting deeper than ten, more than four saved
// locations or a pop of none, a location left pushed at the end, a run
// without its (0, 0) end, a scale out of range, bytes that end inside a
// command or a shape with no end, and a runaway amount of work all stop the
// shape with an error; the strokes drawn until then are kept.
#ifndef QX_PLATFORM_CAD_SHAPE_SHAPE_PROGRAM_H
#define QX_PLATFORM_CAD_SHAPE_SHAPE_PROGRAM_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/shape/shape_file.h"

namespace cad::shape {

struct Point {
    double x = 0, y = 0;
};
using Polyline = std::vector<Point>;

struct Bounds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;
    void add(Point p);
    void add(const Bounds &b);
};

// One shape's strokes in font units, relative to where the pen started.
struct Glyph {
    std::vector<Polyline> strokes;
    Point advance;       // where the pen ends
    Bounds ink;          // the strokes' extents
    std::string error;   // empty when the shape ran to its end
};

// Draws shape `number` of the font (horizontal or vertical text).  A shape
// the font does not have gives an empty glyph with the error "no shape N".
Glyph run_shape(const ShapeFile &font, std::uint32_t number, bool vertical);

}  // namespace cad::shape

#endif
