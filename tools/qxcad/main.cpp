// qxcad: the CAD host program.  Opens a drawing (or makes a new one), loads
// the application module from the product folder, and runs the command line
// for a person at the terminal or from a script; the transcript goes to
// standard output in UTF-8.
//
//   qxcad [--open DRAWING.dxf] [--script FILE] [--save OUT.dxf]
//         [--save-format R12|R14|R2000] [--support DIR]... [--no-app]
//         [--numshape 0|1|2] [--no-mideast] [--display logical|visual]
//
// No work is lost: when the session ends with the drawing's changes
// unsaved and no answer to the question whether to save them (the input
// ended inside a command, the terminal went away, a signal ended the
// host), they are kept in qxcad-recovered.dxf, and standard error says so.
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/arx/loader.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string open, script, save;
    std::vector<std::string> support;
    bool app = true;
    int numshape = -1;
    bool mideast = true;
    cad::DxfVersion save_format = cad::DxfVersion::R14;
    std::string display;  // "" : as the settings file says
};

// Where the settings file keeps the host's own settings.
const char *const host_settings_key = "Software\\Qalamix\\qxcad";

// The file the host keeps a drawing in when nobody could be asked.
const char *const recovered_drawing = "qxcad-recovered.dxf";

bool parse_display(const std::string &name, cad::Display *display)
{
    if (name == "logical" || name == "visual") {
        *display = name == "visual" ? cad::Display::Visual : cad::Display::Logical;
        return true;
    }
    return false;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: qxcad [--open DRAWING.dxf] [--script FILE] [--save OUT.dxf]\n"
                 "             [--save-format R12|R14|R2000] [--support DIR]... [--no-app]\n"
                 "             [--numshape 0|1|2] [--no-mideast] [--display logical|visual]\n");
    return 2;
}

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--open") {
            if (!value(o.open)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--save") {
            if (!value(o.save)) return false;
        } else if (a == "--save-format") {
            std::optional<cad::DxfVersion> format;
            if (!value(v) || !(format = cad::parse_dxf_version(v))) return false;
            o.save_format = *format;
        } else if (a == "--support") {
            if (!value(v)) return false;
            o.support.push_back(v);
        } else if (a == "--display") {
            cad::Display unused;
            if (!value(o.display) || !parse_display(o.display, &unused)) return false;
        } else if (a == "--no-app") {
            o.app = false;
        } else if (a == "--no-mideast") {
            o.mideast = false;
        } else if (a == "--numshape") {
            if (!value(v) || v.size() != 1 || v[0] < '0' || v[0] > '2') return false;
            o.numshape = v[0] - '0';
        } else {
            return false;
        }
    }
    return true;
}

// Keeps the drawing's unsaved changes in qxcad-recovered.dxf (written
// atomically, as SAVE writes) and says so.
bool recover_drawing()
{
    if (cad::var_short("DBMOD") == 0)
        return true;
    std::string error;
    if (!cad::save_dxf(recovered_drawing, &error)) {
        std::fprintf(stderr, "qxcad: the drawing's unsaved changes could not be kept in %s: %s\n",
                     recovered_drawing, error.c_str());
        return false;
    }
    cad::transcript().write(std::string("\nThe drawing's unsaved changes are kept in ") +
                            recovered_drawing + ".");
    // Where the transcript goes to a file or a pipe, standard error says it
    // too, with the whole path.
    if (!isatty(1))
        std::fprintf(stderr, "qxcad: the drawing's unsaved changes are kept in %s\n",
                     fs::absolute(recovered_drawing).c_str());
    return true;
}

// How the transcript is shown: --display, else the settings file's
// Display value when standard output is a terminal (files and pipes get
// the logical text), else logical.
bool choose_display(const Options &o, std::string *error)
{
    cad::Display shown = cad::Display::Logical;
    if (!o.display.empty()) {
        parse_display(o.display, &shown);
    } else if (auto v = win::registry_value(host_settings_key, "Display"); v && isatty(1)) {
        std::string name = *v;
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!parse_display(name, &shown)) {
            *error = "the setting Display of HKEY_CURRENT_USER\\" + std::string(host_settings_key) +
                     " is \"" + *v + "\", not logical or visual";
            return false;
        }
    }
    cad::set_display(shown);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return usage();

    win::reset();
    std::string error;
    if (!win::load_settings(win::settings_file_path(), &error)) {
        std::fprintf(stderr, "qxcad: %s\n", error.c_str());
        return 2;
    }
    if (!o.mideast)
        win::set_mideast_enabled(false);
    if (o.numshape >= 0)
        win::set_registry_value("Control Panel\\International", "NumShape",
                                std::to_string(o.numshape));

    cad::session::reset();
    cad::session::set_save_format(o.save_format);
    std::string product = cad::installed_product_folder();
    cad::set_product_folder(product);
    cad::set_support_folders(o.support);

    // The transcript is shown in UTF-8 as it is written.
    if (!choose_display(o, &error)) {
        std::fprintf(stderr, "qxcad: %s\n", error.c_str());
        return 2;
    }
    // At the terminal the host writes what it shows when it waits for the
    // person (a paste is shown in a few writes, not line by line).
    static char shown[1 << 16];
    if (o.script.empty() && isatty(1))
        std::setvbuf(stdout, shown, _IOFBF, sizeof shown);
    cad::transcript().set_sink(cad::show_transcript);
    win::set_output([](std::string_view bytes) { cad::transcript().write(bytes); });

    if (o.script.empty()) {
        cad::set_input_source(std::make_unique<cad::TerminalSource>());
    } else {
        auto script = cad::ScriptSource::open(o.script, &error);
        if (!script) {
            std::fprintf(stderr, "qxcad: %s\n", error.c_str());
            return 2;
        }
        cad::set_input_source(std::move(script));
    }

    cad::install_termination_handlers();
    cad::transcript().write("qxcad, a stand-in for AutoCAD Release 14.  HELP or ? lists the commands.");
    if (!o.open.empty() && !cad::session::open_drawing(o.open, &error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "qxcad: %s: %s\n", o.open.c_str(), error.c_str());
        return 1;
    }

    if (o.app) {
        std::string module = (fs::path(product) / "QALAMIX.ARX").string();
        if (!fs::exists(module)) {
            cad::transcript().write("\nNo application module at " + module + "\n");
        } else if (!cad::arx::load_application(module, &error)) {
            cad::transcript().write("\n" + error + "\n");
        }
    }

    cad::session::End end = cad::session::run_command_loop();
    int status = 0;
    if (end == cad::session::End::InputFailed) {
        // The input ended inside a command, was unusable, or a signal
        // ended the host: nobody can be asked about the changes.
        const auto &failure = cad::input_failure();
        std::fflush(stdout);
        std::fprintf(stderr, "\nqxcad: %s\n",
                     failure ? failure->text().c_str() : "input failed");
        recover_drawing();
        status = 1;
    } else if (!o.save.empty()) {
        if (!cad::session::save_drawing(o.save))
            status = 1;
    } else if (o.script.empty() && end == cad::session::End::InputEnded &&
               !recover_drawing()) {
        // A person's input ended with changes unsaved and no answer came
        // to the question (or none could be asked: a pipe, a terminal
        // gone): they are kept rather than lost without a word.
        status = 1;
    }
    cad::arx::exit_host();
    cad::transcript().write("\n");
    cad::set_input_source(nullptr);  // the terminal as it was
    if (int signal = cad::termination_signal()) {
        // Ended as the signal would have ended the host.
        std::fflush(nullptr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}
