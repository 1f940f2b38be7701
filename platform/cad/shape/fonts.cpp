// Finding and caching the shape fonts of text styles (fonts.h).
#include "platform/cad/shape/fonts.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"

namespace fs = std::filesystem;

namespace cad {

namespace {

std::optional<std::string> find_font_file(std::string_view name)
{
    std::string n(name);
    if (n.empty())
        return std::nullopt;
    if (auto p = find_file(n))
        return p;
    if (n.find('.') == std::string::npos)
        return find_file(n + ".shx");
    return std::nullopt;
}

struct FileStamp {
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    bool operator==(const FileStamp &) const = default;
};

FileStamp stamp(const std::string &path)
{
    std::error_code ec;
    FileStamp s;
    s.size = fs::file_size(path, ec);
    s.time = fs::last_write_time(path, ec);
    return s;
}

struct ReadFont {
    FileStamp stamp;
    std::shared_ptr<const shape::Font> font;
    std::string error;
};

struct NamedFont {
    std::string path;
};

std::map<std::string, ReadFont> fonts_by_path;
std::map<std::string, NamedFont> names;  // upper-cased name -> file
std::map<std::string, std::string> errors;  // upper-cased name -> why it failed
unsigned long names_generation = ~0ul;

const ReadFont &read_font(const std::string &path)
{
    FileStamp now = stamp(path);
    auto it = fonts_by_path.find(path);
    if (it != fonts_by_path.end() && it->second.stamp == now)
        return it->second;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    shape::ReadResult r = shape::read_shape_file(std::move(bytes), path);
    ReadFont f{now, nullptr, r.error};
    if (r.ok() && r.file->is_font)
        f.font = std::make_shared<const shape::Font>(r.file);
    else if (r.ok())
        f.error = path + ": a shape file without a font description, not a font";
    return fonts_by_path[path] = std::move(f);
}

}  // namespace

std::optional<FontInfo> find_font(std::string_view name)
{
    std::optional<std::string> path = find_font_file(name);
    std::string n(name);
    if (!path && !n.empty() && n.find('.') == std::string::npos) {
        // The outline fonts: TrueType, and PostScript under its
        // eight-character name filled with "_".
        const std::string filled = n + std::string(n.size() < 8 ? 8 - n.size() : 0, '_');
        for (const std::string &candidate : {n + ".ttf", filled + ".pfb", filled + ".pfa"})
            if ((path = find_file(candidate)))
                break;
    }
    if (!path)
        return std::nullopt;
    const ReadFont &f = read_font(*path);
    return FontInfo{*path, f.font && f.font->file().vertical()};
}

namespace shape {

std::shared_ptr<const Font> load_font(std::string_view name)
{
    if (names_generation != support_path_generation()) {
        names.clear();
        names_generation = support_path_generation();
    }
    std::string key = upper(name);
    auto it = names.find(key);
    std::string path;
    if (it != names.end()) {
        path = it->second.path;
    } else {
        std::optional<std::string> found = find_font_file(name);
        if (!found) {
            errors[key] = "cannot find font file \"" + std::string(name) + "\"";
            return nullptr;
        }
        path = *found;
        names[key] = {path};
    }
    const ReadFont &f = read_font(path);
    if (!f.font)
        errors[key] = f.error;
    else
        errors.erase(key);
    return f.font;
}

std::string font_error(std::string_view name)
{
    auto it = errors.find(upper(name));
    return it == errors.end() ? std::string() : it->second;
}

void forget_fonts()
{
    fonts_by_path.clear();
    names.clear();
    errors.clear();
}

}  // namespace shape
}  // namespace cad
