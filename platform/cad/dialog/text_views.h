// Helpers shared by the views of a dialog (snapshot, terminal form, SVG).
#ifndef QX_PLATFORM_CAD_DIALOG_TEXT_VIEWS_H
#define QX_PLATFORM_CAD_DIALOG_TEXT_VIEWS_H

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dcl/tile.h"

namespace cad::dialog {

// A label as a person sees it: a single "&" marks the next character as
// the tile's mnemonic (underlined on the screen) and is not shown; "&&" is
// an "&".
std::string shown_label(std::string_view label);

// The text in double quotes, with \" \\ and control characters escaped.
std::string quoted(std::string_view text);

// The tab stops of a list in character widths from its left edge, from its
// tabs attribute ("9 17 25"); past the last one (or without any) a tab
// moves on to the next multiple of 8 characters.
std::vector<double> tab_stops(const dcl::Tile &list);
// A list row as plain characters, each tab replaced by the spaces that
// reach the next tab stop.
std::string expand_tabs(std::string_view row, const std::vector<double> &stops);

}  // namespace cad::dialog

#endif
