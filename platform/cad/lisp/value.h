// AutoLISP values: the cells every other part of the interpreter passes
// around, the symbol table, and the small helpers for walking lists and
// checking argument types.  Values are shared and never changed once made;
// nil is the empty reference.
#ifndef QX_PLATFORM_CAD_LISP_VALUE_H
#define QX_PLATFORM_CAD_LISP_VALUE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cad::lisp {

struct Value;
using Ref = std::shared_ptr<Value>;
using Args = std::vector<Ref>;

enum class Type { Int, Real, Str, Sym, Cons, Subr, ExSubr, Ename, Pickset, File };

// A function of the interpreter.  `call` receives evaluated arguments; a
// special form has `form` instead and receives the unevaluated rest of the
// expression.
struct Builtin {
    const char *name;
    Ref (*call)(const Args &args);
    Ref (*form)(const Ref &rest);
};

struct Value {
    explicit Value(Type t) : type(t) {}
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;
    // Long lists are freed in a loop rather than by recursion, so that
    // dropping a list of a million elements cannot exhaust the stack.
    ~Value();

    const Type type;
    std::int32_t integer = 0;    // Int; File: the file's number
    double real = 0;
    std::string text;            // string contents; symbol or function name
    Ref car, cdr;                // Cons
    Ref binding;                 // Sym: its value (nil when unbound)
    const Builtin *builtin = nullptr;
    int app = 0;                 // ExSubr: the application that defined it
    int funcode = 0;             // ExSubr: its function code
    long name[2] = {0, 0};       // Ename, Pickset
};

// ---- Errors ------------------------------------------------------------------
// A LISP error unwinds to the top level, which reports it as "error: <message>".
// The user's *error* function runs where the error happened, before the
// calls it unwinds put back their arguments and locals; handled says it has.
struct Error {
    std::string message;
    bool handled = false;
};
[[noreturn]] void fail(std::string message);

// The host's wording of its errors.
inline constexpr const char *kBadArgType = "bad argument type";
inline constexpr const char *kTooFew = "too few arguments";
inline constexpr const char *kTooMany = "too many arguments";
inline constexpr const char *kBadFunction = "bad function";
inline constexpr const char *kDivideByZero = "divide by zero";
inline constexpr const char *kMalformedList = "malformed list";
inline constexpr const char *kMalformedString = "malformed string";
inline constexpr const char *kExtraParen = "extra right paren";
inline constexpr const char *kMisplacedDot = "misplaced dot";
inline constexpr const char *kStackOverflow = "LISPSTACK overflow";
inline constexpr const char *kNoMemory = "insufficient memory";
inline constexpr const char *kCancelled = "Function cancelled";
inline constexpr const char *kRejected = "AutoCAD rejected function";

// ---- Making values -----------------------------------------------------------
Ref make_int(std::int32_t v);
Ref make_real(double v);
Ref make_string(std::string_view s);
Ref cons(Ref car, Ref cdr);
Ref make_ename(const long name[2]);
Ref make_pickset(const long name[2]);
Ref make_subr(const Builtin *b);
Ref make_exsubr(std::string_view name, int app, int funcode);

// The symbol of that name (names are case-insensitive; kept in upper case).
Ref intern(std::string_view name);
// The symbol of that name when it exists, without making it.
Ref find_symbol(std::string_view name);
// Upper-case copy of the ASCII letters.
std::string upper_ascii(std::string_view s);
Ref sym_t();
// The value of (princ) with no argument and of a function that returns
// void: a symbol without a name, which prints as nothing.
Ref void_value();
inline Ref truth(bool b) { return b ? sym_t() : nullptr; }

// Every interned symbol, for the host's variable listings.
std::vector<Ref> all_symbols();
// Unbinds every symbol (a fresh interpreter; also breaks reference cycles
// through symbol values).
void clear_symbols();

// ---- Lists -------------------------------------------------------------------
inline bool is_cons(const Ref &v) { return v && v->type == Type::Cons; }
inline bool is_sym(const Ref &v, Type t = Type::Sym) { return v && v->type == t; }
inline bool is_number(const Ref &v)
{
    return v && (v->type == Type::Int || v->type == Type::Real);
}
// A proper list: nil, or conses ending in nil.
bool is_list(const Ref &v);
// The elements of a proper list; anything else is "bad argument type".
Args to_vector(const Ref &list);
Ref from_vector(const Args &items, Ref tail = nullptr);
std::size_t list_length(const Ref &list);

// ---- Argument checks -----------------------------------------------------------
// Counts: at least `min`, at most `max` (-1 for no maximum).
void need_args(const Args &args, std::size_t min, long max);
std::int32_t as_int(const Ref &v);
double as_number(const Ref &v);
const std::string &as_string(const Ref &v);
// A point: a list of two or three numbers.  Returns the number of
// coordinates (2 or 3), or 0 when the value is not a point.
int as_point(const Ref &v, double out[3]);
Ref point_value(const double p[3], int dims = 3);

}  // namespace cad::lisp

#endif
