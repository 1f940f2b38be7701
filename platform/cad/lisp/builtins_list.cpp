// Built-ins over lists and values: c[ad]r, cons, list, append, reverse,
// length, nth, last, assoc, member, subst, mapcar, apply, the predicates,
// eq, equal, type, boundp and eval.
#include <cmath>
#include <cstring>

#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {
Ref one(const Args &a)
{
    need_args(a, 1, 1);
    return a[0];
}

Ref list_arg(const Args &a, std::size_t i)
{
    if (!is_list(a[i]))
        fail(kBadArgType);
    return a[i];
}

// car and cdr of a cons or nil.
Ref take_car(const Ref &v)
{
    if (!v)
        return nullptr;
    if (!is_cons(v))
        fail(kBadArgType);
    return v->car;
}

Ref take_cdr(const Ref &v)
{
    if (!v)
        return nullptr;
    if (!is_cons(v))
        fail(kBadArgType);
    return v->cdr;
}

// The c[ad]+r functions by name: the letters between "C" and "R", applied
// from the right.
Ref cxr(const char *path, const Args &a)
{
    Ref v = one(a);
    for (std::size_t i = std::strlen(path); i-- > 0;)
        v = path[i] == 'A' ? take_car(v) : take_cdr(v);
    return v;
}

#define QX_CXR(NAME, PATH) \
    Ref b_##NAME(const Args &a) { return cxr(PATH, a); }
QX_CXR(car, "A") QX_CXR(cdr, "D")
QX_CXR(caar, "AA") QX_CXR(cadr, "AD") QX_CXR(cdar, "DA") QX_CXR(cddr, "DD")
QX_CXR(caaar, "AAA") QX_CXR(caadr, "AAD") QX_CXR(cadar, "ADA") QX_CXR(caddr, "ADD")
QX_CXR(cdaar, "DAA") QX_CXR(cdadr, "DAD") QX_CXR(cddar, "DDA") QX_CXR(cdddr, "DDD")
QX_CXR(cadddr, "ADDD") QX_CXR(cddddr, "DDDD")
#undef QX_CXR

Ref b_cons(const Args &a)
{
    need_args(a, 2, 2);
    return cons(a[0], a[1]);
}

Ref b_list(const Args &a) { return from_vector(a); }

Ref b_append(const Args &a)
{
    Args items;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const Ref &x : to_vector(list_arg(a, i)))
            items.push_back(x);
    return from_vector(items);
}

Ref b_reverse(const Args &a)
{
    need_args(a, 1, 1);
    Ref out;
    for (const Ref &x : to_vector(list_arg(a, 0)))
        out = cons(x, out);
    return out;
}

Ref b_length(const Args &a)
{
    need_args(a, 1, 1);
    return make_int(static_cast<std::int32_t>(to_vector(list_arg(a, 0)).size()));
}

Ref b_nth(const Args &a)
{
    need_args(a, 2, 2);
    std::int32_t n = as_int(a[0]);
    Ref p = list_arg(a, 1);
    if (n < 0)
        return nullptr;
    for (; p && n > 0; --n)
        p = p->cdr;
    return p ? p->car : nullptr;
}

Ref b_last(const Args &a)
{
    need_args(a, 1, 1);
    Ref p = list_arg(a, 0);
    while (p && p->cdr)
        p = p->cdr;
    return p ? p->car : nullptr;
}

bool equal_values(const Ref &x, const Ref &y, double fuzz)
{
    DepthGuard guard;
    if (x == y)
        return true;
    if (!x || !y)
        return false;
    if (is_number(x) && is_number(y))
        return std::fabs(as_number(x) - as_number(y)) <= fuzz;
    if (x->type != y->type)
        return false;
    switch (x->type) {
    case Type::Str: return x->text == y->text;
    case Type::Ename:
    case Type::Pickset: return x->name[0] == y->name[0] && x->name[1] == y->name[1];
    case Type::Cons: {
        Ref p = x, q = y;
        for (; is_cons(p) && is_cons(q); p = p->cdr, q = q->cdr)
            if (!equal_values(p->car, q->car, fuzz))
                return false;
        return (is_cons(p) || is_cons(q)) ? false : equal_values(p, q, fuzz);
    }
    case Type::ExSubr: return x->text == y->text;
    case Type::File: return x->integer == y->integer;
    default: return false;
    }
}

bool eq_values(const Ref &x, const Ref &y)
{
    if (x == y)
        return true;
    if (!x || !y || x->type != y->type)
        return false;
    switch (x->type) {
    case Type::Int:
    case Type::File: return x->integer == y->integer;
    case Type::Ename:
    case Type::Pickset: return x->name[0] == y->name[0] && x->name[1] == y->name[1];
    default: return false;
    }
}

Ref b_assoc(const Args &a)
{
    need_args(a, 2, 2);
    for (const Ref &item : to_vector(list_arg(a, 1)))
        if (is_cons(item) && equal_values(item->car, a[0], 0))
            return item;
    return nullptr;
}

Ref b_member(const Args &a)
{
    need_args(a, 2, 2);
    for (Ref p = list_arg(a, 1); p; p = p->cdr)
        if (equal_values(p->car, a[0], 0))
            return p;
    return nullptr;
}

Ref substitute(const Ref &fresh, const Ref &old, const Ref &tree)
{
    DepthGuard guard;
    if (equal_values(tree, old, 0))
        return fresh;
    if (!is_cons(tree))
        return tree;
    Args items;
    Ref p = tree;
    for (; is_cons(p); p = p->cdr)
        items.push_back(substitute(fresh, old, p->car));
    return from_vector(items, p ? substitute(fresh, old, p) : nullptr);
}

Ref b_subst(const Args &a)
{
    need_args(a, 3, 3);
    return substitute(a[0], a[1], a[2]);
}

Ref b_mapcar(const Args &a)
{
    need_args(a, 2, -1);
    std::vector<Ref> lists;
    for (std::size_t i = 1; i < a.size(); ++i)
        lists.push_back(list_arg(a, i));
    Args out;
    for (;;) {
        Args call;
        for (Ref &l : lists) {
            if (!l)
                return from_vector(out);
            call.push_back(l->car);
            l = l->cdr;
        }
        out.push_back(call_function(a[0], call));
    }
}

Ref b_apply(const Args &a)
{
    need_args(a, 2, 2);
    return call_function(a[0], to_vector(list_arg(a, 1)));
}

Ref b_atom(const Args &a) { return truth(!is_cons(one(a))); }
Ref b_listp(const Args &a)
{
    Ref v = one(a);
    return truth(!v || is_cons(v));
}
Ref b_null(const Args &a) { return truth(!one(a)); }

Ref b_eq(const Args &a)
{
    need_args(a, 2, 2);
    return truth(eq_values(a[0], a[1]));
}

Ref b_equal(const Args &a)
{
    need_args(a, 2, 3);
    double fuzz = a.size() == 3 ? as_number(a[2]) : 0.0;
    return truth(equal_values(a[0], a[1], fuzz));
}

Ref b_type(const Args &a)
{
    Ref v = one(a);
    if (!v)
        return nullptr;
    switch (v->type) {
    case Type::Int: return intern("INT");
    case Type::Real: return intern("REAL");
    case Type::Str: return intern("STR");
    case Type::Sym: return intern("SYM");
    case Type::Cons: return intern("LIST");
    case Type::Subr: return intern("SUBR");
    case Type::ExSubr: return intern("EXSUBR");
    case Type::Ename: return intern("ENAME");
    case Type::Pickset: return intern("PICKSET");
    case Type::File: return intern("FILE");
    }
    return nullptr;
}

Ref b_boundp(const Args &a)
{
    Ref v = one(a);
    if (!v)
        return nullptr;
    if (!is_sym(v))
        fail(kBadArgType);
    return truth(v->binding != nullptr);
}

Ref b_eval(const Args &a) { return eval(one(a)); }

const Builtin builtins[] = {
    {"CAR", b_car, nullptr},       {"CDR", b_cdr, nullptr},
    {"CAAR", b_caar, nullptr},     {"CADR", b_cadr, nullptr},
    {"CDAR", b_cdar, nullptr},     {"CDDR", b_cddr, nullptr},
    {"CAAAR", b_caaar, nullptr},   {"CAADR", b_caadr, nullptr},
    {"CADAR", b_cadar, nullptr},   {"CADDR", b_caddr, nullptr},
    {"CDAAR", b_cdaar, nullptr},   {"CDADR", b_cdadr, nullptr},
    {"CDDAR", b_cddar, nullptr},   {"CDDDR", b_cdddr, nullptr},
    {"CADDDR", b_cadddr, nullptr}, {"CDDDDR", b_cddddr, nullptr},
    {"CONS", b_cons, nullptr},     {"LIST", b_list, nullptr},
    {"APPEND", b_append, nullptr}, {"REVERSE", b_reverse, nullptr},
    {"LENGTH", b_length, nullptr}, {"NTH", b_nth, nullptr},
    {"LAST", b_last, nullptr},     {"ASSOC", b_assoc, nullptr},
    {"MEMBER", b_member, nullptr}, {"SUBST", b_subst, nullptr},
    {"MAPCAR", b_mapcar, nullptr}, {"APPLY", b_apply, nullptr},
    {"ATOM", b_atom, nullptr},     {"LISTP", b_listp, nullptr},
    {"NULL", b_null, nullptr},     {"NOT", b_null, nullptr},
    {"EQ", b_eq, nullptr},         {"EQUAL", b_equal, nullptr},
    {"TYPE", b_type, nullptr},     {"BOUNDP", b_boundp, nullptr},
    {"EVAL", b_eval, nullptr},
};
}  // namespace

void install_lists() { install(builtins); }

}  // namespace cad::lisp
