// Commands about commands and applications: HELP (and ?), UNDEFINE and
// REDEFINE of the built-ins, and ARXLOAD, ARXUNLOAD and ARX over the module
// loader.
#include <algorithm>
#include <filesystem>

#include "platform/cad/arx/loader.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/menu_groups.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/session/session.h"

namespace cad::session {
namespace {

using cmd::Answer;
using cmd::Context;
using cmd::say;
using cmd::Task;

// Names in rows of at most 76 columns, each row indented.
std::string name_rows(const std::vector<std::string> &names)
{
    std::string out, row;
    for (const std::string &name : names) {
        if (!row.empty() && row.size() + 2 + name.size() > 76) {
            out += "\n" + row;
            row.clear();
        }
        row += "  " + name;
    }
    return row.empty() ? out : out + "\n" + row;
}

std::vector<std::string> command_functions(const std::vector<std::string> &functions)
{
    std::vector<std::string> names;
    for (const std::string &f : functions)
        if (f.size() > 2 && (f[0] == 'C' || f[0] == 'c') && f[1] == ':')
            names.push_back(upper(f.substr(2)));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// HELP and ?: what can be typed at the command prompt, and every command
// the host and the loaded applications answer.
Task help_command(Context &)
{
    std::vector<std::string> host, hidden;
    for (const std::string &name : cmd::builtin_names()) {
        if (name == "?")
            continue;
        (cmd::builtin_undefined(name) ? hidden : host).push_back(name);
    }
    say("\nAt the command prompt type a command name, an AutoLISP expression in parentheses,"
        "\nor !name for the value of a variable.  A space or Enter ends a command name, Enter"
        "\nalone repeats the last command, Esc cancels, Up and Down recall earlier lines,"
        "\nCtrl+D ends the session (asking first whether to save the drawing).");
    say("\nCommands of the host:" + name_rows(host));
    if (!hidden.empty())
        say("\nUndefined (\".NAME\" runs the host's own):" + name_rows(hidden));
    std::vector<std::string> registered;
    for (const lisp::ApplicationFunction &f : lisp::application_functions())
        registered.push_back(f.name);
    std::vector<std::string> modules = arx::loaded_applications();
    if (std::vector<std::string> names = command_functions(registered); !names.empty()) {
        std::string from;
        for (const std::string &m : modules)
            from += (from.empty() ? "" : ", ") + std::filesystem::path(m).filename().string();
        say("\nCommands of the loaded applications" + (from.empty() ? "" : " (" + from + ")") +
            ":" + name_rows(names));
    }
    // C: functions made with defun, not the applications' own.
    std::vector<std::string> defined;
    for (const auto &[name, value] : lisp::variables())
        if (std::find(registered.begin(), registered.end(), upper(name)) == registered.end())
            defined.push_back(name);
    if (std::vector<std::string> names = command_functions(defined); !names.empty())
        say("\nCommands defined in AutoLISP:" + name_rows(names));
    co_return RTNORM;
}

Task undefine_command(Context &ctx)
{
    Answer a = co_await ctx.ask("\nCommand name: ");
    std::string name = cmd::parse_command_name(cmd::text_of(a)).name;
    if (name.empty())
        co_return RTNORM;
    if (!cmd::undefine_builtin(name))
        say("\nUnknown command name.");
    co_return RTNORM;
}

Task redefine_command(Context &ctx)
{
    Answer a = co_await ctx.ask("\nCommand name: ");
    std::string name = cmd::parse_command_name(cmd::text_of(a)).name;
    if (name.empty())
        co_return RTNORM;
    if (!cmd::redefine_builtin(name))
        say("\nUnknown command name.");
    co_return RTNORM;
}

// A module named on the command line: as given, else on the support path
// (".arx" added when the name has none).
std::string module_path(const std::string &typed)
{
    namespace fs = std::filesystem;
    fs::path file(typed);
    if (file.extension().empty())
        file.replace_extension(".arx");
    std::string name = file.string();
    if (fs::exists(name))
        return fs::absolute(name).string();
    if (auto found = find_file(name))
        return *found;
    return name;
}

Task arxload_command(Context &ctx)
{
    const cmd::Prompt prompt{"\nApplication file name: ", false, true};
    Answer a = co_await ctx.ask(prompt);
    if (a.is_enter())
        co_return RTNORM;
    std::string error;
    if (!arx::load_application(module_path(cmd::text_of(a)), &error))
        say("\n" + error);
    co_return RTNORM;
}

Task arxunload_command(Context &ctx)
{
    const cmd::Prompt prompt{"\nUnload ARX application: ", false, true};
    Answer a = co_await ctx.ask(prompt);
    if (a.is_enter())
        co_return RTNORM;
    std::string error;
    std::string name = cmd::text_of(a);
    if (!arx::unload_application(name, &error))
        say("\n" + error);
    else
        say("\n" + name + " successfully unloaded.");
    co_return RTNORM;
}

Task arx_command(Context &ctx)
{
    for (;;) {
        Answer a = co_await ctx.ask("\n?/Load/Unload/Commands/Options: ");
        if (a.is_enter())
            co_return RTNORM;
        std::optional<std::string> k = cmd::text_of(a) == "?"
                                           ? std::optional<std::string>(std::in_place, 1, '?')
                                           : cmd::keyword_of(a, {"Load", "Unload", "Commands", "Options"});
        if (!k) {
            say("\nInvalid option keyword.");
            continue;
        }
        if (*k == "?") {
            say("\nLoaded ARX applications:");
            for (const std::string &name : arx::loaded_applications())
                say("\n  " + name);
            continue;
        }
        if (*k == "Load" || *k == "Unload") {
            const cmd::Prompt name_prompt{*k == "Load" ? "\nApplication file name: "
                                                       : "\nUnload ARX application: ",
                                          false, true};
            Answer n = co_await ctx.ask(name_prompt);
            if (n.is_enter())
                continue;
            std::string error;
            bool ok = *k == "Load" ? arx::load_application(module_path(cmd::text_of(n)), &error)
                                   : arx::unload_application(cmd::text_of(n), &error);
            if (!ok)
                say("\n" + error);
            continue;
        }
        say("\nNot available in this host.");
    }
}

}  // namespace

void install_lisp_services()
{
    lisp::HostServices services;
    services.is_command = [](std::string_view name) {
        const cmd::Builtin *b = cmd::find_builtin(name);
        return b && !cmd::builtin_undefined(name);
    };
    services.load_module = [](const std::string &name, std::string *error) {
        return arx::load_application(module_path(name), error);
    };
    services.unload_module = [](const std::string &name, std::string *error) {
        return arx::unload_application(name, error);
    };
    services.loaded_modules = [] { return arx::loaded_applications(); };
    services.has_menu_group = [](std::string_view group) { return cmd::find_menu_group(group) != nullptr; };
    lisp::set_host_services(std::move(services));
}

void register_app_commands()
{
    cmd::register_builtin({"HELP", help_command});
    cmd::register_builtin({"?", help_command});
    cmd::register_builtin({"UNDEFINE", undefine_command});
    cmd::register_builtin({"REDEFINE", redefine_command});
    cmd::register_builtin({"ARXLOAD", arxload_command});
    cmd::register_builtin({"ARXUNLOAD", arxunload_command});
    cmd::register_builtin({"ARX", arx_command});
}

}  // namespace cad::session
