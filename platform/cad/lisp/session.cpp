// The interpreter as the command line sees it: evaluating typed
// expressions and echoing their values, reporting errors (or handing them
// to the user's *error* function), loading files, the variable table, the
// queue of expressions and the commands defined as C: functions.
#include <fstream>
#include <iterator>
#include <new>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/lisp/lisp.h"

namespace cad::lisp {

namespace {
bool ready = false;
bool in_error_handler = false;

void install_all()
{
    sym_t();
    install_forms();
    install_lists();
    install_math();
    install_strings();
    install_host();
    install_db();
    install_bridge();
    install_env();
    install_files();
    install_geometry();
    install_objects();
    install_selection();
    install_display();
    install_dialogs();
}

// Runs f, turning a LISP error (or memory running out) into an Outcome.
template <typename F> Outcome guarded(F f)
{
    Outcome out;
    try {
        Ref v = f();
        out.value = v == void_value() ? "" : print_value(v);
        out.ok = true;
    } catch (const Error &e) {
        out.error = e.message;
        out.handled = e.handled;
    } catch (const std::bad_alloc &) {
        out.error = kNoMemory;
    }
    return out;
}

void echo(const Outcome &out)
{
    if (out.ok) {
        if (!out.value.empty())
            write_output("\n" + out.value);
    } else {
        report_error(out.error, out.handled);
    }
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

void ensure_ready()
{
    if (!ready) {
        ready = true;
        install_all();
    }
}

void write_output(std::string_view text) { transcript().write(text); }

namespace {

// Calls the user's *error* function with the message; false when there is
// none (or it is running already).  An error inside it is shown as the
// host's own.
bool run_user_handler(const std::string &message)
{
    Ref handler = intern("*ERROR*")->binding;
    if (!handler || in_error_handler)
        return false;
    in_error_handler = true;
    Outcome out = guarded([&] { return call_function(handler, {make_string(message)}); });
    in_error_handler = false;
    if (!out.ok)
        write_output("\nerror: " + out.error);
    return true;
}

}  // namespace

void handle_error_here(Error &error)
{
    if (!error.handled && run_user_handler(error.message))
        error.handled = true;
}

void report_error(const std::string &message, bool handled)
{
    if (!handled && !run_user_handler(message))
        write_output("\nerror: " + message);
}

void reset()
{
    clear_symbols();
    reset_bridge();
    reset_env();
    reset_files();
    reset_display();
    reset_dialog_state();
    ready = true;
    install_all();
}

bool input_complete(std::string_view text)
{
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ';') {
            if (i + 1 < text.size() && text[i + 1] == '|') {
                std::size_t end = text.find("|;", i + 2);
                if (end == std::string_view::npos)
                    return false;
                i = end + 1;
            } else {
                while (i < text.size() && text[i] != '\n')
                    ++i;
            }
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return !in_string && depth <= 0;
}

Outcome evaluate(std::string_view text)
{
    ensure_ready();
    return guarded([&] { return eval_text(text); });
}

bool evaluate_command_line(std::string_view text)
{
    ensure_ready();
    text = trim(text);
    Outcome out;
    if (!text.empty() && text.front() == '!') {
        // "!name": the value of what follows, read as one expression.
        std::string_view rest = text.substr(1);
        out = guarded([&] {
            Reader reader(rest);
            auto expr = reader.next();
            return expr ? eval(*expr) : Ref();
        });
    } else {
        out = guarded([&] { return eval_text(text); });
    }
    echo(out);
    return out.ok;
}

std::optional<Ref> load_source(const std::string &name)
{
    std::string file = name;
    std::size_t slash = file.find_last_of("/\\:");
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        file += ".lsp";
    char path[ADS_MAX_PATH] = {};
    if (ads_findfile(file.c_str(), path) != RTNORM)
        return std::nullopt;
    path[ADS_MAX_PATH - 1] = '\0';
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eval_text(source);
}

bool load_file(std::string_view name)
{
    ensure_ready();
    Outcome out = guarded([&] {
        auto v = load_source(std::string(name));
        if (!v)
            fail("LOAD failed: " + print_value(make_string(name)));
        return *v;
    });
    if (!out.ok)
        report_error(out.error, out.handled);
    return out.ok;
}

std::optional<std::string> variable_text(std::string_view name)
{
    ensure_ready();
    Ref sym = intern(name);
    if (!sym->binding)
        return std::nullopt;
    try {
        return print_value(sym->binding);
    } catch (const Error &) {
        return std::nullopt;
    }
}

bool set_variable(std::string_view name, std::string_view value_text)
{
    ensure_ready();
    Ref sym = intern(name);
    if (sym == sym_t() || sym->text.empty())
        return false;
    try {
        Reader reader(value_text);
        auto v = reader.next();
        sym->binding = v ? *v : nullptr;
        return true;
    } catch (const Error &) {
        return false;
    }
}

std::vector<std::pair<std::string, std::string>> variables()
{
    ensure_ready();
    std::vector<std::pair<std::string, std::string>> out;
    for (const Ref &sym : all_symbols()) {
        const Ref &v = sym->binding;
        if (!v || v->type == Type::Subr || sym == sym_t())
            continue;
        try {
            out.emplace_back(sym->text, print_value(v));
        } catch (const Error &) {
            out.emplace_back(sym->text, "...");
        }
    }
    return out;
}

void run_queued_expressions()
{
    // As the host runs an application's queued expressions: what they
    // print and what their commands show, but not their values.
    while (has_queued_expressions())
        for (const std::string &expr : take_queued_expressions())
            if (Outcome out = evaluate(expr); !out.ok)
                report_error(out.error, out.handled);
}

bool has_command(std::string_view name)
{
    ensure_ready();
    return intern("C:" + std::string(name))->binding != nullptr;
}

bool run_command(std::string_view name)
{
    ensure_ready();
    Ref fn = intern("C:" + std::string(name))->binding;
    if (!fn)
        return false;
    Outcome out = guarded([&] { return call_function(fn, {}); });
    echo(out);
    return out.ok;
}

}  // namespace cad::lisp
