// qxplot: a picture of a drawing, as the CAD host draws it.
//
//   qxplot DRAWING.dxf OUT.png|svg|pdf [--size W,H] [--window X1,Y1,X2,Y2]
//          [--support DIR]...
//
// The fonts of the drawing's text styles are found as the host finds them:
// the current folder, the product folder ($QALAMIX_PRODUCT, else qalamix/
// beside the program's folder), the --support folders, the host's fonts.
// Exit status 0 when the picture is written (an empty one, or one of part
// of a drawing too large to draw whole, says so on standard error), 1 when
// the drawing cannot be read or the picture written, 2 for a bad command
// line.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/plot/picture.h"
#include "platform/cad/plot/sketch.h"
#include "platform/cad/vars/variables.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: qxplot DRAWING.dxf OUT.png|svg|pdf [--size W,H] [--window X1,Y1,X2,Y2]\n"
                 "              [--support DIR]...\n");
    return 2;
}

// Numbers separated by commas, exactly `count` of them.
std::optional<std::vector<double>> numbers(const std::string &text, std::size_t count)
{
    std::vector<double> out;
    std::size_t at = 0;
    while (out.size() < count) {
        std::size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char *end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        if (part.empty() || *end != '\0')
            return std::nullopt;
        out.push_back(v);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    if (out.size() != count || text.find(',', at) != std::string::npos)
        return std::nullopt;
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> files, support;
    cad::plot::PictureOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" || a == "--window" || a == "--support") {
            if (i + 1 >= argc)
                return usage();
            std::string v = argv[++i];
            if (a == "--support") {
                support.push_back(v);
            } else if (a == "--size") {
                auto n = numbers(v, 2);
                if (!n || (*n)[0] != static_cast<int>((*n)[0]) || (*n)[1] != static_cast<int>((*n)[1]) ||
                    (*n)[0] < 1 || (*n)[1] < 1 || (*n)[0] > cad::plot::max_side || (*n)[1] > cad::plot::max_side) {
                    std::fprintf(stderr, "qxplot: --size takes two whole numbers of pixels from 1 to %d\n",
                                 cad::plot::max_side);
                    return 2;
                }
                options.width = static_cast<int>((*n)[0]);
                options.height = static_cast<int>((*n)[1]);
            } else {
                auto n = numbers(v, 4);
                if (!n || (*n)[0] == (*n)[2] || (*n)[1] == (*n)[3]) {
                    std::fprintf(stderr, "qxplot: --window takes two corners X1,Y1,X2,Y2 of different x and y\n");
                    return 2;
                }
                cad::plot::Bounds w;
                w.add(cad::plot::Point{(*n)[0], (*n)[1]});
                w.add(cad::plot::Point{(*n)[2], (*n)[3]});
                options.window = w;
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2)
        return usage();
    const std::string &drawing = files[0], &picture = files[1];
    if (!cad::plot::format_of(picture)) {
        std::fprintf(stderr, "qxplot: %s: a picture is a .png, .svg or .pdf file\n", picture.c_str());
        return 2;
    }

    cad::reset_variables(true);
    cad::set_product_folder(cad::installed_product_folder());
    cad::set_support_folders(support);
    std::string error;
    if (!cad::load_dxf(drawing, &error)) {
        std::fprintf(stderr, "qxplot: %s: %s\n", drawing.c_str(), error.c_str());
        return 1;
    }
    cad::plot::Sketch sketch = cad::plot::sketch_drawing();
    cad::plot::PictureResult result = cad::plot::write_picture(picture, sketch, options);
    if (!result.written) {
        std::fprintf(stderr, "qxplot: %s\n", result.error.c_str());
        return 1;
    }
    if (result.empty)
        std::fprintf(stderr, "qxplot: %s is empty: %s\n", picture.c_str(),
                     options.window ? "nothing of the drawing lies in the window" : "the drawing has nothing to draw");
    if (sketch.cut_short)
        std::fprintf(stderr, "qxplot: %s shows only part of the drawing: %s\n", picture.c_str(),
                     cad::plot::cut_short_reason);
    return 0;
}
