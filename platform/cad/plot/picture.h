// Pictures of a sketch, drawn with cairo on white paper: PNG (pixels), SVG
// (one path element for every run of the pen, in pixels) or PDF (a page of
// that many points), chosen by the file's extension.
//
// A picture shows the sketch's extents, with a margin, or a window of the
// world given, without one; its size is given, or the longer side is
// default_long_side and the other follows the proportions of what is
// shown.  What is shown keeps its proportions and is centred.  A picture of
// nothing (an empty sketch, or a window where nothing lies) is blank paper
// of the size given, or of the default size, and says that it is empty.
#ifndef QX_PLATFORM_CAD_PLOT_PICTURE_H
#define QX_PLATFORM_CAD_PLOT_PICTURE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/plot/sketch.h"

namespace cad::plot {

enum class Format { Png, Svg, Pdf };

// The format a file name's extension names (".png", ".svg", ".pdf", in
// either case); nothing for any other.
std::optional<Format> format_of(std::string_view path);

constexpr int default_long_side = 1600;
constexpr int empty_width = 800, empty_height = 600;
constexpr int max_side = 16384;
constexpr double pen_width = 1.0;  // pixels: the thin pen
constexpr double dot_width = 3.0;  // pixels: a POINT

struct PictureOptions {
    int width = 0, height = 0;     // both 0: the default size
    std::optional<Bounds> window;  // nothing: the sketch's extents
};

// Where the world falls on the picture: x' = scale x + dx, y' = dy - scale y
// (pixels from the top left corner).
struct View {
    int width = 0, height = 0;
    double scale = 1, dx = 0, dy = 0;
    Point to_picture(Point p) const { return {scale * p.x + dx, dy - scale * p.y}; }
};

// The view of a picture; false with *error for a size out of range
// (1 to max_side each way) or a window without area.
bool fit_view(const Sketch &sketch, const PictureOptions &options, View *view, std::string *error);

struct Rendered {
    std::string bytes;
    std::size_t runs_drawn = 0;  // the runs that fall on the picture
    std::string error;           // cairo's reason, when it failed
};

Rendered render(const Sketch &sketch, const View &view, Format format);

struct PictureResult {
    bool written = false;
    bool empty = false;  // nothing fell on the picture
    View view;
    std::string error;   // why nothing was written, naming the file
};

// Draws the picture and writes it to the file whole, or leaves the file as
// it was: the bytes go to a temporary file beside it that replaces it only
// when complete.
PictureResult write_picture(const std::string &path, const Sketch &sketch, const PictureOptions &options);

}  // namespace cad::plot

#endif
