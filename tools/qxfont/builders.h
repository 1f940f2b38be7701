// The builders of the recipe kinds (recipes.h), one per kind.
#ifndef QX_TOOLS_QXFONT_BUILDERS_H
#define QX_TOOLS_QXFONT_BUILDERS_H

#include <string>
#include <vector>

#include "tools/qxfont/font_source.h"
#include "tools/qxfont/glyph_art.h"
#include "tools/qxfont/recipes.h"

namespace qxfont {

bool build_latin(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error);
bool build_arabic(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error);
bool build_arabic_latin(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out,
                        std::string &error);
bool build_dimension(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out,
                     std::string &error);
bool build_bold(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error);

}  // namespace qxfont

#endif
