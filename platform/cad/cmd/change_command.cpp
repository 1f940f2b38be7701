// CHANGE: "Properties/<Change point>: ".  Properties asks what CHPROP
// asks, and the elevation.  A change point moves the nearer end of each
// line to it, makes each circle pass through it, moves texts and block
// references to it; then every text is asked its style ("Text style:
// STANDARD", "New style or press ENTER for no change: "), height,
// rotation and text (an attribute definition its tag, prompt and default
// value instead), and every block reference its rotation.  Without a
// change point a text or a reference is asked for its new place first.
#include <cmath>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/cmd/property_changes.h"
#include "platform/cad/db/styles.h"

namespace cad::cmd {
namespace {

Group *want(std::vector<Group> &g, int code, Group fallback)
{
    if (Group *x = find_group(g, code))
        return x;
    g.push_back(std::move(fallback));
    return &g.back();
}

// Moves an entity (and its attributes) so that its group 10 lands on p.
void move_to(Entity &e, const Point3 &p)
{
    const Group *at = find_group(e.groups, 10);
    if (!at)
        return;
    transform_in_place(e, Transform::move(p[0] - at->real[0], p[1] - at->real[1], p[2] - at->real[2]));
}

Task change_text(Context &ctx, Entity *e, std::optional<Point3> point)
{
    Database &db = database();
    if (!point) {
        std::optional<Point3> p;
        Task t = get_point(ctx, "\nEnter text insertion point: ", &p, true);
        Call c{t};
        co_await c;
        point = p;
    }
    if (point)
        move_to(*e, *point);
    std::vector<Group> g = e->groups;
    Group *style = want(g, 7, Group::str(7, "STANDARD"));
    say("\nText style: " + style->text);
    for (;;) {
        const Prompt style_prompt{"\nNew style or press ENTER for no change: ", false, false};
        Answer a = co_await ctx.ask(style_prompt);
        if (blank(a))
            break;
        if (std::optional<TextStyle> s = find_style(text_of(a))) {
            style->text = s->name;
            break;
        }
        say("\nCannot find text style " + text_of(a) + ".");
    }
    Group *height = want(g, 40, Group::num(40, 0.2));
    const std::string hprompt = "\nNew height <" + distance_text(height->real[0]) + ">: ";
    std::optional<double> h;
    Task ht = get_distance(ctx, hprompt, nullptr, &h, true);
    Call hc{ht};
    co_await hc;
    if (h && *h > 0)
        height->real[0] = *h;
    Group *rotation = want(g, 50, Group::num(50, 0.0));
    const std::string rprompt = "\nNew rotation angle <" + angle_text(rotation->real[0]) + ">: ";
    std::optional<double> r;
    Task rt = get_angle(ctx, rprompt, nullptr, &r, true);
    Call rc{rt};
    co_await rc;
    if (r)
        rotation->real[0] = *r;
    const std::vector<std::pair<int, const char *>> texts =
        e->type == "ATTDEF" ? std::vector<std::pair<int, const char *>>{{2, "New tag"}, {3, "New prompt"},
                                                                        {1, "New default value"}}
                            : std::vector<std::pair<int, const char *>>{{1, "New text"}};
    for (const auto &[code, what] : texts) {
        Group *t = want(g, code, Group::str(code, ""));
        const Prompt prompt{std::string("\n") + what + " <" + t->text + ">: ", false, true};
        Answer a = co_await ctx.ask(prompt);
        if (!blank(a))
            t->text = text_of(a);
    }
    db.replace(*e, e->layer, std::move(g));
    co_return RTNORM;
}

Task change_insert(Context &ctx, Entity *e, std::optional<Point3> point)
{
    if (!point) {
        std::optional<Point3> p;
        Task t = get_point(ctx, "\nEnter block insertion point: ", &p, true);
        Call c{t};
        co_await c;
        point = p;
    }
    if (point)
        move_to(*e, *point);
    const Group *rot = find_group(e->groups, 50);
    double old = rot ? rot->real[0] : 0;
    const std::string prompt = "\nNew block rotation angle <" + angle_text(old) + ">: ";
    std::optional<double> r;
    const Group *at = find_group(e->groups, 10);
    Point3 base = at ? Point3{at->real[0], at->real[1], at->real[2]} : Point3{};
    Task rt = get_angle(ctx, prompt, &base, &r, true);
    Call rc{rt};
    co_await rc;
    if (r)
        transform_in_place(*e, Transform::rotate(base, *r - old));
    co_return RTNORM;
}

Task change_command(Context &ctx)
{
    std::vector<Entity *> chosen;
    Task selecting = select_editable(ctx, &chosen);
    Call sc{selecting};
    co_await sc;
    if (chosen.empty())
        co_return RTNORM;
    std::optional<Point3> point;
    std::string k;
    Task ask = get_point(ctx, "\nProperties/<Change point>: ", &point, true, {"Properties"}, &k);
    Call ac{ask};
    co_await ac;
    if (k == "Properties") {
        Task change = change_properties(ctx, chosen, true);
        Call cc{change};
        co_await cc;
        co_return RTNORM;
    }
    Database &db = database();
    for (Entity *e : chosen) {
        if (e->type == "LINE" && point) {
            std::vector<Group> g = e->groups;
            Group *a = find_group(g, 10), *b = find_group(g, 11);
            if (!a || !b)
                continue;
            double da = std::hypot(a->real[0] - (*point)[0], a->real[1] - (*point)[1]);
            double dbb = std::hypot(b->real[0] - (*point)[0], b->real[1] - (*point)[1]);
            Group *end = da < dbb ? a : b;
            end->real[0] = (*point)[0];
            end->real[1] = (*point)[1];
            end->real[2] = (*point)[2];
            db.replace(*e, e->layer, std::move(g));
        } else if (e->type == "CIRCLE" && point) {
            std::vector<Group> g = e->groups;
            if (Group *c = find_group(g, 10))
                if (Group *r = find_group(g, 40)) {
                    double radius = std::hypot(c->real[0] - (*point)[0], c->real[1] - (*point)[1]);
                    if (radius > 0)
                        r->real[0] = radius;
                }
            db.replace(*e, e->layer, std::move(g));
        } else if (e->type == "TEXT" || e->type == "ATTDEF") {
            Task t = change_text(ctx, e, point);
            Call tc{t};
            co_await tc;
        } else if (e->type == "INSERT") {
            Task t = change_insert(ctx, e, point);
            Call tc{t};
            co_await tc;
        }
    }
    co_return RTNORM;
}

}  // namespace

void register_change_command() { register_builtin({"CHANGE", change_command}); }

}  // namespace cad::cmd
