// VSLIDE: "Slide file <name>: " shows a slide ("name" for name.sld, or
// "library(name)" for a slide of a library) over the drawing until the next
// REDRAW; the name defaults to the drawing's.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/core/overlay.h"
#include "platform/cad/slide/slide_files.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

std::string drawing_base_name()
{
    std::string name = var_string("DWGNAME", "Drawing.dwg");
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Task vslide_command(Context &ctx)
{
    const Prompt prompt{"\nSlide file <" + drawing_base_name() + ">: ", false, true};
    Answer a = co_await ctx.ask(prompt);
    std::string name = a.is_enter() ? drawing_base_name() : text_of(a);
    slide::ReadResult read = slide::load_slide_on_support_path(name);
    if (!read.slide) {
        say("\nCannot show slide " + name + ": " + read.error);
        co_return RTNORM;
    }
    ScreenOverlay &s = screen_overlay();
    s.slide = name;
    s.slide_elements = read.slide->elements.size();
    co_return RTNORM;
}

}  // namespace

void register_vslide_command() { register_builtin({"VSLIDE", vslide_command}); }

}  // namespace cad::cmd
