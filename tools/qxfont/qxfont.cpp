// The qxfont commands (qxfont.h).
#include "tools/qxfont/qxfont.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "platform/cad/shape/text_layout.h"
#include "platform/win/code_page.h"
#include "tools/qxfont/glyph_art.h"
#include "tools/qxfont/recipes.h"

namespace qxfont {

namespace {

constexpr const char *usage =
    "usage: qxfont compile IN.shp OUT.shx\n"
    "       qxfont dump FILE.shx\n"
    "       qxfont make RECIPES NAME OUT.shx [--in DIR]...\n"
    "       qxfont preview OUT.txt FONT.shx [BIGFONT.shx] TEXT\n";

bool read_file(const std::string &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

int compile_command(const std::vector<std::string> &a, std::ostream &err)
{
    std::string text;
    if (!read_file(a[1], text)) {
        err << "qxfont: cannot read " << a[1] << "\n";
        return 1;
    }
    ParseResult r = parse_source(text);
    if (!r.ok()) {
        err << "qxfont: " << a[1] << ": " << r.error << "\n";
        return 1;
    }
    if (!write_file(a[2], compile(r.font))) {
        err << "qxfont: cannot write " << a[2] << "\n";
        return 1;
    }
    return 0;
}

int dump_command(const std::vector<std::string> &a, std::ostream &out, std::ostream &err)
{
    std::string error;
    auto font = read_font_file(a[1], error);
    if (!font) {
        err << "qxfont: " << error << "\n";
        return 1;
    }
    out << source_text(*font);
    return 0;
}

int make_command(const std::vector<std::string> &a, std::ostream &err)
{
    std::vector<std::string> inputs;
    for (std::size_t i = 4; i < a.size(); ++i) {
        if (a[i] != "--in" || i + 1 >= a.size()) {
            err << usage;
            return 2;
        }
        inputs.push_back(a[++i]);
    }
    std::string text;
    if (!read_file(a[1], text)) {
        err << "qxfont: cannot read " << a[1] << "\n";
        return 1;
    }
    RecipeFile recipes = read_recipes(text);
    if (!recipes.error.empty()) {
        err << "qxfont: " << a[1] << ": " << recipes.error << "\n";
        return 1;
    }
    for (const Recipe &r : recipes.recipes) {
        if (r.name != a[2])
            continue;
        FontSource font;
        std::string error;
        if (!build_font(r, inputs, font, error)) {
            err << "qxfont: " << a[1] << ": " << r.name << ": " << error << "\n";
            return 1;
        }
        if (!write_file(a[3], compile(font))) {
            err << "qxfont: cannot write " << a[3] << "\n";
            return 1;
        }
        return 0;
    }
    err << "qxfont: " << a[1] << " has no recipe " << a[2] << "\n";
    return 1;
}

// The slide's drawing area, the shape of the style dialog's preview tiles.
constexpr int slide_w = 511, slide_h = 157;

int preview_command(const std::vector<std::string> &a, std::ostream &err)
{
    std::string error;
    auto primary_file = read_font_file(a[2], error);
    std::shared_ptr<const cad::shape::ShapeFile> big_file;
    if (primary_file && a.size() == 5)
        big_file = read_font_file(a[3], error);
    if (!primary_file || (a.size() == 5 && !big_file)) {
        err << "qxfont: " << error << "\n";
        return 1;
    }
    auto cp = win::utf8_to_cp1256(a.back());
    if (!cp) {
        err << "qxfont: the sample text is not UTF-8 of code page 1256 characters\n";
        return 1;
    }
    std::string text = *cp;
    if (big_file) {
        // As a person types it in an Arabic style: neutral characters
        // Arabic, numbers reading left to right inside the Arabic run.
        keyboard_switch_suppressed = true;
        neutral_direction = 2;
        std::vector<char> buf(2 * text.size() + 1);
        std::copy(text.begin(), text.end(), buf.begin());
        to_drawing_text(buf.data());
        text = buf.data();
    }
    cad::shape::Font primary(primary_file);
    std::unique_ptr<cad::shape::Font> big;
    if (big_file)
        big = std::make_unique<cad::shape::Font>(big_file);
    cad::shape::TextShape shape;
    shape.height = 1;
    cad::shape::Line line = cad::shape::lay_out_line(text, {&primary, big.get()}, shape);
    const cad::shape::Bounds &b = line.ink.empty ? line.box : line.ink;
    double w = std::max(b.x2 - b.x1, 1e-9), h = std::max(b.y2 - b.y1, 1e-9);
    double k = std::min(0.9 * slide_w / w, 0.8 * slide_h / h);
    double ox = (slide_w - k * w) / 2 - k * b.x1, oy = (slide_h - k * h) / 2 - k * b.y1;
    std::ostringstream s;
    s << "# " << a.back() << "\nsize " << slide_w << " " << slide_h << "\ncolor 7\n";
    for (const cad::shape::Polyline &p : line.strokes)
        for (std::size_t i = 1; i < p.size(); ++i)
            s << "line " << std::lround(ox + k * p[i - 1].x) << " " << std::lround(oy + k * p[i - 1].y) << " "
              << std::lround(ox + k * p[i].x) << " " << std::lround(oy + k * p[i].y) << "\n";
    if (!write_file(a[1], s.str())) {
        err << "qxfont: cannot write " << a[1] << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string> &a, std::ostream &out, std::ostream &err)
{
    if (a.size() == 3 && a[0] == "compile")
        return compile_command(a, err);
    if (a.size() == 2 && a[0] == "dump")
        return dump_command(a, out, err);
    if (a.size() >= 4 && a[0] == "make")
        return make_command(a, err);
    if ((a.size() == 4 || a.size() == 5) && a[0] == "preview")
        return preview_command(a, err);
    err << usage;
    return 2;
}

}  // namespace qxfont
