// Reading recipe files and building the font a recipe names (recipes.h).
#include "tools/qxfont/recipes.h"

#include <sstream>

#include "tools/qxfont/builders.h"

namespace qxfont {

RecipeFile read_recipes(const std::string &text)
{
    RecipeFile f;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Recipe r;
        r.line = n;
        if (!(words >> r.name))
            continue;
        if (!(words >> r.folder >> r.kind)) {
            f.error = "line " + std::to_string(n) + ": a recipe is NAME FOLDER KIND option=value ...";
            return f;
        }
        for (std::string w; words >> w;) {
            std::size_t eq = w.find('=');
            if (eq == std::string::npos || eq == 0) {
                f.error = "line " + std::to_string(n) + ": an option is name=value: " + w;
                return f;
            }
            r.options[w.substr(0, eq)] = w.substr(eq + 1);
        }
        f.recipes.push_back(std::move(r));
    }
    return f;
}

bool build_font(const Recipe &r, const std::vector<std::string> &inputs, FontSource &out, std::string &error)
{
    try {
        if (r.kind == "latin")
            return build_latin(r, inputs, out, error);
        if (r.kind == "arabic")
            return build_arabic(r, inputs, out, error);
        if (r.kind == "arabic-latin")
            return build_arabic_latin(r, inputs, out, error);
        if (r.kind == "dimension")
            return build_dimension(r, inputs, out, error);
        if (r.kind == "bold")
            return build_bold(r, inputs, out, error);
    } catch (const std::exception &e) {  // a number option that is not one
        error = "line " + std::to_string(r.line) + ": " + e.what();
        return false;
    }
    error = "line " + std::to_string(r.line) + ": no recipe kind \"" + r.kind + "\"";
    return false;
}

}  // namespace qxfont
