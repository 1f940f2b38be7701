// The recipes of the product's fonts, one a line of a recipe file:
//
//   NAME FOLDER KIND option=value ...      ("#" starts a comment)
//
// FOLDER tells the build where the font goes (host: the host's fonts
// folder, product: the product folder, work: only for other recipes).  The
// kinds and their options:
//
//   latin         a text font from a Hershey font: hershey=FILE.jhf, and
//                 slant=S (x moves by S * y), snap=N (points on an N-unit
//                 grid), pitch=W (every character in a W-unit cell),
//                 widen=F (x times F), spacing=N (N more units a
//                 character), vertical=1 (also vertical text),
//                 arabic=FONT.shx (the code page 1256 Arabic characters),
//                 fill=FILE.jhf (the characters the Hershey font leaves empty),
//                 letters=21-2F,... (a symbol font: A to Z, then a to z, draw
//                 the glyphs of these characters, hexadecimal codes and ranges)
//   arabic        a Qalamix Arabic big font: source=FONT.ttf,
//                 render=outline|mono|freehand, fallback=FONT.ttf for
//                 characters the source lacks
//   arabic-latin  the code page 1256 Arabic characters, isolated and left
//                 to right, for the Latin fonts: source=, render=, above=N
//   dimension     a Latin font whose digits and decimal sign are the Arabic
//                 ones: base=FONT.shx, source=, render=
//   bold          a bold companion: base=FONT.shx, level=1|2
//
// File options are found as given, else in the folders given with --in.
#ifndef QX_TOOLS_QXFONT_RECIPES_H
#define QX_TOOLS_QXFONT_RECIPES_H

#include <map>
#include <string>
#include <vector>

#include "tools/qxfont/font_source.h"

namespace qxfont {

struct Recipe {
    std::string name, folder, kind;
    std::map<std::string, std::string> options;
    int line = 0;
};

struct RecipeFile {
    std::vector<Recipe> recipes;
    std::string error;
};
RecipeFile read_recipes(const std::string &text);

// Builds the font; on failure `error` says why.
bool build_font(const Recipe &recipe, const std::vector<std::string> &inputs, FontSource &out,
                std::string &error);

}  // namespace qxfont

#endif
