// PLOTOUT: a picture of the drawing, or of the objects selected, written as
// PNG, SVG or PDF by the file's extension (".png" when it has none), in the
// manner of the host's picture commands: the file name, then the objects,
// Enter for all of them.  The picture is written whole or not at all, and
// says where; an empty one says so, and so does one of a drawing too large
// to draw whole.
#include <cctype>
#include <filesystem>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/plot/picture.h"
#include "platform/cad/plot/sketch.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

namespace fs = std::filesystem;

Task plotout_command(Context &ctx)
{
    std::string shown = fs::path(var_string("DWGNAME")).replace_extension(".png").string();
    const Prompt name_prompt{"\nEnter file name <" + shown + ">: ", false, true};
    Answer n = co_await ctx.ask(name_prompt);
    std::string target = blank(n) ? shown : text_of(n);
    if (fs::path(target).extension().empty())
        target += ".png";
    if (!plot::format_of(target)) {
        say("\nCannot write " + target + ": a picture is a .png, .svg or .pdf file.");
        co_return RTNORM;
    }

    SelectionSet chosen;
    bool all = false;
    Task selecting = select_objects(ctx, &chosen, &all);
    Call selecting_call{selecting};
    co_await selecting_call;

    plot::Sketch sketch = plot::sketch_drawing(all ? nullptr : &chosen);
    plot::PictureResult result = plot::write_picture(target, sketch, {});
    if (!result.written) {
        std::string why = result.error;
        if (!why.empty())
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        say("\n" + why + ".");
    } else if (result.empty) {
        say("\nThe picture " + target + " is empty: nothing to draw.");
    } else if (sketch.cut_short) {
        say("\nThe picture " + target + " shows only part of the drawing: " + plot::cut_short_reason + ".");
    } else {
        say("\nPicture saved as " + target + ".");  // where it went, as a save says
    }
    co_return RTNORM;
}

}  // namespace

void register_plot_command() { register_builtin({"PLOTOUT", plotout_command}); }

}  // namespace cad::cmd
