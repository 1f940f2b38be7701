// The drawing's life cycle commands: NEW, OPEN, SAVE, SAVEAS and QUIT.  The
// drawing is a DXF file; loaded applications hear of a drawing before it is
// closed and after a new one is opened.
#include <filesystem>

#include "platform/cad/arx/loader.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/undo.h"
#include "platform/cad/db/database.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"

namespace cad::session {
namespace {

using cmd::Answer;
using cmd::Context;
using cmd::say;
using cmd::Task;

namespace fs = std::filesystem;

// The file the drawing was opened from or last saved to ("" for none yet).
std::string drawing_path;
// The layout drawings are saved in: the session's (--save-format, R14 by
// default), or the one SAVEAS last chose for this drawing.
DxfVersion default_format = DxfVersion::R14;
DxfVersion drawing_format = DxfVersion::R14;

void set_drawing_name(const std::string &path)
{
    drawing_path = path;
    fs::path p = fs::absolute(path);
    set_var_string("DWGNAME", p.filename().string());
    std::string prefix = p.parent_path().string();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    set_var_string("DWGPREFIX", prefix);
}

std::string with_extension(std::string name)
{
    if (fs::path(name).extension().empty())
        name += ".dxf";
    return name;
}

// The file a drawing is saved to: drawings are DXF files here, so a name
// given as ".dwg" (the default DWGNAME among them) is saved as ".dxf".
std::string save_target(const std::string &name)
{
    fs::path target(with_extension(name));
    if (target.extension() == ".dwg")
        target.replace_extension(".dxf");
    return target.string();
}

bool save_to(const std::string &path)
{
    std::string error;
    std::size_t left_out = 0;
    record_drawing_extents();
    if (!save_dxf(path, &error, drawing_format, &left_out)) {
        say("\nCannot save " + path + ": " + error);
        return false;
    }
    if (left_out > 0)
        say("\n" + std::to_string(left_out) + (left_out == 1 ? " object" : " objects") + " that " +
            version_name(drawing_format) + " has no place for " + (left_out == 1 ? "was" : "were") + " left out.");
    set_drawing_name(path);
    clear_database_modified();
    say("\nDrawing saved as " + path + ".");
    return true;
}

void say_opened(const std::string &path) { say("\nDrawing opened from " + path + "."); }

// The layout SAVEAS writes: R12 (AC1009), R14 (AC1014) or R2000 (AC1015).
Task choose_format(Context &ctx)
{
    for (;;) {
        const std::string prompt = std::string("\nDrawing format [R12/R14/R2000] <") +
                                   version_name(drawing_format) + ">: ";
        Answer a = co_await ctx.ask(prompt);
        if (a.is_enter())
            co_return RTNORM;
        if (std::optional<DxfVersion> v = parse_dxf_version(cmd::text_of(a))) {
            drawing_format = *v;
            co_return RTNORM;
        }
        say("\nInvalid option keyword.");
    }
}

// Saves the drawing to its file, asking the name when it has none yet (or
// always, for SAVEAS); *saved, when given, tells whether it was saved.
Task save_as(Context &ctx, bool ask_always, bool *saved = nullptr)
{
    std::string target = drawing_path;
    if (ask_always || target.empty()) {
        // The name offered is the file Enter writes; SAVEAS also offers the
        // layout the file is written in.
        const std::string offered = target.empty() ? save_target(var_string("DWGNAME")) : target;
        const cmd::Prompt name_prompt{std::string("\nSave drawing as ") + (ask_always ? "[Format] " : "") + "<" +
                                          offered + ">: ",
                                      false, true};
        Answer n = co_await ctx.ask(name_prompt);
        while (ask_always && cmd::keyword_of(n, {"Format"})) {
            Task choose = choose_format(ctx);
            cmd::Call choose_call{choose};
            co_await choose_call;
            n = co_await ctx.ask(name_prompt);
        }
        target = n.is_enter() ? offered : save_target(cmd::text_of(n));
    }
    bool ok = save_to(target);
    if (saved)
        *saved = ok;
    co_return RTNORM;
}

// Asks whether to keep the changes of a modified drawing before it goes.
// Nothing when the command is to stop (Cancel).
Task confirm_discard(Context &ctx, bool *go_on)
{
    *go_on = true;
    if (var_short("DBMOD") == 0)
        co_return RTNORM;
    for (;;) {
        Answer a = co_await ctx.ask("\nThe drawing has been modified.  Save changes? <Y>/N/Cancel: ");
        std::optional<std::string> k =
            a.is_enter() ? std::optional<std::string>("Yes") : cmd::keyword_of(a, {"Yes", "No", "Cancel"});
        if (!k) {
            say("\nInvalid option keyword.");
            continue;
        }
        if (*k == "Cancel") {
            *go_on = false;
            co_return RTNORM;
        }
        if (*k == "Yes") {
            bool saved = false;
            Task save = save_as(ctx, false, &saved);
            cmd::Call save_call{save};
            co_await save_call;
            *go_on = saved;
        }
        co_return RTNORM;
    }
}

Task new_command(Context &ctx)
{
    bool go_on = true;
    Task confirm = confirm_discard(ctx, &go_on);
    cmd::Call ask_first{confirm};
    co_await ask_first;
    if (!go_on)
        co_return RTNORM;
    arx::drawing_unloading();
    database().clear();
    reset_variables(false);
    cmd::forget_last_text();
    cmd::reset_undo();
    drawing_path.clear();
    drawing_format = default_format;
    arx::drawing_loaded();
    co_return RTNORM;
}

Task open_command(Context &ctx)
{
    bool go_on = true;
    Task confirm = confirm_discard(ctx, &go_on);
    cmd::Call ask_first{confirm};
    co_await ask_first;
    if (!go_on)
        co_return RTNORM;
    const cmd::Prompt name_prompt{"\nEnter name of drawing to open: ", false, true};
    Answer n = co_await ctx.ask(name_prompt);
    if (n.is_enter())
        co_return RTNORM;
    std::string path = with_extension(cmd::text_of(n));
    if (!fs::is_regular_file(path)) {
        say("\nCannot find " + path + ".");
        co_return RTNORM;
    }
    // The applications hear of the closing drawing only once the new one
    // has been read whole; a drawing that does not read leaves all as it was.
    std::string error;
    if (!load_dxf(path, &error, [] { arx::drawing_unloading(); })) {
        say("\n" + path + " is not a valid drawing: " + error);
        co_return RTNORM;
    }
    set_drawing_name(path);
    drawing_format = default_format;
    cmd::forget_last_text();
    cmd::reset_undo();
    say_opened(path);
    arx::drawing_loaded();
    co_return RTNORM;
}

Task save_command(Context &ctx) { return save_as(ctx, false); }
Task saveas_command(Context &ctx) { return save_as(ctx, true); }

Task quit_command(Context &ctx)
{
    bool go_on = true;
    Task confirm = confirm_discard(ctx, &go_on);
    cmd::Call ask_first{confirm};
    co_await ask_first;
    if (go_on)
        request_quit();
    co_return RTNORM;
}

}  // namespace

void register_file_commands()
{
    cmd::register_builtin({"NEW", new_command});
    cmd::register_builtin({"OPEN", open_command});
    cmd::register_builtin({"SAVE", save_command});
    cmd::register_builtin({"SAVEAS", saveas_command});
    cmd::register_builtin({"QUIT", quit_command});
}

void forget_drawing_path()
{
    drawing_path.clear();
    drawing_format = default_format;
}

void set_save_format(DxfVersion version)
{
    default_format = drawing_format = version;
}

bool open_drawing(const std::string &path, std::string *error)
{
    if (!load_dxf(path, error))
        return false;
    set_drawing_name(path);
    clear_database_modified();
    say_opened(path);
    return true;
}

bool save_drawing(const std::string &path) { return save_to(path); }

}  // namespace cad::session
