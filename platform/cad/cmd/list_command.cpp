// LIST: the selected entities in the host's own layout, an INSERT or a
// POLYLINE followed by its ATTRIBs or VERTEXes and SEQEND.  Each entity opens with its type, layer, space
// and handle; then its properties by name, in current units:
//
//                   TEXT      Layer: 0
//                             Space: Model space
//                    Handle = E
//   Style = STANDARD    Font file = txt
//             start point, X=   1.0000  Y=   2.0000  Z=   0.0000
//             height    0.5000
//             text First line
//             rotation angle     30
//             width scale factor    1.0000
//             obliquing angle      0
//             generation normal
//
// A LINE gives its points, length and angle; a CIRCLE or ARC its center,
// radius and angles with its circumference, area or length; a POINT where
// it is; an LWPOLYLINE whether it is closed, its area and length or
// perimeter (arcs counted as arcs), then every vertex with its bulge and
// widths; a POLYLINE the same from the VERTEX entities after it, which
// list themselves; an MTEXT its place, size, attachment, direction and
// contents.
// Groups the layout does not name follow as "group N  value".  Text is shown
// byte for byte, except the bytes a terminal cannot show: control bytes
// (below 32) and byte 127, the first byte of every Arabic escape pair, are
// written as \xHH (two upper-case hexadecimal digits) and a backslash as
// \\, so the notation reads back unambiguously.  Bytes from 128 up are code
// page 1256 characters and pass as they are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"

namespace cad::cmd {
namespace {

std::string visible_text(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string right(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string point_text(const Group &g)
{
    return "X=" + right(distance_text(g.real[0]), 9) + "  Y=" + right(distance_text(g.real[1]), 9) +
           "  Z=" + right(distance_text(g.real[2]), 9);
}

// The layout of one entity: the lines written, and the groups they showed.
class Listing {
public:
    explicit Listing(const Entity &e) : e_(e) {}

    const Group *take(int code)
    {
        shown_.insert(code);
        return find_group(e_.groups, code);
    }
    void line(const std::string &text) { say("\n" + text); }
    void property(const std::string &label, const std::string &value)
    {
        line("          " + label + " " + value);
    }
    void point(int code, const std::string &label)
    {
        if (const Group *g = take(code))
            line(right(label + ",", 24) + " " + point_text(*g));
    }
    void distance(int code, const std::string &label, double otherwise = NAN)
    {
        const Group *g = take(code);
        if (g || !std::isnan(otherwise))
            property(label, right(distance_text(g ? g->real[0] : otherwise), 9));
    }
    // A length or area worked out from the groups.
    void measure(const std::string &label, double value)
    {
        property(label, right(distance_text(value), 9));
    }
    void angle(int code, const std::string &label)
    {
        const Group *g = take(code);
        property(label, right(angle_text(g ? g->real[0] : 0.0), 6));
    }
    void real(int code, const std::string &label, double otherwise)
    {
        const Group *g = take(code);
        property(label, right(distance_text(g ? g->real[0] : otherwise), 9));
    }
    void text(int code, const std::string &label)
    {
        if (const Group *g = take(code))
            property(label, visible_text(g->text));
    }
    long integer(int code, long otherwise = 0)
    {
        const Group *g = take(code);
        return g ? g->integer : otherwise;
    }
    // Every group the layout did not name.
    void rest()
    {
        for (const Group &g : e_.groups) {
            if (shown_.count(g.code))
                continue;
            std::string value;
            switch (value_kind(g.code)) {
            case ValueKind::Real: value = distance_text(g.real[0]); break;
            case ValueKind::Point: value = point_text(g); break;
            case ValueKind::Short:
            case ValueKind::Long: value = std::to_string(g.integer); break;
            default: value = visible_text(g.text); break;
            }
            property("group " + std::to_string(g.code), value);
        }
    }

private:
    const Entity &e_;
    std::set<int> shown_;
};

std::string font_file_of(const std::string &style)
{
    const Table *styles = database().find_table("STYLE");
    const TableRecord *r = styles ? styles->find(style) : nullptr;
    const Group *font = r ? find_group(r->groups, 3) : nullptr;
    return font ? font->text : std::string();
}

// The justification a text's groups 72 and 73 name, and the label of its
// alignment point.
std::string justification(long horizontal, long vertical)
{
    static const char *const baseline[] = {"left", "center", "right", "aligned", "middle", "fit"};
    static const char *const rows[] = {"", "bottom", "middle", "top"};
    static const char *const columns[] = {"left", "center", "right"};
    if (vertical >= 1 && vertical <= 3 && horizontal >= 0 && horizontal <= 2)
        return std::string(rows[vertical]) + " " + columns[horizontal];
    if (vertical == 0 && horizontal >= 0 && horizontal <= 5)
        return baseline[horizontal];
    return std::to_string(horizontal) + "," + std::to_string(vertical);
}

// TEXT, ATTDEF and ATTRIB.
void list_text(Listing &l, const std::string &type)
{
    const Group *style = l.take(7);
    const std::string name = style ? style->text : "STANDARD";
    l.line("Style = " + visible_text(name) + "    Font file = " + visible_text(font_file_of(name)));
    const long horizontal = l.integer(72), vertical = l.integer(73);
    const bool left = horizontal == 0 && vertical == 0;
    l.point(10, left ? "start point" : "first point");
    if (!left)
        l.point(11, "alignment point");
    else
        l.take(11);
    l.distance(40, "height");
    l.text(1, type == "ATTRIB" ? "value" : type == "ATTDEF" ? "default value" : "text");
    l.text(2, "tag");
    l.text(3, "prompt");
    l.angle(50, "rotation angle");
    l.real(41, "width scale factor", 1.0);
    l.angle(51, "obliquing angle");
    if (!left)
        l.property("justification", justification(horizontal, vertical));
    if (type != "TEXT") {
        const long flags = l.integer(70);
        std::string names;
        if (flags & 1) names += " invisible";
        if (flags & 2) names += " constant";
        if (flags & 4) names += " verify";
        if (flags & 8) names += " preset";
        l.property("flags", names.empty() ? "normal" : names.substr(1));
    }
    const long generation = l.integer(71);
    l.property("generation", generation == 0 ? "normal"
                             : generation == 2 ? "backward"
                             : generation == 4 ? "upside down"
                                               : "backward upside down");
}

void list_line(Listing &l, const Entity &e)
{
    const Group *from = find_group(e.groups, 10);
    const Group *to = find_group(e.groups, 11);
    l.point(10, "from point");
    l.point(11, "to point");
    if (!from || !to)
        return;
    const double dx = to->real[0] - from->real[0], dy = to->real[1] - from->real[1],
                 dz = to->real[2] - from->real[2];
    l.line("          Length = " + right(distance_text(std::sqrt(dx * dx + dy * dy + dz * dz)), 9) +
           ",  Angle in XY Plane = " + right(angle_text(std::atan2(dy, dx)), 6));
    l.line("                  Delta X = " + right(distance_text(dx), 9) + ", Delta Y = " +
           right(distance_text(dy), 9) + ", Delta Z = " + right(distance_text(dz), 9));
}

void list_insert(Listing &l)
{
    if (const Group *name = l.take(2))
        l.line("       Block Name: \"" + visible_text(name->text) + "\"");
    l.point(10, "at point");
    l.real(41, "X scale factor", 1.0);
    l.real(42, "Y scale factor", 1.0);
    l.angle(50, "rotation angle");
    l.real(43, "Z scale factor", 1.0);
    if (l.integer(66) != 0)
        l.property("attributes", "follow");
}

void list_circle(Listing &l, const Entity &e)
{
    l.point(10, "center point");
    const Group *radius = find_group(e.groups, 40);
    l.distance(40, "radius");
    if (!radius)
        return;
    const double r = radius->real[0];
    if (e.type == "CIRCLE") {
        l.measure("circumference", 2 * M_PI * r);
        l.measure("area", M_PI * r * r);
        return;
    }
    l.angle(50, "start angle");
    l.angle(51, "end angle");
    const Group *from = find_group(e.groups, 50);
    const Group *to = find_group(e.groups, 51);
    double sweep = (to ? to->real[0] : 0.0) - (from ? from->real[0] : 0.0);
    sweep = std::fmod(sweep, 2 * M_PI);
    if (sweep <= 0)
        sweep += 2 * M_PI;
    l.measure("length", r * sweep);
}

struct Vertex {
    double x, y;
    double bulge = 0;
};

// Whether a polyline is closed, its area (as if closed) and its length, or
// the perimeter of a closed one, arcs counted as arcs.
void list_outline(Listing &l, const std::vector<Vertex> &vertices, bool closed)
{
    l.line("          " + std::string(closed ? "Closed" : "Open"));
    double area = 0, length = 0;
    const std::size_t segments = closed || vertices.empty() ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex &a = vertices[i];
        const Vertex &b = vertices[(i + 1) % vertices.size()];
        area += a.x * b.y - b.x * a.y;  // the chords, closing one included
        if (i >= segments)
            continue;
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (a.bulge == 0 || chord == 0) {
            length += chord;
            continue;
        }
        // The arc's angle is four times the bulge's arc tangent; the
        // segment between arc and chord is added on the bulge's side.
        const double angle = 4 * std::atan(a.bulge);
        const double radius = chord / (2 * std::sin(std::fabs(angle) / 2));
        length += radius * std::fabs(angle);
        area += radius * radius * (angle - std::sin(angle));
    }
    l.measure("area", std::fabs(area) / 2);
    l.measure(closed ? "perimeter" : "length", length);
}

// A vertex's width at its start and end and its bulge, by name.
void vertex_property(Listing &l, const Group &g)
{
    l.property(g.code == 40 ? "  starting width" : g.code == 41 ? "  ending width" : "  bulge",
               right(distance_text(g.real[0]), 9));
}

// The outline, then every vertex with its bulge and widths.
void list_lwpolyline(Listing &l, const Entity &e)
{
    std::vector<Vertex> vertices;
    for (const Group &g : e.groups) {
        if (g.code == 10)
            vertices.push_back({g.real[0], g.real[1]});
        else if (g.code == 42 && !vertices.empty())
            vertices.back().bulge = g.real[0];
    }
    const bool closed = (l.integer(70) & 1) != 0;
    list_outline(l, vertices, closed);
    if (const Group *width = l.take(43))
        l.line("    Constant width " + right(distance_text(width->real[0]), 9));
    for (const Group &g : e.groups) {
        if (g.code == 10)
            l.line("          at point " + point_text(g));
        else if (g.code == 40 || g.code == 41 || g.code == 42)
            vertex_property(l, g);
    }
    for (int code : {10, 40, 41, 42, 90, 91})
        l.take(code);
}

// The outline of the VERTEX entities that follow; each lists itself.
void list_polyline(Listing &l, const Entity &e)
{
    Database &db = database();
    std::vector<Vertex> vertices;
    for (const Entity *v = db.next(&e); v && v->owner == e.id && v->type == "VERTEX"; v = db.next(v)) {
        const Group *at = find_group(v->groups, 10);
        const Group *bulge = find_group(v->groups, 42);
        if (at)
            vertices.push_back({at->real[0], at->real[1], bulge ? bulge->real[0] : 0.0});
    }
    list_outline(l, vertices, (l.integer(70) & 1) != 0);
    l.take(10);  // a placeholder point: the vertices hold the outline
    l.take(66);
}

void list_vertex(Listing &l)
{
    l.point(10, "at point");
    for (int code : {40, 41, 42})
        if (const Group *g = l.take(code))
            vertex_property(l, *g);
}

void list_mtext(Listing &l)
{
    const Group *style = l.take(7);
    l.line("Style = " + visible_text(style ? style->text : "STANDARD"));
    l.point(10, "insertion point");
    l.distance(40, "text height");
    l.distance(41, "width");
    static const char *const attachments[] = {"top left",      "top center",    "top right",
                                              "middle left",   "middle center", "middle right",
                                              "bottom left",   "bottom center", "bottom right"};
    const long attachment = l.integer(71, 1);
    l.property("attachment", attachment >= 1 && attachment <= 9 ? attachments[attachment - 1]
                                                               : std::to_string(attachment));
    l.angle(50, "rotation angle");
    static const char *const directions[] = {"", "left to right", "", "top to bottom", "",
                                             "by style"};
    if (const Group *direction = l.take(72))
        l.property("direction", direction->integer >= 1 && direction->integer <= 5 &&
                                        *directions[direction->integer]
                                    ? directions[direction->integer]
                                    : std::to_string(direction->integer));
    l.point(11, "X-axis direction");
    l.text(1, "contents");
}

void list_entity(const Entity &e)
{
    Listing l(e);
    std::string type = std::string(18, ' ') + e.type;
    type.resize(std::max<std::size_t>(type.size() + 1, 28), ' ');
    l.line(type + "Layer: " + visible_text(e.layer));
    l.line(std::string(28, ' ') + "Space: " + (l.integer(67) ? "Paper space" : "Model space"));
    l.line("                   Handle = " + handle_text(e.handle));
    if (const Group *color = l.take(62))
        l.property("color", color->integer == 256 ? "BYLAYER"
                            : color->integer == 0 ? "BYBLOCK"
                                                  : std::to_string(color->integer));
    l.text(6, "linetype");
    if (e.type == "TEXT" || e.type == "ATTDEF" || e.type == "ATTRIB")
        list_text(l, e.type);
    else if (e.type == "LINE")
        list_line(l, e);
    else if (e.type == "INSERT")
        list_insert(l);
    else if (e.type == "MTEXT")
        list_mtext(l);
    else if (e.type == "CIRCLE" || e.type == "ARC")
        list_circle(l, e);
    else if (e.type == "POINT")
        l.point(10, "at point");
    else if (e.type == "LWPOLYLINE")
        list_lwpolyline(l, e);
    else if (e.type == "POLYLINE")
        list_polyline(l, e);
    else if (e.type == "VERTEX")
        list_vertex(l);
    l.take(210);  // the extrusion direction is the plan view's
    l.rest();
}

Task list_command(Context &ctx)
{
    SelectionSet chosen;
    Task selecting = select_objects(ctx, &chosen);
    Call selecting_call{selecting};
    co_await selecting_call;
    Database &db = database();
    for (EntityId id : chosen) {
        const Entity *e = db.find(id);
        if (!e || e->deleted)
            continue;
        list_entity(*e);
        for (const Entity *s = db.next(e); s && s->owner == e->id; s = db.next(s))
            list_entity(*s);
    }
    co_return RTNORM;
}

}  // namespace

void register_list_command() { register_builtin({"LIST", list_command}); }

}  // namespace cad::cmd
