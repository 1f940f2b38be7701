// Pictures: the PNG's size and its strokes where the entities are, windows
// and sizes, pictures of nothing, the three formats, and files written whole
// or not at all.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "plot_fixture.h"

namespace qx_test {
namespace {

using cad::plot::Format;
using cad::plot::PictureOptions;
using cad::plot::PictureResult;
using cad::plot::Rgb;

std::string file_text(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t count(const std::string &haystack, const std::string &needle)
{
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// The strongest colour about where a point of the world falls (a thin line
// covers parts of two pixels); white off the picture.
Rgb darkest(const Pixels &px, const cad::plot::View &view, double x, double y)
{
    cad::plot::Point p = view.to_picture({x, y});
    Rgb best{255, 255, 255};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const long cx = std::lround(p.x) + dx, cy = std::lround(p.y) + dy;
            if (cx < 0 || cy < 0 || cx >= px.width || cy >= px.height)
                continue;
            Rgb c = px.at(static_cast<int>(cx), static_cast<int>(cy));
            if (c.r + c.g + c.b < best.r + best.g + best.b)
                best = c;
        }
    return best;
}

bool inked(const Pixels &px, const cad::plot::View &view, double x, double y)
{
    return darkest(px, view, x, y) != Rgb{255, 255, 255};
}

using PictureTest = PlotTest;

TEST_F(PictureTest, APngShowsTheStrokesWhereTheEntitiesAre)
{
    layer("RED", 1);
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 20, 0)}, "RED");
    add("CIRCLE", {Group::pt(10, 10, 5), Group::num(40, 5), Group::whole(62, 5)});
    add("POINT", {Group::pt(10, 4, 6), Group::whole(62, 3)});
    add("TEXT", {Group::pt(10, 1, 8), Group::num(40, 1), Group::str(1, "IT")});
    cad::plot::Sketch sketch = cad::plot::sketch_drawing();
    PictureResult r = cad::plot::write_picture(path("d.png"), sketch, {});
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_FALSE(r.empty);
    // The extents, 20 by 10, fill the longer side less the margins, and the
    // other side follows their proportions.
    EXPECT_EQ(r.view.width, cad::plot::default_long_side);
    EXPECT_EQ(r.view.height, 832);
    Pixels px = read_png(path("d.png"));
    ASSERT_EQ(px.width, r.view.width);
    ASSERT_EQ(px.height, r.view.height);
    auto at = [&](double x, double y) { return darkest(px, r.view, x, y); };
    auto hue = [](Rgb c) {
        int top = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
        if (top - low < 100)
            return top < 128 ? 'k' : 'w';
        return c.r == top && c.g == low && c.b == low ? 'r' : c.b == top && c.r == low && c.g == low ? 'b'
             : c.g == top && c.r == low && c.b == low ? 'g' : '?';
    };
    EXPECT_EQ(hue(at(3, 0)), 'r');
    EXPECT_EQ(hue(at(10, 10)), 'b');  // the top of the circle
    EXPECT_EQ(hue(at(15, 5)), 'b');   // its right
    EXPECT_EQ(hue(at(4, 6)), 'g');    // the point's dot
    EXPECT_EQ(hue(at(10, 5)), 'w');
    // Every inked pixel lies on one of the entities: the text's ink in its
    // box, black (white on the screen) on the paper.
    int stray = 0, text = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            if (px.white(x, y))
                continue;
            double wx = (x - r.view.dx) / r.view.scale, wy = (r.view.dy - y) / r.view.scale;
            double tol = 3 / r.view.scale;
            bool on_line = std::fabs(wy) <= tol && wx >= -tol && wx <= 20 + tol;
            bool on_circle = std::fabs(std::hypot(wx - 10, wy - 5) - 5) <= tol;
            bool on_point = std::hypot(wx - 4, wy - 6) <= tol;
            bool in_text = wx >= 1 - tol && wx <= 3 && wy >= 8 - tol && wy <= 9 + tol;
            text += in_text;
            stray += !(on_line || on_circle || on_point || in_text);
        }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(text, 20);
}

TEST_F(PictureTest, SizesAndWindowsChooseWhatIsShown)
{
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 10, 10)});
    add("LINE", {Group::pt(10, 100, 100), Group::pt(11, 110, 100)});
    cad::plot::Sketch sketch = cad::plot::sketch_drawing();
    PictureOptions o;
    o.width = 300;
    o.height = 200;
    PictureResult r = cad::plot::write_picture(path("s.png"), sketch, o);
    ASSERT_TRUE(r.written) << r.error;
    Pixels px = read_png(path("s.png"));
    EXPECT_EQ(px.width, 300);
    EXPECT_EQ(px.height, 200);
    // The extents, 110 by 100, are centred and fill the height less its margins.
    cad::plot::Point lo = r.view.to_picture({0, 0}), hi = r.view.to_picture({110, 100});
    EXPECT_NEAR(lo.y - hi.y, 200 - 2 * 6, 1e-9);
    EXPECT_NEAR((lo.x + hi.x) / 2, 150, 1e-9);

    // A window shows only what lies in it, without a margin.
    o = {};
    o.window = window(-5, -5, 15, 5);
    r = cad::plot::write_picture(path("w.svg"), sketch, o);
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.view.width, 1600);
    EXPECT_EQ(r.view.height, 800);
    EXPECT_EQ(count(file_text(path("w.svg")), "<path"), 1u);
    EXPECT_NEAR(r.view.to_picture({-5, 5}).x, 0, 1e-9);
    EXPECT_NEAR(r.view.to_picture({15, -5}).y, 800, 1e-9);
}

// Strokes that reach far beyond the picture keep their course on it (a
// window on a detail of long lines and a large circle), and a drawing of
// extents out of all measure is drawn whole.
TEST_F(PictureTest, StrokesFarBeyondThePictureKeepTheirCourse)
{
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1e6, 2e6)});
    add("LWPOLYLINE", {Group::whole(90, 3), Group::whole(70, 0), Group::pt(10, 1e6, 1), Group::pt(10, 0, 1),
                       Group::num(42, 0.5), Group::pt(10, -1, 0)});
    add("CIRCLE", {Group::pt(10, 1e6 + 8, 5), Group::num(40, 1e6)});
    PictureOptions o;
    o.window = window(0, 0, 10, 10);
    o.width = o.height = 400;
    PictureResult r = cad::plot::write_picture(path("detail.png"), cad::plot::sketch_drawing(), o);
    ASSERT_TRUE(r.written) << r.error;
    Pixels px = read_png(path("detail.png"));
    for (double x : {0.5, 2.0, 4.5})
        EXPECT_TRUE(inked(px, r.view, x, 2 * x)) << "the long line at x " << x;
    EXPECT_FALSE(inked(px, r.view, 3, 3));
    for (double x : {2.0, 9.0})
        EXPECT_TRUE(inked(px, r.view, x, 1)) << "the polyline's long segment at x " << x;
    for (double y : {1.0, 5.0, 9.0})
        EXPECT_TRUE(inked(px, r.view, 8, y)) << "the circle's side at y " << y;

    cad::install_database(std::make_unique<cad::Database>());
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 1e305)});
    add("LINE", {Group::pt(10, -1e306, -1e306), Group::pt(11, 1e306, 1e306)});
    r = cad::plot::write_picture(path("vast.png"), cad::plot::sketch_drawing(), {});
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.view.width, 1600);
    EXPECT_EQ(r.view.height, 1600);
    px = read_png(path("vast.png"));
    EXPECT_TRUE(inked(px, r.view, 0, 1e305));
    EXPECT_TRUE(inked(px, r.view, 0, -1e305));
    EXPECT_TRUE(inked(px, r.view, 5e305, 5e305));
}

// Points as PDMODE and PDSIZE show them: a figure of a size in drawing units,
// or a part of the picture's height.
TEST_F(PictureTest, PointsShowAsTheirStyleSays)
{
    struct Case {
        int mode;
        double size;
        std::vector<std::pair<double, double>> ink, blank;
    };
    const Case cases[] = {
        {0, 2, {{0, 0}}, {{0.5, 0.5}, {0.5, 0}}},                      // a dot
        {1, 2, {}, {{0, 0}, {0.5, 0.5}}},                                // nothing
        {2, 2, {{0.9, 0}, {0, -0.9}}, {{0.5, 0.5}, {1.2, 0}}},           // a cross
        {3, 2, {{0.5, 0.5}, {-0.9, 0.9}}, {{0.5, 0}, {0, 0.5}}},         // an X
        {4, 2, {{0, 0.9}}, {{0, -0.5}, {0.5, 0}}},                       // a tick upwards
        {33, 2, {{1, 0}, {0, -1}, {0.7071, 0.7071}}, {{0.5, 0}, {0.9, 0.9}}},  // a circle alone
        {66, 2, {{0.9, 0}, {1, 0.5}, {-0.5, -1}}, {{0.5, 0.5}, {1.2, 0}}},     // a cross in a square
        {2, 0, {{0.4, 0}}, {{0.7, 0}}},        // a twentieth of the height: 1.04 units
        {2, -25, {{2.4, 0}}, {{2.9, 0}}},      // a quarter: 5.2 units
    };
    for (const Case &c : cases) {
        cad::install_database(std::make_unique<cad::Database>());
        ASSERT_TRUE(cad::set_var_short("PDMODE", static_cast<short>(c.mode)));
        ASSERT_TRUE(cad::set_var_real("PDSIZE", c.size));
        add("LINE", {Group::pt(10, -10, -10), Group::pt(11, 10, -10)});
        add("LINE", {Group::pt(10, -10, 10), Group::pt(11, 10, 10)});
        add("POINT", {Group::pt(10, 0, 0)});
        cad::plot::Sketch sketch = cad::plot::sketch_drawing();
        EXPECT_EQ(sketch.runs.size(), c.mode == 1 ? 2u : 3u) << c.mode;
        PictureOptions o;
        o.width = o.height = 400;
        PictureResult r = cad::plot::write_picture(path("p.png"), sketch, o);
        ASSERT_TRUE(r.written) << r.error;
        Pixels px = read_png(path("p.png"));
        for (auto [x, y] : c.ink)
            EXPECT_TRUE(inked(px, r.view, x, y)) << "PDMODE " << c.mode << " PDSIZE " << c.size << " at " << x << "," << y;
        for (auto [x, y] : c.blank)
            EXPECT_FALSE(inked(px, r.view, x, y)) << "PDMODE " << c.mode << " PDSIZE " << c.size << " at " << x << "," << y;
    }
}

TEST_F(PictureTest, APictureOfNothingIsBlankAndSaysSo)
{
    PictureResult r = cad::plot::write_picture(path("e.png"), cad::plot::sketch_drawing(), {});
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_TRUE(r.empty);
    Pixels px = read_png(path("e.png"));
    ASSERT_EQ(px.width, cad::plot::empty_width);
    ASSERT_EQ(px.height, cad::plot::empty_height);
    for (int y = 0; y < px.height; y += 7)
        for (int x = 0; x < px.width; x += 7)
            ASSERT_TRUE(px.white(x, y)) << x << "," << y;

    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 1)});
    PictureOptions o;
    o.window = window(100, 100, 200, 150);
    r = cad::plot::write_picture(path("far.svg"), cad::plot::sketch_drawing(), o);
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_TRUE(r.empty);
    EXPECT_EQ(count(file_text(path("far.svg")), "<path"), 0u);
}

TEST_F(PictureTest, EachFormatByItsExtension)
{
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 1)});
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 1)});
    cad::plot::Sketch sketch = cad::plot::sketch_drawing();
    for (const char *name : {"a.PNG", "a.svg", "a.Pdf"})
        ASSERT_TRUE(cad::plot::write_picture(path(name), sketch, {}).written) << name;
    EXPECT_EQ(file_text(path("a.PNG")).substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::string svg = file_text(path("a.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"1600px\" height=\"1600px\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_EQ(count(svg, "<path"), 2u);
    std::string pdf = file_text(path("a.Pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 1600 1600 ]"), std::string::npos);
    EXPECT_EQ(cad::plot::format_of("x.jpg"), std::nullopt);
    EXPECT_EQ(cad::plot::format_of("x.png/y"), std::nullopt);
    EXPECT_EQ(cad::plot::format_of("x"), std::nullopt);
}

TEST_F(PictureTest, AFileIsWrittenWholeOrNotAtAll)
{
    add("LINE", {Group::pt(10, 0, 0), Group::pt(11, 1, 1)});
    cad::plot::Sketch sketch = cad::plot::sketch_drawing();
    const std::string target = path("keep.png");
    ASSERT_TRUE(cad::plot::write_picture(target, sketch, {}).written);
    const std::string before = file_text(target);
    add("CIRCLE", {Group::pt(10, 0, 0), Group::num(40, 3)});
    sketch = cad::plot::sketch_drawing();

    // The disk fills up half-way: the old picture stays, and no
    // temporary file is left beside it.
    cad::dxf::simulate_write_failure_after(100);
    PictureResult r = cad::plot::write_picture(target, sketch, {});
    cad::dxf::simulate_write_failure_after(-1);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.error.find("cannot write " + target), 0u) << r.error;
    EXPECT_EQ(file_text(target), before);

    struct Case {
        std::string file;
        PictureOptions options;
        const char *why;
    };
    PictureOptions huge;
    huge.width = cad::plot::max_side + 1;
    huge.height = 10;
    PictureOptions flat;
    flat.window = window(0, 0, 5, 0);
    const Case cases[] = {
        {path("no/such/folder/x.png"), {}, "No such file or directory"},
        {path("keep.png/x.svg"), {}, "Not a directory"},
        {path("x.gif"), {}, "a picture is a .png, .svg or .pdf file"},
        {path("x.png"), huge, "a picture is 1 to 16384 pixels each way"},
        {path("x.png"), flat, "a window has two corners of different x and y"},
    };
    for (const Case &c : cases) {
        r = cad::plot::write_picture(c.file, sketch, c.options);
        EXPECT_FALSE(r.written) << c.file;
        EXPECT_EQ(r.error.find("cannot write " + c.file + ": "), 0u) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep.png"});
}

}  // namespace
}  // namespace qx_test
