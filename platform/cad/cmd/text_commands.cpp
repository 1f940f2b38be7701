// TEXT and DTEXT: single-line text.  TEXT makes one line; DTEXT repeats
// "Text: " below each line until an empty one.  Both ask the start point or
// a justification, the height (unless the style fixes it) and the rotation;
// an Enter at the first prompt continues below the last text made.
#include <optional>
#include <vector>

#include "host/owners.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/text_placement.h"
#include "platform/cad/db/database.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

// The last text made by TEXT or DTEXT, which an Enter continues below.
Handle last_text = 0;

// Makes one TEXT entity; true when the host took it.
bool make_text(const TextPlacement &p, const std::string &text)
{
    Table *styles = database().find_table("STYLE");
    const TableRecord *style = styles ? styles->find(p.style) : nullptr;
    auto style_real = [&](int code, double fallback) {
        const Group *g = style ? find_group(style->groups, code) : nullptr;
        return g ? g->real[0] : fallback;
    };
    const Group *generation = style ? find_group(style->groups, 71) : nullptr;
    ads_point ins = {p.point[0], p.point[1], p.point[2]};
    ads_point align;
    alignment_point(p, align);
    ListOwner list(ads_buildlist(RTDXF0, "TEXT", 10, ins, 40, p.height, 1, text.c_str(), 50,
                                 p.rotation, 41, style_real(41, 1.0), 51, style_real(50, 0.0), 7,
                                 p.style.c_str(), 71,
                                 static_cast<int>(generation ? generation->integer : 0), 72, p.h,
                                 11, align, 73, p.v, 0));
    if (!list)
        return false;
    if ((p.h != 0 || p.v != 0) && p.h != 3 && p.h != 5) {
        // The start point of a justified text follows from its box.
        std::vector<Group> groups = {
            Group::str(1, text), Group::str(7, p.style), Group::num(40, p.height),
            Group::num(41, style_real(41, 1.0)), Group::num(51, style_real(50, 0.0)),
            Group::num(50, p.rotation), Group::whole(71, generation ? generation->integer : 0),
            Group::whole(72, p.h), Group::whole(73, p.v), Group::pt(10, ins), Group::pt(11, align)};
        if (std::optional<shape::PlacedText> placed = shape::place_text("TEXT", groups, false)) {
            resbuf *g10 = list.get()->rbnext;
            g10->resval.rpoint[0] = placed->start.x;
            g10->resval.rpoint[1] = placed->start.y;
        }
    }
    if (!append_current_properties(list.get()) || ads_entmake(list.get()) != RTNORM)
        return false;
    if (Entity *e = database().last())
        last_text = e->handle;
    return true;
}

std::optional<TextPlacement> below_last_text()
{
    Entity *e = last_text ? database().find_by_handle(last_text) : nullptr;
    if (!e || e->deleted || e->type != "TEXT")
        return std::nullopt;
    return placement_below(*e, 73);
}

Task text_command(Context &ctx, bool dynamic)
{
    TextPlacement p;
    bool continued = false;
    Task placement = ask_text_placement(ctx, below_last_text(), &p, &continued);
    Call placement_call{placement};
    co_await placement_call;
    Prompt line{"\nText: ", dynamic, true};
    for (;;) {
        Answer t = co_await ctx.ask(line);
        std::string text = text_of(t);
        if (text.empty()) {
            if (dynamic)
                break;
            continue;  // TEXT insists on a text
        }
        if (!make_text(p, text))
            say("\nCannot make the text.");
        if (!dynamic)
            break;
        next_line(p);
    }
    co_return RTNORM;
}

Task text_builtin(Context &ctx) { return text_command(ctx, false); }
Task dtext_builtin(Context &ctx) { return text_command(ctx, true); }

}  // namespace

void register_text_commands()
{
    register_builtin({"TEXT", text_builtin, false});
    register_builtin({"DTEXT", dtext_builtin, true});
}

void forget_last_text() { last_text = 0; }

}  // namespace cad::cmd
