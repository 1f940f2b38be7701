// qxfont: builds the product's shape fonts and looks into shape files.
//
//   qxfont compile IN.shp OUT.shx       a compiled shape file from its source
//   qxfont dump FILE.shx                a compiled file as shape source
//   qxfont make RECIPES NAME OUT.shx [--in DIR]...
//                                       the font of that name in the recipe
//                                       file (recipes.h), its inputs found
//                                       as given or in the folders
//   qxfont preview OUT.txt FONT.shx [BIGFONT.shx] TEXT
//                                       a slide in text form (qxslide make
//                                       reads it) showing TEXT, UTF-8, in
//                                       the fonts; with a big font, TEXT is
//                                       converted to drawing text as Arabic
#ifndef QX_TOOLS_QXFONT_QXFONT_H
#define QX_TOOLS_QXFONT_QXFONT_H

#include <ostream>
#include <string>
#include <vector>

namespace qxfont {

// Runs one command (args without the program name); returns the exit code.
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace qxfont

#endif
