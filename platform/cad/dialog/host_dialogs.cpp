// The host's file and colour dialogs (host_dialogs.h), from the dialog text
// below, which the host loads once as "host.dcl".
#include "platform/cad/dialog/host_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "host/adsdlg.h"
#include "platform/cad/dcl/dialog_files.h"
#include "platform/cad/dialog/runtime.h"

namespace cad::dialog {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view host_dialog_text = R"DCL(
host_file_dialog : dialog {
    label = "Select File";
    : row {
        : column {
            : edit_box { key = "pattern"; label = "Pattern:"; edit_width = 20; }
            : text { key = "directory"; width = 40; }
            : list_box { key = "directories"; label = "Directories:"; width = 24; height = 8; }
        }
        : list_box { key = "files"; label = "Files:"; width = 24; height = 10; }
    }
    : edit_box { key = "filename"; label = "File:"; edit_width = 40; allow_accept = true; }
    : row {
        : button { key = "default"; label = "Default"; }
        : button { key = "type_it"; label = "Type It"; }
    }
    ok_cancel;
    errtile;
}

host_color_dialog : dialog {
    label = "Select Color";
    : row {
        : button { key = "bylayer"; label = "BYLAYER"; }
        : button { key = "byblock"; label = "BYBLOCK"; }
    }
    : row {
        : edit_box { key = "color"; label = "Color:"; edit_width = 10; allow_accept = true; }
        : image { key = "swatch"; width = 6; height = 2; color = 7; }
    }
    ok_cancel;
    errtile;
}
)DCL";

constexpr int status_type_it = 3;

int host_dialogs_id()
{
    static int id = 0;
    if (id == 0 || !dcl::loaded_dialog_file(id))
        id = dcl::load_dialog_text_file(host_dialog_text, "host.dcl");
    return id;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string tile_text(ads_hdlg d, const char *key)
{
    char buf[TILE_STR_LIMIT] = {};
    ads_get_tile(d, key, buf, sizeof buf);
    return buf;
}

void set_title(ads_hdlg handle, const std::string &title)
{
    if (Dialog *d = find_dialog(handle); d && !title.empty())
        d->root->attributes["label"] = dcl::Value{dcl::ValueKind::String, title};
}

void fill_list(ads_hdlg d, const char *key, const std::vector<std::string> &rows)
{
    ads_start_list(d, key, LIST_NEW, 0);
    for (const std::string &r : rows)
        ads_add_list(r.c_str());
    ads_end_list();
}

// ---- The file dialog ------------------------------------------------------------

struct FileDialog {
    fs::path folder;
    std::string pattern;
    std::string default_name;
    std::string extension;
    int flags = 0;
    std::vector<std::string> folders, files;
    std::string result;
};

FileDialog *active_file = nullptr;

// The name the user gave made whole: the extension added where it is
// missing (or wrong, unless any may be typed), the folder listed or the
// support path in front.
std::string complete_name(const FileDialog &f, std::string name)
{
    fs::path p(name);
    if (!f.extension.empty()) {
        std::string ext = p.extension().string();
        if (ext.empty() || (!(f.flags & 4) && upper(ext) != upper("." + f.extension)))
            name += "." + f.extension;
    }
    p = fs::path(name);
    if (p.is_absolute())
        return name;
    if ((f.flags & 8) && !p.has_parent_path()) {
        char found[ADS_MAX_PATH] = {};
        if (ads_findfile(name.c_str(), found) == RTNORM) {
            found[ADS_MAX_PATH - 1] = '\0';
            return found;
        }
    }
    return (f.folder / p).string();
}

void list_folder(ads_hdlg d, FileDialog &f)
{
    f.folders = {".."};
    f.files.clear();
    std::error_code ec;
    std::string wanted = upper(f.pattern.empty() ? "*" : f.pattern);
    for (fs::directory_iterator it(f.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_directory(ec))
            f.folders.push_back(name);
        else if (ads_wcmatch(upper(name).c_str(), wanted.c_str()) == RTNORM)
            f.files.push_back(name);
    }
    std::sort(f.folders.begin() + 1, f.folders.end());
    std::sort(f.files.begin(), f.files.end());
    std::string shown = f.folder.string();
    ads_set_tile(d, "directory", ("Directory: " + shown).c_str());
    fill_list(d, "directories", f.folders);
    fill_list(d, "files", f.files);
}

int row_of(const char *value)
{
    return value && *value ? std::atoi(value) : -1;
}

// The key of the tile whose action runs; cancel closes the dialog here and
// gives "".  The error line is cleared for what the action finds.
std::string acting_key(ads_callback_packet *p)
{
    char key[64] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    if (std::string(key) == "cancel") {
        ads_done_dialog(p->dialog, DLGCANCEL);
        return {};
    }
    ads_set_tile(p->dialog, "error", "");
    return key;
}

void file_action(ads_callback_packet *p)
{
    FileDialog *f = active_file;
    std::string k = f ? acting_key(p) : std::string();
    if (k.empty())
        return;
    if (k == "pattern") {
        f->pattern = p->value ? p->value : "";
        list_folder(p->dialog, *f);
    } else if (k == "directories") {
        int row = row_of(p->value);
        if (p->reason == CBR_DOUBLE_CLICK && row >= 0 && static_cast<std::size_t>(row) < f->folders.size()) {
            const std::string &name = f->folders[static_cast<std::size_t>(row)];
            f->folder = name == ".." ? f->folder.parent_path() : f->folder / name;
            list_folder(p->dialog, *f);
        }
    } else if (k == "files") {
        int row = row_of(p->value);
        if (row >= 0 && static_cast<std::size_t>(row) < f->files.size())
            ads_set_tile(p->dialog, "filename", f->files[static_cast<std::size_t>(row)].c_str());
        if (p->reason == CBR_DOUBLE_CLICK)
            k = "accept";
    } else if (k == "default") {
        ads_set_tile(p->dialog, "filename", f->default_name.c_str());
    } else if (k == "type_it") {
        ads_done_dialog(p->dialog, status_type_it);
        return;
    }
    if (k != "accept")
        return;
    std::string name = tile_text(p->dialog, "filename");
    if (name.empty()) {
        ads_set_tile(p->dialog, "error", "Enter a file name.");
        ads_mode_tile(p->dialog, "filename", MODE_SETFOCUS);
        return;
    }
    std::string path = complete_name(*f, name);
    std::error_code ec;
    if (!(f->flags & 1) && !fs::is_regular_file(path, ec)) {
        ads_set_tile(p->dialog, "error", ("Cannot find " + name + ".").c_str());
        ads_mode_tile(p->dialog, "filename", MODE_SETFOCUS);
        return;
    }
    f->result = path;
    ads_done_dialog(p->dialog, DLGOK);
}

// ---- The colour dialog -------------------------------------------------------------

struct ColorDialog {
    bool special = false;  // BYLAYER and BYBLOCK allowed
    int color = 7;
};

ColorDialog *active_color = nullptr;

const char *const color_names[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

std::string color_text(int c)
{
    if (c == 0)
        return "BYBLOCK";
    if (c == 256)
        return "BYLAYER";
    if (c >= 1 && c <= 7)
        return color_names[c - 1];
    return std::to_string(c);
}

std::optional<int> parse_color(const std::string &typed, bool special)
{
    std::string t = upper(typed);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    if (special && t == "BYLAYER")
        return 256;
    if (special && t == "BYBLOCK")
        return 0;
    for (int i = 0; i < 7; ++i)
        if (t == upper(color_names[i]))
            return i + 1;
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 3)
        return std::nullopt;
    int n = std::stoi(t);
    if ((n >= 1 && n <= 255) || (special && (n == 0 || n == 256)))
        return n;
    return std::nullopt;
}

void show_color(ads_hdlg d, int color)
{
    short w = 0, h = 0;
    ads_dimensions_tile(d, "swatch", &w, &h);
    ads_start_image(d, "swatch");
    ads_fill_image(0, 0, w, h, static_cast<short>(color >= 1 && color <= 255 ? color : BGLCOLOR));
    ads_end_image();
    ads_set_tile(d, "color", color_text(color).c_str());
}

void color_action(ads_callback_packet *p)
{
    ColorDialog *c = active_color;
    std::string k = c ? acting_key(p) : std::string();
    if (k.empty())
        return;
    if (k == "bylayer" || k == "byblock") {
        c->color = k == "bylayer" ? 256 : 0;
        show_color(p->dialog, c->color);
        return;
    }
    if (k != "color" && k != "accept")
        return;
    std::optional<int> color = parse_color(tile_text(p->dialog, "color"), c->special);
    if (!color) {
        ads_set_tile(p->dialog, "error", "Invalid color.");
        ads_mode_tile(p->dialog, "color", MODE_SETFOCUS);
        return;
    }
    c->color = *color;
    show_color(p->dialog, c->color);
    if (k == "accept")
        ads_done_dialog(p->dialog, DLGOK);
}

// Opens one of the host's dialogs with every active tile answering to act.
ads_hdlg open_host_dialog(const char *name, CLIENTFUNC act)
{
    ads_hdlg d = nullptr;
    int id = host_dialogs_id();
    if (id == 0 || ads_new_dialog(name, id, act, &d) != RTNORM)
        return nullptr;
    return d;
}

}  // namespace

std::optional<std::string> file_dialog(const std::string &title, const std::string &default_name,
                                       const std::string &extension, int flags)
{
    FileDialog f;
    f.extension = extension;
    f.flags = flags;
    std::error_code ec;
    f.folder = fs::current_path(ec);
    if (flags & 16) {
        if (!default_name.empty())
            f.folder = fs::absolute(default_name, ec);
    } else if (!default_name.empty()) {
        fs::path p(default_name);
        if (p.has_parent_path())
            f.folder = fs::absolute(p.parent_path(), ec);
        f.default_name = p.filename().string();
    }
    f.pattern = extension.empty() ? "*" : "*." + extension;
    ads_hdlg d = open_host_dialog("host_file_dialog", file_action);
    if (!d)
        return std::nullopt;
    set_title(d, title);
    ads_set_tile(d, "pattern", f.pattern.c_str());
    ads_set_tile(d, "filename", f.default_name.c_str());
    if (!(flags & 2))
        ads_mode_tile(d, "type_it", MODE_DISABLE);
    list_folder(d, f);
    ads_mode_tile(d, "filename", MODE_SETFOCUS);
    FileDialog *outer = std::exchange(active_file, &f);
    int status = DLGCANCEL;
    int rc = ads_start_dialog(d, &status);
    active_file = outer;
    if (rc != RTNORM)
        return std::nullopt;
    if (status == status_type_it) {
        char typed[ADS_MAX_INPUT] = {};
        if (ads_getstring(1, "\nEnter file name: ", typed) != RTNORM || !typed[0])
            return std::nullopt;
        typed[ADS_MAX_INPUT - 1] = '\0';
        return complete_name(f, typed);
    }
    if (status != DLGOK)
        return std::nullopt;
    return f.result;
}

std::optional<int> color_dialog(int initial, bool by_layer_and_block)
{
    ColorDialog c;
    c.special = by_layer_and_block;
    c.color = initial;
    ads_hdlg d = open_host_dialog("host_color_dialog", color_action);
    if (!d)
        return std::nullopt;
    if (!by_layer_and_block) {
        ads_mode_tile(d, "bylayer", MODE_DISABLE);
        ads_mode_tile(d, "byblock", MODE_DISABLE);
    }
    show_color(d, initial);
    ColorDialog *outer = std::exchange(active_color, &c);
    int status = DLGCANCEL;
    int rc = ads_start_dialog(d, &status);
    active_color = outer;
    if (rc != RTNORM || status != DLGOK)
        return std::nullopt;
    return c.color;
}

}  // namespace cad::dialog
