// Arithmetic and comparison.  Integers are 32 bits and wrap around on
// overflow as the host's do; a real anywhere among the arguments makes the
// result real.  Integer division truncates.
#include <cmath>
#include <cstdint>

#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {
inline constexpr const char *kUndefinedFor = "function undefined for argument";

std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

bool any_real(const Args &a)
{
    bool real = false;
    for (const Ref &v : a) {
        as_number(v);  // refuses anything but a number
        real = real || v->type == Type::Real;
    }
    return real;
}

enum class Op { Add, Sub, Mul, Div };

Ref arith(const Args &a, Op op)
{
    if (a.empty())
        return make_int(0);
    if (any_real(a)) {
        double r = as_number(a[0]);
        if (a.size() == 1 && op == Op::Sub)
            return make_real(-r);
        for (std::size_t i = 1; i < a.size(); ++i) {
            double x = as_number(a[i]);
            switch (op) {
            case Op::Add: r += x; break;
            case Op::Sub: r -= x; break;
            case Op::Mul: r *= x; break;
            case Op::Div:
                if (x == 0)
                    fail(kDivideByZero);
                r /= x;
                break;
            }
        }
        return make_real(r);
    }
    std::int64_t r = a[0]->integer;
    if (a.size() == 1 && op == Op::Sub)
        return make_int(wrap(-r));
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::int64_t x = a[i]->integer;
        switch (op) {
        case Op::Add: r = wrap(r + x); break;
        case Op::Sub: r = wrap(r - x); break;
        case Op::Mul: r = wrap(r * x); break;
        case Op::Div:
            if (x == 0)
                fail(kDivideByZero);
            r = wrap(r / x);
            break;
        }
    }
    return make_int(static_cast<std::int32_t>(r));
}

Ref b_add(const Args &a) { return arith(a, Op::Add); }
Ref b_sub(const Args &a) { return arith(a, Op::Sub); }
Ref b_mul(const Args &a) { return arith(a, Op::Mul); }
Ref b_div(const Args &a) { return arith(a, Op::Div); }

Ref b_inc(const Args &a)
{
    need_args(a, 1, 1);
    return arith({a[0], make_int(1)}, Op::Add);
}

Ref b_dec(const Args &a)
{
    need_args(a, 1, 1);
    return arith({a[0], make_int(1)}, Op::Sub);
}

Ref b_rem(const Args &a)
{
    if (a.empty())
        return make_int(0);
    if (any_real(a)) {
        double r = as_number(a[0]);
        for (std::size_t i = 1; i < a.size(); ++i) {
            double x = as_number(a[i]);
            if (x == 0)
                fail(kDivideByZero);
            r = std::fmod(r, x);
        }
        return make_real(r);
    }
    std::int64_t r = a[0]->integer;
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::int64_t x = a[i]->integer;
        if (x == 0)
            fail(kDivideByZero);
        r %= x;
    }
    return make_int(static_cast<std::int32_t>(r));
}

Ref b_abs(const Args &a)
{
    need_args(a, 1, 1);
    if (a[0] && a[0]->type == Type::Int)
        return make_int(wrap(std::llabs(a[0]->integer)));
    return make_real(std::fabs(as_number(a[0])));
}

Ref extreme(const Args &a, bool want_max)
{
    if (a.empty())
        return make_int(0);
    bool real = any_real(a);
    double best = as_number(a[0]);
    for (const Ref &v : a) {
        double x = as_number(v);
        if (want_max ? x > best : x < best)
            best = x;
    }
    return real ? make_real(best) : make_int(static_cast<std::int32_t>(best));
}

Ref b_min(const Args &a) { return extreme(a, false); }
Ref b_max(const Args &a) { return extreme(a, true); }

// -1, 0 or 1 for two numbers or two strings; anything else is refused.
int compare(const Ref &x, const Ref &y)
{
    if (is_number(x) && is_number(y)) {
        double p = as_number(x), q = as_number(y);
        return p < q ? -1 : p > q ? 1 : 0;
    }
    if (x && y && x->type == Type::Str && y->type == Type::Str) {
        int c = x->text.compare(y->text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    fail(kBadArgType);
}

bool same(const Ref &x, const Ref &y)
{
    if ((is_number(x) && is_number(y)) ||
        (x && y && x->type == Type::Str && y->type == Type::Str))
        return compare(x, y) == 0;
    if (x == y)
        return true;
    return x && y && x->type == y->type && (x->type == Type::Ename || x->type == Type::Pickset) &&
           x->name[0] == y->name[0] && x->name[1] == y->name[1];
}

template <typename Pred> Ref chain(const Args &a, Pred pred)
{
    need_args(a, 1, -1);
    for (std::size_t i = 1; i < a.size(); ++i)
        if (!pred(a[i - 1], a[i]))
            return nullptr;
    return sym_t();
}

Ref b_eqn(const Args &a) { return chain(a, same); }
Ref b_neq(const Args &a)
{
    return chain(a, [](const Ref &x, const Ref &y) { return !same(x, y); });
}
Ref b_lt(const Args &a)
{
    return chain(a, [](const Ref &x, const Ref &y) { return compare(x, y) < 0; });
}
Ref b_le(const Args &a)
{
    return chain(a, [](const Ref &x, const Ref &y) { return compare(x, y) <= 0; });
}
Ref b_gt(const Args &a)
{
    return chain(a, [](const Ref &x, const Ref &y) { return compare(x, y) > 0; });
}
Ref b_ge(const Args &a)
{
    return chain(a, [](const Ref &x, const Ref &y) { return compare(x, y) >= 0; });
}

double real_arg(const Args &a)
{
    need_args(a, 1, 1);
    return as_number(a[0]);
}

Ref b_fix(const Args &a)
{
    double v = real_arg(a);
    if (a[0]->type == Type::Int)
        return a[0];
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return make_real(std::trunc(v));  // beyond an integer the host keeps a real
    return make_int(static_cast<std::int32_t>(v));
}

Ref b_float(const Args &a) { return make_real(real_arg(a)); }

Ref b_sqrt(const Args &a)
{
    double v = real_arg(a);
    if (v < 0)
        fail(kUndefinedFor);
    return make_real(std::sqrt(v));
}

Ref b_sin(const Args &a) { return make_real(std::sin(real_arg(a))); }
Ref b_cos(const Args &a) { return make_real(std::cos(real_arg(a))); }
Ref b_exp(const Args &a) { return make_real(std::exp(real_arg(a))); }

Ref b_log(const Args &a)
{
    double v = real_arg(a);
    if (v <= 0)
        fail(kUndefinedFor);
    return make_real(std::log(v));
}

Ref b_atan(const Args &a)
{
    need_args(a, 1, 2);
    double y = as_number(a[0]);
    return make_real(a.size() == 2 ? std::atan2(y, as_number(a[1])) : std::atan(y));
}

Ref b_expt(const Args &a)
{
    need_args(a, 2, 2);
    if (!any_real(a) && a[1]->integer >= 0) {
        std::int64_t r = 1;
        for (std::int32_t i = 0; i < a[1]->integer && i < 64; ++i)
            r = wrap(r * a[0]->integer);
        return make_int(static_cast<std::int32_t>(r));
    }
    return make_real(std::pow(as_number(a[0]), as_number(a[1])));
}

Ref b_numberp(const Args &a)
{
    need_args(a, 1, 1);
    return truth(is_number(a[0]));
}

Ref b_minusp(const Args &a) { return truth(real_arg(a) < 0); }
Ref b_zerop(const Args &a) { return truth(real_arg(a) == 0); }

Ref b_logand(const Args &a)
{
    std::int32_t r = -1;
    for (const Ref &v : a)
        r &= as_int(v);
    return make_int(a.empty() ? 0 : r);
}

Ref b_logior(const Args &a)
{
    std::int32_t r = 0;
    for (const Ref &v : a)
        r |= as_int(v);
    return make_int(r);
}

Ref b_gcd(const Args &a)
{
    need_args(a, 2, 2);
    std::int64_t x = std::llabs(as_int(a[0])), y = std::llabs(as_int(a[1]));
    if (x == 0 || y == 0)
        fail(kBadArgType);
    while (y) {
        std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return make_int(wrap(x));
}

const Builtin builtins[] = {
    {"+", b_add, nullptr},          {"-", b_sub, nullptr},
    {"*", b_mul, nullptr},          {"/", b_div, nullptr},
    {"1+", b_inc, nullptr},         {"1-", b_dec, nullptr},
    {"REM", b_rem, nullptr},        {"ABS", b_abs, nullptr},
    {"MIN", b_min, nullptr},        {"MAX", b_max, nullptr},
    {"=", b_eqn, nullptr},          {"/=", b_neq, nullptr},
    {"<", b_lt, nullptr},           {"<=", b_le, nullptr},
    {">", b_gt, nullptr},           {">=", b_ge, nullptr},
    {"FIX", b_fix, nullptr},        {"FLOAT", b_float, nullptr},
    {"SQRT", b_sqrt, nullptr},      {"SIN", b_sin, nullptr},
    {"COS", b_cos, nullptr},        {"EXP", b_exp, nullptr},
    {"LOG", b_log, nullptr},        {"ATAN", b_atan, nullptr},
    {"EXPT", b_expt, nullptr},      {"NUMBERP", b_numberp, nullptr},
    {"MINUSP", b_minusp, nullptr},  {"ZEROP", b_zerop, nullptr},
    {"LOGAND", b_logand, nullptr},  {"LOGIOR", b_logior, nullptr},
    {"GCD", b_gcd, nullptr},
};
}  // namespace

void install_math()
{
    install(builtins);
    intern("PI")->binding = make_real(3.14159265358979323846);
}

}  // namespace cad::lisp
