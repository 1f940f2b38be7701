// ZOOM: "All/Center/Dynamic/Extents/Previous/Scale(X/XP)/Window/<Realtime>: ".
// The view is VIEWCTR and VIEWSIZE (its height) on a screen of SCREENSIZE's
// proportions.  All shows the limits and whatever lies beyond them,
// Extents the entities (and sets EXTMIN and EXTMAX), Window two corners (a
// point at the first prompt is the first corner), Center a centre and a
// height or a magnification ("2X"), Scale or a bare number a factor of the
// limits' view ("2") or of the current one ("2X"); Previous goes back
// through the last ten views.  Realtime and Dynamic need a pointing
// device on the screen and change nothing here.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

struct View {
    double x, y, height;
};
std::deque<View> previous_views;
long views_generation = -1;  // the drawing the remembered views belong to

double aspect()
{
    auto size = var_point("SCREENSIZE");
    return size[1] > 0 ? size[0] / size[1] : 4.0 / 3.0;
}

View current_view()
{
    auto c = var_point("VIEWCTR");
    return {c[0], c[1], var_real("VIEWSIZE", 9.0)};
}

void set_view(const View &v)
{
    if (views_generation != database().generation()) {
        previous_views.clear();
        views_generation = database().generation();
    }
    previous_views.push_back(current_view());
    if (previous_views.size() > 10)
        previous_views.pop_front();
    set_var_point("VIEWCTR", {v.x, v.y, var_point("VIEWCTR")[2]});
    set_var_real("VIEWSIZE", v.height > 0 ? v.height : 1e-6);
    mark_database_modified(16);
}

View window_view(double x1, double y1, double x2, double y2)
{
    double w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    return {(x1 + x2) / 2, (y1 + y2) / 2, std::max(h, w / aspect())};
}

View limits_view()
{
    auto lo = var_point("LIMMIN"), hi = var_point("LIMMAX");
    return window_view(lo[0], lo[1], hi[0], hi[1]);
}

// A factor typed as "2", "2X" or "2XP" (the last as "X": there is no paper
// space); nothing when it is no factor.
std::optional<std::pair<double, bool>> factor_of(const std::string &typed)
{
    std::string t = upper(typed);
    bool relative = false;
    if (t.size() > 2 && t.substr(t.size() - 2) == "XP") {
        t.resize(t.size() - 2);
        relative = true;
    } else if (t.size() > 1 && t.back() == 'X') {
        t.pop_back();
        relative = true;
    }
    char *end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end || !(v > 0))
        return std::nullopt;
    return std::pair<double, bool>{v, relative};
}

void zoom_factor(double factor, bool relative)
{
    View base = relative ? current_view() : limits_view();
    View v = current_view();
    v.height = base.height / factor;
    set_view(v);
}

Task zoom_command(Context &ctx)
{
    const std::vector<std::string> options = {"All", "Center", "Dynamic", "Extents", "Previous", "Scale", "Window"};
    for (;;) {
        Answer a = co_await ctx.ask("\nAll/Center/Dynamic/Extents/Previous/Scale(X/XP)/Window/<Realtime>: ");
        if (blank(a)) {
            say("\nPress Esc or Enter to exit, or right-click to activate pop-up menu.");
            co_return RTNORM;
        }
        if (a.kind == Answer::Kind::Real || a.kind == Answer::Kind::Integer) {
            double f = a.kind == Answer::Kind::Real ? a.real : static_cast<double>(a.integer);
            if (f > 0) {
                zoom_factor(f, false);
                co_return RTNORM;
            }
        }
        if (auto f = a.kind == Answer::Kind::Text ? factor_of(a.text) : std::nullopt) {
            zoom_factor(f->first, f->second);
            co_return RTNORM;
        }
        std::optional<std::string> k = keyword_of(a, options);
        std::optional<Point3> corner = k ? std::nullopt : point_of(a);
        if (!k && !corner) {
            say("\nInvalid option keyword.");
            continue;
        }
        if (corner || *k == "Window") {
            std::optional<Point3> p1 = corner, p2;
            if (!p1) {
                Task t = get_point(ctx, "\nFirst corner: ", &p1);
                Call c{t};
                co_await c;
            }
            Task t2 = get_point(ctx, "\nOther corner: ", &p2);
            Call c2{t2};
            co_await c2;
            set_view(window_view((*p1)[0], (*p1)[1], (*p2)[0], (*p2)[1]));
        } else if (*k == "All" || *k == "Extents") {
            std::optional<Window> ext = drawing_extents();
            if (ext) {
                set_var_point("EXTMIN", {ext->x1, ext->y1, 0});
                set_var_point("EXTMAX", {ext->x2, ext->y2, 0});
            }
            if (*k == "All") {
                auto lo = var_point("LIMMIN"), hi = var_point("LIMMAX");
                Window w{lo[0], lo[1], hi[0], hi[1]};
                if (ext)
                    w = {std::min(w.x1, ext->x1), std::min(w.y1, ext->y1), std::max(w.x2, ext->x2),
                         std::max(w.y2, ext->y2)};
                set_view(window_view(w.x1, w.y1, w.x2, w.y2));
            } else if (ext) {
                set_view(window_view(ext->x1, ext->y1, ext->x2, ext->y2));
            } else {
                set_view(limits_view());
            }
        } else if (*k == "Center") {
            std::optional<Point3> c;
            Task t = get_point(ctx, "\nCenter point: ", &c);
            Call tc{t};
            co_await tc;
            for (;;) {
                const std::string prompt = "\nMagnification or Height <" + distance_text(current_view().height) + ">: ";
                Answer m = co_await ctx.ask(prompt);
                View v{(*c)[0], (*c)[1], current_view().height};
                if (!blank(m)) {
                    std::string typed = text_of(m);
                    std::optional<std::pair<double, bool>> f = factor_of(typed);
                    if (!f) {
                        say("\nRequires numeric value.");
                        continue;
                    }
                    v.height = f->second ? current_view().height / f->first : f->first;
                }
                set_view(v);
                break;
            }
        } else if (*k == "Previous") {
            if (views_generation != database().generation() || previous_views.empty()) {
                say("\nNo previous view saved.");
            } else {
                View v = previous_views.back();
                previous_views.pop_back();
                set_var_point("VIEWCTR", {v.x, v.y, var_point("VIEWCTR")[2]});
                set_var_real("VIEWSIZE", v.height);
            }
        } else if (*k == "Scale") {
            for (;;) {
                Answer s = co_await ctx.ask("\nEnter scale factor (nX or nXP): ");
                if (auto f = factor_of(text_of(s))) {
                    zoom_factor(f->first, f->second);
                    break;
                }
                say("\nRequires a scale factor.");
            }
        }
        co_return RTNORM;
    }
}

}  // namespace

void register_zoom_command()
{
    previous_views.clear();
    views_generation = -1;
    register_builtin({"ZOOM", zoom_command});
}

}  // namespace cad::cmd
