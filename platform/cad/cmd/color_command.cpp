// COLOR: the colour new entities take (CECOLOR): "New object color
// <BYLAYER>: " takes a number 1-255, a standard colour's name, BYLAYER or
// BYBLOCK.
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

Task color_command(Context &ctx)
{
    for (;;) {
        const std::string prompt = "\nNew object color <" + var_string("CECOLOR", "BYLAYER") + ">: ";
        Answer a = co_await ctx.ask(prompt);
        if (blank(a))
            co_return RTNORM;
        std::optional<int> color = parse_color(text_of(a));
        if (!color) {
            say("\nColor number or standard color name required.");
            continue;
        }
        std::string value = *color == 256 ? "BYLAYER" : *color == 0 ? "BYBLOCK" : std::to_string(*color);
        set_var_string("CECOLOR", value);
        co_return RTNORM;
    }
}

}  // namespace

void register_color_command() { register_builtin({"COLOR", color_command}); }

}  // namespace cad::cmd
