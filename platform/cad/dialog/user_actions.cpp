// What the user's actions do in the open dialog, as the host's dialogs
// behave: typing into an edit box and leaving it calls its action with
// reason 2 when the value changed, Enter there calls it with reason 1 (and
// presses the default button when the box allows accept), a click calls a
// button's action with reason 1, toggles flip, radio buttons choose within
// their cluster, list selections give reason 1, and a double click gives
// reason 1 and then reason 4.  A slider takes typed values too: typed and
// left it is dragged there (reason 3), with Enter it is set (reason 1).
// A tile without an action of its own gets the dialog's default action;
// "accept" and "cancel" buttons without either close the dialog with 1 and
// 0, and Esc presses the is_cancel button.
#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/cad/core/host_state.h"
#include "platform/cad/dialog/runtime.h"

namespace cad::dialog {

using dcl::Tile;
using dcl::TileType;

bool run_action(Dialog &dialog, Tile &tile, int reason, long x, long y)
{
    const TileState *own = dialog.find_state(&tile);
    CLIENTFUNC action = own && own->action ? own->action : dialog.default_action;
    if (!action)
        return false;
    std::string value = tile_value(tile);
    std::vector<char> buffer(value.begin(), value.end());
    buffer.push_back('\0');
    ads_callback_packet packet{};
    packet.dialog = &dialog;
    packet.tile = &tile;
    packet.value = buffer.data();
    packet.client_data = own ? own->client_data : nullptr;
    packet.reason = reason;
    packet.x = x;
    packet.y = y;
    action(&packet);
    return true;
}

namespace {

void close(Dialog &dialog, int status)
{
    dialog.done = true;
    dialog.status = status;
}

std::string where(const Dialog &dialog, std::string_view key)
{
    return "tile \"" + std::string(key) + "\" of dialog " + dialog.name;
}

// "an edit box", "a toggle": the tile's kind in a message.
std::string a_kind(const Tile &tile)
{
    std::string name(dcl::type_name(tile.type));
    std::replace(name.begin(), name.end(), '_', ' ');
    return (std::string_view("aeiou").find(name[0]) != std::string_view::npos ? "an " : "a ") + name;
}

// The next tile after `from` that the Tab key would reach, round the dialog.
const Tile *next_tab_stop(Dialog &dialog, const Tile *from)
{
    std::vector<const Tile *> stops;
    std::size_t at = 0;
    dialog.root->for_each([&](const Tile &t, int) {
        if (&t == from)
            at = stops.size();
        if (dcl::is_active(t.type) && t.flag("is_tab_stop", true) && effectively_enabled(t))
            stops.push_back(&t);
    });
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Tile *t = stops[(at + i) % stops.size()];
        if (t != from)
            return t;
    }
    return from;
}

// A button pressed: its action or the default action, else the standard
// closing of the retirement buttons.
void press_button(Dialog &dialog, Tile &button, long x = 0, long y = 0)
{
    dialog.focus = &button;
    if (run_action(dialog, button, CBR_SELECT, x, y))
        return;
    if (button.key() == "accept")
        close(dialog, DLGOK);
    else if (button.key() == "cancel" || button.flag("is_cancel"))
        close(dialog, DLGCANCEL);
}

Tile *find_button(Dialog &dialog, std::string_view flag)
{
    Tile *found = nullptr;
    dialog.root->for_each([&](Tile &t, int) {
        if (!found && (t.type == TileType::Button || t.type == TileType::ImageButton) &&
            t.flag(flag))
            found = &t;
    });
    return found;
}

// Enter where the tile allows accept presses the default button.
void accept_from(Dialog &dialog, const Tile &tile)
{
    if (dialog.done || !tile.flag("allow_accept"))
        return;
    Tile *button = find_button(dialog, "is_default");
    if (button && effectively_enabled(*button))
        press_button(dialog, *button);
}

std::optional<std::string> slider_value(const Tile &slider, std::string_view text)
{
    long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size())
        return std::nullopt;
    long lo = slider.integer("min_value", 0), hi = slider.integer("max_value", 10000);
    if (lo > hi)
        std::swap(lo, hi);
    if (v < lo || v > hi)
        return std::nullopt;
    return std::to_string(v);
}

std::optional<std::string> type_into(Dialog &dialog, Tile &tile, const InputEvent &event)
{
    const bool enter = event.action == DialogAction::Enter;
    if (tile.type == TileType::Slider) {
        std::optional<std::string> v = slider_value(tile, event.value);
        if (!v)
            return where(dialog, tile.key()) + " takes a whole number from " +
                   tile.text("min_value", "0") + " to " + tile.text("max_value", "10000");
        tile.value = *v;
        dialog.focus = &tile;
        run_action(dialog, tile, enter ? CBR_SELECT : CBR_DRAG);
        return std::nullopt;
    }
    if (!is_edit_box(tile))
        return where(dialog, tile.key()) + " is " + a_kind(tile) + ", not an edit box";
    std::string old = tile.value;
    set_value(dialog, tile, event.value);
    dialog.state(&tile).contents_selected = false;
    dialog.focus = &tile;
    if (enter) {
        run_action(dialog, tile, CBR_SELECT);
        accept_from(dialog, tile);
    } else {
        dialog.focus = next_tab_stop(dialog, &tile);
        if (tile.value != old)
            run_action(dialog, tile, CBR_LOST_FOCUS);
    }
    return std::nullopt;
}

std::optional<std::string> click(Dialog &dialog, Tile &tile)
{
    switch (tile.type) {
    case TileType::Button:
        press_button(dialog, tile);
        return std::nullopt;
    case TileType::ImageButton: {
        // A click without a position lands in the middle of the picture.
        Size size = tile_pixels(tile);
        press_button(dialog, tile, size.width / 2, size.height / 2);
        return std::nullopt;
    }
    case TileType::Toggle:
        tile.value = tile.value == "1" ? "0" : "1";
        dialog.focus = &tile;
        run_action(dialog, tile, CBR_SELECT);
        return std::nullopt;
    case TileType::RadioButton: {
        set_value(dialog, tile, "1");
        dialog.focus = &tile;
        // The button's own action and its cluster's both answer; the
        // default action only when neither has one.
        Tile *cluster = tile.parent && is_radio_cluster(*tile.parent) ? tile.parent : nullptr;
        const TileState *own = dialog.find_state(&tile);
        const TileState *group = cluster ? dialog.find_state(cluster) : nullptr;
        bool own_action = own && own->action, group_action = group && group->action;
        if (own_action || !group_action)
            run_action(dialog, tile, CBR_SELECT);
        if (group_action && !dialog.done)
            run_action(dialog, *cluster, CBR_SELECT);
        return std::nullopt;
    }
    default:
        return where(dialog, tile.key()) + " is " + a_kind(tile) + ", which cannot be clicked";
    }
}

std::optional<std::string> select(Dialog &dialog, Tile &tile, const InputEvent &event)
{
    if (!is_list(tile))
        return where(dialog, tile.key()) + " is " + a_kind(tile) + ", not a list";
    const bool twice = event.action == DialogAction::DoubleClick;
    if (twice && tile.type != TileType::ListBox)
        return where(dialog, tile.key()) + " is a popup list, which cannot be double-clicked";
    std::vector<int> rows = event.rows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        if (r < 0 || static_cast<std::size_t>(r) >= tile.list.size())
            return where(dialog, tile.key()) + " has no row " + std::to_string(r) + " (it has " +
                   std::to_string(tile.list.size()) + ")";
    if (rows.size() > 1 && !(tile.type == TileType::ListBox && tile.flag("multiple_select")))
        return where(dialog, tile.key()) + " takes one row at a time";
    std::string value;
    for (int r : rows)
        value += (value.empty() ? "" : " ") + std::to_string(r);
    tile.value = value;
    dialog.focus = &tile;
    // A double click selects first; its own reason follows, committing
    // the selection.
    run_action(dialog, tile, CBR_SELECT);
    if (twice && !dialog.done) {
        run_action(dialog, tile, CBR_DOUBLE_CLICK);
        accept_from(dialog, tile);
    }
    return std::nullopt;
}

}  // namespace

void cancel_by_user(Dialog &dialog)
{
    Tile *button = find_button(dialog, "is_cancel");
    if (button && effectively_enabled(*button)) {
        dialog.focus = button;
        if (run_action(dialog, *button, CBR_SELECT))
            return;
    }
    close(dialog, DLGCANCEL);
}

std::optional<std::string> apply_user_action(Dialog &dialog, const InputEvent &event)
{
    switch (event.action) {
    case DialogAction::Snapshot:
        transcript().write(snapshot(dialog));
        return std::nullopt;
    case DialogAction::Form:
        transcript().write(terminal_form(dialog));
        return std::nullopt;
    case DialogAction::Render: {
        std::ofstream out(event.value, std::ios::binary | std::ios::trunc);
        out << render_svg(dialog);
        out.close();
        if (!out)
            return "cannot write the picture of dialog " + dialog.name + " to " + event.value;
        return std::nullopt;
    }
    case DialogAction::Cancel:
        cancel_by_user(dialog);
        return std::nullopt;
    default:
        break;
    }
    Tile *tile = find_tile(dialog, event.text);
    if (!tile)
        return "dialog " + dialog.name + " has no tile \"" + event.text + "\"";
    if (!effectively_enabled(*tile))
        return where(dialog, event.text) + " is disabled";
    switch (event.action) {
    case DialogAction::Type:
    case DialogAction::Enter:
        return type_into(dialog, *tile, event);
    case DialogAction::Click:
        return click(dialog, *tile);
    default:
        return select(dialog, *tile, event);
    }
}

}  // namespace cad::dialog
