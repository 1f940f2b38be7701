// Text in the drawing as the host draws it: the pen strokes and the box of
// a TEXT, ATTDEF, ATTRIB or MTEXT entity, or of a string in a style, in
// world coordinates.  Pictures of drawings, ads_textbox, justification and
// selection all take their text from here.
//
// Single-line text (TEXT; ATTDEF, which shows its tag; ATTRIB, its value):
//   - the style (7, else STANDARD) gives the fonts (its primary font, else
//     txt; its big font) and vertical text (flag 4, with a font that can);
//     the entity gives the height (40, else the style's fixed height, else
//     0.2), width factor (41, else 1), obliquing (51, else 0), generation
//     flags (71: 2 backwards, 4 upside down) and rotation (50);
//   - unjustified text (72 and the vertical alignment, 73 for TEXT and 74
//     for attributes, both 0) starts at 10.  Justified text is placed by its
//     alignment point 11: left, center, right, middle (72 = 0, 1, 2, 4)
//     put the box's left edge, centre or right edge there (left: the start
//     point), and baseline, bottom, middle, top (0-3) the baseline, the
//     font's descender line, half the height or the height; Middle puts the
//     box's centre there.  Aligned (3) and fitted (5) text lies between 10
//     and 11, its box scaled to the distance, aligned text keeping its
//     proportions, fitted text its height;
//   - backwards and upside-down text is mirrored about the alignment point
//     (between the two points for aligned and fitted text);
//   - vertical text stacks its characters downwards; at its usual rotation
//     of 270 degrees they stand upright, the column running down.
// MTEXT (10 insertion, 40 height, 41 reference width, 71 attachment 1-9,
// 44 line spacing factor, 50 rotation or 11 direction, 7 style; text 3
// then 1): paragraphs break at "\P", lines wrap at blanks to the reference
// width when it is set, each line is placed by its box (left, centred or
// right as the attachment says), 5/3 of the height apart times the spacing
// factor; the block's top, middle or bottom lies at the insertion point.
// Formatting codes are read past: "\\", "\{", "\}" are the characters,
// "\~" a blank, "\S" stacks are drawn inline ("1/2"), the codes that end in
// ";" (\f \F \H \W \Q \T \A \C \c \p) and the switches \L \l \O \o \K \k
// are left out, braces dropped.
#ifndef QX_PLATFORM_CAD_SHAPE_TEXT_GEOMETRY_H
#define QX_PLATFORM_CAD_SHAPE_TEXT_GEOMETRY_H

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/shape/shape_program.h"

namespace cad::shape {

struct PlacedText {
    std::vector<Polyline> strokes;  // world coordinates; empty unless asked for
    // The text box in world coordinates: the lower left, lower right, upper
    // right and upper left corners of the box in the text's own frame.
    std::array<Point, 4> corners{};
    Bounds extents;    // the world extents of the box (and of MTEXT's lines)
    Point start;       // where the pen starts (a TEXT's 10 as the host keeps it)
    // The box in the text's own frame relative to the start, mirrored as
    // the text is: what ads_textbox answers for a single-line text.
    Bounds local_box;
};

// TEXT, ATTDEF, ATTRIB and MTEXT, from the groups an entity holds (entity
// name, type, handle and layer apart); nothing for any other type.  An
// invisible attribute (ATTRIB 70 bit 1) has its box but no strokes.
std::optional<PlacedText> place_text(std::string_view type, const std::vector<Group> &groups,
                                     bool strokes = true);
inline std::optional<PlacedText> place_text(const Entity &e, bool strokes = true)
{
    return place_text(e.type, e.groups, strokes);
}

// A string placed as a TEXT would be: in the style's fonts and shape,
// `height` (0: the style's fixed height, else 0.2), rotated about `at`,
// which is the start point or, with a justification other than left, the
// alignment point (72 = 0, 1, 2, 4 and vertical 0-3; aligned and fitted
// text needs two points: use place_text with groups 10 and 11).
struct StringFormat {
    std::string style = "STANDARD";
    double height = 0;
    double rotation = 0;
    int horizontal = 0;
    int vertical = 0;
};
PlacedText place_string(std::string_view text, const StringFormat &format, Point at,
                        bool strokes = true);

}  // namespace cad::shape

#endif
