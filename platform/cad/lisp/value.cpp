// Values, the symbol table and the list and argument helpers.
#include "platform/cad/lisp/value.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace cad::lisp {

Value::~Value()
{
    if (!car && !cdr && !binding)
        return;
    // Take apart every cell only this one still holds, without recursion.
    std::vector<Ref> pending;
    pending.push_back(std::move(car));
    pending.push_back(std::move(cdr));
    pending.push_back(std::move(binding));
    while (!pending.empty()) {
        Ref v = std::move(pending.back());
        pending.pop_back();
        if (v && v.use_count() == 1) {
            if (v->car) pending.push_back(std::move(v->car));
            if (v->cdr) pending.push_back(std::move(v->cdr));
            if (v->binding) pending.push_back(std::move(v->binding));
        }
    }
}

void fail(std::string message) { throw Error{std::move(message)}; }

Ref make_int(std::int32_t v)
{
    auto r = std::make_shared<Value>(Type::Int);
    r->integer = v;
    return r;
}

Ref make_real(double v)
{
    auto r = std::make_shared<Value>(Type::Real);
    r->real = v;
    return r;
}

Ref make_string(std::string_view s)
{
    auto r = std::make_shared<Value>(Type::Str);
    r->text.assign(s);
    return r;
}

Ref cons(Ref car, Ref cdr)
{
    auto r = std::make_shared<Value>(Type::Cons);
    r->car = std::move(car);
    r->cdr = std::move(cdr);
    return r;
}

static Ref make_name(Type t, const long name[2])
{
    auto r = std::make_shared<Value>(t);
    r->name[0] = name[0];
    r->name[1] = name[1];
    return r;
}

Ref make_ename(const long name[2]) { return make_name(Type::Ename, name); }
Ref make_pickset(const long name[2]) { return make_name(Type::Pickset, name); }

Ref make_subr(const Builtin *b)
{
    auto r = std::make_shared<Value>(Type::Subr);
    r->builtin = b;
    r->text = b->name;
    return r;
}

Ref make_exsubr(std::string_view name, int app, int funcode)
{
    auto r = std::make_shared<Value>(Type::ExSubr);
    r->text.assign(name);
    r->app = app;
    r->funcode = funcode;
    return r;
}

namespace {
// The table clears every binding before it goes, so that symbols whose
// values refer back to them are freed too.
struct SymbolTable {
    std::map<std::string, Ref, std::less<>> symbols;
    ~SymbolTable()
    {
        for (auto &[name, sym] : symbols)
            sym->binding.reset();
    }
};

SymbolTable &table()
{
    static SymbolTable t;
    return t;
}

std::string upper(std::string_view s)
{
    std::string u(s);
    for (char &c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}
}  // namespace

Ref intern(std::string_view name)
{
    std::string key = upper(name);
    auto &symbols = table().symbols;
    auto it = symbols.find(key);
    if (it != symbols.end())
        return it->second;
    auto sym = std::make_shared<Value>(Type::Sym);
    sym->text = key;
    symbols.emplace(key, sym);
    return sym;
}

Ref find_symbol(std::string_view name)
{
    auto &symbols = table().symbols;
    auto it = symbols.find(upper(name));
    return it == symbols.end() ? nullptr : it->second;
}

std::string upper_ascii(std::string_view s) { return upper(s); }

Ref sym_t()
{
    static Ref t = [] {
        Ref s = intern("T");
        s->binding = s;  // T evaluates to itself
        return s;
    }();
    return t;
}

Ref void_value() { return intern(""); }

std::vector<Ref> all_symbols()
{
    std::vector<Ref> out;
    for (auto &[name, sym] : table().symbols)
        if (!name.empty())
            out.push_back(sym);
    return out;
}

void clear_symbols()
{
    for (auto &[name, sym] : table().symbols)
        sym->binding.reset();
    sym_t()->binding = sym_t();
}

bool is_list(const Ref &v)
{
    Ref p = v;
    while (is_cons(p))
        p = p->cdr;
    return !p;
}

Args to_vector(const Ref &list)
{
    Args out;
    Ref p = list;
    for (; is_cons(p); p = p->cdr)
        out.push_back(p->car);
    if (p)
        fail(kBadArgType);
    return out;
}

Ref from_vector(const Args &items, Ref tail)
{
    Ref out = std::move(tail);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        out = cons(*it, std::move(out));
    return out;
}

std::size_t list_length(const Ref &list)
{
    std::size_t n = 0;
    for (Ref p = list; is_cons(p); p = p->cdr)
        ++n;
    return n;
}

void need_args(const Args &args, std::size_t min, long max)
{
    if (args.size() < min)
        fail(kTooFew);
    if (max >= 0 && args.size() > static_cast<std::size_t>(max))
        fail(kTooMany);
}

std::int32_t as_int(const Ref &v)
{
    if (!v || v->type != Type::Int)
        fail(kBadArgType);
    return v->integer;
}

double as_number(const Ref &v)
{
    if (!is_number(v))
        fail(kBadArgType);
    return v->type == Type::Int ? v->integer : v->real;
}

const std::string &as_string(const Ref &v)
{
    if (!v || v->type != Type::Str)
        fail(kBadArgType);
    return v->text;
}

int as_point(const Ref &v, double out[3])
{
    double p[3] = {0, 0, 0};
    int n = 0;
    Ref q = v;
    for (; is_cons(q) && n < 4; q = q->cdr, ++n) {
        if (!is_number(q->car) || n == 3)
            return 0;
        p[n] = as_number(q->car);
    }
    if (q || n < 2)
        return 0;
    std::copy(p, p + 3, out);
    return n;
}

Ref point_value(const double p[3], int dims)
{
    Args xs;
    for (int i = 0; i < dims; ++i)
        xs.push_back(make_real(p[i]));
    return from_vector(xs);
}

}  // namespace cad::lisp
