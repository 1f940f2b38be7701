// The fonts text styles name, found on the support path (ads_findfile: the
// name as given, and with ".shx" added when it has no extension; the host's
// own shape fonts are files like any other) and read once.  The STYLE
// command also accepts outline fonts, which the host does not draw: a name
// without an extension is then tried as a TrueType font (".ttf") and a
// PostScript font (the name filled with "_" to eight characters, ".pfb" or
// ".pfa").  A font file is
// read again when its size or time changes, and names are looked up again
// when the support path changes.
#ifndef QX_PLATFORM_CAD_SHAPE_FONTS_H
#define QX_PLATFORM_CAD_SHAPE_FONTS_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/shape/text_layout.h"

namespace cad {

struct FontInfo {
    std::string name;       // the file's full path
    bool vertical = false;  // a shape font that also draws vertical text
};

// Nothing when no file of that name is found, as a shape font or an outline
// font.  A file that is found but is not a shape font (a TrueType font, a
// damaged file) is found, not vertical.
std::optional<FontInfo> find_font(std::string_view name);

namespace shape {

// The shape font of that name, read and cached; null when it is not found
// or its file is refused (font_error then tells why).
std::shared_ptr<const Font> load_font(std::string_view name);
// Why the last load_font of that name gave nothing ("" when it did not fail).
std::string font_error(std::string_view name);

// Drops every cached font and name.
void forget_fonts();

}  // namespace shape
}  // namespace cad

#endif
