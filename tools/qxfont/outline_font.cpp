// Outline fonts through FreeType and HarfBuzz (outline_font.h).
#include "tools/qxfont/outline_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

namespace qxfont {

struct OutlineFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t *blob = nullptr;
    hb_face_t *hb_face = nullptr;
    hb_font_t *hb_font = nullptr;

    ~Impl()
    {
        if (hb_font)
            hb_font_destroy(hb_font);
        if (hb_face)
            hb_face_destroy(hb_face);
        if (blob)
            hb_blob_destroy(blob);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    bool load(unsigned glyph) const
    {
        return FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
               face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    }
};

std::unique_ptr<OutlineFont> OutlineFont::open(const std::string &path, std::string &error)
{
    std::unique_ptr<OutlineFont> f(new OutlineFont);
    f->impl_ = std::make_unique<Impl>();
    Impl &i = *f->impl_;
    if (FT_Init_FreeType(&i.library) != 0 || FT_New_Face(i.library, path.c_str(), 0, &i.face) != 0) {
        error = path + ": not a font FreeType can read";
        return nullptr;
    }
    i.blob = hb_blob_create_from_file(path.c_str());
    i.hb_face = hb_face_create(i.blob, 0);
    i.hb_font = hb_font_create(i.hb_face);
    hb_font_set_scale(i.hb_font, static_cast<int>(i.face->units_per_EM), static_cast<int>(i.face->units_per_EM));
    return f;
}

OutlineFont::~OutlineFont() = default;

unsigned OutlineFont::glyph_of(char32_t ch) const { return FT_Get_Char_Index(impl_->face, ch); }

OutlineFont::Shaped OutlineFont::shaped(const std::u32string &text, std::size_t at, std::size_t count) const
{
    hb_buffer_t *buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t *>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_buffer_set_direction(buf, HB_DIRECTION_RTL);
    hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buf, hb_language_from_string("ar", -1));
    // Every character its own cluster, so that a joiner never shares the
    // characters' glyphs.
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_shape(impl_->hb_font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
    Shaped out;
    double pen = 0, left = 0;
    bool first = true;
    for (unsigned k = 0; k < n; ++k) {
        bool mine = info[k].cluster >= at && info[k].cluster < at + count;
        if (mine && info[k].codepoint != 0) {
            if (first) {
                left = pen;
                first = false;
            }
            out.glyphs.push_back({info[k].codepoint, pen + pos[k].x_offset, static_cast<double>(pos[k].y_offset)});
            out.advance = pen + pos[k].x_advance - left;
        }
        pen += pos[k].x_advance;
    }
    for (Placed &g : out.glyphs)
        g.x -= left;
    hb_buffer_destroy(buf);
    return out;
}

double OutlineFont::advance(unsigned glyph) const
{
    return impl_->load(glyph) ? static_cast<double>(impl_->face->glyph->metrics.horiAdvance) : 0;
}

double OutlineFont::top(unsigned glyph) const
{
    if (!impl_->load(glyph))
        return 0;
    FT_BBox box;
    FT_Outline_Get_CBox(&impl_->face->glyph->outline, &box);
    return static_cast<double>(box.yMax);
}

namespace {

struct Flattener {
    std::vector<Path> paths;
    Placement p;
    double tolerance;
    cad::shape::Point last;

    cad::shape::Point at(const FT_Vector *v) const
    {
        return {(static_cast<double>(v->x) + p.shift) * p.scale, static_cast<double>(v->y) * p.scale};
    }
    void add(cad::shape::Point q)
    {
        paths.back().push_back(q);
        last = q;
    }
    int steps(double span) const
    {
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(span / (8 * tolerance)) * 2)), 1, 64);
    }

    static int move_to(const FT_Vector *to, void *u)
    {
        auto *f = static_cast<Flattener *>(u);
        f->paths.emplace_back();
        f->add(f->at(to));
        return 0;
    }
    static int line_to(const FT_Vector *to, void *u)
    {
        auto *f = static_cast<Flattener *>(u);
        f->add(f->at(to));
        return 0;
    }
    static int conic_to(const FT_Vector *c, const FT_Vector *to, void *u)
    {
        auto *f = static_cast<Flattener *>(u);
        auto a = f->last, b = f->at(c), d = f->at(to);
        int n = f->steps(std::hypot(a.x - 2 * b.x + d.x, a.y - 2 * b.y + d.y) * 4);
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n, s = 1 - t;
            f->add({s * s * a.x + 2 * s * t * b.x + t * t * d.x, s * s * a.y + 2 * s * t * b.y + t * t * d.y});
        }
        return 0;
    }
    static int cubic_to(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *u)
    {
        auto *f = static_cast<Flattener *>(u);
        auto a = f->last, b = f->at(c1), c = f->at(c2), d = f->at(to);
        double dev = std::max(std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y),
                              std::hypot(b.x - 2 * c.x + d.x, b.y - 2 * c.y + d.y));
        int n = f->steps(dev * 6);
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n, s = 1 - t;
            f->add({s * s * s * a.x + 3 * s * s * t * b.x + 3 * s * t * t * c.x + t * t * t * d.x,
                    s * s * s * a.y + 3 * s * s * t * b.y + 3 * s * t * t * c.y + t * t * t * d.y});
        }
        return 0;
    }
};

// Zhang-Suen thinning of a binary image (1 = ink), in place; the border
// must be clear.  Only the ink is visited, the pixels still standing.
void thin(std::vector<unsigned char> &img, int w, int h)
{
    std::vector<std::size_t> ink, keep, clear;
    for (std::size_t i = 0; i < img.size(); ++i)
        if (img[i])
            ink.push_back(i);
    const std::size_t W = static_cast<std::size_t>(w);
    (void)h;
    for (bool changed = true; changed;) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            clear.clear();
            for (std::size_t i : ink) {
                const unsigned char *c = &img[i];
                int n[8] = {c[-static_cast<std::ptrdiff_t>(W)], c[1 - static_cast<std::ptrdiff_t>(W)], c[1],
                            c[W + 1], c[W], c[W - 1], c[-1], c[-1 - static_cast<std::ptrdiff_t>(W)]};
                int b = 0, a = 0;
                for (int k = 0; k < 8; ++k) {
                    b += n[k];
                    a += !n[k] && n[(k + 1) % 8];
                }
                if (b < 2 || b > 6 || a != 1)
                    continue;
                if (pass == 0 ? ((n[0] && n[2] && n[4]) || (n[2] && n[4] && n[6]))
                              : ((n[0] && n[2] && n[6]) || (n[0] && n[4] && n[6])))
                    continue;
                clear.push_back(i);
            }
            for (std::size_t i : clear)
                img[i] = 0;
            if (!clear.empty()) {
                changed = true;
                keep.clear();
                for (std::size_t i : ink)
                    if (img[i])
                        keep.push_back(i);
                ink.swap(keep);
            }
        }
    }
}

// The skeleton's pixels as paths: from every end or branch point along its
// arms, then what is left (closed loops, lone pixels).
struct Arm {
    std::vector<std::pair<int, int>> pixels;
    bool spur;  // from a free end to a branch point
};

std::vector<Arm> trace(std::vector<unsigned char> img, int w, int h)
{
    const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && img[static_cast<std::size_t>(y) * w + x]; };
    auto degree = [&](int x, int y) {
        int n = 0;
        for (int k = 0; k < 8; ++k)
            n += ink(x + dx[k], y + dy[k]);
        return n;
    };
    std::vector<Arm> paths;
    auto walk = [&](int x, int y, bool from_end) {
        bool branch = false;
        std::vector<std::pair<int, int>> path{{x, y}};
        img[static_cast<std::size_t>(y) * w + x] = 0;
        for (;;) {
            int best = -1;
            // Straight neighbours before diagonal ones keep the path thin.
            for (int k : {0, 2, 4, 6, 1, 3, 5, 7})
                if (ink(x + dx[k], y + dy[k])) {
                    best = k;
                    break;
                }
            if (best < 0)
                break;
            x += dx[best];
            y += dy[best];
            path.push_back({x, y});
            img[static_cast<std::size_t>(y) * w + x] = 0;
            if (degree(x, y) > 1) {
                branch = true;
                break;  // a branch point: its other arms start paths of their own
            }
        }
        paths.push_back({std::move(path), from_end && branch});
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y) && (pass == 1 || degree(x, y) == 1))
                    walk(x, y, pass == 0);
    return paths;
}

struct Blob {
    double cx, cy;
    std::size_t area;
};

// A dot is small and solid: its box no bigger than `side` square, and at
// least this part of the box inked (a diamond fills half of its box, a
// round dot more; a hamza, a thin curl of the same size, less).
constexpr double dot_fill = 0.45;

bool dot_like(double w, double h, double area, double side)
{
    return w > 0 && h > 0 && std::max(w, h) <= side && area >= dot_fill * w * h;
}

// Takes the connected figures that are dots (dot_like, in pixels) out of
// the image.
std::vector<Blob> take_blobs(std::vector<unsigned char> &img, int w, int h, double side)
{
    std::vector<Blob> blobs;
    std::vector<unsigned char> seen(img.size(), 0);
    std::vector<std::size_t> figure, todo;
    for (std::size_t start = 0; start < img.size(); ++start) {
        if (!img[start] || seen[start])
            continue;
        figure.clear();
        todo = {start};
        seen[start] = 1;
        int x1 = w, y1 = h, x2 = -1, y2 = -1;
        while (!todo.empty()) {
            std::size_t i = todo.back();
            todo.pop_back();
            figure.push_back(i);
            int x = static_cast<int>(i % static_cast<std::size_t>(w)), y = static_cast<int>(i / static_cast<std::size_t>(w));
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
                    if (img[j] && !seen[j]) {
                        seen[j] = 1;
                        todo.push_back(j);
                    }
                }
        }
        if (!dot_like(x2 - x1 + 1, y2 - y1 + 1, static_cast<double>(figure.size()), side))
            continue;
        double sx = 0, sy = 0;
        for (std::size_t i : figure) {
            sx += static_cast<double>(i % static_cast<std::size_t>(w));
            sy += static_cast<double>(i / static_cast<std::size_t>(w));
            img[i] = 0;
        }
        blobs.push_back({sx / static_cast<double>(figure.size()), sy / static_cast<double>(figure.size()), figure.size()});
    }
    return blobs;
}

// A dot of a letter drawn as a small mark: a diamond about its centre, its
// size from the dot's area (target units).
Path dot_mark(cad::shape::Point c, double area)
{
    double r = std::max(0.7, std::sqrt(area) / 3);
    return {{c.x - r, c.y}, {c.x, c.y + r}, {c.x + r, c.y}, {c.x, c.y - r}, {c.x - r, c.y}};
}

// One contour of a glyph's outline: its points, box and area (of the
// polygon through all its points, control points too: near enough to tell
// a dot from a stroke).
struct Contour {
    int first, last;
    FT_BBox box;
    double area;
};

std::vector<Contour> contours_of(const FT_Outline &o)
{
    std::vector<Contour> out;
    for (int c = 0, first = 0; c < o.n_contours; first = o.contours[c++] + 1) {
        Contour x{first, o.contours[c], {o.points[first].x, o.points[first].y, o.points[first].x, o.points[first].y}, 0};
        double twice = 0;
        for (int i = first; i <= x.last; ++i) {
            const FT_Vector &a = o.points[i], &n = o.points[i == x.last ? first : i + 1];
            x.box.xMin = std::min(x.box.xMin, a.x), x.box.yMin = std::min(x.box.yMin, a.y);
            x.box.xMax = std::max(x.box.xMax, a.x), x.box.yMax = std::max(x.box.yMax, a.y);
            twice += static_cast<double>(a.x) * static_cast<double>(n.y) - static_cast<double>(n.x) * static_cast<double>(a.y);
        }
        x.area = std::fabs(twice) / 2;
        out.push_back(x);
    }
    return out;
}

FT_Vector centre(const Contour &c) { return {(c.box.xMin + c.box.xMax) / 2, (c.box.yMin + c.box.yMax) / 2}; }

// Whether a point lies inside a contour's polygon (a ray to the right
// crosses it an odd number of times).
bool inside(const FT_Outline &o, const Contour &c, FT_Vector q)
{
    bool in = false;
    for (int i = c.first; i <= c.last; ++i) {
        const FT_Vector &a = o.points[i], &b = o.points[i == c.last ? c.first : i + 1];
        if ((a.y > q.y) != (b.y > q.y) &&
            static_cast<double>(q.x) < static_cast<double>(a.x) + static_cast<double>(b.x - a.x) *
                                                                      static_cast<double>(q.y - a.y) /
                                                                      static_cast<double>(b.y - a.y))
            in = !in;
    }
    return in;
}

}  // namespace

std::vector<Path> OutlineFont::outlines(unsigned glyph, Placement p, double tolerance) const
{
    Flattener f{{}, p, tolerance, {}};
    if (!impl_->load(glyph))
        return {};
    FT_Outline_Funcs funcs{};
    funcs.move_to = Flattener::move_to;
    funcs.line_to = Flattener::line_to;
    funcs.conic_to = Flattener::conic_to;
    funcs.cubic_to = Flattener::cubic_to;
    FT_Outline_Decompose(&impl_->face->glyph->outline, &funcs, &f);
    for (Path &path : f.paths)
        if (!path.empty() && (path.front().x != path.back().x || path.front().y != path.back().y))
            path.push_back(path.front());
    return f.paths;
}

std::vector<Path> OutlineFont::outlines(const Shaped &glyphs, Placement p, double tolerance) const
{
    std::vector<Path> out;
    for (const Placed &g : glyphs.glyphs)
        for (Path &path : outlines(g.glyph, {p.scale, p.shift + g.x}, tolerance)) {
            for (cad::shape::Point &q : path)
                q.y += g.y * p.scale;
            out.push_back(std::move(path));
        }
    return out;
}

std::vector<Path> OutlineFont::skeleton(unsigned glyph, Placement p, int oversample, double dot) const
{
    return skeleton_of({{glyph, 0, 0}}, p, oversample, dot);
}

std::vector<Path> OutlineFont::skeleton(const Shaped &glyphs, Placement p, int oversample, double dot) const
{
    return skeleton_of(glyphs.glyphs, p, oversample, dot);
}

std::vector<Path> OutlineFont::skeleton_of(const std::vector<Placed> &glyphs, Placement p, int oversample,
                                           double dot) const
{
    const double m = oversample;
    // The glyphs' outlines gathered into one, so that their strokes thin as
    // one figure.
    // The dots of the letters are taken from the outlines, one contour
    // each, before the rest is rasterised: dots that touch would run
    // together in the raster.
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    std::vector<Path> out;
    int flags = FT_OUTLINE_NONE;
    for (const Placed &g : glyphs) {
        if (!impl_->load(g.glyph))
            continue;
        const FT_Outline &src = impl_->face->glyph->outline;
        flags = src.flags & FT_OUTLINE_EVEN_ODD_FILL;
        const FT_Pos gx = static_cast<FT_Pos>(std::lround(g.x + p.shift)), gy = static_cast<FT_Pos>(std::lround(g.y));
        const double k = p.scale;
        std::vector<Contour> contours = contours_of(src);
        std::vector<bool> small(contours.size()), is_dot(contours.size(), false);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const Contour &x = contours[c];
            small[c] = dot_like(static_cast<double>(x.box.xMax - x.box.xMin) * k,
                                static_cast<double>(x.box.yMax - x.box.yMin) * k, x.area * k * k, dot);
        }
        for (std::size_t c = 0; c < contours.size(); ++c) {
            // A dot stands apart: no point of it lies within a stroke of the
            // letter (a hole lies within its letter, and some fonts join
            // letters with small pieces laid over their ends).  Dots may
            // touch each other.
            bool apart = small[c];
            for (std::size_t d = 0; d < contours.size() && apart; ++d)
                if (d != c && !small[d])
                    for (int i = contours[c].first; i <= contours[c].last && apart; ++i)
                        if (src.tags[i] & FT_CURVE_TAG_ON)
                            apart = !inside(src, contours[d], src.points[i]);
            if (!apart)
                continue;
            is_dot[c] = true;
            FT_Vector m = centre(contours[c]);
            out.push_back(dot_mark({static_cast<double>(m.x + gx) * k, static_cast<double>(m.y + gy) * k},
                                   contours[c].area * k * k));
        }
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const Contour &x = contours[c];
            bool in_dot = false;  // the hole of a ring-shaped dot
            for (std::size_t d = 0; d < contours.size() && !in_dot; ++d)
                in_dot = is_dot[d] && d != c && inside(src, contours[d], centre(x));
            if (is_dot[c] || in_dot)
                continue;
            for (int i = x.first; i <= x.last; ++i) {
                points.push_back({src.points[i].x + gx, src.points[i].y + gy});
                tags.push_back(src.tags[i]);
            }
            ends.push_back(static_cast<short>(points.size() - 1));
        }
    }
    if (points.empty())
        return out;
    FT_Outline o;
    if (FT_Outline_New(impl_->library, static_cast<FT_UInt>(points.size()), static_cast<FT_Int>(ends.size()), &o) != 0)
        return out;
    std::copy(points.begin(), points.end(), o.points);
    std::copy(tags.begin(), tags.end(), o.tags);
    std::copy(ends.begin(), ends.end(), o.contours);
    o.flags = FT_OUTLINE_OWNER | flags;  // FT_Outline_Done frees what it owns
    FT_Fixed k = static_cast<FT_Fixed>(p.scale * m * 64 * 65536);
    FT_Matrix matrix{k, 0, 0, k};
    FT_Outline_Transform(&o, &matrix);
    FT_BBox box;
    FT_Outline_Get_CBox(&o, &box);
    const int pad = 2;
    long x0 = (box.xMin >> 6) - pad, y0 = (box.yMin >> 6) - pad;
    int w = static_cast<int>(((box.xMax + 63) >> 6) - x0 + pad), h = static_cast<int>(((box.yMax + 63) >> 6) - y0 + pad);
    if (w > 2 * pad && h > 2 * pad && w < 4096 && h < 4096) {
        FT_Outline_Translate(&o, -x0 * 64, -y0 * 64);
        std::vector<unsigned char> gray(static_cast<std::size_t>(w) * h, 0);
        FT_Bitmap bm{};
        bm.rows = static_cast<unsigned>(h);
        bm.width = static_cast<unsigned>(w);
        bm.pitch = w;
        bm.buffer = gray.data();
        bm.num_grays = 256;
        bm.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Outline_Get_Bitmap(impl_->library, &o, &bm);
        for (unsigned char &g : gray)
            g = g >= 110;
        auto to_target = [&](double x, double y) {
            // Row 0 is the top of the bitmap.
            return cad::shape::Point{(static_cast<double>(x0) + x + 0.5) / m,
                                     (static_cast<double>(y0) + (h - 1 - y) + 0.5) / m};
        };
        // Dots that other contours make in the raster become marks too;
        // what is left thins to its skeleton.
        for (const Blob &b : take_blobs(gray, w, h, dot * m))
            out.push_back(dot_mark(to_target(b.cx, b.cy), static_cast<double>(b.area) / (m * m)));
        thin(gray, w, h);
        // Arms shorter than this are the thinning's spurs.
        const std::size_t spur = static_cast<std::size_t>(3 * m);
        for (const Arm &arm : trace(gray, w, h)) {
            if (arm.spur && arm.pixels.size() < spur)
                continue;
            Path path;
            for (auto [x, y] : arm.pixels)
                path.push_back(to_target(x, y));
            // Loose enough to take out the raster's steps.
            out.push_back(simplify(path, std::max(0.8 / m, 0.3)));
        }
    }
    FT_Outline_Done(impl_->library, &o);
    return out;
}

Path simplify(const Path &path, double tolerance)
{
    if (path.size() < 3)
        return path;
    std::vector<bool> keep(path.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, path.size() - 1}};
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        double best = -1;
        std::size_t at = a;
        double lx = path[b].x - path[a].x, ly = path[b].y - path[a].y, len = std::hypot(lx, ly);
        for (std::size_t i = a + 1; i < b; ++i) {
            double d = len > 0 ? std::fabs((path[i].x - path[a].x) * ly - (path[i].y - path[a].y) * lx) / len
                               : std::hypot(path[i].x - path[a].x, path[i].y - path[a].y);
            if (d > best) {
                best = d;
                at = i;
            }
        }
        if (best > tolerance) {
            keep[at] = true;
            todo.push_back({a, at});
            todo.push_back({at, b});
        }
    }
    Path out;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (keep[i])
            out.push_back(path[i]);
    return out;
}

}  // namespace qxfont
