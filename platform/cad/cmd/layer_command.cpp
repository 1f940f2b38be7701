// LAYER: "?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock: ",
// asked again after each option until Enter.  Names may be lists
// separated by commas, and wild cards where the layers exist already.  A
// layer is off when its colour (group 62) is negative; flag 1 of group 70
// is frozen, 4 locked.  The current layer can be neither frozen nor turned
// off without the user's say.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

const std::vector<std::string> options = {"?",      "Make", "Set",    "New",  "ON",   "OFF",   "Color",
                                          "Ltype",  "Freeze", "Thaw", "LOck", "Unlock"};

Table &layers() { return database().table("LAYER"); }

std::vector<std::string> split_names(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty())
            out.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// The layers a list of names or patterns stands for, in table order.
std::vector<std::string> matching(const std::string &text)
{
    std::vector<std::string> out;
    for (const std::string &pattern : split_names(text)) {
        std::string p = upper(pattern);
        for (const TableRecord &r : layers().records())
            if (ads_wcmatch(upper(r.name).c_str(), p.c_str()) == RTNORM &&
                std::find(out.begin(), out.end(), r.name) == out.end())
                out.push_back(r.name);
    }
    return out;
}

long group_int(const TableRecord &r, int code, long fallback)
{
    const Group *g = find_group(r.groups, code);
    return g ? g->integer : fallback;
}

std::string group_text(const TableRecord &r, int code)
{
    const Group *g = find_group(r.groups, code);
    return g ? g->text : std::string("CONTINUOUS");
}

void put(const std::string &name, int code, Group value)
{
    TableRecord r = *layers().find(name);
    if (Group *g = find_group(r.groups, code))
        *g = std::move(value);
    else
        r.groups.push_back(std::move(value));
    database().put_record(layers(), std::move(r));
}

void set_flag(const std::string &name, int bit, bool on)
{
    long flags = group_int(*layers().find(name), 70, 0);
    put(name, 70, Group::whole(70, on ? (flags | bit) : (flags & ~bit)));
}

void set_on(const std::string &name, bool on)
{
    long color = group_int(*layers().find(name), 62, 7);
    long magnitude = color < 0 ? -color : color;
    put(name, 62, Group::whole(62, on ? magnitude : -magnitude));
}

bool make_layer(const std::string &name)
{
    if (!valid_layer_name(name))
        return false;
    if (!layers().find(name))
        database().put_record(layers(), {name, 0, {Group::whole(70, 0), Group::whole(62, 7),
                                                   Group::str(6, "CONTINUOUS")}});
    return true;
}

void list_layers(const std::string &pattern)
{
    say("\n\nLayer name          State   Color      Linetype");
    for (const TableRecord &r : layers().records()) {
        if (ads_wcmatch(upper(r.name).c_str(), upper(pattern.empty() ? "*" : pattern).c_str()) != RTNORM)
            continue;
        long color = group_int(r, 62, 7), flags = group_int(r, 70, 0);
        std::string state = color < 0 ? "Off" : "On";
        if (flags & 1)
            state += " F";
        if (flags & 4)
            state += " L";
        auto pad = [](std::string s, std::size_t n) {
            if (s.size() < n)
                s.resize(n, ' ');
            return s + " ";
        };
        say("\n" + pad(r.name, 19) + pad(state, 7) + pad(color_name(static_cast<int>(std::labs(color))), 10) +
            group_text(r, 6));
    }
    say("\n\nCurrent layer:  " + var_string("CLAYER", "0"));
}

Task layer_command(Context &ctx)
{
    for (;;) {
        Answer a = co_await ctx.ask("\n?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock: ");
        if (blank(a))
            co_return RTNORM;
        std::optional<std::string> k = text_of(a) == "?" ? std::optional<std::string>("?") : keyword_of(a, options);
        if (!k) {
            say("\nInvalid option keyword.");
            continue;
        }
        const std::string current = var_string("CLAYER", "0");
        if (*k == "?") {
            Answer p = co_await ctx.ask("\nLayer(s) to list <*>: ");
            list_layers(text_of(p));
        } else if (*k == "Make" || *k == "Set") {
            const std::string prompt = "\nNew current layer <" + current + ">: ";
            Answer n = co_await ctx.ask(prompt);
            if (blank(n))
                continue;
            std::string name = text_of(n);
            if (*k == "Make" && !make_layer(name)) {
                say("\nInvalid layer name.");
                continue;
            }
            const TableRecord *r = layers().find(name);
            if (!r) {
                say("\nCannot find layer " + name + ".");
                continue;
            }
            if (group_int(*r, 70, 0) & 1) {
                say("\nCannot set a frozen layer current.");
                continue;
            }
            set_var_string("CLAYER", r->name);
        } else if (*k == "New") {
            const Prompt names{"\nNew layer name(s): ", false, true};
            Answer n = co_await ctx.ask(names);
            for (const std::string &name : split_names(text_of(n)))
                if (!make_layer(name))
                    say("\nInvalid layer name: " + name);
        } else if (*k == "ON" || *k == "OFF" || *k == "Freeze" || *k == "Thaw" || *k == "LOck" || *k == "Unlock") {
            const char *what = *k == "ON" ? "turn On" : *k == "OFF" ? "turn Off" : *k == "Freeze" ? "Freeze"
                               : *k == "Thaw" ? "Thaw" : *k == "LOck" ? "Lock" : "Unlock";
            const std::string prompt = std::string("\nLayer name(s) to ") + what + ": ";
            Answer n = co_await ctx.ask(prompt);
            std::vector<std::string> names = matching(text_of(n));
            if (names.empty() && !blank(n))
                say("\nNo matching layer names found.");
            for (const std::string &name : names) {
                bool is_current = upper(name) == upper(current);
                if (*k == "Freeze" && is_current) {
                    say("\nCannot freeze layer " + name + ".  It is the CURRENT layer.");
                    continue;
                }
                if (*k == "OFF" && is_current && var_short("EXPERT", 0) < 1) {
                    // EXPERT 1 and above take the question as answered Yes.
                    const std::string question = "\nReally want layer " + name + " (the CURRENT layer) off? <N> ";
                    Answer yes = co_await ctx.ask(question);
                    if (yes_no_of(yes) != std::optional<bool>(true))
                        continue;
                }
                if (*k == "ON" || *k == "OFF")
                    set_on(name, *k == "ON");
                else if (*k == "Freeze" || *k == "Thaw")
                    set_flag(name, 1, *k == "Freeze");
                else
                    set_flag(name, 4, *k == "LOck");
            }
        } else if (*k == "Color") {
            std::optional<int> color;
            while (!color) {
                Answer c = co_await ctx.ask("\nColor: ");
                if (blank(c))
                    break;
                color = parse_color(text_of(c));
                if (!color || *color == 0 || *color == 256) {
                    color.reset();
                    say("\nColor number or standard color name required.");
                }
            }
            if (!color)
                continue;
            const std::string prompt = "\nLayer name(s) for color " + color_name(*color) + " <" + current + ">: ";
            Answer n = co_await ctx.ask(prompt);
            std::vector<std::string> names = blank(n) ? std::vector<std::string>{current} : matching(text_of(n));
            for (const std::string &name : names) {
                bool off = group_int(*layers().find(name), 62, 7) < 0;
                put(name, 62, Group::whole(62, off ? -*color : *color));
            }
        } else if (*k == "Ltype") {
            std::string ltype;
            while (ltype.empty()) {
                Answer t = co_await ctx.ask("\nLinetype (or ?) <CONTINUOUS>: ");
                std::string typed = blank(t) ? "CONTINUOUS" : text_of(t);
                if (typed == "?") {
                    for (const TableRecord &r : database().table("LTYPE").records())
                        if (upper(r.name) != "BYBLOCK" && upper(r.name) != "BYLAYER")
                            say("\n" + r.name);
                    continue;
                }
                const TableRecord *r = database().table("LTYPE").find(typed);
                if (!r) {
                    say("\nLinetype " + typed + " not found.  Use the LINETYPE command to load it.");
                    continue;
                }
                ltype = r->name;
            }
            const std::string prompt = "\nLayer name(s) for linetype " + ltype + " <" + current + ">: ";
            Answer n = co_await ctx.ask(prompt);
            std::vector<std::string> names = blank(n) ? std::vector<std::string>{current} : matching(text_of(n));
            for (const std::string &name : names)
                put(name, 6, Group::str(6, ltype));
        }
    }
}

}  // namespace

void register_layer_command()
{
    // -LAYER is the command-line form programs name; here LAYER is that form too.
    register_builtin({"LAYER", layer_command});
    register_builtin({"-LAYER", layer_command});
}

}  // namespace cad::cmd
