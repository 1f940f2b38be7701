// The dialog runtime of the CAD host: the dialogs opened from loaded DCL
// files, the state their tiles carry while they run (actions, client data,
// focus, the drawings of image tiles), and the views a test or a person gets
// of them: the snapshot, the terminal form and the SVG picture.
// Host-internal and test-facing; the application reaches dialogs through
// host/adsdlg.h only.
#ifndef QX_PLATFORM_CAD_DIALOG_DIALOG_H
#define QX_PLATFORM_CAD_DIALOG_DIALOG_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/adsdlg.h"
#include "platform/cad/dcl/tile.h"

namespace cad::dialog {

// Tiles are measured in pixels.  DCL gives widths in character widths (the
// lesser of a screen's width over 80 and the dialog font's average
// character: 8 pixels, as on a 640-pixel screen) and heights in character
// heights (a text line with its spacing: 16 pixels).  A width or height is
// a tile's least size; image tiles keep theirs exactly.
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;

// What an image tile has been drawn with, in the tile's pixels (origin at
// the upper left, y down).  Colours are ACI numbers or the special negative
// ones of host/adsdlg.h.
struct ImageElement {
    enum Kind { Rectangle, Polygon, Vector };
    Kind kind = Rectangle;
    int color = 0;
    // Rectangle: x, y, width, height.  Vector: x1, y1, x2, y2.  Polygon:
    // the corners x, y, x, y, ...
    std::vector<int> coords;
};

struct TileState {
    CLIENTFUNC action = NULLCB;
    void *client_data = nullptr;
    std::vector<ImageElement> image;  // image and image_button tiles
    bool flipped = false;             // ads_mode_tile MODE_FLIP
    bool contents_selected = false;   // MODE_SETSEL on an edit box
};

struct Dialog {
    std::string name;                    // the definition's name in its file
    std::string file;                    // the file it came from
    std::unique_ptr<dcl::Tile> root;     // the dialog tile
    CLIENTFUNC default_action = NULLCB;
    std::map<const dcl::Tile *, TileState> states;
    const dcl::Tile *focus = nullptr;
    int x = -1, y = -1;                  // where it shows (-1: centred)
    bool running = false;                // inside ads_start_dialog
    bool done = false;                   // ads_done_dialog or ads_term_dialog
    int status = DLGCANCEL;

    TileState &state(const dcl::Tile *tile) { return states[tile]; }
    const TileState *find_state(const dcl::Tile *tile) const;
    std::string label() const { return root ? root->label() : std::string(); }
};

// The dialogs that ads_start_dialog runs, outermost first; the last one is
// the dialog the user acts on.
std::vector<Dialog *> running_dialogs();
// Every dialog opened with ads_new_dialog and not yet ended.
std::vector<Dialog *> open_dialogs();

// Forgets every dialog and any list or image being built (between test
// cases and sessions).
void reset_dialogs();

// A tile's value as ads_get_tile gives it: a radio cluster's is the key of
// its chosen button.
std::string tile_value(const dcl::Tile &tile);
// Whether the tile and every cluster around it are enabled.
bool effectively_enabled(const dcl::Tile &tile);

// The size in pixels that ads_dimensions_tile gives for a tile.
struct Size {
    int width = 0;
    int height = 0;
};
Size tile_pixels(const dcl::Tile &tile);

// "image 120x96: 1 fill, 37 vectors" for an image tile.
std::string image_summary(const Dialog &dialog, const dcl::Tile &tile);

// The snapshot "::dialog snapshot" writes to the transcript (format at the
// head of snapshot.cpp); code page 1256 bytes.
std::string snapshot(const Dialog &dialog);
// The open dialog as the terminal shows it to a person when it opens (and
// on "form"): its title, one line for each tile a person reads or acts on,
// and the actions.
std::string terminal_form(const Dialog &dialog);
// The tile lines of the form, in order.
std::vector<std::string> form_lines(const Dialog &dialog);
// What the terminal shows after an action: the tile lines that differ from
// `before` (form_lines before the action), and the error tile's line while
// it has a message; "" when nothing is to be shown.
std::string form_changes(const Dialog &dialog, const std::vector<std::string> &before);
// The dialog drawn as an SVG document (UTF-8).
std::string render_svg(const Dialog &dialog);

// The colour of an ACI number or a special image colour, "#rrggbb".
std::string color_rgb(int color);

}  // namespace cad::dialog

#endif
