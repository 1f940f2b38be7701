// ATTDEF: an attribute definition.  The modes (Invisible, Constant, Verify,
// Preset) are toggled by their letters until Enter and kept for the next
// ATTDEF; then the tag (upper case, no spaces), the prompt and the default
// value (a constant attribute has only its value), and the text placement
// as TEXT asks it: start point or a justification, height (unless the style
// fixes it or the text is aligned), rotation (unless aligned or fitted).
// Enter at the start point places the definition below the previous one.
#include <cmath>
#include <optional>

#include "host/owners.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/cmd/text_placement.h"
#include "platform/cad/db/database.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

constexpr int invisible = 1, constant = 2, verify = 4, preset = 8;
int modes = 0;             // as the last ATTDEF left them
Handle last_attdef = 0;    // the last definition made, for an Enter

std::string yes_no(int bit) { return (modes & bit) ? "Y" : "N"; }

// The placement below the last definition made, when there is one.
std::optional<TextPlacement> below_last()
{
    Entity *e = last_attdef ? database().find_by_handle(last_attdef) : nullptr;
    if (!e || e->deleted || e->type != "ATTDEF")
        return std::nullopt;
    return placement_below(*e, 74);
}

Task attdef_command(Context &ctx)
{
    for (;;) {
        say("\nAttribute modes -- Invisible:" + yes_no(invisible) + " Constant:" +
            yes_no(constant) + " Verify:" + yes_no(verify) + " Preset:" + yes_no(preset));
        Answer a = co_await ctx.ask("\nEnter (ICVP) to change, RETURN when done: ");
        if (blank(a))
            break;
        for (char c : upper(text_of(a))) {
            switch (c) {
            case 'I': modes ^= invisible; break;
            case 'C': modes ^= constant; break;
            case 'V': modes ^= verify; break;
            case 'P': modes ^= preset; break;
            default: say("\nInvalid option keyword."); break;
            }
        }
    }
    std::string tag;
    for (;;) {
        Answer a = co_await ctx.ask("\nAttribute tag: ");
        tag = upper(text_of(a));
        if (tag.empty())
            continue;
        if (tag.find(' ') == std::string::npos)
            break;
        say("\nTag cannot contain spaces.");
    }
    std::string prompt, value;
    if (modes & constant) {
        const Prompt value_prompt{"\nAttribute value: ", false, true};
        Answer a = co_await ctx.ask(value_prompt);
        value = text_of(a);
    } else {
        const Prompt prompt_prompt{"\nAttribute prompt: ", false, true};
        Answer a = co_await ctx.ask(prompt_prompt);
        prompt = text_of(a);
        const Prompt default_prompt{"\nDefault attribute value: ", false, true};
        Answer d = co_await ctx.ask(default_prompt);
        value = text_of(d);
    }

    TextPlacement p;
    bool continued = false;
    Task placement = ask_text_placement(ctx, below_last(), &p, &continued);
    Call placement_call{placement};
    co_await placement_call;
    // A justified definition is placed by its alignment point (11); the
    // host keeps 10 at that point too until the text is regenerated.
    ads_point at = {p.point[0], p.point[1], p.point[2]};
    ads_point align;
    alignment_point(p, align);
    ListOwner list(ads_buildlist(RTDXF0, "ATTDEF", 10, at, 40, p.height, 1, value.c_str(), 50,
                                 p.rotation, 7, p.style.c_str(), 72, p.h, 11, align, 3,
                                 prompt.c_str(), 2, tag.c_str(), 70, modes, 74, p.v, 0));
    if (!append_current_properties(list.get()) || ads_entmake(list.get()) != RTNORM) {
        say("\nCannot make the attribute definition.");
        co_return RTNORM;
    }
    if (Entity *e = database().last())
        last_attdef = e->handle;
    co_return RTNORM;
}

}  // namespace

void register_attdef_command()
{
    modes = 0;
    last_attdef = 0;
    register_builtin({"ATTDEF", attdef_command});
}

}  // namespace cad::cmd
