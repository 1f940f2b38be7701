// STYLE: makes or changes a text style and makes it current.  The font is
// "primary[,bigfont]"; each must be found (a built-in shape font or a file
// on the support path), else the font is asked again.  Vertical text is
// offered only when the primary font supports it and there is no big font.
#include <cmath>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/db/database.h"
#include "platform/cad/shape/fonts.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

std::string font_text(const TextStyle &s)
{
    return s.bigfont.empty() ? s.font : s.font + "," + s.bigfont;
}

void list_styles(const std::string &pattern)
{
    Table *t = database().find_table("STYLE");
    if (!t)
        return;
    for (const TableRecord &r : t->records()) {
        if (ads_wcmatch(r.name.c_str(), pattern.c_str()) != RTNORM)
            continue;
        TextStyle s = style_from_record(r);
        say("\nStyle name: " + s.name + "  Font files: " + font_text(s));
        say("\n   Height: " + distance_text(s.fixed_height) +
            "  Width factor: " + distance_text(s.width_factor) +
            "  Obliquing angle: " + angle_text(s.oblique));
        std::string gen;
        if (s.generation & 2) gen += " Backwards";
        if (s.generation & 4) gen += " Upside-down";
        if (s.flags & 4) gen += " Vertical";
        say("\n   Generation:" + (gen.empty() ? std::string(" Normal") : gen));
    }
    say("\n\nCurrent text style:  " + var_string("TEXTSTYLE"));
}

// Asks "question <Y|N> " with the current value as default until it is
// answered.
Task yes_no(Context &ctx, const char *question, bool current, bool *answer)
{
    const std::string prompt = std::string(question) + (current ? "Y" : "N") + "> ";
    for (;;) {
        Answer a = co_await ctx.ask(prompt);
        if (a.is_enter()) {
            *answer = current;
            co_return RTNORM;
        }
        if (auto yn = yes_no_of(a)) {
            *answer = *yn;
            co_return RTNORM;
        }
        say("\nInvalid option keyword.");
    }
}

Task style_command(Context &ctx)
{
    std::string name;
    for (;;) {
        const std::string name_prompt =
            "\nText style name (or ?) <" + var_string("TEXTSTYLE", "STANDARD") + ">: ";
        Answer a = co_await ctx.ask(name_prompt);
        if (a.is_enter())
            name = var_string("TEXTSTYLE", "STANDARD");
        else
            name = text_of(a);
        if (name == "?") {
            const Prompt list_prompt{"\nText style(s) to list <*>: ", false, true};
            Answer l = co_await ctx.ask(list_prompt);
            list_styles(l.is_enter() || text_of(l).empty() ? "*" : upper(text_of(l)));
            continue;
        }
        if (name.empty() || name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos) {
            say("\nInvalid style name.");
            continue;
        }
        break;
    }
    std::optional<TextStyle> existing = find_style(name);
    TextStyle s = existing.value_or(TextStyle{});
    s.name = upper(name);
    say(existing ? "\nExisting style." : "\nNew style.");

    bool vertical_font = false;
    for (;;) {
        const std::string font_prompt = "\nFont file <" + font_text(s) + ">: ";
        Answer a = co_await ctx.ask(font_prompt);
        if (a.is_enter()) {
            std::optional<FontInfo> f = find_font(s.font);
            vertical_font = f && f->vertical;
            break;
        }
        std::string text = text_of(a);
        std::size_t comma = text.find(',');
        std::string primary = text.substr(0, comma);
        std::string big = comma == std::string::npos ? std::string() : text.substr(comma + 1);
        if (primary.empty())
            primary = s.font;  // ",bigfont" keeps the primary font
        std::optional<FontInfo> f = find_font(primary);
        if (!f) {
            say("\nCan't find font file \"" + primary + "\".");
            continue;
        }
        if (!big.empty() && !find_font(big)) {
            say("\nCan't find font file \"" + big + "\".");
            continue;
        }
        s.font = primary;
        s.bigfont = big;
        vertical_font = f->vertical;
        break;
    }
    for (;;) {
        const std::string height_prompt = "\nHeight <" + distance_text(s.fixed_height) + ">: ";
        Answer a = co_await ctx.ask(height_prompt);
        if (a.is_enter())
            break;
        std::optional<double> d = distance_of(a);
        if (d && *d >= 0) {
            s.fixed_height = *d;
            break;
        }
        say(d ? "\nValue must be positive." : "\nRequires numeric distance or two points.");
    }
    for (;;) {
        const std::string width_prompt = "\nWidth factor <" + distance_text(s.width_factor) + ">: ";
        Answer a = co_await ctx.ask(width_prompt);
        if (a.is_enter())
            break;
        std::optional<double> d = distance_of(a);
        if (d && *d > 0) {
            s.width_factor = *d;
            break;
        }
        say(d ? "\nValue must be positive and nonzero." : "\nRequires a number.");
    }
    for (;;) {
        const std::string oblique_prompt = "\nObliquing angle <" + angle_text(s.oblique) + ">: ";
        Answer a = co_await ctx.ask(oblique_prompt);
        if (a.is_enter())
            break;
        std::optional<double> ang = angle_of(a);
        // The host keeps obliquing between -85 and 85 degrees.
        if (ang) {
            double v = *ang > M_PI ? *ang - 2 * M_PI : *ang;
            if (std::fabs(v) <= 85.0 * M_PI / 180.0 + 1e-12) {
                s.oblique = v;
                break;
            }
            say("\nValue must be between -85 and 85 degrees.");
            continue;
        }
        say("\nRequires numeric angle or second point.");
    }
    bool backwards = s.generation & 2, upside_down = s.generation & 4, vertical = s.flags & 4;
    Task ask_backwards = yes_no(ctx, "\nBackwards? <", backwards, &backwards);
    Call backwards_call{ask_backwards};
    co_await backwards_call;
    Task ask_upside_down = yes_no(ctx, "\nUpside-down? <", upside_down, &upside_down);
    Call upside_down_call{ask_upside_down};
    co_await upside_down_call;
    if (vertical_font && s.bigfont.empty()) {
        Task ask_vertical = yes_no(ctx, "\nVertical? <", vertical, &vertical);
        Call vertical_call{ask_vertical};
        co_await vertical_call;
    } else {
        vertical = false;
    }
    s.generation = (backwards ? 2 : 0) | (upside_down ? 4 : 0);
    s.flags = (s.flags & ~4) | (vertical ? 4 : 0);
    put_style(s);
    mark_database_modified(1);
    set_var_string("TEXTSTYLE", s.name);
    say("\n" + s.name + " is now the current text style.");
    co_return RTNORM;
}

}  // namespace

void register_style_command() { register_builtin({"STYLE", style_command}); }

}  // namespace cad::cmd
