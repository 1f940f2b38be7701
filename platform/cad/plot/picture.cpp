// Pictures of a sketch through cairo (picture.h).
#include "platform/cad/plot/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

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
    BulgeArc arc;
    if (!bulge_arc(p, q, arc))
        cairo_line_to(cr, q.x, q.y);
    else if (p.bulge > 0)
        cairo_arc(cr, arc.cx, arc.cy, arc.r, arc.a0, arc.a1);
    else
        cairo_arc_negative(cr, arc.cx, arc.cy, arc.r, arc.a0, arc.a1);
}

// Cairo keeps coordinates as fixed-point numbers of a limited range (some
// eight million pixels): a segment that runs far beyond the picture would
// come out turned, and the map of a drawing far out of the ordinary can be
// too small for cairo to take at all.  A run that reaches further than
// `tame_reach` beyond the picture is drawn in pixels piece by piece
// instead: its segments cut to a frame about the picture, its arcs
// flattened into chords only where they come near it.
constexpr double tame_reach = 1e6;  // pixels
constexpr double flatness = 0.1;    // pixels between an arc and its chords

// The part of the segment from a to b inside the frame (Liang and
// Barsky); false when none is.
bool clip(Point &a, Point &b, const Bounds &frame)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - frame.x1, frame.x2 - a.x, a.y - frame.y1, frame.y2 - a.y};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Point from = a;
    if (t1 < 1)
        b = {from.x + t1 * dx, from.y + t1 * dy};
    if (t0 > 0)
        a = {from.x + t0 * dx, from.y + t0 * dy};
    return true;
}

// A path in pixels that keeps to a frame about the picture.
class FramedPath {
public:
    FramedPath(cairo_t *cr, const View &view, double reach)
        : cr_(cr), frame_{-reach, -reach, view.width + reach, view.height + reach, false}
    {
    }
    void move_to(Point p)
    {
        last_ = p;
        down_ = false;
    }
    void line_to(Point p)
    {
        Point a = last_, b = p;
        if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
            clip(a, b, frame_)) {
            if (!down_ || a.x != last_.x || a.y != last_.y)
                cairo_move_to(cr_, a.x, a.y);
            cairo_line_to(cr_, b.x, b.y);
            down_ = b.x == p.x && b.y == p.y;
        } else {
            down_ = false;
        }
        last_ = p;
    }
    // From the last point along the arc of centre (cx, cy) and radius r
    // from angle a0 through `sweep`, in coordinates `m` takes to pixels, to
    // `end` (where the arc ends, in pixels).
    void arc(const Affine &m, double cx, double cy, double r, double a0, double sweep, Point end)
    {
        Arc arc{m, cx, cy, r, r * (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.d) + std::fabs(m.e))};
        const int quarters = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
        double t = a0;
        for (int i = 1; i <= quarters; ++i) {
            const double next = i == quarters ? a0 + sweep : a0 + sweep * i / quarters;
            chords(arc, t, last_, next, i == quarters ? end : arc.at(next), 0);
            t = next;
        }
    }

private:
    struct Arc {
        const Affine &m;
        double cx, cy, r;
        double stretch;  // at least the radius in pixels, however the map stretches it
        Point at(double t) const { return m.apply({cx + r * std::cos(t), cy + r * std::sin(t)}); }
    };

    // The arc from angle t1 at p1 to t2 at p2 (at most a quarter turn) lies
    // within its sagitta of the chord: passed over where that misses the
    // frame, drawn as the chord where it is flat enough, else halved.
    void chords(const Arc &arc, double t1, Point p1, double t2, Point p2, int depth)
    {
        const double h = std::sin(std::fabs(t2 - t1) / 4);
        const double sagitta = 2 * arc.stretch * h * h;
        const bool misses = std::max(p1.x, p2.x) + sagitta < frame_.x1 ||
                            std::min(p1.x, p2.x) - sagitta > frame_.x2 ||
                            std::max(p1.y, p2.y) + sagitta < frame_.y1 || std::min(p1.y, p2.y) - sagitta > frame_.y2;
        if (misses) {
            move_to(p2);
            return;
        }
        // Sixty halvings take a quarter turn below the precision of angles.
        if (sagitta <= flatness || depth >= 60 || !std::isfinite(sagitta)) {
            line_to(p2);
            return;
        }
        const double tm = (t1 + t2) / 2;
        const Point pm = arc.at(tm);
        chords(arc, t1, p1, tm, pm, depth + 1);
        chords(arc, tm, pm, t2, p2, depth + 1);
    }

    cairo_t *cr_;
    Bounds frame_;
    Point last_;
    bool down_ = false;  // the path's current point is last_
};

// A run drawn through a framed path, its coordinates taken to pixels by
// `to_picture`.
void add_framed_run(FramedPath &path, const Sketch &sketch, const Run &run, const Affine &to_picture)
{
    const Vertex *v = sketch.vertices.data() + run.first;
    path.move_to(to_picture.apply({v[0].x, v[0].y}));
    const std::uint32_t segments = run.closed ? run.count : run.count - 1;
    for (std::uint32_t i = 0; i < segments; ++i) {
        const Vertex &p = v[i], &q = v[(i + 1) % run.count];
        const Point end = to_picture.apply({q.x, q.y});
        BulgeArc arc;
        if (p.bulge != 0 && bulge_arc(p, q, arc))
            path.arc(to_picture, arc.cx, arc.cy, arc.r, arc.a0, 4 * std::atan(p.bulge), end);
        else
            path.line_to(end);
    }
}

// Half the size of the figure that shows a point, in pixels; 0 for a dot.
double figure_reach(const PointStyle &style, const View &view)
{
    if (style.plain_dot())
        return 0;
    const double size = style.size > 0    ? style.size * view.scale
                        : style.size == 0 ? view.height * 0.05
                                          : view.height * -style.size / 100;
    return size / 2;
}

// The figure of a point at c, of half size h: its mark, and a circle or a
// square about it.
void add_figure(cairo_t *cr, FramedPath &path, const PointStyle &style, Point c, double h)
{
    auto line = [&](double x1, double y1, double x2, double y2) {
        path.move_to({c.x + x1, c.y + y1});
        path.line_to({c.x + x2, c.y + y2});
    };
    switch (style.figure()) {
    case 0:
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, c.x, c.y);  // a dot, from the round cap
        break;
    case 2:
        line(-h, 0, h, 0);
        line(0, -h, 0, h);
        break;
    case 3:
        line(-h, -h, h, h);
        line(-h, h, h, -h);
        break;
    case 4:
        line(0, 0, 0, -h);  // upwards: the picture's y runs down
        break;
    default:
        break;
    }
    if (style.circled()) {
        path.move_to({c.x + h, c.y});
        path.arc(Affine{}, c.x, c.y, h, 0, 2 * std::numbers::pi, {c.x + h, c.y});
    }
    if (style.squared()) {
        path.move_to({c.x - h, c.y - h});
        for (Point corner : {Point{h, -h}, Point{h, h}, Point{-h, h}, Point{-h, -h}})
            path.line_to({c.x + corner.x, c.y + corner.y});
    }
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
        return sketch.points.plain_dot() ? dot_width : pen_width;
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

// Whether all of a run lies within the reach cairo is given directly.
bool tame(const Run &run, const View &view)
{
    Point a = view.to_picture({run.bounds.x1, run.bounds.y2});
    Point b = view.to_picture({run.bounds.x2, run.bounds.y1});
    return a.x >= -tame_reach && b.x <= view.width + tame_reach && a.y >= -tame_reach &&
           b.y <= view.height + tame_reach;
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
    // Half the width and height, and the centre from halves, so that the
    // extents of any finite drawing give finite numbers.
    double hw = area.x2 / 2 - area.x1 / 2, hh = area.y2 / 2 - area.y1 / 2;
    if (hw <= 0 && hh <= 0)
        hw = hh = 0.5;  // a single point: centred at any scale
    const int margin_of_long_side = options.window ? 0 : default_long_side / 50;
    if (sized) {
        v.width = options.width;
        v.height = options.height;
    } else {
        const int inner = default_long_side - 2 * margin_of_long_side;
        int short_side = static_cast<int>(std::lround(inner * (std::min(hw, hh) / std::max(hw, hh))));
        short_side = std::max(short_side, 1) + 2 * margin_of_long_side;
        v.width = hw >= hh ? default_long_side : short_side;
        v.height = hw >= hh ? short_side : default_long_side;
    }
    int margin = options.window ? 0 : static_cast<int>(std::lround(std::max(v.width, v.height) / 50.0));
    margin = std::min({margin, v.width / 4, v.height / 4});
    const double room_x = v.width - 2.0 * margin, room_y = v.height - 2.0 * margin;
    double scale = std::min(hw > 0 ? room_x / 2 / hw : HUGE_VAL, hh > 0 ? room_y / 2 / hh : HUGE_VAL);
    if (!std::isfinite(scale))
        scale = std::min(room_x, room_y);  // extents too small to measure: as a point
    v.scale = scale;
    v.dx = v.width / 2.0 - scale * (area.x1 / 2 + area.x2 / 2);
    v.dy = v.height / 2.0 + scale * (area.y1 / 2 + area.y2 / 2);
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
    const double point_reach = figure_reach(sketch.points, view);
    std::optional<Rgb> colour;
    double width = -1;
    for (const Run &run : sketch.runs) {
        const double w = run_width(sketch, run, view);
        if (!on_picture(run, view, run.dot ? std::max(w, point_reach + w) : w))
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
        const Affine to_picture = world_to_picture.after(m);
        FramedPath framed(cr, view, 2 * w + 2);
        if (run.dot && !sketch.points.plain_dot()) {
            const Vertex &v = sketch.vertices[run.first];
            add_figure(cr, framed, sketch.points, to_picture.apply({v.x, v.y}), point_reach);
        } else if (!tame(run, view)) {
            add_framed_run(framed, sketch, run, to_picture);
        } else if (bulged(sketch, run)) {
            cairo_matrix_t local{m.a, m.d, m.b, m.e, m.c, m.f}, both;
            if (std::fabs(m.a * m.e - m.b * m.d) == 0)
                continue;  // a map that flattens everything to a line draws nothing
            cairo_matrix_multiply(&both, &local, &world);
            if (std::isnormal(both.xx * both.yy - both.xy * both.yx)) {
                cairo_set_matrix(cr, &both);
                add_run(cr, sketch, run);
                cairo_identity_matrix(cr);
            } else {
                add_framed_run(framed, sketch, run, to_picture);  // a map cairo cannot take
            }
        } else {
            add_straight_run(cr, sketch, run, to_picture, min_step);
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
