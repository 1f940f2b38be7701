// The dialog's layout (see layout.h).  Deterministic integer pixels; the
// same tile tree always lies out the same way.
#include "platform/cad/dialog/layout.h"
#include "platform/cad/dialog/text_views.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/dialog/runtime.h"

namespace cad::dialog {

using dcl::Tile;
using dcl::TileType;

namespace {

int chars(std::size_t n)
{
    return static_cast<int>(std::min<std::size_t>(n, 200)) * cell_width;
}

// A size as written, in pixels.  Absurd sizes are held to what the host's
// short pixel numbers can carry, so that sums of them stay well within an
// int; a negative or unreadable size gives the fallback.
constexpr double largest_pixels = 32000;

int pixels(double units, double unit, int fallback)
{
    if (!(units >= 0))
        return fallback;
    return static_cast<int>(std::lround(std::min(units * unit, largest_pixels)));
}

int cells_wide(const Tile &t, int fallback)
{
    return pixels(t.real("width", -1), cell_width, fallback);
}

int lines_high(const Tile &t, int fallback)
{
    return pixels(t.real("height", -1), cell_height, fallback);
}

bool row_like(const Tile &t)
{
    switch (t.type) {
    case TileType::Row:
    case TileType::BoxedRow:
    case TileType::RadioRow:
    case TileType::BoxedRadioRow:
    case TileType::Concatenation:
        return true;
    default:
        return false;
    }
}

bool boxed(const Tile &t)
{
    return t.type == TileType::BoxedRow || t.type == TileType::BoxedColumn ||
           t.type == TileType::BoxedRadioRow || t.type == TileType::BoxedRadioColumn;
}

int gap_of(const Tile &t)
{
    return t.type == TileType::Concatenation || t.type == TileType::Paragraph ? 0 : tile_gap;
}

// Room a cluster takes around its children: left, top, right, bottom.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Frame frame_of(const Tile &t)
{
    if (t.type == TileType::Dialog)
        return {box_padding, title_height + box_padding, box_padding, box_padding};
    if (boxed(t))
        return {box_padding, t.label().empty() ? box_padding : cell_height + box_padding / 2,
                box_padding, box_padding};
    return {};
}

std::size_t longest_row(const Tile &t)
{
    std::size_t n = 0;
    for (const auto &r : t.list)
        n = std::max(n, r.size());
    return n;
}

Size leaf_size(const Tile &t)
{
    const std::size_t label = shown_label(t.label()).size();
    switch (t.type) {
    case TileType::Text:
    case TileType::TextPart:
    case TileType::Errtile:
        return {cells_wide(t, 0) > chars(t.value.size()) ? cells_wide(t, 0) : chars(t.value.size()),
                lines_high(t, cell_height)};
    case TileType::Button:
        return {std::max(cells_wide(t, 0), chars(label + 4)), std::max(lines_high(t, 0), control_height)};
    case TileType::Toggle:
    case TileType::RadioButton:
        return {std::max(cells_wide(t, 0), chars(label + 3)), check_height};
    case TileType::EditBox:
    case TileType::PopupList: {
        int label_w = label ? chars(label + 1) : 0;
        int box = t.attribute("edit_width") && t.real("edit_width") > 0
                      ? pixels(t.real("edit_width"), cell_width, 0)
                      : chars(t.type == TileType::PopupList ? std::max<std::size_t>(longest_row(t) + 3, 10) : 12);
        return {std::max(cells_wide(t, 0), label_w + box), control_height};
    }
    case TileType::ListBox: {
        int label_h = label ? cell_height : 0;
        int w = std::max({cells_wide(t, chars(std::min<std::size_t>(longest_row(t) + 2, 40))),
                          chars(label), chars(10)});
        return {w, label_h + lines_high(t, 10 * cell_height)};
    }
    case TileType::Slider:
        return {cells_wide(t, chars(16)), std::max(lines_high(t, 0), check_height)};
    case TileType::Spacer:
        return {cells_wide(t, cell_width), lines_high(t, cell_height / 2)};
    case TileType::Image:
    case TileType::ImageButton: {
        int w = cells_wide(t, -1), h = lines_high(t, -1);
        double aspect = t.real("aspect_ratio", 0);
        if (w < 0 && h >= 0 && aspect > 0)
            w = pixels(h * aspect, 1, -1);
        if (w < 0)
            w = 10 * cell_width;
        if (h < 0)
            h = aspect > 0 ? pixels(w / aspect, 1, -1) : 4 * cell_height;
        return {w, h};
    }
    default:
        return {cells_wide(t, 0), lines_high(t, 0)};
    }
}

bool keeps_width(const Tile &t)
{
    return t.flag("fixed_width") || is_image(t);
}

bool keeps_height(const Tile &t)
{
    return t.flag("fixed_height") || is_image(t);
}

int aligned(int start, int room, int size, const std::string &alignment, bool across_row)
{
    if (alignment == "centered")
        return start + (room - size) / 2;
    if (alignment == (across_row ? "bottom" : "right"))
        return start + room - size;
    if (alignment.empty() && across_row)  // a row centres its tiles by default
        return start + (room - size) / 2;
    return start;
}

void place(const Tile &t, int x, int y, int w, int h, int depth, std::vector<Placed> &out)
{
    out.push_back({&t, x, y, w, h, depth});
    if (!dcl::is_cluster(t.type) || t.children.empty())
        return;
    Frame f = frame_of(t);
    int ix = x + f.left, iy = y + f.top;
    int iw = std::max(0, w - f.left - f.right), ih = std::max(0, h - f.top - f.bottom);
    const int gap = gap_of(t);
    if (row_like(t)) {
        int used = 0, stretchy = 0;
        for (const auto &c : t.children) {
            used += natural_size(*c).width;
            stretchy += keeps_width(*c) ? 0 : 1;
        }
        used += gap * static_cast<int>(t.children.size() - 1);
        int extra = std::max(0, iw - used), given = 0, seen = 0;
        int cx = ix;
        for (const auto &c : t.children) {
            Size n = natural_size(*c);
            int cw = n.width;
            if (!keeps_width(*c) && stretchy > 0) {
                ++seen;
                int share = seen == stretchy ? extra - given : extra / stretchy;
                given += share;
                cw += share;
            }
            int ch = keeps_height(*c) ? n.height : ih;
            int cy = keeps_height(*c) ? aligned(iy, ih, ch, c->text("alignment"), true) : iy;
            place(*c, cx, cy, cw, ch, depth + 1, out);
            cx += cw + gap;
        }
        return;
    }
    int cy = iy;
    for (const auto &c : t.children) {
        Size n = natural_size(*c);
        int cw = keeps_width(*c) ? std::min(n.width, std::max(iw, n.width)) : std::max(iw, n.width);
        int cx = keeps_width(*c) ? aligned(ix, iw, cw, c->text("alignment"), false) : ix;
        place(*c, cx, cy, cw, n.height, depth + 1, out);
        cy += n.height + gap;
    }
}

}  // namespace

Size natural_size(const Tile &t)
{
    if (!dcl::is_cluster(t.type))
        return leaf_size(t);
    Frame f = frame_of(t);
    const int gap = gap_of(t);
    int w = 0, h = 0;
    bool first = true;
    for (const auto &c : t.children) {
        Size n = natural_size(*c);
        if (row_like(t)) {
            w += n.width + (first ? 0 : gap);
            h = std::max(h, n.height);
        } else {
            w = std::max(w, n.width);
            h += n.height + (first ? 0 : gap);
        }
        first = false;
    }
    if (t.type == TileType::Dialog || boxed(t))
        w = std::max(w, chars(shown_label(t.label()).size() + 2));
    w += f.left + f.right;
    h += f.top + f.bottom;
    return {std::max(w, cells_wide(t, 0)), std::max(h, lines_high(t, 0))};
}

Size tile_pixels(const Tile &tile)
{
    return natural_size(tile);
}

std::vector<Placed> lay_out(const Tile &dialog)
{
    std::vector<Placed> out;
    Size n = natural_size(dialog);
    place(dialog, 0, 0, n.width, n.height, 0, out);
    return out;
}

}  // namespace cad::dialog
