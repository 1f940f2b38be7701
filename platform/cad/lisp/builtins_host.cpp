// Built-ins over the host's services: system variables, the prompt and get
// functions, printing to the command line, alerts and the text screen,
// file search and loading.  Each is a thin call of the host's ADS
// operation; a cancelled prompt raises "Function cancelled".
#include <cstdlib>
#include <cstring>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {
// ---- Variables -----------------------------------------------------------------------

Ref b_getvar(const Args &a)
{
    need_args(a, 1, 1);
    resbuf rb{};
    if (ads_getvar(as_string(a[0]).c_str(), &rb) != RTNORM)
        return nullptr;
    Ref v;
    if (rb.restype == RTSTR) {
        v = make_string(rb.resval.rstring ? rb.resval.rstring : "");
        acad_free(rb.resval.rstring);
    } else {
        v = from_record(&rb);
    }
    return v;
}

Ref b_setvar(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &name = as_string(a[0]);
    const Ref &v = a[1];
    resbuf rb{};
    double p[3];
    int dims = 0;
    if (v && v->type == Type::Int) {
        if (v->integer >= -32768 && v->integer <= 32767) {
            rb.restype = RTSHORT;
            rb.resval.rint = static_cast<short>(v->integer);
        } else {
            rb.restype = RTLONG;
            rb.resval.rlong = v->integer;
        }
    } else if (v && v->type == Type::Real) {
        rb.restype = RTREAL;
        rb.resval.rreal = v->real;
    } else if (v && v->type == Type::Str) {
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<char *>(v->text.c_str());
    } else if ((dims = as_point(v, p)) != 0) {
        rb.restype = dims == 2 ? RTPOINT : RT3DPOINT;
        std::memcpy(rb.resval.rpoint, p, sizeof p);
    } else {
        fail(kBadArgType);
    }
    if (ads_setvar(name.c_str(), &rb) != RTNORM)
        fail("AutoCAD variable setting rejected: " + print_value(a[0]) + " " + print_value(v));
    return v;
}

// ---- Prompts ------------------------------------------------------------------------

}  // namespace

Ref kept_keyword()
{
    char kw[ADS_MAX_INPUT] = {};
    if (ads_getinput(kw) != RTNORM)
        return nullptr;
    kw[ADS_MAX_INPUT - 1] = '\0';
    return make_string(kw);
}

Ref answer(int rc, Ref value)
{
    switch (rc) {
    case RTNORM: return value;
    case RTKWORD: return kept_keyword();
    case RTCAN: fail(kCancelled);
    default: return nullptr;
    }
}

namespace {

// The optional base point and prompt of getpoint and its kin, in either
// order.
struct PromptArgs {
    bool has_point = false;
    ads_point point = {0, 0, 0};
    std::string prompt;
};

PromptArgs prompt_args(const Args &a, bool point_allowed)
{
    need_args(a, 0, point_allowed ? 2 : 1);
    PromptArgs out;
    for (const Ref &v : a) {
        if (v && v->type == Type::Str) {
            out.prompt = v->text;
        } else if (point_allowed && !out.has_point && as_point(v, out.point)) {
            out.has_point = true;
        } else if (v) {
            fail(kBadArgType);
        }
    }
    return out;
}

Ref b_initget(const Args &a)
{
    need_args(a, 0, 2);
    int bits = 0;
    std::string keywords;
    bool has_keywords = false;
    for (const Ref &v : a) {
        if (v && v->type == Type::Int) {
            bits = v->integer;
        } else if (v && v->type == Type::Str) {
            keywords = v->text;
            has_keywords = true;
        } else if (v) {
            fail(kBadArgType);
        }
    }
    ads_initget(bits, has_keywords ? keywords.c_str() : nullptr);
    return nullptr;
}

Ref b_getint(const Args &a)
{
    refuse_while_dialog_shown();
    PromptArgs p = prompt_args(a, false);
    int v = 0;
    int rc = ads_getint(p.prompt.c_str(), &v);
    return answer(rc, make_int(v));
}

Ref b_getreal(const Args &a)
{
    refuse_while_dialog_shown();
    PromptArgs p = prompt_args(a, false);
    ads_real v = 0;
    int rc = ads_getreal(p.prompt.c_str(), &v);
    return answer(rc, make_real(v));
}

Ref b_getstring(const Args &a)
{
    refuse_while_dialog_shown();
    need_args(a, 0, 2);
    int cronly = 0;
    std::string prompt;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] && a[i]->type == Type::Str)
            prompt = a[i]->text;
        else if (i == 0 && a.size() == 2)
            cronly = a[i] ? 1 : 0;
        else if (a[i])
            fail(kBadArgType);
    }
    char buf[ADS_MAX_INPUT] = {};
    int rc = ads_getstring(cronly, prompt.c_str(), buf);
    buf[ADS_MAX_INPUT - 1] = '\0';
    if (rc == RTNONE)
        return make_string("");
    return answer(rc, make_string(buf));
}

Ref b_getkword(const Args &a)
{
    refuse_while_dialog_shown();
    PromptArgs p = prompt_args(a, false);
    char buf[ADS_MAX_INPUT] = {};
    int rc = ads_getkword(p.prompt.c_str(), buf);
    buf[ADS_MAX_INPUT - 1] = '\0';
    return answer(rc, make_string(buf));
}

using PointGetter = int (*)(const ads_point, const char *, ads_point);
using RealGetter = int (*)(const ads_point, const char *, ads_real *);

Ref get_point(const Args &a, PointGetter get, bool point_required)
{
    refuse_while_dialog_shown();
    PromptArgs p = prompt_args(a, true);
    if (point_required && !p.has_point)
        fail(kTooFew);
    ads_point result = {0, 0, 0};
    int rc = get(p.has_point ? p.point : nullptr, p.prompt.c_str(), result);
    return answer(rc, point_value(result, 3));
}

Ref get_real(const Args &a, RealGetter get)
{
    refuse_while_dialog_shown();
    PromptArgs p = prompt_args(a, true);
    ads_real v = 0;
    int rc = get(p.has_point ? p.point : nullptr, p.prompt.c_str(), &v);
    return answer(rc, make_real(v));
}

Ref b_getpoint(const Args &a) { return get_point(a, ads_getpoint, false); }
Ref b_getcorner(const Args &a) { return get_point(a, ads_getcorner, true); }
Ref b_getdist(const Args &a) { return get_real(a, ads_getdist); }
Ref b_getangle(const Args &a) { return get_real(a, ads_getangle); }
Ref b_getorient(const Args &a) { return get_real(a, ads_getorient); }

// ---- Output ------------------------------------------------------------------------

// The optional file of princ, prin1 and print: nil for the command line.
Ref print_target(const Args &a)
{
    need_args(a, 0, 2);
    return a.size() == 2 ? a[1] : nullptr;
}

Ref b_princ(const Args &a)
{
    Ref file = print_target(a);
    if (a.empty())
        return void_value();
    write_to(file, print_value(a[0], false));
    return a[0];
}

Ref b_prin1(const Args &a)
{
    Ref file = print_target(a);
    if (a.empty())
        return void_value();
    write_to(file, print_value(a[0], true));
    return a[0];
}

Ref b_print(const Args &a)
{
    Ref file = print_target(a);
    if (a.empty())
        return void_value();
    write_to(file, "\n" + print_value(a[0], true) + " ");
    return a[0];
}

Ref b_terpri(const Args &a)
{
    need_args(a, 0, 0);
    write_output("\n");
    return nullptr;
}

Ref b_prompt(const Args &a)
{
    need_args(a, 1, 1);
    ads_prompt(as_string(a[0]).c_str());
    return nullptr;
}

Ref b_alert(const Args &a)
{
    need_args(a, 1, 1);
    ads_alert(as_string(a[0]).c_str());
    return nullptr;
}

Ref b_textpage(const Args &a)
{
    need_args(a, 0, 0);
    ads_textpage();
    return nullptr;
}

Ref b_textscr(const Args &a)
{
    need_args(a, 0, 0);
    ads_textscr();
    return nullptr;
}

Ref b_graphscr(const Args &a)
{
    need_args(a, 0, 0);
    ads_graphscr();
    return nullptr;
}

// ---- Files ------------------------------------------------------------------------

Ref b_findfile(const Args &a)
{
    need_args(a, 1, 1);
    char path[ADS_MAX_PATH] = {};
    if (ads_findfile(as_string(a[0]).c_str(), path) != RTNORM)
        return nullptr;
    path[ADS_MAX_PATH - 1] = '\0';
    return make_string(path);
}

Ref b_load(const Args &a)
{
    need_args(a, 1, 2);
    const std::string &name = as_string(a[0]);
    auto v = load_source(name);
    if (v)
        return *v;
    if (a.size() == 2)
        return a[1];
    fail("LOAD failed: " + print_value(a[0]));
}

Ref b_exit(const Args &a)
{
    need_args(a, 0, 0);
    fail("quit / exit abort");
}

const Builtin builtins[] = {
    {"GETVAR", b_getvar, nullptr},       {"SETVAR", b_setvar, nullptr},
    {"INITGET", b_initget, nullptr},     {"GETINT", b_getint, nullptr},
    {"GETREAL", b_getreal, nullptr},     {"GETSTRING", b_getstring, nullptr},
    {"GETKWORD", b_getkword, nullptr},   {"GETPOINT", b_getpoint, nullptr},
    {"GETCORNER", b_getcorner, nullptr}, {"GETDIST", b_getdist, nullptr},
    {"GETANGLE", b_getangle, nullptr},   {"GETORIENT", b_getorient, nullptr},
    {"PRINC", b_princ, nullptr},         {"PRIN1", b_prin1, nullptr},
    {"PRINT", b_print, nullptr},         {"TERPRI", b_terpri, nullptr},
    {"PROMPT", b_prompt, nullptr},       {"ALERT", b_alert, nullptr},
    {"TEXTPAGE", b_textpage, nullptr},   {"TEXTSCR", b_textscr, nullptr},
    {"GRAPHSCR", b_graphscr, nullptr},   {"FINDFILE", b_findfile, nullptr},
    {"LOAD", b_load, nullptr},           {"EXIT", b_exit, nullptr},
    {"QUIT", b_exit, nullptr},
};
}  // namespace

void install_host() { install(builtins); }

}  // namespace cad::lisp
