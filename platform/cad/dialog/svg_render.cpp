// A dialog drawn as SVG: the layout of layout.h, each tile in a group that
// names its type and key, the text of every tile (labels, values, list
// rows, their tabs at the list's tab stops, button labels), image tiles
// with their fills and vectors clipped to the tile.  Disabled tiles are drawn grey, the focused tile dashed.
// Integer coordinates and a fixed order make the output the same for the
// same dialog.
#include <algorithm>
#include <cstdlib>

#include "platform/cad/dialog/layout.h"
#include "platform/cad/dialog/runtime.h"
#include "platform/cad/dialog/text_views.h"
#include "platform/cad/input/input.h"

namespace cad::dialog {

using dcl::Tile;
using dcl::TileType;

namespace {

constexpr int baseline = 12;   // from the top of a text line
constexpr const char *face = "#d4d0c8", *ink = "#000000", *grey = "#808080";

// Code page 1256 text as XML character data: UTF-8, markup escaped, the
// control characters XML does not allow shown as spaces.
std::string xml(std::string_view cp1256)
{
    std::string out;
    for (char ch : cp1256_to_utf8(cp1256)) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            out += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
        }
    }
    return out;
}

std::string num(int v)
{
    return std::to_string(v);
}

struct Svg {
    std::string out;

    void rect(int x, int y, int w, int h, const std::string &fill, const std::string &stroke,
              const std::string &extra = {})
    {
        out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(std::max(w, 0)) +
               "\" height=\"" + num(std::max(h, 0)) + "\" fill=\"" + fill + "\" stroke=\"" + stroke +
               "\"" + extra + "/>\n";
    }
    void text(int x, int y, std::string_view s, const char *color, const char *anchor = "start")
    {
        out += "<text x=\"" + num(x) + "\" y=\"" + num(y + baseline) + "\" fill=\"" + color +
               "\" text-anchor=\"" + anchor + "\">" + xml(s) + "</text>\n";
    }
    void line(int x1, int y1, int x2, int y2, const std::string &color)
    {
        out += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
               num(y2) + "\" stroke=\"" + color + "\"/>\n";
    }
};

// The background colour of an image tile, from its color attribute.
int image_background(const Tile &t)
{
    static const std::pair<const char *, int> words[] = {
        {"dialog_line", LINELCOLOR},     {"dialog_foreground", LINELCOLOR},
        {"dialog_background", BGLCOLOR}, {"graphics_background", DBGLCOLOR},
        {"graphics_foreground", DFGLCOLOR}, {"black", 0}, {"red", 1}, {"yellow", 2},
        {"green", 3}, {"cyan", 4}, {"blue", 5}, {"magenta", 6}, {"white", 7},
    };
    std::string c = t.text("color", "0");
    for (const auto &[word, color] : words)
        if (c == word)
            return color;
    return static_cast<int>(t.integer("color", 0));
}

void draw_image(Svg &svg, const Dialog &d, const Tile &t, const Placed &p)
{
    Size size = tile_pixels(t);
    int x = p.x + (p.width - size.width) / 2, y = p.y + (p.height - size.height) / 2;
    svg.out += "<svg x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(size.width) +
               "\" height=\"" + num(size.height) + "\" viewBox=\"0 0 " + num(size.width) + " " +
               num(size.height) + "\">\n";
    svg.rect(0, 0, size.width, size.height, color_rgb(image_background(t)), "none");
    const TileState *s = d.find_state(&t);
    if (s) {
        for (const ImageElement &e : s->image) {
            const std::string color = color_rgb(e.color);
            const auto &c = e.coords;
            if (e.kind == ImageElement::Rectangle && c.size() == 4) {
                svg.rect(c[0], c[1], c[2], c[3], color, "none");
            } else if (e.kind == ImageElement::Vector && c.size() == 4) {
                svg.line(c[0], c[1], c[2], c[3], color);
            } else if (e.kind == ImageElement::Polygon) {
                std::string points;
                for (std::size_t i = 0; i + 1 < c.size(); i += 2)
                    points += (points.empty() ? "" : " ") + num(c[i]) + "," + num(c[i + 1]);
                svg.out += "<polygon points=\"" + points + "\" fill=\"" + color + "\"/>\n";
            }
        }
        if (s->flipped)
            svg.rect(0, 0, size.width, size.height, "#ffffff", "none",
                     " fill-opacity=\"0.5\" class=\"flipped\"");
    }
    svg.out += "</svg>\n";
    svg.rect(x, y, size.width, size.height, "none", ink);
}

// The tab stops of a list in pixels from its left edge.
std::vector<int> pixel_tab_stops(const Tile &t)
{
    std::vector<int> stops;
    for (double v : tab_stops(t))
        stops.push_back(static_cast<int>(v * cell_width));
    return stops;
}

// A list row whose tabs move the text on to the next tab stop.
void row_text(Svg &svg, int x, int y, std::string_view row, const std::vector<int> &stops,
              const char *color)
{
    int offset = 0;
    while (true) {
        std::size_t tab = row.find('\t');
        std::string_view part = row.substr(0, tab);
        if (!part.empty())
            svg.text(x + offset, y, part, color);
        if (tab == std::string_view::npos)
            return;
        row.remove_prefix(tab + 1);
        int end = offset + static_cast<int>(part.size()) * cell_width;
        auto next = std::find_if(stops.begin(), stops.end(), [&](int s) { return s > end; });
        offset = next != stops.end() ? *next : (end / (8 * cell_width) + 1) * 8 * cell_width;
    }
}

void draw_tile(Svg &svg, const Dialog &d, const Placed &p)
{
    const Tile &t = *p.tile;
    const char *color = effectively_enabled(t) ? ink : grey;
    const std::string label = shown_label(t.label());
    const int mid = p.y + (p.height - cell_height) / 2;
    switch (t.type) {
    case TileType::Dialog:
        svg.rect(p.x, p.y, p.width, p.height, face, ink);
        svg.rect(p.x, p.y, p.width, title_height, "#0a246a", ink);
        svg.text(p.x + box_padding, p.y + 3, label.empty() ? d.name : label, "#ffffff");
        break;
    case TileType::BoxedRow:
    case TileType::BoxedColumn:
    case TileType::BoxedRadioRow:
    case TileType::BoxedRadioColumn:
        svg.rect(p.x + 2, p.y + cell_height / 2, p.width - 4, p.height - cell_height / 2, "none", grey);
        if (!label.empty())
            svg.text(p.x + box_padding, p.y, label, color);
        break;
    case TileType::Text:
    case TileType::TextPart:
    case TileType::Errtile:
        svg.text(p.x, mid, t.value, t.type == TileType::Errtile ? "#c00000" : color);
        break;
    case TileType::Button:
        svg.rect(p.x, p.y, p.width, p.height, face, ink, " rx=\"2\"");
        svg.text(p.x + p.width / 2, mid, label, color, "middle");
        break;
    case TileType::Toggle:
        svg.rect(p.x, mid + 2, 12, 12, "#ffffff", color);
        if (t.value == "1")
            svg.text(p.x + 6, mid, "x", color, "middle");
        svg.text(p.x + 18, mid, label, color);
        break;
    case TileType::RadioButton:
        svg.out += "<circle cx=\"" + num(p.x + 6) + "\" cy=\"" + num(mid + 8) +
                   "\" r=\"6\" fill=\"#ffffff\" stroke=\"" + color + "\"/>\n";
        if (t.value == "1")
            svg.out += "<circle cx=\"" + num(p.x + 6) + "\" cy=\"" + num(mid + 8) + "\" r=\"3\" fill=\"" +
                       color + "\"/>\n";
        svg.text(p.x + 18, mid, label, color);
        break;
    case TileType::EditBox:
    case TileType::PopupList: {
        int label_w = label.empty() ? 0 : static_cast<int>(label.size() + 1) * cell_width;
        label_w = std::min(label_w, p.width / 2);
        if (!label.empty())
            svg.text(p.x, mid, label, color);
        svg.rect(p.x + label_w, p.y + 2, p.width - label_w, p.height - 4, "#ffffff", grey);
        std::string shown = t.value;
        if (t.type == TileType::PopupList) {
            std::vector<int> rows = selected_rows(t);
            shown = rows.empty() ? std::string() : t.list[static_cast<std::size_t>(rows[0])];
            svg.text(p.x + p.width - 10, mid, "v", color, "middle");
        }
        svg.text(p.x + label_w + 4, mid, shown, color);
        break;
    }
    case TileType::ListBox: {
        int top = p.y;
        if (!label.empty()) {
            svg.text(p.x, top, label, color);
            top += cell_height;
        }
        svg.rect(p.x, top, p.width, p.y + p.height - top, "#ffffff", grey);
        std::vector<int> rows = selected_rows(t);
        const std::vector<int> stops = pixel_tab_stops(t);
        int fit = std::max(0, (p.y + p.height - top) / cell_height);
        for (std::size_t i = 0; i < t.list.size() && static_cast<int>(i) < fit; ++i) {
            int y = top + static_cast<int>(i) * cell_height;
            bool on = std::find(rows.begin(), rows.end(), static_cast<int>(i)) != rows.end();
            if (on)
                svg.rect(p.x + 1, y, p.width - 2, cell_height, "#0a246a", "none");
            row_text(svg, p.x + 4, y, t.list[i], stops, on ? "#ffffff" : color);
        }
        break;
    }
    case TileType::Slider: {
        long lo = t.integer("min_value", 0), hi = t.integer("max_value", 10000);
        long v = std::clamp(t.value.empty() ? lo : std::strtol(t.value.c_str(), nullptr, 10),
                            std::min(lo, hi), std::max(lo, hi));
        int knob = hi == lo ? 0 : static_cast<int>((v - lo) * (p.width - 8) / (hi - lo));
        svg.line(p.x, p.y + p.height / 2, p.x + p.width, p.y + p.height / 2, grey);
        svg.rect(p.x + knob, p.y + 2, 8, p.height - 4, face, color);
        break;
    }
    case TileType::Image:
    case TileType::ImageButton:
        draw_image(svg, d, t, p);
        break;
    default:
        break;
    }
    if (d.focus == &t)
        svg.rect(p.x - 1, p.y - 1, p.width + 2, p.height + 2, "none", ink,
                 " stroke-dasharray=\"2,2\" class=\"focus\"");
}

}  // namespace

std::string render_svg(const Dialog &dialog)
{
    std::vector<Placed> placed = lay_out(*dialog.root);
    const Placed &whole = placed.front();
    Svg svg;
    svg.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(whole.width) +
              "\" height=\"" + num(whole.height) + "\" viewBox=\"0 0 " + num(whole.width) + " " +
              num(whole.height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    // Each tile's group closes when the next tile is not inside it.
    std::vector<int> open;
    for (const Placed &p : placed) {
        while (!open.empty() && open.back() >= p.depth) {
            svg.out += "</g>\n";
            open.pop_back();
        }
        svg.out += "<g data-type=\"" + std::string(dcl::type_name(p.tile->type)) + "\"";
        if (!p.tile->key().empty())
            svg.out += " data-key=\"" + xml(p.tile->key()) + "\"";
        svg.out += ">\n";
        open.push_back(p.depth);
        draw_tile(svg, dialog, p);
    }
    for (std::size_t i = 0; i < open.size(); ++i)
        svg.out += "</g>\n";
    return svg.out + "</svg>\n";
}

}  // namespace cad::dialog
