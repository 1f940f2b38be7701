// C:QXABOUT: the About box.  Its dialog is written to a temporary file in the
// current folder, loaded, shown with the product texts and the read-me, and
// the file is removed again on every path.
//
// The file is created exclusively ("wx": never over an existing name, never
// through a link).  A file already standing under the name is removed first
// only when it is a regular file that begins with our own first line, i.e. a
// leftover of an About box that could not clean up; anything else makes the
// command refuse rather than overwrite or follow it.
#include "frame/about_box.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/handlers.h"
#include "frame/help.h"
#include "frame/product_info.h"
#include "host/ads.h"
#include "host/adsdlg.h"

const char about_file_name[] = "~!~^~^~!.~!~";

namespace {
constexpr const char about_dialog_name[] = "qlmx_about";
constexpr const char first_line[] = "// Qalamix About box, removed after use\n";

constexpr const char about_dialog[] =
    "qlmx_about : dialog {\n"
    "  label = \"Qalamix by VELDRAN\";\n"
    "  : column {\n"
    "    : row {\n"
    "      fixed_width = true;\n"
    "      : image_button { color = dialog_line; width = 15; height = 6; key = \"0\";\n"
    "                       fixed_width = true; fixed_height = true; }\n"
    "      : column {\n"
    "        : text { key = \"1\"; width = 50; }\n"
    "        : concatenation { : text_part { key = \"2\"; width = 20; } }\n"
    "        : text { key = \"4\"; width = 30; }\n"
    "      }\n"
    "    }\n"
    "    : spacer { height = 2; }\n"
    "    : list_box { key = \"7\"; width = 70; fixed_width = true;\n"
    "                 tabs = \"9 17 25 33 41 49 57 65 73\"; }\n"
    "    : ok_button { is_cancel = true; }\n"
    "  }\n"
    "}\n";

// True when the name holds a regular file (not a link) that we wrote.
bool stale_file_of_ours()
{
    std::error_code error;
    if (std::filesystem::symlink_status(about_file_name, error).type()
        != std::filesystem::file_type::regular)
        return false;
    std::FILE *file = std::fopen(about_file_name, "r");
    if (!file)
        return false;
    char line[sizeof first_line] = "";
    bool ours = std::fgets(line, sizeof line, file) && std::strcmp(line, first_line) == 0;
    std::fclose(file);
    return ours;
}

std::FILE *create_about_file()
{
    std::FILE *file = std::fopen(about_file_name, "wx");
    if (!file && stale_file_of_ours() && std::remove(about_file_name) == 0)
        file = std::fopen(about_file_name, "wx");
    return file;
}

bool write_about_file()
{
    std::FILE *file = create_about_file();
    if (!file)
        return false;
    bool written = std::fputs(first_line, file) >= 0 && std::fputs(about_dialog, file) >= 0;
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::remove(about_file_name);
    return written;
}

// The read-me, one list entry per line.  A line longer than 79 characters
// continues in the next entries; a line of exactly 79 gives one.  A line
// ends at its line feed, a carriage return before it dropped; NUL bytes,
// which no entry can hold, are left out.  The file is read byte by byte, so
// that neither kind of line end nor a NUL can be taken for a line of its
// own.
void list_read_me(ads_hdlg dialog)
{
    ads_start_list(dialog, "7", LIST_NEW, 0);
    char path[ADS_MAX_PATH];
    std::FILE *file = ads_findfile("README.QLX", path) == RTNORM ? std::fopen(path, "r") : nullptr;
    if (!file) {
        ads_add_list("Cannot find README.QLX file!");
        ads_end_list();
        return;
    }
    char entry[80];
    std::size_t length = 0;
    bool carriage_return = false;  // held back until the next byte shows its use
    auto add_character = [&](char c) {
        if (length == sizeof entry - 1) {
            // The line goes on past 79 characters: the next entry takes it.
            entry[length] = '\0';
            ads_add_list(entry);
            length = 0;
        }
        entry[length++] = c;
    };
    for (int c; (c = std::getc(file)) != EOF;) {
        if (c == '\n') {
            entry[length] = '\0';
            ads_add_list(entry);
            length = 0;
            carriage_return = false;
            continue;
        }
        if (carriage_return)
            add_character('\r');
        carriage_return = c == '\r';
        if (c != '\r' && c != '\0')
            add_character(static_cast<char>(c));
    }
    if (carriage_return)
        add_character('\r');
    if (length > 0) {
        entry[length] = '\0';
        ads_add_list(entry);
    }
    std::fclose(file);
    ads_end_list();
}

void fill_about_box(ads_hdlg dialog)
{
    char text[128];
    show_slide_in_tile(dialog, "0", "qalamix(logo)");
    std::snprintf(text, sizeof text, "Qalamix for %s", product_title_suffix);
    ads_set_tile(dialog, "1", text);
    std::snprintf(text, sizeof text, "Version: %s", product_version);
    ads_set_tile(dialog, "2", text);
    std::snprintf(text, sizeof text, "Release: %s", product_release);
    ads_set_tile(dialog, "4", text);
    list_read_me(dialog);
}
}  // namespace

void show_about()
{
    if (!write_about_file()) {
        ads_printf("\nCannot create temporary file.");
        return;
    }
    int about_dcl = -1;
    if (ads_load_dialog(about_file_name, &about_dcl) != RTNORM) {
        ads_alert("Cannot load DCL file.");
    } else {
        ads_hdlg dialog = nullptr;
        if (ads_new_dialog(about_dialog_name, about_dcl, NULLCB, &dialog) != RTNORM || !dialog) {
            ads_alert("Cannot start Dialog");
        } else {
            fill_about_box(dialog);
            int status = 0;
            ads_start_dialog(dialog, &status);
        }
        ads_unload_dialog(about_dcl);
    }
    std::remove(about_file_name);
}

void qxabout_command() { show_about(); }
