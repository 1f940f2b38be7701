// The bridge between AutoLISP and ADS applications: registration of
// application functions (ads_defun, ads_undef), the call of one (its
// function code, its arguments as a chain, the result it sets with
// ads_ret*), ads_invoke, ads_queueexpr, and the hooks through which
// (command) and (initdia) reach the command processor.
//
// The argument chain of a call belongs to the host: ads_getargs hands out
// the same chain for the whole call and the host releases it when the call
// returns, so an application must not release it and must copy what it
// keeps.
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "host/ads.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/lisp/lisp.h"

namespace cad::lisp {

namespace {
struct CallFrame {
    int funcode = 0;
    ListOwner args;
    Ref result;
    bool failed = false;
};

struct BridgeState {
    std::vector<CallFrame *> calls;  // innermost last
    int defining_app = 0;
    ApplicationInvoker invoker;
    CommandHook command_hook;
    InitdiaHook initdia_hook;
    std::vector<std::string> queue;
};

BridgeState &state()
{
    static BridgeState s;
    return s;
}

CallFrame *current_call() { return state().calls.empty() ? nullptr : state().calls.back(); }

int set_result(Ref value)
{
    CallFrame *call = current_call();
    if (!call)
        return RTERROR;
    call->result = std::move(value);
    return RTNORM;
}

class CallScope {
public:
    explicit CallScope(CallFrame *frame) { state().calls.push_back(frame); }
    ~CallScope() { state().calls.pop_back(); }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;
};

// (command args...)
Ref b_command(const Args &a)
{
    refuse_while_dialog_shown();
    auto &hook = state().command_hook;
    if (!hook)
        fail("command processor not available");
    Args passed;
    for (const Ref &v : a) {
        if (!v)
            continue;  // nil answers nothing
        passed.push_back(v);
    }
    ListOwner chain = to_command_chain(passed);
    if (hook(chain.get()) == RTCAN)
        fail(kCancelled);
    return nullptr;
}

// (initdia [flag])
Ref b_initdia(const Args &a)
{
    need_args(a, 0, 1);
    auto &hook = state().initdia_hook;
    if (!hook)
        fail("command processor not available");
    hook(a.empty() || as_int(a[0]) != 0);
    return nullptr;
}

const Builtin builtins[] = {
    {"COMMAND", b_command, nullptr},
    {"INITDIA", b_initdia, nullptr},
};
}  // namespace

void install_bridge()
{
    install(builtins);
    intern("PAUSE")->binding = make_string("\\");
}

void reset_bridge()
{
    BridgeState &s = state();
    s.defining_app = 0;
    s.invoker = nullptr;
    s.command_hook = nullptr;
    s.initdia_hook = nullptr;
    s.queue.clear();
}

Ref call_application(const Ref &fn, const Args &args)
{
    BridgeState &s = state();
    if (!s.invoker)
        fail("no function definition: " + fn->text);
    CallFrame frame;
    frame.funcode = fn->funcode;
    frame.args = to_chain(args);
    CallScope scope(&frame);
    ApplicationInvoker invoker = s.invoker;  // the call may replace the hook
    invoker(fn->app, fn->funcode);
    return frame.failed ? nullptr : frame.result;
}

// ---- The API of lisp.h kept here ------------------------------------------------------

std::vector<std::string> take_queued_expressions() { return std::exchange(state().queue, {}); }
bool has_queued_expressions() { return !state().queue.empty(); }
void set_command_hook(CommandHook hook) { state().command_hook = std::move(hook); }
void set_initdia_hook(InitdiaHook hook) { state().initdia_hook = std::move(hook); }
void set_defining_application(int app) { state().defining_app = app; }
int defining_application() { return state().defining_app; }
void set_application_invoker(ApplicationInvoker invoker) { state().invoker = std::move(invoker); }

void remove_application(int app)
{
    for (const Ref &sym : all_symbols())
        if (sym->binding && sym->binding->type == Type::ExSubr && sym->binding->app == app)
            sym->binding.reset();
}

std::vector<ApplicationFunction> application_functions()
{
    std::vector<ApplicationFunction> out;
    for (const Ref &sym : all_symbols())
        if (sym->binding && sym->binding->type == Type::ExSubr)
            out.push_back({sym->text, sym->binding->app, sym->binding->funcode});
    return out;
}

}  // namespace cad::lisp

using namespace cad::lisp;

extern "C" int ads_defun(const char *sname, short funcode)
{
    if (!sname || !*sname || std::strpbrk(sname, " \t\n()'\";"))
        return RTERROR;
    ensure_ready();
    Ref sym = intern(sname);
    sym->binding = make_exsubr(sym->text, defining_application(), funcode);
    return RTNORM;
}

extern "C" int ads_undef(const char *sname, short funcode)
{
    if (!sname || !*sname)
        return RTERROR;
    ensure_ready();
    Ref sym = intern(sname);
    const Ref &fn = sym->binding;
    if (!fn || fn->type != Type::ExSubr || fn->funcode != funcode ||
        fn->app != defining_application())
        return RTERROR;
    sym->binding.reset();
    return RTNORM;
}

extern "C" int ads_getfuncode(void)
{
    CallFrame *call = current_call();
    return call ? call->funcode : RTERROR;
}

extern "C" struct resbuf *ads_getargs(void)
{
    CallFrame *call = current_call();
    return call ? call->args.get() : nullptr;
}

extern "C" int ads_retint(int ival) { return set_result(make_int(ival)); }
extern "C" int ads_retreal(ads_real rval) { return set_result(make_real(rval)); }

extern "C" int ads_retpoint(const ads_point pt)
{
    if (!pt)
        return RTERROR;
    return set_result(point_value(pt, 3));
}

extern "C" int ads_retstr(const char *s)
{
    if (!s)
        return RTERROR;
    return set_result(make_string(s));
}

extern "C" int ads_retname(const ads_name aname, int type)
{
    if (!aname || (type != RTENAME && type != RTPICKS))
        return RTERROR;
    return set_result(type == RTENAME ? make_ename(aname) : make_pickset(aname));
}

extern "C" int ads_retval(const struct resbuf *rbuf)
{
    if (!rbuf)
        return RTERROR;
    try {
        return set_result(from_record(rbuf));
    } catch (const Error &) {
        return RTERROR;
    } catch (const std::exception &) {
        return RTERROR;
    }
}

extern "C" int ads_rett(void) { return set_result(sym_t()); }
extern "C" int ads_retnil(void) { return set_result(nullptr); }
extern "C" int ads_retvoid(void) { return set_result(void_value()); }

extern "C" int ads_retlist(const struct resbuf *rbuf)
{
    try {
        return set_result(from_vector(from_chain(rbuf)));
    } catch (const Error &) {
        return RTERROR;
    } catch (const std::exception &) {
        return RTERROR;
    }
}

extern "C" void ads_fail(const char *str)
{
    write_output(std::string("\nerror: ") + (str ? str : ""));
    if (CallFrame *call = current_call())
        call->failed = true;
}

extern "C" int ads_invoke(const struct resbuf *args, struct resbuf **result)
{
    if (!result)
        return RTERROR;
    *result = nullptr;
    if (!args || args->restype != RTSTR || !args->resval.rstring)
        return RTERROR;
    ensure_ready();
    try {
        Ref fn = intern(args->resval.rstring);
        Ref value = call_function(fn, from_chain(args->rbnext));
        *result = to_chain({value}).release();
        return RTNORM;
    } catch (const Error &e) {
        report_error(e.message, e.handled);
        return RTERROR;
    } catch (const std::bad_alloc &) {
        report_error(kNoMemory);
        return RTERROR;
    }
}

extern "C" int ads_queueexpr(const char *expr)
{
    if (!expr)
        return RTERROR;
    state().queue.emplace_back(expr);
    return RTNORM;
}
