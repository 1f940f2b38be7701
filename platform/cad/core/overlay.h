// What programs draw on the host's screen besides the drawing: temporary
// vectors (grdraw, grvecs), which the next redraw takes away, and the text
// of the status line, the coordinate display and the screen menu's boxes
// (grtext).  The stand-in shows no graphics; this is the state a person
// would see, kept for the commands that clear it and for tests.
#ifndef QX_PLATFORM_CAD_CORE_OVERLAY_H
#define QX_PLATFORM_CAD_CORE_OVERLAY_H

#include <map>
#include <string>
#include <vector>

#include "host/ads.h"

namespace cad {

struct ScreenVector {
    double from[3] = {0, 0, 0};
    double to[3] = {0, 0, 0};
    int color = 7;          // ACI; -1 draws in the complement of what is under it
    bool highlight = false;
};

struct ScreenOverlay {
    std::vector<ScreenVector> vectors;
    std::string status;                    // grtext -1
    std::string coordinates;               // grtext -2
    std::map<int, std::string> menu_boxes; // grtext 0 and up
    std::map<int, bool> highlighted_boxes;
    std::string slide;                     // VSLIDE: the slide shown over the drawing
    std::size_t slide_elements = 0;        // its vectors and fills
};

ScreenOverlay &screen_overlay();
// REDRAW and REGEN: the temporary vectors go.
void clear_temporary_graphics();
// A fresh host: nothing drawn, the standard texts.
void reset_screen_overlay();

// The number of screen menu boxes grtext can write into.
inline constexpr int screen_menu_boxes = 26;

}  // namespace cad

extern "C" {
int ads_grdraw(const ads_point from, const ads_point to, int color, int hl);
// vlist: an RTSHORT colour then pairs of points, as often as wanted; mat
// (may be null) transforms the points first.
int ads_grvecs(const struct resbuf *vlist, ads_matrix mat);
int ads_grtext(int box, const char *text, int hl);
int ads_grclear(void);
}

#endif
