// Making and mapping entities for the drawing and editing commands
// (drafting.h).
#include "platform/cad/cmd/drafting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

#include "host/owners.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {

namespace {

constexpr const char *color_names[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

// The entmake list of a record: the type, the current colour and linetype,
// the groups.
ListOwner make_list(const std::string &type, const std::vector<Group> &groups, bool current_properties)
{
    Database &db = database();
    ListOwner list(ads_buildlist(RTDXF0, type.c_str(), 0));
    resbuf *tail = list.get();
    auto add = [&](const Group &g) {
        if (!tail)
            return;
        tail->rbnext = buffer_from_group(db, g);
        tail = tail->rbnext;
    };
    if (current_properties) {
        if (std::optional<int> color = parse_color(var_string("CECOLOR", "BYLAYER")); color && *color != 256)
            add(Group::whole(62, *color));
        std::string ltype = var_string("CELTYPE", "BYLAYER");
        if (upper(ltype) != "BYLAYER")
            add(Group::str(6, ltype));
    }
    for (const Group &g : groups)
        add(g);
    return list;
}

bool is_text(const std::string &t) { return t == "TEXT" || t == "ATTDEF" || t == "ATTRIB"; }

double real_of(const std::vector<Group> &groups, int code, double fallback)
{
    const Group *g = find_group(groups, code);
    return g ? g->real[0] : fallback;
}

Point3 point_of_group(const Group &g) { return {g.real[0], g.real[1], g.real[2]}; }

void set_point(Group &g, const Point3 &p)
{
    g.real[0] = p[0];
    g.real[1] = p[1];
    g.real[2] = p[2];
}

double angle_of_vector(const Point3 &v)
{
    double a = std::atan2(v[1], v[0]);
    if (a < 0)
        a += 2 * std::numbers::pi;
    // A direction a rounding below the X axis is the X axis.
    return a >= 2 * std::numbers::pi - 1e-12 ? 0.0 : a;
}

Point3 along(const Point3 &p, const Point3 &dir, double s)
{
    return {p[0] + dir[0] * s, p[1] + dir[1] * s, p[2] + dir[2] * s};
}

// A text's groups mapped by a mirror, kept readable unless MIRRTEXT asks
// for the mirror image.
void mirror_text(const Entity &e, const Transform &t, std::vector<Group> &g)
{
    Group *p10 = find_group(g, 10);
    if (!p10)
        return;
    Point3 p = point_of_group(*p10);
    double rotation = real_of(g, 50, 0);
    Point3 d{std::cos(rotation), std::sin(rotation), 0}, n{-std::sin(rotation), std::cos(rotation), 0};
    Point3 dm = t.apply_vector(d), nm = t.apply_vector(n);
    Group *gen = find_group(g, 71);
    if (var_short("MIRRTEXT", 1) != 0) {
        // The mirror image: written backwards along the mirrored direction.
        set_point(*p10, t.apply(p));
        if (Group *p11 = find_group(g, 11))
            set_point(*p11, t.apply(point_of_group(*p11)));
        if (Group *r = find_group(g, 50))
            r->real[0] = angle_of_vector({-dm[0], -dm[1], 0});
        else
            g.push_back(Group::num(50, angle_of_vector({-dm[0], -dm[1], 0})));
        if (gen)
            gen->integer ^= 2;
        else
            g.push_back(Group::whole(71, 2));
        return;
    }
    // Readable: the mirrored box holds the text either read the other way
    // along the mirrored baseline, or on it turned over; the one nearer the
    // text's old direction.
    // The box the text's glyphs take, from its start along its baseline.
    std::optional<shape::PlacedText> placed = shape::place_text(e.type, e.groups, false);
    double w = placed ? placed->local_box.x2 : 0, h = real_of(g, 40, 0.2);
    bool reverse = -(dm[0] * d[0] + dm[1] * d[1]) >= dm[0] * d[0] + dm[1] * d[1];
    auto moved = [&](const Point3 &q) {
        double s = (q[0] - p[0]) * d[0] + (q[1] - p[1]) * d[1];
        double u = (q[0] - p[0]) * n[0] + (q[1] - p[1]) * n[1];
        Point3 base = p;
        base[2] = q[2];
        return reverse ? t.apply(along(along(base, d, w - s), n, u)) : t.apply(along(along(base, d, s), n, h - u));
    };
    Point3 new10 = moved(p);
    if (Group *p11 = find_group(g, 11))
        set_point(*p11, moved(point_of_group(*p11)));
    set_point(*p10, new10);
    double new_rotation = angle_of_vector(reverse ? Point3{-dm[0], -dm[1], 0} : dm);
    if (Group *r = find_group(g, 50))
        r->real[0] = new_rotation;
    else
        g.push_back(Group::num(50, new_rotation));
    (void)nm;
    (void)e;
}

}  // namespace

bool append_current_properties(resbuf *list)
{
    if (!list)
        return false;
    resbuf *tail = list;
    while (tail->rbnext)
        tail = tail->rbnext;
    ListOwner extra = make_list("SEQEND", {}, true);  // only the properties after the type
    if (!extra)
        return false;
    tail->rbnext = extra.get()->rbnext;
    extra.get()->rbnext = nullptr;
    return true;
}

Entity *make_entity(const std::string &type, std::vector<Group> groups)
{
    ListOwner list = make_list(type, groups, true);
    if (!list || ads_entmake(list.get()) != RTNORM)
        return nullptr;
    return database().last();
}

Entity *make_complex(const std::string &type, std::vector<Group> groups,
                     const std::vector<std::vector<Group>> &subs, const std::string &sub_type)
{
    ListOwner main = make_list(type, groups, true);
    if (!main || ads_entmake(main.get()) != RTNORM)
        return nullptr;
    for (const std::vector<Group> &s : subs) {
        ListOwner sub = make_list(sub_type, s, false);
        if (!sub || ads_entmake(sub.get()) != RTNORM) {
            ads_entmake(nullptr);
            return nullptr;
        }
    }
    ListOwner end = make_list("SEQEND", {}, false);
    if (!end || ads_entmake(end.get()) != RTNORM)
        return nullptr;
    return database().last();
}

Transform Transform::move(double dx, double dy, double dz)
{
    Transform t;
    t.tx = dx;
    t.ty = dy;
    t.tz = dz;
    return t;
}

Transform Transform::rotate(const Point3 &base, double angle)
{
    Transform t;
    double c = std::cos(angle), s = std::sin(angle);
    t.a = c;
    t.b = -s;
    t.c = s;
    t.d = c;
    t.tx = base[0] - (c * base[0] - s * base[1]);
    t.ty = base[1] - (s * base[0] + c * base[1]);
    return t;
}

Transform Transform::scale(const Point3 &base, double factor)
{
    Transform t;
    t.a = t.d = factor;
    t.tx = base[0] * (1 - factor);
    t.ty = base[1] * (1 - factor);
    t.tz = base[2] * (1 - factor);
    return t;
}

Transform Transform::mirror(const Point3 &p1, const Point3 &p2)
{
    Transform t;
    double alpha = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
    double c = std::cos(2 * alpha), s = std::sin(2 * alpha);
    t.a = c;
    t.b = s;
    t.c = s;
    t.d = -c;
    t.tx = p1[0] - (c * p1[0] + s * p1[1]);
    t.ty = p1[1] - (s * p1[0] - c * p1[1]);
    return t;
}

Point3 Transform::apply(const Point3 &p) const
{
    return {a * p[0] + b * p[1] + tx, c * p[0] + d * p[1] + ty, p[2] + tz};
}

Point3 Transform::apply_vector(const Point3 &v) const { return {a * v[0] + b * v[1], c * v[0] + d * v[1], v[2]}; }

double Transform::factor() const { return std::sqrt(std::fabs(a * d - b * c)); }

double Transform::turn() const { return std::atan2(c, a); }

bool Transform::mirrored() const { return a * d - b * c < 0; }

std::vector<Group> transformed(const Entity &e, const Transform &t)
{
    std::vector<Group> g = e.groups;
    const std::string &type = e.type;
    const double f = t.factor();
    auto map_angle = [&](double angle) {
        return angle_of_vector(t.apply_vector({std::cos(angle), std::sin(angle), 0}));
    };
    if (!is_modelled_type(type)) {
        // Of a record the host does not model only the first point is
        // known, except for the entities drawn through four corners.
        if (Group *p = find_group(g, 10))
            set_point(*p, t.apply(point_of_group(*p)));
        if (is_corner_type(type))
            for (int code : {11, 12, 13})
                if (Group *p = find_group(g, code))
                    set_point(*p, t.apply(point_of_group(*p)));
        return g;
    }
    if (is_text(type) && t.mirrored()) {
        mirror_text(e, t, g);
        if (Group *h = find_group(g, 40))
            h->real[0] *= f;
        return g;
    }
    for (Group &x : g) {
        switch (x.code) {
        case 10:
            if (type == "POLYLINE")
                x.real[2] += t.tz;  // its point only carries the elevation
            else if (type == "LWPOLYLINE") {
                set_point(x, t.apply({x.real[0], x.real[1], 0}));
                x.real[2] = 0;  // a vertex has no Z of its own
            } else
                set_point(x, t.apply(point_of_group(x)));
            break;
        case 11:
            if (type == "MTEXT")
                set_point(x, t.apply_vector(point_of_group(x)));
            else if (type == "LINE" || is_text(type))
                set_point(x, t.apply(point_of_group(x)));
            break;
        case 38:
            if (type == "LWPOLYLINE")
                x.real[0] += t.tz;
            break;
        case 40:
        case 41:
            if (type == "INSERT")
                break;  // 41 is the X scale, below
            if (type == "CIRCLE" || type == "ARC" || is_text(type) || type == "MTEXT" || type == "LWPOLYLINE" ||
                type == "VERTEX" || type == "POLYLINE")
                if (!(is_text(type) && x.code == 41))  // a text's 41 is its width factor
                    x.real[0] *= f;
            break;
        case 43:
            if (type == "LWPOLYLINE")
                x.real[0] *= f;
            break;
        case 42:
            if (type == "LWPOLYLINE" || type == "VERTEX") {
                if (t.mirrored())
                    x.real[0] = -x.real[0];
            }
            break;
        case 50:
            if (type == "ARC" || type == "INSERT" || is_text(type) || type == "POINT" || type == "VERTEX")
                x.real[0] = map_angle(x.real[0]);
            break;
        case 51:
            if (type == "ARC")
                x.real[0] = map_angle(x.real[0]);
            break;
        default: break;
        }
    }
    if (type == "INSERT") {
        for (int code : {41, 42, 43}) {
            Group *s = find_group(g, code);
            if (!s) {
                g.push_back(Group::num(code, 1.0));
                s = &g.back();
            }
            s->real[0] *= f;
            if (code == 42 && t.mirrored())
                s->real[0] = -s->real[0];
        }
        if (!find_group(g, 50) && (t.b != 0 || t.mirrored()))
            g.push_back(Group::num(50, map_angle(0)));
    }
    if (type == "ARC" && t.mirrored()) {
        Group *s = find_group(g, 50), *en = find_group(g, 51);
        if (s && en)
            std::swap(s->real[0], en->real[0]);  // a mirror turns the arc's sense
    }
    if ((is_text(type) || type == "POINT") && !find_group(g, 50) && t.b != 0)
        g.push_back(Group::num(50, map_angle(0)));
    return g;
}

std::vector<Entity *> with_subs(Entity &e)
{
    std::vector<Entity *> out = {&e};
    Database &db = database();
    for (Entity *s = db.next(&e); s && s->owner == e.id; s = db.next(s))
        out.push_back(s);
    return out;
}

void transform_in_place(Entity &e, const Transform &t)
{
    Database &db = database();
    for (Entity *x : with_subs(e))
        db.replace(*x, x->layer, transformed(*x, t));
}

Entity *copy_transformed(const Entity &e, const Transform &t) { return copy_transformed_into(e, t, e.block); }

Entity *copy_transformed_into(const Entity &e, const Transform &t, Block *into)
{
    Database &db = database();
    Entity *main = nullptr;
    for (Entity *x : with_subs(const_cast<Entity &>(e))) {
        Entity copy;
        copy.type = x->type;
        copy.layer = x->layer;
        copy.groups = transformed(*x, t);
        // Extended data goes with the copy; handles in it name the originals.
        Entity *added = db.add_entity(std::move(copy), into, main ? main->id : 0);
        if (!main)
            main = added;
    }
    return main;
}

namespace {

// The answer as a keyword of the list, when it is one.
bool take_keyword(const Answer &a, const std::vector<std::string> &keywords, std::string *keyword)
{
    if (keywords.empty() || !keyword)
        return false;
    if (auto k = keyword_of(a, keywords)) {
        *keyword = *k;
        return true;
    }
    return false;
}

// Asks until accept takes the answer (or Enter, when allowed, or a keyword
// of the list), saying why not after each refusal.
Task ask_until(Context &ctx, std::string prompt, bool enter, std::vector<std::string> keywords,
               std::string *keyword, std::function<bool(const Answer &)> accept, std::string refusal)
{
    if (keyword)
        keyword->clear();
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (enter && blank(a))
            co_return RTNORM;
        if (take_keyword(a, keywords, keyword) || accept(a))
            co_return RTNORM;
        say(refusal);
    }
}

}  // namespace

Task get_point(Context &ctx, std::string prompt, std::optional<Point3> *out, bool enter,
               std::vector<std::string> keywords, std::string *keyword)
{
    out->reset();
    std::string refusal = keywords.empty() ? "\nInvalid point." : "\nPoint or option keyword required.";
    return ask_until(ctx, std::move(prompt), enter, std::move(keywords), keyword,
                     [out](const Answer &a) { return (*out = point_of(a)).has_value(); }, std::move(refusal));
}

Task get_distance(Context &ctx, std::string prompt, const Point3 *base, std::optional<double> *out, bool enter,
                  std::vector<std::string> keywords, std::string *keyword)
{
    out->reset();
    return ask_until(ctx, std::move(prompt), enter, std::move(keywords), keyword,
                     [out, base](const Answer &a) { return (*out = distance_of(a, base)).has_value(); },
                     base ? "\nRequires numeric distance or second point." : "\nRequires numeric distance.");
}

Task get_angle(Context &ctx, std::string prompt, const Point3 *base, std::optional<double> *out, bool enter,
               std::vector<std::string> keywords, std::string *keyword)
{
    out->reset();
    return ask_until(ctx, std::move(prompt), enter, std::move(keywords), keyword,
                     [out, base](const Answer &a) { return (*out = angle_of(a, base)).has_value(); },
                     base ? "\nRequires numeric angle or second point." : "\nRequires numeric angle.");
}

std::optional<double> angle_amount(const Answer &a, const Point3 *base)
{
    constexpr double pi = std::numbers::pi;
    if (a.kind == Answer::Kind::Point || (base && a.kind == Answer::Kind::Text && point_of(a)))
        return angle_of(a, base);
    std::optional<double> v = angle_of(a);
    if (!v)
        return std::nullopt;
    double x = *v - var_real("ANGBASE");
    if (var_short("ANGDIR") == 1)
        x = -x;
    x = std::fmod(x, 2 * pi);
    if (x < 0)
        x += 2 * pi;
    // "-90" is a quarter turn the other way, not three quarters this way.
    bool negative = (a.kind == Answer::Kind::Text && !a.text.empty() && a.text.front() == '-') ||
                    (a.kind == Answer::Kind::Real && a.real < 0) || (a.kind == Answer::Kind::Integer && a.integer < 0);
    if (negative && x > 0)
        x -= 2 * pi;
    return x;
}

Task get_amount(Context &ctx, std::string prompt, const Point3 *base, double *out)
{
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (auto v = angle_amount(a, base)) {
            *out = *v;
            co_return RTNORM;
        }
        say(base ? "\nRequires numeric angle or second point." : "\nRequires numeric angle.");
    }
}

std::vector<Entity *> editable(const SelectionSet &chosen)
{
    Database &db = database();
    std::vector<Entity *> out;
    long locked = 0;
    Table *layers = db.find_table("LAYER");
    for (EntityId id : chosen) {
        Entity *e = db.find(id);
        if (!e || e->deleted)
            continue;
        const TableRecord *layer = layers ? layers->find(e->layer) : nullptr;
        const Group *flags = layer ? find_group(layer->groups, 70) : nullptr;
        if (flags && (flags->integer & 4)) {
            ++locked;
            continue;
        }
        out.push_back(e);
    }
    if (locked)
        say("\n" + std::to_string(locked) + (locked == 1 ? " was" : " were") + " on a locked layer.");
    return out;
}

Task select_editable(Context &ctx, std::vector<Entity *> *out)
{
    SelectionSet chosen;
    Task selecting = select_objects(ctx, &chosen);
    Call selecting_call{selecting};
    co_await selecting_call;
    *out = editable(chosen);
    co_return RTNORM;
}

Task select_with_base(Context &ctx, std::vector<Entity *> *out, std::optional<Point3> *base)
{
    base->reset();
    Task selecting = select_editable(ctx, out);
    Call sc{selecting};
    co_await sc;
    if (out->empty())
        co_return RTNORM;
    Task b = get_point(ctx, "\nBase point: ", base);
    Call bc{b};
    co_await bc;
    co_return RTNORM;
}

Point3 displacement(const Point3 &base, const std::optional<Point3> &second)
{
    if (!second)
        return base;
    return {(*second)[0] - base[0], (*second)[1] - base[1], (*second)[2] - base[2]};
}

std::optional<int> parse_color(const std::string &typed)
{
    // "_red" as the international form of the name, as keywords have one.
    std::string t = upper(!typed.empty() && typed.front() == '_' ? typed.substr(1) : typed);
    if (t == "BYLAYER")
        return 256;
    if (t == "BYBLOCK")
        return 0;
    for (int i = 0; i < 7; ++i)
        if (t == upper(color_names[i]))
            return i + 1;
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int n = std::stoi(t);
    if (n < 0 || n > 256)
        return std::nullopt;
    return n;
}

std::string color_name(int color)
{
    if (color == 256)
        return "BYLAYER";
    if (color == 0)
        return "BYBLOCK";
    if (color >= 1 && color <= 7)
        return std::to_string(color) + " (" + color_names[color - 1] + ")";
    return std::to_string(color);
}

std::optional<Window> drawing_extents()
{
    std::optional<Window> w;
    for_each_selectable([&](Entity &e) {
        std::optional<Extents> x = entity_extents(e);
        if (!x)
            return;
        if (!w)
            w = Window{x->x1, x->y1, x->x2, x->y2};
        w->x1 = std::min(w->x1, x->x1);
        w->y1 = std::min(w->y1, x->y1);
        w->x2 = std::max(w->x2, x->x2);
        w->y2 = std::max(w->y2, x->y2);
    });
    return w;
}

}  // namespace cad::cmd
