// RECTANG: a closed polyline of four sides from two opposite corners.
//   "Chamfer/Elevation/Fillet/Thickness/Width/<First corner>: ", "Other corner: "
// The options set what the next rectangles take (and are kept for the
// session): chamfer distances ("First chamfer distance for rectangles
// <0.0000>: ", "Second ..."), a fillet radius ("Fillet radius for rectangles
// <0.0000>: "), the elevation, the thickness and the width.
#include <cmath>
#include <numbers>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"

namespace cad::cmd {
namespace {

struct Settings {
    double chamfer1 = 0, chamfer2 = 0, fillet = 0, elevation = 0, thickness = 0, width = 0;
};
Settings settings;

Task ask_setting(Context &ctx, const char *what, double *value)
{
    const std::string prompt = std::string("\n") + what + " <" + distance_text(*value) + ">: ";
    std::optional<double> v;
    Task t = get_distance(ctx, prompt, nullptr, &v, true);
    Call c{t};
    co_await c;
    if (v)
        *value = *v;
    co_return RTNORM;
}

void make_rectangle(const Point3 &a, const Point3 &b)
{
    double x1 = std::min(a[0], b[0]), x2 = std::max(a[0], b[0]);
    double y1 = std::min(a[1], b[1]), y2 = std::max(a[1], b[1]);
    double w = x2 - x1, h = y2 - y1;
    struct V {
        double x, y, bulge;
    };
    std::vector<V> v;
    const Settings &s = settings;
    Point3 corners[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
    // The sides leaving and entering each corner, counterclockwise.
    const double dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    bool round = s.fillet > 0 && 2 * s.fillet <= std::min(w, h);
    bool cut = !round && (s.chamfer1 > 0 || s.chamfer2 > 0) && s.chamfer1 + s.chamfer2 <= std::min(w, h);
    for (int i = 0; i < 4; ++i) {
        const double *in = dirs[(i + 3) % 4], *out = dirs[i];
        const Point3 &c = corners[i];
        if (round || cut) {
            double before = round ? s.fillet : s.chamfer1, after = round ? s.fillet : s.chamfer2;
            // A quarter circle counterclockwise: bulge tan(90°/4).
            v.push_back({c[0] - in[0] * before, c[1] - in[1] * before, round ? std::tan(std::numbers::pi / 8) : 0});
            v.push_back({c[0] + out[0] * after, c[1] + out[1] * after, 0});
        } else {
            v.push_back({c[0], c[1], 0});
        }
    }
    std::vector<Group> g = {Group::whole(90, static_cast<long>(v.size())), Group::whole(70, 1),
                            Group::num(43, s.width)};
    if (s.elevation != 0 || a[2] != 0)
        g.push_back(Group::num(38, s.elevation != 0 ? s.elevation : a[2]));
    if (s.thickness != 0)
        g.push_back(Group::num(39, s.thickness));
    for (const V &p : v) {
        g.push_back(Group::pt(10, p.x, p.y, 0));
        if (p.bulge != 0)
            g.push_back(Group::num(42, p.bulge));
    }
    make_entity("LWPOLYLINE", std::move(g));
}

Task rectang_command(Context &ctx)
{
    for (;;) {
        std::optional<Point3> first;
        std::string k;
        Task t = get_point(ctx, "\nChamfer/Elevation/Fillet/Thickness/Width/<First corner>: ", &first, false,
                           {"Chamfer", "Elevation", "Fillet", "Thickness", "Width"}, &k);
        Call tc{t};
        co_await tc;
        if (k == "Chamfer") {
            Task a = ask_setting(ctx, "First chamfer distance for rectangles", &settings.chamfer1);
            Call ac{a};
            co_await ac;
            settings.chamfer2 = settings.chamfer1;
            Task b = ask_setting(ctx, "Second chamfer distance for rectangles", &settings.chamfer2);
            Call bc{b};
            co_await bc;
            settings.fillet = 0;
            continue;
        }
        if (!k.empty()) {
            double *value = k == "Elevation" ? &settings.elevation : k == "Fillet" ? &settings.fillet
                            : k == "Thickness" ? &settings.thickness : &settings.width;
            const char *what = k == "Elevation" ? "Elevation for rectangles" : k == "Fillet" ? "Fillet radius for rectangles"
                               : k == "Thickness" ? "Thickness for rectangles" : "Width for rectangles";
            Task a = ask_setting(ctx, what, value);
            Call ac{a};
            co_await ac;
            if (k == "Fillet")
                settings.chamfer1 = settings.chamfer2 = 0;
            continue;
        }
        std::optional<Point3> other;
        for (;;) {
            Task o = get_point(ctx, "\nOther corner: ", &other);
            Call oc{o};
            co_await oc;
            if ((*other)[0] != (*first)[0] && (*other)[1] != (*first)[1])
                break;
            say("\nThe corners must differ in X and in Y.");
        }
        make_rectangle(*first, *other);
        co_return RTNORM;
    }
}

}  // namespace

void register_rectang_command()
{
    settings = Settings{};
    register_builtin({"RECTANG", rectang_command});
}

}  // namespace cad::cmd
