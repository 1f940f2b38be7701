// Built-ins over the interpreter itself and its surroundings: set, the bit
// operations (~, lsh, boole), unit conversion, the environment and the
// configuration file's application data, the interpreter's memory
// functions, tracing, the symbol list, and loading applications (ARX
// modules, and the older ADS ones, which this host loads as modules too)
// and the stubs of autoload and its kin.
#include <cstdlib>
#include <map>
#include <set>

#include "platform/cad/core/host_state.h"
#include "platform/cad/units/unit_conversion.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/lisp/lisp.h"

namespace cad::lisp {

namespace {

struct EnvState {
    std::map<std::string, std::string> config;  // AppData entries, upper-case path
    std::vector<std::string> xloaded;           // modules loaded with xload, in order
    long segments = 16;                          // what expand has allocated
    long allocation = 514;                       // nodes per segment (alloc)
    long collections = 0;                        // gc calls
    std::set<std::string> traced;                // function names
    HostServices services;
};

EnvState &env()
{
    static EnvState s;
    return s;
}

// ---- Symbols ---------------------------------------------------------------------

Ref b_set(const Args &a)
{
    need_args(a, 2, 2);
    if (!is_sym(a[0]) || a[0] == sym_t() || a[0]->text.empty())
        fail(kBadArgType);
    a[0]->binding = a[1];
    return a[1];
}

// (atoms-family format [names]): every symbol (format 0) or its name
// (format 1); with a list of names, each one's symbol or name, nil for
// one that does not exist.
Ref b_atoms_family(const Args &a)
{
    need_args(a, 1, 2);
    std::int32_t format = as_int(a[0]);
    if (format != 0 && format != 1)
        fail(kBadArgType);
    auto shown = [&](const Ref &sym) { return format == 0 ? sym : make_string(sym->text); };
    Args out;
    if (a.size() == 2 && a[1]) {
        for (const Ref &name : to_vector(a[1])) {
            Ref sym = find_symbol(as_string(name));
            out.push_back(sym ? shown(sym) : nullptr);
        }
        return from_vector(out);
    }
    for (const Ref &sym : all_symbols())
        out.push_back(shown(sym));
    return from_vector(out);
}

// ---- Bits ---------------------------------------------------------------------------

Ref b_not_bits(const Args &a)
{
    need_args(a, 1, 1);
    return make_int(~as_int(a[0]));
}

// (lsh [int bits]): shifted left, or right for negative bits; zeros come in
// at either end.
Ref b_lsh(const Args &a)
{
    need_args(a, 0, 2);
    if (a.empty())
        return make_int(0);
    std::uint32_t v = static_cast<std::uint32_t>(as_int(a[0]));
    std::int32_t n = a.size() == 2 ? as_int(a[1]) : 0;
    if (n >= 32 || n <= -32)
        return make_int(0);
    v = n >= 0 ? v << n : v >> -n;
    return make_int(static_cast<std::int32_t>(v));
}

// (boole operator int1 int2...): for every bit the operator's bit 1 gives the
// result where both bits are set, 2 where only the first is, 4 where only
// the second is, 8 where neither is; applied from left to right.
Ref b_boole(const Args &a)
{
    need_args(a, 2, -1);
    std::int32_t op = as_int(a[0]);
    std::uint32_t r = static_cast<std::uint32_t>(as_int(a[1]));
    for (std::size_t i = 2; i < a.size(); ++i) {
        std::uint32_t b = static_cast<std::uint32_t>(as_int(a[i]));
        std::uint32_t out = 0;
        if (op & 1) out |= r & b;
        if (op & 2) out |= r & ~b;
        if (op & 4) out |= ~r & b;
        if (op & 8) out |= ~r & ~b;
        r = out;
    }
    return make_int(static_cast<std::int32_t>(r));
}

// ---- Units ------------------------------------------------------------------------

// (cvunit value from to): a number or a point converted; nil when a unit is
// unknown or the two measure different things.
Ref b_cvunit(const Args &a)
{
    need_args(a, 3, 3);
    const std::string &from = as_string(a[1]);
    const std::string &to = as_string(a[2]);
    if (is_number(a[0])) {
        double out = 0;
        if (cvunit(as_number(a[0]), from, to, &out) != RTNORM)
            return nullptr;
        return make_real(out);
    }
    double p[3];
    int dims = as_point(a[0], p);
    if (!dims)
        fail(kBadArgType);
    for (int i = 0; i < dims; ++i)
        if (cvunit(p[i], from, to, &p[i]) != RTNORM)
            return nullptr;
    return point_value(p, dims);
}

// ---- Environment and configuration ------------------------------------------------

Ref b_getenv(const Args &a)
{
    need_args(a, 1, 1);
    const char *v = std::getenv(as_string(a[0]).c_str());
    return v ? make_string(v) : nullptr;
}

// The AppData entry a configuration name stands for: "AppData/app/section/
// parameter" (any case), or nothing for a name outside AppData.
std::optional<std::string> config_key(const std::string &name)
{
    std::string key = upper_ascii(name);
    for (char &c : key)
        if (c == '\\')
            c = '/';
    if (key.rfind("APPDATA/", 0) != 0 || key.size() <= 8)
        return std::nullopt;
    return key;
}

Ref b_getcfg(const Args &a)
{
    need_args(a, 1, 1);
    auto key = config_key(as_string(a[0]));
    if (!key)
        return nullptr;
    auto it = env().config.find(*key);
    return make_string(it == env().config.end() ? std::string() : it->second);
}

Ref b_setcfg(const Args &a)
{
    need_args(a, 2, 2);
    auto key = config_key(as_string(a[0]));
    const std::string &value = as_string(a[1]);
    if (!key)
        return nullptr;
    env().config[*key] = value;
    return a[1];
}

// (getcname name): a command's international name ("_LINE") from its own,
// or its own name from the international one; nil for no command.
Ref b_getcname(const Args &a)
{
    need_args(a, 1, 1);
    std::string name = as_string(a[0]);
    bool international = !name.empty() && name.front() == '_';
    std::string bare = upper_ascii(international ? name.substr(1) : name);
    const auto &is_command = env().services.is_command;
    if (bare.empty() || !is_command || !is_command(bare))
        return nullptr;
    return make_string(international ? bare : "_" + bare);
}

// (startapp program [file]): the Windows host starts the program; here the
// start is recorded on the transcript and succeeds as WinExec does, with a
// value above 31.
Ref b_startapp(const Args &a)
{
    need_args(a, 1, 2);
    std::string line = as_string(a[0]);
    if (a.size() == 2 && a[1])
        line += " " + as_string(a[1]);
    if (line.empty())
        return nullptr;
    write_output("\n[startapp] " + line + "\n");
    return make_int(33);
}

Ref b_ver(const Args &a)
{
    need_args(a, 0, 0);
    return make_string("AutoLISP Release 14.0 (en)");  // the environment, its release, the language
}

// ---- Memory -----------------------------------------------------------------------

Ref b_expand(const Args &a)
{
    need_args(a, 1, 1);
    std::int32_t n = as_int(a[0]);
    if (n <= 0)
        return make_int(0);
    env().segments += n;
    return make_int(n);
}

Ref b_alloc(const Args &a)
{
    need_args(a, 1, 1);
    std::int32_t n = as_int(a[0]);
    long previous = env().allocation;
    if (n > 0)
        env().allocation = n;
    return make_int(static_cast<std::int32_t>(previous));
}

Ref b_mem(const Args &a)
{
    need_args(a, 0, 0);
    EnvState &s = env();
    long nodes = s.segments * s.allocation;
    long used = static_cast<long>(all_symbols().size());
    long free_nodes = nodes > used ? nodes - used : 0;
    write_output("\nNodes: " + std::to_string(nodes) + "\nFree nodes: " + std::to_string(free_nodes) +
                 "\nSegments: " + std::to_string(s.segments) + "\nAllocate: " +
                 std::to_string(s.allocation) + "\nCollections: " + std::to_string(s.collections));
    return nullptr;
}

Ref b_gc(const Args &a)
{
    need_args(a, 0, 0);
    ++env().collections;  // values are freed as soon as nothing holds them
    return nullptr;
}

// ---- Tracing ------------------------------------------------------------------------

// (trace fn...) and (untrace fn...): the symbols are quoted; the last one
// is the value.
Ref trace_names(const Args &a, bool on)
{
    Ref last;
    for (const Ref &v : a) {
        if (!is_sym(v))
            fail(kBadArgType);
        if (on)
            env().traced.insert(v->text);
        else
            env().traced.erase(v->text);
        last = v;
    }
    return last;
}

Ref b_trace(const Args &a) { return trace_names(a, true); }
Ref b_untrace(const Args &a) { return trace_names(a, false); }

// ---- Applications -------------------------------------------------------------------

// A module's file name with the extension a bare name gets.
std::string module_name(const std::string &given, const char *extension)
{
    std::size_t slash = given.find_last_of("/\\:");
    std::size_t dot = given.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return given + extension;
    return given;
}

std::string base_name(const std::string &path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_module(const std::string &a, const std::string &b)
{
    return upper_ascii(base_name(a)) == upper_ascii(base_name(b));
}

// Loads a module for arxload and xload; the value, or the error raised.
Ref load_module(const Args &a, const char *extension, const char *what, bool xload)
{
    need_args(a, 1, 2);
    std::string name = module_name(as_string(a[0]), extension);
    const HostServices &s = env().services;
    std::string error;
    bool ok = s.load_module && s.load_module(name, &error);
    if (ok) {
        if (xload)
            env().xloaded.push_back(base_name(name));
        return a[0];
    }
    if (a.size() == 2)
        return a[1];
    fail(std::string(what) + " failed");
}

Ref unload_module(const Args &a, const char *extension, const char *what, bool xload)
{
    need_args(a, 1, 2);
    std::string name = module_name(as_string(a[0]), extension);
    const HostServices &s = env().services;
    std::string error;
    if (s.unload_module && s.unload_module(name, &error)) {
        auto &list = env().xloaded;
        for (auto it = list.begin(); it != list.end();)
            it = same_module(*it, name) ? list.erase(it) : it + 1;
        (void)xload;
        return a[0];
    }
    if (a.size() == 2)
        return a[1];
    fail(std::string(what) + " failed");
}

Ref b_arxload(const Args &a) { return load_module(a, ".arx", "ARXLOAD", false); }
Ref b_arxunload(const Args &a) { return unload_module(a, ".arx", "ARXUNLOAD", false); }
Ref b_xload(const Args &a) { return load_module(a, ".exe", "XLOAD", true); }
Ref b_xunload(const Args &a) { return unload_module(a, ".exe", "XUNLOAD", true); }

// (arx) and (ads): the file names of the modules loaded, by arxload or by
// xload.
Ref b_arx(const Args &a)
{
    need_args(a, 0, 0);
    Args out;
    const HostServices &s = env().services;
    if (s.loaded_modules)
        for (const std::string &name : s.loaded_modules()) {
            bool by_xload = false;
            for (const std::string &x : env().xloaded)
                by_xload = by_xload || same_module(x, name);
            if (!by_xload)
                out.push_back(make_string(name));
        }
    return from_vector(out);
}

Ref b_ads(const Args &a)
{
    need_args(a, 0, 0);
    Args out;
    for (const std::string &name : env().xloaded)
        out.push_back(make_string(name));
    return from_vector(out);
}

// The stubs autoload, autoarxload and autoxload leave for each command: the
// first call loads the file and runs the command the file defined in the
// stub's place.
enum class StubKind { Lisp = 0, Arx = 1, Ads = 2 };

Ref b_autoload_stub(const Args &a)
{
    need_args(a, 3, 3);
    const std::string &file = as_string(a[0]);
    const std::string &command = as_string(a[1]);
    auto kind = static_cast<StubKind>(as_int(a[2]));
    Ref sym = intern("C:" + command);
    Ref stub = sym->binding;
    switch (kind) {
    case StubKind::Lisp:
        if (!load_source(module_name(file, ".lsp")))
            fail("LOAD failed: " + print_value(make_string(file)));
        break;
    case StubKind::Arx: load_module({make_string(file)}, ".arx", "ARXLOAD", false); break;
    case StubKind::Ads: load_module({make_string(file)}, ".exe", "XLOAD", true); break;
    }
    if (sym->binding == stub || !sym->binding) {
        write_output("\nThe command " + command + " is not defined in " + file + ".");
        return void_value();
    }
    return call_function(sym, {});
}

const Builtin stub_builtin = {" AUTOLOAD", b_autoload_stub, nullptr};

// (autoload file commands): a stub C:NAME for each command.
Ref make_stubs(const Args &a, StubKind kind)
{
    need_args(a, 2, 2);
    const std::string &file = as_string(a[0]);
    Ref runner = intern(stub_builtin.name);
    if (!runner->binding)
        runner->binding = make_subr(&stub_builtin);
    for (const Ref &c : to_vector(a[1])) {
        std::string command = upper_ascii(as_string(c));
        Ref call = from_vector({runner, make_string(file), make_string(command),
                                make_int(static_cast<std::int32_t>(kind))});
        intern("C:" + command)->binding = cons(nullptr, cons(call, nullptr));
    }
    return nullptr;
}

Ref b_autoload(const Args &a) { return make_stubs(a, StubKind::Lisp); }
Ref b_autoarxload(const Args &a) { return make_stubs(a, StubKind::Arx); }
Ref b_autoxload(const Args &a) { return make_stubs(a, StubKind::Ads); }

const Builtin builtins[] = {
    {"SET", b_set, nullptr},
    {"ATOMS-FAMILY", b_atoms_family, nullptr},
    {"~", b_not_bits, nullptr},
    {"LSH", b_lsh, nullptr},
    {"BOOLE", b_boole, nullptr},
    {"CVUNIT", b_cvunit, nullptr},
    {"GETENV", b_getenv, nullptr},
    {"GETCFG", b_getcfg, nullptr},
    {"SETCFG", b_setcfg, nullptr},
    {"GETCNAME", b_getcname, nullptr},
    {"STARTAPP", b_startapp, nullptr},
    {"VER", b_ver, nullptr},
    {"EXPAND", b_expand, nullptr},
    {"ALLOC", b_alloc, nullptr},
    {"MEM", b_mem, nullptr},
    {"GC", b_gc, nullptr},
    {"ARXLOAD", b_arxload, nullptr},
    {"ARXUNLOAD", b_arxunload, nullptr},
    {"XLOAD", b_xload, nullptr},
    {"XUNLOAD", b_xunload, nullptr},
    {"ARX", b_arx, nullptr},
    {"ADS", b_ads, nullptr},
    {"AUTOLOAD", b_autoload, nullptr},
    {"AUTOARXLOAD", b_autoarxload, nullptr},
    {"AUTOXLOAD", b_autoxload, nullptr},
};

// trace and untrace take their function names unevaluated.
Ref f_trace(const Ref &rest) { return b_trace(to_vector(rest)); }
Ref f_untrace(const Ref &rest) { return b_untrace(to_vector(rest)); }
const Builtin trace_forms[] = {
    {"TRACE", nullptr, f_trace},
    {"UNTRACE", nullptr, f_untrace},
};

}  // namespace

void install_env()
{
    install(builtins);
    install(trace_forms);
}

void reset_env() { env() = EnvState{}; }

bool traced(const std::string &name)
{
    const auto &names = env().traced;
    return !names.empty() && names.count(name) != 0;
}

void set_host_services(HostServices services) { env().services = std::move(services); }

const HostServices &host_services() { return env().services; }

}  // namespace cad::lisp
