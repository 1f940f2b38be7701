// The host's base tile definitions.  The built-in types carry the defaults
// a dialog sees when it sets nothing itself (edit boxes keep 132
// characters, sliders run from 0 to 10000, buttons and boxes are tab stops);
// the standard prototypes give the retirement buttons their keys "accept",
// "cancel", "help" and "info" and the error tile its key "error".
#include "platform/cad/dcl/base_definitions.h"

#include <cstdlib>
#include <cstdio>
#include <string>

#include "platform/cad/dcl/parser.h"

namespace cad::dcl {

namespace {

constexpr std::string_view text = R"DCL(
// Clusters.
cluster            : tile          { }
dialog             : cluster       { }
row                : cluster       { }
column             : cluster       { }
boxed_row          : row           { label = ""; }
boxed_column       : column        { label = ""; }
radio_row          : row           { }
radio_column       : column        { }
boxed_radio_row    : radio_row     { label = ""; }
boxed_radio_column : radio_column  { label = ""; }
concatenation      : cluster       { fixed_width = true; }
paragraph          : cluster       { fixed_height = true; }

// Informative tiles.
text               : tile          { fixed_height = true; label = ""; }
text_part          : text          { horizontal_margin = none; vertical_margin = none; }
errtile            : text          { key = "error"; is_error_tile = true; }
image              : tile          { color = 0; }
spacer             : tile          { }

// Active tiles.
button             : tile          { fixed_height = true; is_tab_stop = true; }
edit_box           : tile          { fixed_height = true; is_tab_stop = true; edit_limit = 132; }
list_box           : tile          { is_tab_stop = true; multiple_select = false; }
popup_list         : tile          { fixed_height = true; is_tab_stop = true; edit_width = 0; value = "0"; }
image_button       : tile          { is_tab_stop = true; color = 0; }
toggle             : tile          { fixed_height = true; is_tab_stop = true; }
radio_button       : tile          { fixed_height = true; is_tab_stop = true; }
slider             : tile          { fixed_height = true; is_tab_stop = true; layout = horizontal;
                                     min_value = 0; max_value = 10000; }

// Settings a file may override with "dcl_settings : default_dcl_settings".
default_dcl_settings : tile        { audit_level = 1; }

// Spacers of fixed size.
spacer_0 : spacer { width = 0; height = 0; horizontal_margin = none; vertical_margin = none; }
spacer_1 : spacer { width = 1; height = 1; horizontal_margin = none; vertical_margin = none; }

// The buttons that close a dialog, all of one width.
default_button    : button { is_default = true; }
retirement_button : button { fixed_width = true; width = 8; alignment = centered; }
ok_button         : retirement_button { label = "OK"; key = "accept"; is_default = true; }
cancel_button     : retirement_button { label = "Cancel"; key = "cancel"; is_cancel = true; }
help_button       : retirement_button { label = "Help..."; key = "help"; mnemonic = "H"; }
info_button       : retirement_button { label = "Info..."; key = "info"; mnemonic = "I"; }

// An image tile of the usual preview shape.
image_block : image { key = "show_image"; width = 10; aspect_ratio = 1; color = 0; }
icon_image  : image_button { width = 10; aspect_ratio = 1; color = 0; allow_accept = true; }

// The rows of retirement buttons at the foot of a dialog.
ok_only : column {
    fixed_width = true;
    alignment = centered;
    : ok_button { is_cancel = true; }
}
ok_cancel : column {
    : row {
        fixed_width = true;
        alignment = centered;
        ok_button;
        : spacer { width = 2; }
        cancel_button;
    }
}
ok_cancel_help : column {
    : row {
        fixed_width = true;
        alignment = centered;
        ok_button;
        : spacer { width = 2; }
        cancel_button;
        : spacer { width = 2; }
        help_button;
    }
}
ok_cancel_help_info : column {
    : row {
        fixed_width = true;
        alignment = centered;
        ok_button;
        : spacer { width = 2; }
        cancel_button;
        : spacer { width = 2; }
        help_button;
        : spacer { width = 2; }
        info_button;
    }
}
ok_cancel_help_errtile : column {
    ok_cancel_help;
    errtile;
}
ok_cancel_err : column {
    ok_cancel;
    errtile;
}

// Edit boxes of the widths dialogs use most, and a text line of 25
// characters.
edit12_box : edit_box { edit_width = 12; }
edit32_box : edit_box { edit_width = 32; }
text_25    : text     { width = 25; }

// A colour: the small image that shows one, and the standard row that
// offers to choose it (a button for the colour dialog beside the swatch).
swatch : image_button {
    fixed_width = true;
    width = 4;
    aspect_ratio = 0.66;
    color = 7;
}
std_rq_color : row {
    : button { key = "color"; label = "Color..."; fixed_width = true; }
    : swatch { key = "show_image"; }
}
)DCL";

Module build()
{
    Module module;
    auto root = std::make_shared<Definition>();
    root->name = "tile";
    root->file = std::string(base_file_name);
    module.order.push_back(root->name);
    module.definitions.emplace(root->name, std::move(root));
    if (auto e = parse(text, std::string(base_file_name), module)) {
        // The text above is part of the program; an error in it is a bug.
        std::fprintf(stderr, "base tile definitions, line %d: %s\n", e->line, e->message.c_str());
        std::abort();
    }
    return module;
}

}  // namespace

std::string_view base_definitions_text()
{
    return text;
}

const Module &base_module()
{
    static const Module module = build();
    return module;
}

}  // namespace cad::dcl
