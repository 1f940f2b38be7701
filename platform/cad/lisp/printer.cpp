// The printer: values to the text the host shows for them, in prin1 form
// (strings quoted, control characters escaped) or princ form (strings as
// they are).  Entity names and selection sets print their host name in
// hexadecimal, in the 32 bits the host's names have (a table entry's or an
// object's negative name as ffffffxx); functions print their name, never an address, so that a
// transcript is the same from run to run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

std::string format_real(double v)
{
    if (std::isnan(v))
        return "1.#IND";
    if (std::isinf(v))
        return v < 0 ? "-1.#INF" : "1.#INF";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::string s = buf;
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    if (e == std::string::npos)
        return mantissa;
    // The exponent in the three digits of the host's runtime.
    std::string exp = s.substr(e + 1);
    char sign = '+';
    std::size_t i = 0;
    if (exp[i] == '+' || exp[i] == '-')
        sign = exp[i++];
    std::string digits = exp.substr(i);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return mantissa + "e" + sign + digits;
}

namespace {
void print_string(std::string &out, const std::string &s)
{
    out.push_back('"');
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case 0x1b: out += "\\e"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

void print(std::string &out, const Ref &v, bool escape)
{
    DepthGuard guard;
    if (!v) {
        out += "nil";
        return;
    }
    char buf[64];
    switch (v->type) {
    case Type::Int: out += std::to_string(v->integer); break;
    case Type::Real: out += format_real(v->real); break;
    case Type::Str:
        if (escape)
            print_string(out, v->text);
        else
            out += v->text;
        break;
    case Type::Sym: out += v->text; break;
    case Type::Subr: out += "<Subr: " + v->text + ">"; break;
    case Type::ExSubr: out += "<Exsubr: " + v->text + ">"; break;
    case Type::Ename:
        std::snprintf(buf, sizeof buf, "<Entity name: %lx>",
                      static_cast<unsigned long>(static_cast<std::uint32_t>(v->name[0])));
        out += buf;
        break;
    case Type::Pickset:
        std::snprintf(buf, sizeof buf, "<Selection set: %lx>",
                      static_cast<unsigned long>(static_cast<std::uint32_t>(v->name[0])));
        out += buf;
        break;
    case Type::File:
        std::snprintf(buf, sizeof buf, "<File: #%x>", static_cast<unsigned>(v->integer));
        out += buf;
        break;
    case Type::Cons: {
        out.push_back('(');
        Ref p = v;
        bool first = true;
        for (; is_cons(p); p = p->cdr) {
            if (!first)
                out.push_back(' ');
            first = false;
            print(out, p->car, escape);
        }
        if (p) {
            out += " . ";
            print(out, p, escape);
        }
        out.push_back(')');
        break;
    }
    }
}
}  // namespace

std::string print_value(const Ref &v, bool escape)
{
    std::string out;
    print(out, v, escape);
    return out;
}

}  // namespace cad::lisp
