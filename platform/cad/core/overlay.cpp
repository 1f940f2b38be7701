// The screen's temporary graphics and texts (overlay.h).
#include "platform/cad/core/overlay.h"

#include <cstring>

namespace cad {

ScreenOverlay &screen_overlay()
{
    static ScreenOverlay s;
    return s;
}

void clear_temporary_graphics()
{
    ScreenOverlay &s = screen_overlay();
    s.vectors.clear();
    s.slide.clear();
    s.slide_elements = 0;
}

void reset_screen_overlay() { screen_overlay() = ScreenOverlay{}; }

}  // namespace cad

using cad::screen_overlay;

extern "C" int ads_grdraw(const ads_point from, const ads_point to, int color, int hl)
{
    if (!from || !to)
        return RTERROR;
    cad::ScreenVector v;
    std::memcpy(v.from, from, sizeof v.from);
    std::memcpy(v.to, to, sizeof v.to);
    v.color = color;
    v.highlight = hl != 0;
    screen_overlay().vectors.push_back(v);
    return RTNORM;
}

extern "C" int ads_grvecs(const struct resbuf *vlist, ads_matrix mat)
{
    int color = 7;
    std::vector<cad::ScreenVector> added;
    const double *pending = nullptr;
    auto place = [&](const double *p, double out[3]) {
        if (!mat) {
            std::memcpy(out, p, 3 * sizeof(double));
            return;
        }
        for (int r = 0; r < 3; ++r)
            out[r] = mat[r][0] * p[0] + mat[r][1] * p[1] + mat[r][2] * p[2] + mat[r][3];
    };
    for (const resbuf *rb = vlist; rb; rb = rb->rbnext) {
        if (rb->restype == RTSHORT) {
            if (pending)
                return RTERROR;  // a colour between the ends of a vector
            color = rb->resval.rint;
        } else if (rb->restype == RTPOINT || rb->restype == RT3DPOINT) {
            if (!pending) {
                pending = rb->resval.rpoint;
                continue;
            }
            cad::ScreenVector v;
            place(pending, v.from);
            place(rb->resval.rpoint, v.to);
            v.color = color > 255 ? color % 256 : color;
            v.highlight = color > 255;  // a colour above 255 draws highlighted
            added.push_back(v);
            pending = nullptr;
        } else {
            return RTERROR;
        }
    }
    if (pending)
        return RTERROR;
    auto &vectors = screen_overlay().vectors;
    vectors.insert(vectors.end(), added.begin(), added.end());
    return RTNORM;
}

extern "C" int ads_grtext(int box, const char *text, int hl)
{
    cad::ScreenOverlay &s = screen_overlay();
    if (box < -2 || box >= cad::screen_menu_boxes)
        return RTERROR;
    if (!text) {
        // The standard texts come back.
        s.status.clear();
        s.coordinates.clear();
        s.menu_boxes.clear();
        s.highlighted_boxes.clear();
        return RTNORM;
    }
    if (box == -1)
        s.status = text;
    else if (box == -2)
        s.coordinates = text;
    else {
        s.menu_boxes[box] = text;
        if (hl >= 0)
            s.highlighted_boxes[box] = hl != 0;
    }
    return RTNORM;
}

extern "C" int ads_grclear(void)
{
    cad::clear_temporary_graphics();
    return RTNORM;
}
