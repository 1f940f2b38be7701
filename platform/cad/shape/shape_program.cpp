// The shape interpreter (shape_program.h).  Commands are decoded one at a
// time from a bounded reader and then carried out, unless a preceding code
// 14 skips them in horizontal text; subshapes run the same machine on
// another shape's bytes with the pen, scale and saved locations shared.
#include "platform/cad/shape/shape_program.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad::shape {

void Bounds::add(Point p)
{
    if (empty) {
        x1 = x2 = p.x;
        y1 = y2 = p.y;
        empty = false;
        return;
    }
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
}

void Bounds::add(const Bounds &b)
{
    if (b.empty)
        return;
    add(Point{b.x1, b.y1});
    add(Point{b.x2, b.y2});
}

namespace {

constexpr double direction_x[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
constexpr double direction_y[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

constexpr int max_depth = 10;          // nested subshapes
constexpr std::size_t max_saved = 4;   // locations pushed at once
constexpr long max_work = 200000;      // commands and arc segments per shape
constexpr double max_scale = 1e6, min_scale = 1e-6;
constexpr int segments_per_octant = 6;

struct Stop {
    std::string why;
};

class Machine {
public:
    Machine(const ShapeFile &font, bool vertical) : font_(font), vertical_(vertical) {}

    Glyph run(std::uint32_t number)
    {
        try {
            shape(number, 0);
            if (!saved_.empty())
                throw Stop{"a location was pushed and never popped"};
        } catch (const Stop &s) {
            glyph_.error = s.why;
        }
        end_stroke();
        glyph_.advance = pen_;
        return std::move(glyph_);
    }

private:
    const ShapeFile &font_;
    bool vertical_;
    Glyph glyph_;
    Point pen_;
    bool down_ = true;
    double scale_ = 1;
    Point stretch_{1, 1};  // an extended big-font primitive's width and height
    std::vector<Point> saved_;
    Polyline stroke_;
    long work_ = 0;
    std::vector<std::uint32_t> running_;  // the shapes being drawn, outermost first

    // The bytes of one shape, read with bounds.
    struct Reader {
        std::string_view bytes;
        std::size_t at = 0;
        std::uint32_t number;
        unsigned char u8()
        {
            if (at >= bytes.size())
                throw Stop{"shape " + std::to_string(number) + " ends inside a command"};
            return static_cast<unsigned char>(bytes[at++]);
        }
        int s8() { return static_cast<signed char>(u8()); }
        // Two-byte shape numbers are written high byte first.
        unsigned u16()
        {
            unsigned hi = u8();
            return hi << 8 | u8();
        }
    };

    void charge(long n = 1)
    {
        work_ += n;
        if (work_ > max_work)
            throw Stop{"the shape runs away (too much work)"};
    }

    void end_stroke()
    {
        if (stroke_.size() > 1)
            glyph_.strokes.push_back(std::move(stroke_));
        stroke_.clear();
    }

    void move_to(Point p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw Stop{"the pen leaves the plane"};
        if (!down_) {
            end_stroke();
        } else if (p.x != pen_.x || p.y != pen_.y) {
            if (stroke_.empty()) {
                stroke_.push_back(pen_);
                glyph_.ink.add(pen_);
            }
            stroke_.push_back(p);
            glyph_.ink.add(p);
        }
        pen_ = p;
    }

    // Where a point `d` (scaled lengths) from the pen lies in the glyph.
    Point from_pen(Point start, double dx, double dy) const
    {
        return {start.x + dx * stretch_.x, start.y + dy * stretch_.y};
    }

    void displace(double dx, double dy) { move_to(from_pen(pen_, dx * scale_, dy * scale_)); }

    // An arc around `centre` (scaled lengths from the pen) from angle a0
    // through the signed sweep.
    void arc(Point centre, double radius, double a0, double sweep)
    {
        int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 4) *
                                                       segments_per_octant - 1e-9)));
        charge(n);
        Point start = pen_;
        for (int i = 1; i <= n; ++i) {
            double a = a0 + sweep * i / n;
            move_to(from_pen(start, centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
        }
    }

    // An arc of the given sweep that starts where the pen is, at angle a0 of
    // its circle.
    void arc_from_pen(double radius, double a0, double sweep)
    {
        arc({-radius * std::cos(a0), -radius * std::sin(a0)}, radius, a0, sweep);
    }

    void bulge(double dx, double dy, int b)
    {
        dx *= scale_;
        dy *= scale_;
        if (b == 0 || (dx == 0 && dy == 0)) {
            move_to(from_pen(pen_, dx, dy));
            return;
        }
        // The bulge is the tangent of a quarter of the included angle.
        double k = b / 127.0;
        double sweep = 4 * std::atan(k);
        double chord = std::hypot(dx, dy);
        double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
        // The centre lies on the chord's perpendicular bisector.
        double d = radius * std::cos(std::fabs(sweep) / 2);
        double side = sweep > 0 ? 1 : -1;
        Point centre{dx / 2 - side * d * dy / chord, dy / 2 + side * d * dx / chord};
        double a0 = std::atan2(-centre.y, -centre.x);
        Point end = from_pen(pen_, dx, dy);
        arc(centre, radius, a0, sweep);
        pen_ = end;  // exactly, whatever the rounding of the segments
        if (down_ && !stroke_.empty())
            stroke_.back() = end;
    }

    void set_scale(double s)
    {
        if (!(s >= min_scale && s <= max_scale))
            throw Stop{"the vector scale goes out of range"};
        scale_ = s;
    }

    void octant_arc(int radius, int spec)
    {
        bool clockwise = spec & 0x80;
        int start = (spec >> 4) & 7, count = spec & 7;
        if (count == 0)
            count = 8;
        double sweep = count * std::numbers::pi / 4 * (clockwise ? -1 : 1);
        if (radius == 0)
            throw Stop{"an octant arc of radius 0"};
        arc_from_pen(radius * scale_, start * std::numbers::pi / 4, sweep);
    }

    void fractional_arc(int start_offset, int end_offset, int radius, int spec)
    {
        bool clockwise = spec & 0x80;
        int start = (spec >> 4) & 7, count = spec & 7;
        if (count == 0)
            count = 8;
        if (end_offset == 0)
            end_offset = 256;
        double octant = 45.0, unit = 45.0 / 256;
        double a0, a1;
        if (!clockwise) {
            a0 = start * octant + start_offset * unit;
            a1 = (start + count - 1) * octant + end_offset * unit;
        } else {
            a0 = start * octant - start_offset * unit;
            a1 = (start - count + 1) * octant - end_offset * unit;
        }
        if (radius == 0)
            throw Stop{"a fractional arc of radius 0"};
        double sweep = (a1 - a0) * std::numbers::pi / 180;
        arc_from_pen(radius * scale_, a0 * std::numbers::pi / 180, sweep);
    }

    // Runs another shape where the pen is; the extended big-font form draws
    // it scaled into a width x height box at an offset from the pen.
    void subshape(std::uint32_t number, int depth)
    {
        if (std::find(running_.begin(), running_.end(), number) != running_.end())
            throw Stop{"subshape " + std::to_string(number) + " draws itself"};
        shape(number, depth + 1);
    }

    // The extended big-font form: the primitive moved by (x, y) from the
    // pen and scaled from the font's character cell (its width and height)
    // to w by h units.
    void extended_subshape(std::uint32_t number, int x, int y, int w, int h, int depth)
    {
        bool was_down = down_;
        down_ = false;
        displace(x, y);
        down_ = was_down;
        Point saved = stretch_;
        double cell_w = font_.width > 0 ? font_.width : std::max(font_.above, 1);
        stretch_ = {stretch_.x * w / cell_w, stretch_.y * h / std::max(font_.above, 1)};
        for (double k : {stretch_.x, stretch_.y})
            if (!(k >= min_scale && k <= max_scale))
                throw Stop{"the vector scale goes out of range"};
        subshape(number, depth);
        stretch_ = saved;
    }

    void shape(std::uint32_t number, int depth)
    {
        if (depth > max_depth)
            throw Stop{"subshapes nest too deep"};
        if (!font_.has(number))
            throw Stop{"no shape " + std::to_string(number)};
        running_.push_back(number);
        Reader r{font_.program(number), 0, number};
        bool skip = false;
        for (;;) {
            charge();
            unsigned char code = r.u8();
            bool run = !skip;
            skip = false;
            if (code >= 0x10) {
                if (run)
                    displace((code >> 4) * direction_x[code & 15], (code >> 4) * direction_y[code & 15]);
                continue;
            }
            switch (code) {
            case 0:
                running_.pop_back();
                return;
            case 1:
                if (run)
                    down_ = true;
                break;
            case 2:
                if (run) {
                    down_ = false;
                    end_stroke();
                }
                break;
            case 3: {
                int n = r.u8();
                if (run) {
                    if (n == 0)
                        throw Stop{"a division of vector lengths by 0"};
                    set_scale(scale_ / n);
                }
                break;
            }
            case 4: {
                int n = r.u8();
                if (run)
                    set_scale(scale_ * n);
                break;
            }
            case 5:
                if (run) {
                    if (saved_.size() >= max_saved)
                        throw Stop{"more than four locations pushed"};
                    saved_.push_back(pen_);
                }
                break;
            case 6:
                if (run) {
                    if (saved_.empty())
                        throw Stop{"a location popped that was never pushed"};
                    end_stroke();
                    pen_ = saved_.back();
                    saved_.pop_back();
                }
                break;
            case 7: {
                std::uint32_t sub;
                bool extended = false;
                int ex = 0, ey = 0, ew = 0, eh = 0;
                if (font_.kind == FontKind::unifont) {
                    sub = r.u16();
                } else {
                    sub = r.u8();
                    if (sub == 0 && font_.kind == FontKind::bigfont) {
                        sub = r.u16();
                        ex = r.s8();
                        ey = r.s8();
                        ew = r.u8();
                        eh = r.u8();
                        extended = true;
                    }
                }
                if (run) {
                    if (extended)
                        extended_subshape(sub, ex, ey, ew, eh, depth);
                    else
                        subshape(sub, depth);
                }
                break;
            }
            case 8: {
                int x = r.s8(), y = r.s8();
                if (run)
                    displace(x, y);
                break;
            }
            case 9:
                for (;;) {
                    charge();
                    int x = r.s8(), y = r.s8();
                    if (x == 0 && y == 0)
                        break;
                    if (run)
                        displace(x, y);
                }
                break;
            case 10: {
                int radius = r.u8(), spec = r.u8();
                if (run)
                    octant_arc(radius, spec);
                break;
            }
            case 11: {
                int so = r.u8(), eo = r.u8(), rh = r.u8(), rl = r.u8(), spec = r.u8();
                if (run)
                    fractional_arc(so, eo, rh * 256 + rl, spec);
                break;
            }
            case 12: {
                int x = r.s8(), y = r.s8(), b = r.s8();
                if (run)
                    bulge(x, y, b);
                break;
            }
            case 13:
                for (;;) {
                    charge();
                    int x = r.s8(), y = r.s8();
                    if (x == 0 && y == 0)
                        break;
                    int b = r.s8();
                    if (run)
                        bulge(x, y, b);
                }
                break;
            case 14:
                if (run && !(vertical_ && font_.vertical()))
                    skip = true;
                break;
            default:  // 15 has no meaning and is passed over
                break;
            }
        }
    }
};

}  // namespace

Glyph run_shape(const ShapeFile &font, std::uint32_t number, bool vertical)
{
    return Machine(font, vertical).run(number);
}

}  // namespace cad::shape
