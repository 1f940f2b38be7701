// The evaluator.  A list is a call: its head names a special form, a
// built-in, an application function or a function made by defun or lambda
// (kept, as the host keeps it, as the list ((params / locals) body...)).
// Arguments and locals are bound dynamically: a call saves the symbols'
// values, binds them and puts the old values back however it ends.
#include "platform/cad/lisp/interp.h"
#include "platform/cad/lisp/lisp.h"

namespace cad::lisp {

namespace {
int depth = 0;
bool step_limited = false;
unsigned long steps_left = 0;
int trace_depth = 0;  // traced calls under way, for the indentation of their lines

// A call of a traced function, shown as it enters and with its result.
Ref traced_call(const std::string &name, const Ref &fn, const Args &args)
{
    std::string indent(static_cast<std::size_t>(trace_depth) * 2, ' ');
    std::string call = "(" + name;
    for (const Ref &a : args)
        call += " " + print_value(a);
    write_output("\n" + indent + "Entering " + call + ")");
    ++trace_depth;
    Ref result;
    try {
        result = call_function(fn, args);
    } catch (...) {
        --trace_depth;
        throw;
    }
    --trace_depth;
    write_output("\n" + indent + "Result: " + print_value(result));
    return result;
}

Ref call_lambda(const Ref &fn, const Args &args)
{
    std::vector<Ref> params, locals;
    bool in_locals = false;
    Ref p = fn->car;
    for (; is_cons(p); p = p->cdr) {
        const Ref &name = p->car;
        if (!is_sym(name) || name == sym_t())
            fail(kBadArgType);
        if (name->text == "/" && !in_locals) {
            in_locals = true;
            continue;
        }
        (in_locals ? locals : params).push_back(name);
    }
    if (p)
        fail(kBadFunction);
    if (args.size() < params.size())
        fail(kTooFew);
    if (args.size() > params.size())
        fail(kTooMany);
    Bindings bindings;
    for (std::size_t i = 0; i < params.size(); ++i)
        bindings.bind(params[i], args[i]);
    for (const Ref &local : locals)
        bindings.bind(local, nullptr);
    try {
        return eval_body(fn->cdr);
    } catch (Error &e) {
        // The user's *error* sees this call's arguments and locals, as the
        // host runs it before unwinding.
        handle_error_here(e);
        throw;
    }
}
}  // namespace

DepthGuard::DepthGuard()
{
    if (depth >= kMaxDepth)
        fail(kStackOverflow);
    ++depth;
}

DepthGuard::~DepthGuard() { --depth; }

Ref eval_body(const Ref &body)
{
    Ref result;
    Ref p = body;
    for (; is_cons(p); p = p->cdr)
        result = eval(p->car);
    if (p)
        fail(kMalformedList);
    return result;
}

void set_step_limit(unsigned long steps)
{
    step_limited = steps != 0;
    steps_left = steps;
}

Ref eval(const Ref &x)
{
    if (step_limited) {
        if (steps_left == 0)
            fail(kCancelled);
        --steps_left;
    }
    if (!x)
        return nullptr;
    switch (x->type) {
    case Type::Sym:
        return x->binding;
    case Type::Cons:
        break;
    default:
        return x;
    }
    DepthGuard guard;
    const Ref &head = x->car;
    Ref fn;
    if (is_sym(head)) {
        fn = head->binding;
        if (!fn)
            fail("no function definition: " + head->text);
        if (fn->type == Type::Subr && fn->builtin->form)
            return fn->builtin->form(x->cdr);
    } else if (is_cons(head)) {
        fn = eval(head);
    } else {
        fail(kBadFunction);
    }
    Args args;
    Ref p = x->cdr;
    for (; is_cons(p); p = p->cdr)
        args.push_back(eval(p->car));
    if (p)
        fail(kMalformedList);
    if (is_sym(head) && traced(head->text))
        return traced_call(head->text, fn, args);
    return call_function(fn, args);
}

Ref call_function(const Ref &fn_in, const Args &args)
{
    DepthGuard guard;
    Ref fn = fn_in;
    if (is_sym(fn) && fn != sym_t()) {
        if (!fn->binding)
            fail("no function definition: " + fn->text);
        fn = fn->binding;
    }
    if (!fn)
        fail(kBadFunction);
    switch (fn->type) {
    case Type::Subr:
        if (!fn->builtin->call)
            fail(kBadFunction);
        return fn->builtin->call(args);
    case Type::ExSubr:
        return call_application(fn, args);
    case Type::Cons:
        // A quoted (lambda (params) body...) is called like the function it makes.
        if (is_sym(fn->car) && fn->car->text == "LAMBDA" && is_cons(fn->cdr))
            return call_lambda(fn->cdr, args);
        if (fn->car && !is_cons(fn->car))
            fail(kBadFunction);
        return call_lambda(fn, args);
    default:
        fail(kBadFunction);
    }
}

void install(const Builtin *table, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        intern(table[i].name)->binding = make_subr(&table[i]);
}

Ref eval_text(std::string_view text)
{
    Reader reader(text);
    Ref result;
    while (auto expr = reader.next())
        result = eval(*expr);
    return result;
}

}  // namespace cad::lisp
