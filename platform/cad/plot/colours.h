// Colours of the drawing as a picture shows them: the AutoCAD Color Index
// (ACI) palette, and an entity's colour worked out from its own colour, its
// layer and the block reference it is drawn through.
#ifndef QX_PLATFORM_CAD_PLOT_COLOURS_H
#define QX_PLATFORM_CAD_PLOT_COLOURS_H

#include <cstdint>

namespace cad::plot {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// The palette entry of an index 1-255 (others give black):
//   1-9      red, yellow, green, cyan, blue, magenta, white, dark grey, grey;
//   10-249   the hue wheel: every tenth index 15 degrees further round from
//            red; of the ten in a step the even ones fully saturated and the
//            odd ones half, at five values from bright to dark (255, 165,
//            127, 76, 38);
//   250-255  six greys from dark to white.
Rgb aci_colour(int index);

// The colour a group 420 value (0x00RRGGBB) names.
Rgb true_colour(long value);

// On the white paper of a picture, white (ACI 7 and 255, and true white)
// is drawn black, as plotters draw it.
Rgb on_paper(Rgb c);

}  // namespace cad::plot

#endif
