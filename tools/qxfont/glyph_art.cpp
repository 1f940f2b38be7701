// Glyph artwork (glyph_art.h).
#include "tools/qxfont/glyph_art.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qxfont {

Art transformed(const Art &art, double sx, double sy, double dx, double dy)
{
    Art out;
    for (const Path &p : art.strokes) {
        Path q;
        for (cad::shape::Point pt : p)
            q.push_back({pt.x * sx + dx, pt.y * sy + dy});
        out.strokes.push_back(std::move(q));
    }
    out.end = {art.end.x * sx + dx, art.end.y * sy + dy};
    return out;
}

cad::shape::Bounds ink_of(const Art &art)
{
    cad::shape::Bounds b;
    for (const Path &p : art.strokes)
        for (cad::shape::Point pt : p)
            b.add(pt);
    return b;
}

GlyphDraft draft_of(const Art &a, int divisor)
{
    Art art = transformed(a, divisor, divisor, 0, 0);
    GlyphDraft d;
    d.divisor = divisor;
    for (const Path &p : art.strokes) {
        Stroke s;
        for (cad::shape::Point pt : p) {
            Step st{static_cast<int>(std::lround(pt.x)), static_cast<int>(std::lround(pt.y))};
            if (s.empty() || !(s.back() == st))
                s.push_back(st);
        }
        if (s.size() == 1)
            s.push_back({s[0].x + 1, s[0].y});  // a dot keeps a mark
        if (s.size() > 1)
            d.strokes.push_back(std::move(s));
    }
    d.end = {static_cast<int>(std::lround(art.end.x)), static_cast<int>(std::lround(art.end.y))};
    return d;
}

Art art_of_shape(const cad::shape::ShapeFile &font, std::uint32_t number)
{
    cad::shape::Glyph g = cad::shape::run_shape(font, number, false);
    return {g.strokes, g.advance};
}

std::shared_ptr<const cad::shape::ShapeFile> read_font_file(const std::string &path, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cad::shape::ReadResult r = cad::shape::read_shape_file(std::move(bytes), path);
    if (!r.ok()) {
        error = r.error;
        return nullptr;
    }
    return r.file;
}

std::string find_input(const std::string &name, const std::vector<std::string> &folders)
{
    std::error_code ec;
    if (std::filesystem::exists(name, ec))
        return name;
    for (const std::string &f : folders) {
        std::filesystem::path p = std::filesystem::path(f) / name;
        if (std::filesystem::exists(p, ec))
            return p.string();
    }
    return name;
}

}  // namespace qxfont
