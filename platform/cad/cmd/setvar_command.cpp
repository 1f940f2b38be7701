// SETVAR, and a system variable's name typed as a command, which asks for
// that variable's new value.  "Variable name or ?: " (the last variable
// named is the default), then "New value for NAME <value>: "; a read-only
// variable is shown instead ("DWGNAME = "Drawing.dwg" (read only)"); "?"
// lists the variables that match a pattern.  New values go through
// ads_setvar, so they obey the same rules as an application's.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

std::string last_variable;
std::string pending_variable;  // named as a command: its value is asked at once

bool is_angle(const std::string &name) { return name == "ANGBASE" || name == "VIEWTWIST" || name == "SNAPANG"; }

std::string shown(const VarInfo &info, const VarValue &v)
{
    switch (v.kind) {
    case VarKind::Short: return std::to_string(v.i);
    case VarKind::Real: return is_angle(info.name) ? angle_text(v.r) : distance_text(v.r);
    case VarKind::String: return "\"" + v.s + "\"";
    case VarKind::Point2: return distance_text(v.p[0]) + "," + distance_text(v.p[1]);
    case VarKind::Point3:
        return distance_text(v.p[0]) + "," + distance_text(v.p[1]) + "," + distance_text(v.p[2]);
    }
    return {};
}

// The default shown in the value prompt: a string without its quotes.
std::string default_of(const VarInfo &info, const VarValue &v)
{
    return v.kind == VarKind::String ? v.s : shown(info, v);
}

// The answer as the variable's value, or the reason it is not one.
std::optional<resbuf> value_of(const VarInfo &info, const Answer &a, std::string *text, std::string *why)
{
    resbuf rb{};
    switch (info.kind) {
    case VarKind::Short: {
        if (a.kind == Answer::Kind::Integer) {
            rb.restype = RTLONG;
            rb.resval.rlong = a.integer;
            return rb;
        }
        std::string t = text_of(a);
        char *end = nullptr;
        long n = std::strtol(t.c_str(), &end, 10);
        if (t.empty() || *end) {
            *why = "\nRequires an integer value.";
            return std::nullopt;
        }
        rb.restype = RTLONG;
        rb.resval.rlong = n;
        return rb;
    }
    case VarKind::Real: {
        std::optional<double> v = is_angle(info.name) ? angle_of(a) : distance_of(a);
        if (!v) {
            *why = "\nRequires numeric value.";
            return std::nullopt;
        }
        rb.restype = RTREAL;
        rb.resval.rreal = *v;
        return rb;
    }
    case VarKind::String:
        *text = text_of(a);
        rb.restype = RTSTR;
        rb.resval.rstring = text->data();
        return rb;
    case VarKind::Point2:
    case VarKind::Point3: {
        std::optional<Point3> p = point_of(a);
        if (!p) {
            *why = "\nInvalid point.";
            return std::nullopt;
        }
        rb.restype = info.kind == VarKind::Point2 ? RTPOINT : RT3DPOINT;
        for (int k = 0; k < 3; ++k)
            rb.resval.rpoint[k] = (*p)[k];
        return rb;
    }
    }
    return std::nullopt;
}

void list_variables(const std::string &pattern)
{
    std::string wanted = upper(pattern.empty() ? "*" : pattern);
    for_each_variable([&](const VarInfo &info, const VarValue &v) {
        if (ads_wcmatch(info.name.c_str(), wanted.c_str()) != RTNORM)
            return;
        std::string line = info.name;
        line.resize(std::max<std::size_t>(line.size() + 1, 18), ' ');
        line += shown(info, v);
        if (info.read_only)
            line += "  (read only)";
        say("\n" + line);
    });
}

Task ask_value(Context &ctx, const std::string &name)
{
    const VarInfo *info = variable_info(name);
    if (!info)
        co_return RTNORM;
    last_variable = info->name;
    if (info->read_only) {
        say("\n" + info->name + " = " + shown(*info, *variable(info->name)) + " (read only)");
        co_return RTNORM;
    }
    for (;;) {
        const std::string prompt =
            "\nNew value for " + info->name + " <" + default_of(*info, *variable(info->name)) + ">: ";
        const Prompt value_prompt{prompt, false, info->kind == VarKind::String};
        Answer a = co_await ctx.ask(value_prompt);
        if (a.is_enter())
            co_return RTNORM;
        std::string text, why;
        std::optional<resbuf> rb = value_of(*info, a, &text, &why);
        if (!rb) {
            say(why);
            continue;
        }
        if (ads_setvar(info->name.c_str(), &*rb) == RTNORM)
            co_return RTNORM;
        if (info->kind == VarKind::Short && info->min < info->max) {
            char msg[96];
            std::snprintf(msg, sizeof msg, "\nRequires an integer between %g and %g.", info->min, info->max);
            say(msg);
        } else {
            say("\nCannot set " + info->name + " to that value.");
        }
    }
}

Task setvar_command(Context &ctx)
{
    std::string name = std::exchange(pending_variable, {});
    while (name.empty()) {
        const std::string prompt =
            "\nVariable name or ?" + (last_variable.empty() ? std::string() : " <" + last_variable + ">") + ": ";
        Answer a = co_await ctx.ask(prompt);
        if (blank(a)) {
            if (last_variable.empty())
                co_return RTNORM;
            name = last_variable;
            break;
        }
        std::string typed = text_of(a);
        if (typed == "?") {
            Answer p = co_await ctx.ask("\nVariable(s) to list <*>: ");
            list_variables(text_of(p));
            co_return RTNORM;
        }
        if (!variable_info(typed)) {
            say("\nUnknown variable name.  Type SETVAR ? for a list of variables.");
            co_return RTNORM;
        }
        name = typed;
    }
    Task value = ask_value(ctx, name);
    Call value_call{value};
    co_await value_call;
    co_return RTNORM;
}

}  // namespace

bool start_variable_command(std::string_view name)
{
    const VarInfo *info = variable_info(name);
    if (!info)
        return false;
    pending_variable = info->name;
    return start_builtin("SETVAR") == RTNORM;
}

void register_setvar_command()
{
    last_variable.clear();
    pending_variable.clear();
    register_builtin({"SETVAR", setvar_command});
}

}  // namespace cad::cmd
