// MSLIDE: "Slide file <name>: " writes the current view as a slide file
// (".sld" added to a name without an extension): the lines, arcs, circles,
// polylines, points and texts (their letters' strokes) of the visible
// layers, block references' entities where the references put them, each
// in its colour, on a screen of SCREENSIZE's pixels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/select/curves.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/slide/slide_writer.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

// Pixels 0 to high_x across and 0 to high_y up; what lies beyond is held
// at the edge.
struct Screen {
    double cx, cy, units_per_pixel;
    int high_x, high_y;
    slide::Point to_pixels(double x, double y) const
    {
        double px = (x - cx) / units_per_pixel + high_x / 2.0;
        double py = (y - cy) / units_per_pixel + high_y / 2.0;
        return {static_cast<int>(std::lround(std::clamp(px, 0.0, static_cast<double>(high_x)))),
                static_cast<int>(std::lround(std::clamp(py, 0.0, static_cast<double>(high_y))))};
    }
};

// The colour an entity is drawn in: its own, its layer's when BYLAYER, the
// reference's when BYBLOCK.
int colour_of(const Entity &e, int block_colour)
{
    const Group *g = find_group(e.groups, 62);
    int c = g ? static_cast<int>(g->integer) : 256;
    if (c == 0)
        return block_colour;
    if (c != 256)
        return std::abs(c);
    Table *layers = database().find_table("LAYER");
    const TableRecord *layer = layers ? layers->find(e.layer) : nullptr;
    const Group *lc = layer ? find_group(layer->groups, 62) : nullptr;
    return lc ? static_cast<int>(std::labs(lc->integer)) : 7;
}

bool visible_layer(const std::string &name)
{
    Table *layers = database().find_table("LAYER");
    const TableRecord *layer = layers ? layers->find(name) : nullptr;
    if (!layer)
        return true;
    const Group *c = find_group(layer->groups, 62), *f = find_group(layer->groups, 70);
    return !(c && c->integer < 0) && !(f && (f->integer & 1));
}

struct Drawer {
    const Screen &screen;
    slide::Slide &out;
    int depth = 0;

    void vector(const Transform &t, Pt a, Pt b, int colour)
    {
        Point3 pa = t.apply({a.x, a.y, 0}), pb = t.apply({b.x, b.y, 0});
        out.elements.push_back({slide::Element::Vector, colour,
                                {screen.to_pixels(pa[0], pa[1]), screen.to_pixels(pb[0], pb[1])}});
    }

    void curve(const Transform &t, const Curve &c, int colour)
    {
        if (c.kind == Curve::Segment) {
            vector(t, c.a, c.b, colour);
            return;
        }
        double span = c.full ? 2 * std::numbers::pi : std::fmod(c.end - c.start + 4 * std::numbers::pi, 2 * std::numbers::pi);
        // Chords short enough to look round at the slide's size.
        double pixels = c.radius * t.factor() / screen.units_per_pixel;
        int steps = std::clamp(static_cast<int>(span * pixels / 4), 8, 256);
        Pt prev = c.at_angle(c.start);
        for (int i = 1; i <= steps; ++i) {
            Pt next = c.at_angle(c.start + span * i / steps);
            vector(t, prev, next, colour);
            prev = next;
        }
    }

    void entity(const Entity &e, const Transform &t, int block_colour)
    {
        if (e.deleted || !visible_layer(e.layer))
            return;
        int colour = colour_of(e, block_colour);
        if (e.type == "POINT") {
            if (const Group *g = find_group(e.groups, 10))
                vector(t, {g->real[0], g->real[1]}, {g->real[0], g->real[1]}, colour);
            return;
        }
        if (e.type == "INSERT" && depth < 16) {
            ads_matrix m;
            Block *block = insert_matrix(e, m);
            if (!block)
                return;
            Transform inner;
            inner.a = t.a * m[0][0] + t.b * m[1][0];
            inner.b = t.a * m[0][1] + t.b * m[1][1];
            inner.c = t.c * m[0][0] + t.d * m[1][0];
            inner.d = t.c * m[0][1] + t.d * m[1][1];
            inner.tx = t.a * m[0][3] + t.b * m[1][3] + t.tx;
            inner.ty = t.c * m[0][3] + t.d * m[1][3] + t.ty;
            ++depth;
            for (EntityId id : block->entities)
                if (const Entity *in = database().find(id); in && !in->is_sub_entity() && in->type != "ATTDEF")
                    entity(*in, inner, colour);
            --depth;
            return;
        }
        if (std::optional<shape::PlacedText> text = shape::place_text(e, true)) {
            for (const shape::Polyline &stroke : text->strokes)
                for (std::size_t i = 0; i + 1 < stroke.size(); ++i)
                    vector(t, {stroke[i].x, stroke[i].y}, {stroke[i + 1].x, stroke[i + 1].y}, colour);
            return;
        }
        for (const Curve &c : curves_of(e))
            curve(t, c, colour);
    }
};

std::string drawing_base_name()
{
    std::string name = var_string("DWGNAME", "Drawing.dwg");
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Task mslide_command(Context &ctx)
{
    const Prompt prompt{"\nSlide file <" + drawing_base_name() + ">: ", false, true};
    Answer a = co_await ctx.ask(prompt);
    std::string name = a.is_enter() ? drawing_base_name() : text_of(a);
    if (std::filesystem::path(name).extension().empty())
        name += ".sld";
    auto size = var_point("SCREENSIZE");
    Screen screen;
    screen.high_x = std::max(2, static_cast<int>(size[0])) - 1;
    screen.high_y = std::max(2, static_cast<int>(size[1])) - 1;
    auto centre = var_point("VIEWCTR");
    screen.cx = centre[0];
    screen.cy = centre[1];
    screen.units_per_pixel = std::max(var_real("VIEWSIZE", 9.0), 1e-9) / screen.high_y;
    slide::Slide out;
    out.high_x = screen.high_x;
    out.high_y = screen.high_y;
    out.aspect = static_cast<double>(screen.high_x + 1) / (screen.high_y + 1);
    Drawer drawer{screen, out};
    for_each_selectable([&](Entity &e) { drawer.entity(e, Transform{}, 7); });
    slide::WriteResult written = slide::write_slide(out);
    if (!written.ok()) {
        say("\nCannot make the slide: " + written.error + ".");
        co_return RTNORM;
    }
    std::ofstream file(name, std::ios::binary);
    const std::string &bytes = written.bytes;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        say("\nCannot write " + name + ".");
    co_return RTNORM;
}

}  // namespace

void register_mslide_command() { register_builtin({"MSLIDE", mslide_command}); }

}  // namespace cad::cmd
