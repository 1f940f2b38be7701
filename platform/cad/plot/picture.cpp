// Pictures of a sketch through cairo (picture.h).
#include "platform/cad/plot/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/cad/db/database.h"
#include "platform/cad/dxf/atomic_file.h"

namespace cad::plot {

namespace {

// Cairo's objects, released with them.
struct SurfaceDeleter {
    void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t *c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t append(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

Surface make_surface(Format format, const View &view, std::string *bytes)
{
    switch (format) {
    case Format::Png:
        return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, view.height));
    case Format::Svg: {
        Surface s(cairo_svg_surface_create_for_stream(append, bytes, view.width, view.height));
        cairo_svg_surface_set_document_unit(s.get(), CAIRO_SVG_UNIT_PX);
        return s;
    }
    case Format::Pdf:
        return Surface(cairo_pdf_surface_create_for_stream(append, bytes, view.width, view.height));
    }
    return nullptr;
}

void set_colour(cairo_t *cr, Rgb c)
{
    c = on_paper(c);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// The arc of a bulged segment from p to q, in the run's own coordinates.
void add_arc(cairo_t *cr, const Vertex &p, const Vertex &q)
{
    double dx = q.x - p.x, dy = q.y - p.y, k = (1 - p.bulge * p.bulge) / (4 * p.bulge);
    double cx = (p.x + q.x) / 2 - dy * k, cy = (p.y + q.y) / 2 + dx * k;
    double r = std::hypot(p.x - cx, p.y - cy);
    double a0 = std::atan2(p.y - cy, p.x - cx), a1 = std::atan2(q.y - cy, q.x - cx);
    if (!(r > 0) || !std::isfinite(r)) {
        cairo_line_to(cr, q.x, q.y);
        return;
    }
    if (p.bulge > 0)
        cairo_arc(cr, cx, cy, r, a0, a1);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
}

void add_run(cairo_t *cr, const Sketch &sketch, const Run &run)
{
    const Vertex *v = sketch.vertices.data() + run.first;
    cairo_move_to(cr, v[0].x, v[0].y);
    if (run.count == 1) {
        cairo_line_to(cr, v[0].x, v[0].y);  // a dot, from the round cap
        return;
    }
    const std::uint32_t segments = run.closed ? run.count : run.count - 1;
    for (std::uint32_t i = 0; i < segments; ++i) {
        const Vertex &p = v[i], &q = v[(i + 1) % run.count];
        if (p.bulge == 0)
            cairo_line_to(cr, q.x, q.y);
        else
            add_arc(cr, p, q);
    }
    if (run.closed)
        cairo_close_path(cr);
}

bool bulged(const Sketch &sketch, const Run &run)
{
    const Vertex *v = sketch.vertices.data() + run.first;
    return std::any_of(v, v + run.count, [](const Vertex &x) { return x.bulge != 0; });
}

void add_straight_run(cairo_t *cr, const Sketch &sketch, const Run &run, const Affine &to_picture,
                      double min_step)
{
    const Vertex *v = sketch.vertices.data() + run.first;
    Point last = to_picture.apply({v[0].x, v[0].y});
    cairo_move_to(cr, last.x, last.y);
    if (run.count == 1) {
        cairo_line_to(cr, last.x, last.y);  // a dot, from the round cap
        return;
    }
    for (std::uint32_t i = 1; i < run.count; ++i) {
        Point p = to_picture.apply({v[i].x, v[i].y});
        if (i + 1 < run.count && std::fabs(p.x - last.x) < min_step && std::fabs(p.y - last.y) < min_step)
            continue;
        cairo_line_to(cr, p.x, p.y);
        last = p;
    }
    if (run.closed)
        cairo_close_path(cr);
}

double run_width(const Sketch &sketch, const Run &run, const View &view)
{
    if (run.dot)
        return dot_width;
    if (run.width > 0)
        return std::max(pen_width, run.width * sketch.transforms[run.transform].scale() * view.scale);
    return pen_width;
}

bool on_picture(const Run &run, const View &view, double width)
{
    Point a = view.to_picture({run.bounds.x1, run.bounds.y2});
    Point b = view.to_picture({run.bounds.x2, run.bounds.y1});
    return b.x >= -width && a.x <= view.width + width && b.y >= -width && a.y <= view.height + width;
}

}  // namespace

std::optional<Format> format_of(std::string_view path)
{
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string ext = upper(path.substr(dot));
    if (ext == ".PNG")
        return Format::Png;
    if (ext == ".SVG")
        return Format::Svg;
    if (ext == ".PDF")
        return Format::Pdf;
    return std::nullopt;
}

bool fit_view(const Sketch &sketch, const PictureOptions &options, View *view, std::string *error)
{
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    const bool sized = options.width != 0 || options.height != 0;
    if (sized && (options.width < 1 || options.height < 1 || options.width > max_side ||
                  options.height > max_side))
        return fail("a picture is 1 to " + std::to_string(max_side) + " pixels each way");
    Bounds area = options.window ? *options.window : sketch.extents;
    if (options.window && !(area.x2 > area.x1 && area.y2 > area.y1))
        return fail("a window has two corners of different x and y");
    View v;
    if (area.empty) {
        v.width = sized ? options.width : empty_width;
        v.height = sized ? options.height : empty_height;
        *view = v;
        return true;
    }
    double ww = area.x2 - area.x1, wh = area.y2 - area.y1;
    if (ww <= 0 && wh <= 0)
        ww = wh = 1;  // a single point: centred at any scale
    const int margin_of_long_side = options.window ? 0 : default_long_side / 50;
    if (sized) {
        v.width = options.width;
        v.height = options.height;
    } else {
        const int inner = default_long_side - 2 * margin_of_long_side;
        int short_side = static_cast<int>(std::lround(inner * std::min(ww, wh) / std::max(ww, wh)));
        short_side = std::max(short_side, 1) + 2 * margin_of_long_side;
        v.width = ww >= wh ? default_long_side : short_side;
        v.height = ww >= wh ? short_side : default_long_side;
    }
    int margin = options.window ? 0 : static_cast<int>(std::lround(std::max(v.width, v.height) / 50.0));
    margin = std::min({margin, v.width / 4, v.height / 4});
    const double room_x = v.width - 2.0 * margin, room_y = v.height - 2.0 * margin;
    double scale = std::min(ww > 0 ? room_x / ww : HUGE_VAL, wh > 0 ? room_y / wh : HUGE_VAL);
    v.scale = scale;
    v.dx = v.width / 2.0 - scale * (area.x1 + area.x2) / 2;
    v.dy = v.height / 2.0 + scale * (area.y1 + area.y2) / 2;
    *view = v;
    return true;
}

Rendered render(const Sketch &sketch, const View &view, Format format)
{
    Rendered out;
    Surface surface = make_surface(format, view, &out.bytes);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        out.error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return out;
    }
    Context context(cairo_create(surface.get()));
    cairo_t *cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    const Affine world_to_picture{view.scale, 0, view.dx, 0, -view.scale, view.dy};
    const cairo_matrix_t world{view.scale, 0, 0, -view.scale, view.dx, view.dy};
    // Every run is a path of its own, stroked with the pen's width in
    // pixels.  Straight runs go to cairo in pixels; in a PNG, vertices
    // closer than a fraction of a pixel to the last one are passed over
    // (they cannot be told apart), and the run's end is always kept.
    const double min_step = format == Format::Png ? 0.25 : 0;
    std::optional<Rgb> colour;
    double width = -1;
    for (const Run &run : sketch.runs) {
        const double w = run_width(sketch, run, view);
        if (!on_picture(run, view, w))
            continue;
        ++out.runs_drawn;
        if (colour != run.colour) {
            set_colour(cr, run.colour);
            colour = run.colour;
        }
        if (w != width) {
            cairo_set_line_width(cr, w);
            width = w;
        }
        const Affine &m = sketch.transforms[run.transform];
        if (bulged(sketch, run)) {
            cairo_matrix_t local{m.a, m.d, m.b, m.e, m.c, m.f}, both;
            if (std::fabs(m.a * m.e - m.b * m.d) == 0)
                continue;  // a map that flattens everything to a line draws nothing
            cairo_matrix_multiply(&both, &local, &world);
            cairo_set_matrix(cr, &both);
            add_run(cr, sketch, run);
            cairo_identity_matrix(cr);
        } else {
            add_straight_run(cr, sketch, run, world_to_picture.after(m), min_step);
        }
        cairo_stroke(cr);
    }
    cairo_status_t status = cairo_status(cr);
    context.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
    } else if (format == Format::Png) {
        cairo_surface_flush(surface.get());
        status = cairo_surface_write_to_png_stream(surface.get(), append, &out.bytes);
    } else {
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        out.error = cairo_status_to_string(status);
        out.bytes.clear();
    }
    return out;
}

PictureResult write_picture(const std::string &path, const Sketch &sketch, const PictureOptions &options)
{
    PictureResult result;
    auto fail = [&](const std::string &why) {
        result.error = "cannot write " + path + ": " + why;
        return result;
    };
    std::optional<Format> format = format_of(path);
    if (!format)
        return fail("a picture is a .png, .svg or .pdf file");
    std::string why;
    if (!fit_view(sketch, options, &result.view, &why))
        return fail(why);
    Rendered picture = render(sketch, result.view, *format);
    if (!picture.error.empty())
        return fail(picture.error);
    if (!dxf::write_file_atomically(path, picture.bytes, &why)) {
        if (why.find(path) == std::string::npos)
            return fail(why);
        result.error = why;
        return result;
    }
    result.written = true;
    result.empty = picture.runs_drawn == 0;
    return result;
}

}  // namespace cad::plot
