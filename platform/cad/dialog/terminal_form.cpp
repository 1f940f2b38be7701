// The open dialog as the terminal shows it to a person when it opens: its
// label, then every tile a person reads or acts on, one a line, with
// its key (the name to type in an action), its kind, its label and value,
// whether it is disabled, and the focus; list rows beneath their list (the
// selected ones starred, tabs spaced out to the list's tab stops), image
// tiles as the summary of their drawing.
//
//   == Edit Text (qlmx_txtedit) ==
//     text_edit     edit box      "Text:" = "hello"  <focus>
//     error         errtile       = "*** Text style is Latin only"
//     accept        button        "OK"
//     cancel        button        "Cancel"  (disabled)
//   Actions: type KEY VALUE, enter KEY VALUE, click KEY, select KEY N...,
//   double-click KEY N, cancel; form shows the form again, help the actions.
//
// After each action the terminal shows only what it changed: the lines of
// the tiles that differ (of a list, the rows that changed), and the error
// tile while it has a message.
#include <algorithm>

#include "platform/cad/dialog/runtime.h"
#include "platform/cad/dialog/text_views.h"

namespace cad::dialog {

using dcl::Tile;
using dcl::TileType;

namespace {

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    else
        text += ' ';
    return text;
}

std::string kind(const Tile &t)
{
    std::string name(dcl::type_name(t.type));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

bool shown(const Tile &t)
{
    switch (t.type) {
    case TileType::Dialog:
    case TileType::Row:
    case TileType::Column:
    case TileType::Concatenation:
    case TileType::Paragraph:
    case TileType::Spacer:
    case TileType::Tile:
    case TileType::Cluster:
        return false;
    case TileType::RadioRow:
    case TileType::RadioColumn:
        return !t.key().empty();
    case TileType::Text:
    case TileType::TextPart:
        return !t.key().empty() || !t.value.empty();
    default:
        return true;
    }
}

std::string tile_line(const Dialog &d, const Tile &t)
{
    const bool boxed = t.type == TileType::BoxedRow || t.type == TileType::BoxedColumn ||
                       t.type == TileType::BoxedRadioRow || t.type == TileType::BoxedRadioColumn;
    if (boxed && t.key().empty())
        return "  -- " + shown_label(t.label()) + " --";
    std::string line = "  " + padded(t.key().empty() ? "-" : t.key(), 14) + padded(kind(t), 14);
    std::string label = is_text(t) ? std::string() : shown_label(t.label());
    std::string shown;
    if (t.type == TileType::Toggle)
        shown = t.value == "1" ? "[x]" : "[ ]";
    else if (t.type == TileType::RadioButton)
        shown = t.value == "1" ? "(o)" : "( )";
    else if (is_image(t))
        shown = image_summary(d, t);
    else if (t.type != TileType::Button)
        shown = "= " + quoted(tile_value(t));
    if (!label.empty())
        line += quoted(label) + (shown.empty() ? "" : " ");
    line += shown;
    if (!effectively_enabled(t))
        line += "  (disabled)";
    if (d.focus == &t)
        line += "  <focus>";
    if (is_list(t)) {
        std::vector<int> rows = selected_rows(t);
        // Row numbers right-aligned, so that the rows' tab stops line up.
        const std::vector<double> stops = tab_stops(t);
        const std::size_t digits = std::to_string(t.list.empty() ? 0 : t.list.size() - 1).size();
        for (std::size_t i = 0; i < t.list.size(); ++i) {
            bool on = std::find(rows.begin(), rows.end(), static_cast<int>(i)) != rows.end();
            std::string number = std::to_string(i);
            number.insert(0, digits - number.size(), ' ');
            line += std::string("\n") + (on ? "      * " : "        ") + number + "  " +
                    expand_tabs(t.list[i], stops);
        }
    }
    return line;
}

}  // namespace

std::vector<std::string> form_lines(const Dialog &dialog)
{
    std::vector<std::string> lines;
    dialog.root->for_each([&](const Tile &t, int) {
        if (shown(t))
            lines.push_back(tile_line(dialog, t));
    });
    return lines;
}

std::string terminal_form(const Dialog &dialog)
{
    std::string title = dialog.label().empty() ? dialog.name : shown_label(dialog.label()) + " (" + dialog.name + ")";
    std::string out = "\n== " + title + " ==";
    for (const std::string &line : form_lines(dialog))
        out += "\n" + line;
    out += "\nActions: type KEY VALUE, enter KEY VALUE, click KEY, select KEY N...,"
           "\ndouble-click KEY N, cancel; form shows the form again, help the actions.";
    return out;
}

namespace {

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1))
        lines.push_back(text.substr(0, end));
    lines.push_back(text);
    return lines;
}

// What a person is shown of a tile that changed: its line, and of a list's
// rows beneath it only those that changed, while the rows are the same
// ones; the whole list when rows came or went.
std::string changed_part(std::string_view before, std::string_view now)
{
    const std::vector<std::string_view> old_lines = lines_of(before);
    const std::vector<std::string_view> new_lines = lines_of(now);
    if (old_lines.size() != new_lines.size())
        return std::string(now);
    std::string out(new_lines[0]);
    for (std::size_t i = 1; i < new_lines.size(); ++i)
        if (new_lines[i] != old_lines[i])
            out.append("\n").append(new_lines[i]);
    return out;
}

}  // namespace

std::string form_changes(const Dialog &dialog, const std::vector<std::string> &before)
{
    std::vector<std::string> now = form_lines(dialog);
    // The error tile's message is shown until it is cleared.
    std::vector<bool> error_line(now.size(), false);
    std::size_t i = 0;
    dialog.root->for_each([&](const Tile &t, int) {
        if (!shown(t))
            return;
        if (t.type == TileType::Errtile && !tile_value(t).empty())
            error_line[i] = true;
        ++i;
    });
    std::string out;
    for (std::size_t n = 0; n < now.size(); ++n) {
        if (n >= before.size())
            out += "\n" + now[n];
        else if (error_line[n] || before[n] != now[n])
            out += "\n" + changed_part(before[n], now[n]);
    }
    return out;
}

}  // namespace cad::dialog
