// Support-path file search (ads_findfile) and ads_getappname.
#include "platform/cad/db/files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/ads.h"
#include "platform/cad/db/database.h"

namespace fs = std::filesystem;

namespace cad {

namespace {
std::string product;
std::vector<std::string> support;
std::string app_name;
unsigned long generation = 0;

// A folder beside the folder of the running program ("" when the program
// cannot be found).
std::string beside_program(const char *name)
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return (exe.parent_path().parent_path() / name).lexically_normal().string();
}

std::string default_host_fonts() { return beside_program("fonts"); }

std::string &host_fonts()
{
    static std::string folder = default_host_fonts();
    return folder;
}

// The entry of folder whose name equals part without regard to case (the
// exact spelling first); nothing when there is none.
std::optional<fs::path> match_entry(const fs::path &folder, const std::string &part)
{
    std::error_code ec;
    fs::path exact = folder / part;
    if (fs::exists(exact, ec))
        return exact;
    std::string key = upper(part);
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (upper(name) == key)
            return folder / name;
    }
    return std::nullopt;
}

// Follows the parts of a relative name from base, each matched without case.
std::optional<fs::path> resolve_from(fs::path base, const std::vector<std::string> &parts)
{
    for (const std::string &part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            base = base / "..";
            continue;
        }
        auto next = match_entry(base, part);
        if (!next)
            return std::nullopt;
        base = *next;
    }
    std::error_code ec;
    if (!fs::is_regular_file(base, ec))
        return std::nullopt;
    return base;
}

std::string full(const fs::path &p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal().string();
}
}  // namespace

std::string installed_product_folder()
{
    if (const char *env = std::getenv("QALAMIX_PRODUCT"); env && *env)
        return fs::absolute(env).string();
    return beside_program("qalamix");
}

void set_product_folder(std::string folder)
{
    product = std::move(folder);
    ++generation;
}
const std::string &product_folder() { return product; }
void set_support_folders(std::vector<std::string> folders)
{
    support = std::move(folders);
    ++generation;
}
const std::vector<std::string> &support_folders() { return support; }
void set_host_fonts_folder(std::string folder)
{
    host_fonts() = std::move(folder);
    ++generation;
}
const std::string &host_fonts_folder() { return host_fonts(); }
unsigned long support_path_generation() { return generation; }
void set_app_name(std::string full_path) { app_name = std::move(full_path); }

std::optional<std::string> find_file(std::string_view name)
{
    std::string n(name);
    for (char &c : n)
        if (c == '\\')
            c = '/';
    if (n.empty())
        return std::nullopt;
    bool absolute = n[0] == '/';
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= n.size();) {
        std::size_t slash = n.find('/', start);
        if (slash == std::string::npos)
            slash = n.size();
        parts.push_back(n.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.back().empty())
        return std::nullopt;
    if (absolute) {
        auto p = resolve_from("/", parts);
        return p ? std::optional(full(*p)) : std::nullopt;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);  // empty when the folder is gone
    if (parts.size() > 1) {
        auto p = here.empty() ? std::nullopt : resolve_from(here, parts);
        return p ? std::optional(full(*p)) : std::nullopt;
    }
    std::vector<fs::path> folders = {here};
    if (!product.empty())
        folders.push_back(product);
    for (const std::string &f : support)
        folders.push_back(f);
    if (!host_fonts().empty())
        folders.push_back(host_fonts());
    for (const fs::path &folder : folders) {
        if (folder.empty())
            continue;
        if (auto p = resolve_from(folder, parts))
            return full(*p);
    }
    return std::nullopt;
}

}  // namespace cad

extern "C" int ads_findfile(const char *fname, char *result)
{
    if (!fname || !result)
        return RTERROR;
    auto found = cad::find_file(fname);
    // A name that would not fit the caller's ADS_MAX_PATH buffer is not
    // handed out in part.
    if (!found || found->size() >= ADS_MAX_PATH)
        return RTERROR;
    std::memcpy(result, found->c_str(), found->size() + 1);
    return RTNORM;
}

extern "C" const char *ads_getappname(void) { return cad::app_name.c_str(); }
