// qxcad: the CAD host program.  Opens a drawing (or makes a new one), loads
// the application module from the product folder, and runs the command line
// for a person at the terminal or from a script; the transcript goes to
// standard output in UTF-8.
//
//   qxcad [--open DRAWING.dxf] [--script FILE] [--save OUT.dxf]
//         [--save-format R12|R14|R2000] [--support DIR]... [--no-app]
//         [--numshape 0|1|2] [--no-mideast]
#include <unistd.h>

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
};

int usage()
{
    std::fprintf(stderr,
                 "usage: qxcad [--open DRAWING.dxf] [--script FILE] [--save OUT.dxf]\n"
                 "             [--save-format R12|R14|R2000] [--support DIR]... [--no-app]\n"
                 "             [--numshape 0|1|2] [--no-mideast]\n");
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

// The product folder: $QALAMIX_PRODUCT, else "qalamix" beside the folder of
// this program (build/bin/qxcad -> build/qalamix).
std::string product_folder(const char *argv0)
{
    if (const char *env = std::getenv("QALAMIX_PRODUCT"); env && *env)
        return fs::absolute(env).string();
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = fs::absolute(argv0);
    return (self.parent_path().parent_path() / "qalamix").lexically_normal().string();
}

// A person at the terminal ended the input (Ctrl+D) with changes unsaved:
// the terminal is read afresh and QUIT asks whether to save them.  True
// when the person answered (saved, or chose not to save).
bool ask_before_leaving()
{
    if (!isatty(0))
        return false;
    cad::set_input_source(std::make_unique<cad::TerminalSource>());
    cad::session::execute_line("QUIT");
    return cad::session::quit_requested();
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
    std::string product = product_folder(argv[0]);
    cad::set_product_folder(product);
    cad::set_support_folders(o.support);

    // The transcript is shown in UTF-8 as it is written.
    cad::transcript().set_sink([](std::string_view bytes) {
        std::string text = cad::cp1256_to_utf8(bytes);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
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

    if (!o.open.empty() && !cad::session::open_drawing(o.open, &error)) {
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
        const auto &failure = cad::input_failure();
        std::fprintf(stderr, "\nqxcad: %s\n",
                     failure ? failure->text().c_str() : "input failed");
        status = 1;
    } else if (!o.save.empty()) {
        if (!cad::session::save_drawing(o.save))
            status = 1;
    } else if (o.script.empty() && end == cad::session::End::InputEnded &&
               cad::var_short("DBMOD") != 0 && !ask_before_leaving()) {
        // The person's input ended with changes unsaved and no answer came
        // to the question: keep them rather than lose them without a word.
        const std::string keep = "qxcad-recovered.dxf";
        if (cad::session::save_drawing(keep))
            cad::transcript().write("\nThe drawing had unsaved changes; they are saved in " + keep + ".");
        else
            status = 1;
    }
    cad::arx::exit_host();
    cad::transcript().write("\n");
    return status;
}
