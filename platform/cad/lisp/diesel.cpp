// DIESEL, the host's string expression language, as (menucmd "M=...")
// evaluates it: text in which $(function,argument,...) is replaced by the
// function's value.  Arguments are evaluated before the call, may hold
// further $(...) and may be quoted ("..." with "" for a quote).  Faults show
// as the host shows them: "$?" for a malformed expression, "$(name)?" "?" for
// an unknown function, "$(name,?" "?)" for wrong arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/ads.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {

constexpr int max_depth = 64;

// A number as DIESEL writes it: up to eight decimals, no trailing zeros.
std::string number_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// A whole number of a real, held within what a long keeps.
long whole(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<long>(std::clamp(v, -1e15, 1e15));
}

bool number_of(const std::string &s, double *out)
{
    const char *begin = s.c_str();
    char *end = nullptr;
    *out = std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    return end != begin && *end == '\0';
}

std::string upper_text(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string variable_text(const std::string &name)
{
    resbuf rb{};
    if (ads_getvar(name.c_str(), &rb) != RTNORM)
        return {};
    switch (rb.restype) {
    case RTSTR: {
        std::string s = rb.resval.rstring ? rb.resval.rstring : "";
        acad_free(rb.resval.rstring);
        return s;
    }
    case RTSHORT: return std::to_string(rb.resval.rint);
    case RTREAL: return number_text(rb.resval.rreal);
    case RTPOINT: return number_text(rb.resval.rpoint[0]) + "," + number_text(rb.resval.rpoint[1]);
    case RT3DPOINT:
        return number_text(rb.resval.rpoint[0]) + "," + number_text(rb.resval.rpoint[1]) + "," +
               number_text(rb.resval.rpoint[2]);
    default: return {};
    }
}

// edtime: a Julian date (as DATE holds it) written after a picture.
std::string edit_time(double julian, const std::string &picture)
{
    static const char *days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char *months[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
    double day_number = std::floor(julian);
    double fraction = julian - day_number;
    // Julian day to the civil date (Fliegel and Van Flandern).
    long l = static_cast<long>(day_number) + 68569;
    long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    long j = 80 * l / 2447;
    int day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    int month = static_cast<int>(j + 2 - 12 * l);
    long year = 100 * (n - 49) + i + l;
    int weekday = static_cast<int>((static_cast<long>(day_number) + 1) % 7);
    long ms = std::lround(fraction * 86400000.0);
    int hour = static_cast<int>(ms / 3600000), minute = static_cast<int>(ms / 60000 % 60);
    int second = static_cast<int>(ms / 1000 % 60), msec = static_cast<int>(ms % 1000);
    auto two = [](long v) {
        char b[24];
        std::snprintf(b, sizeof b, "%02ld", v);
        return std::string(b);
    };
    std::string out;
    std::string p = picture;
    std::size_t k = 0;
    auto take = [&](const char *token) {
        std::size_t len = std::strlen(token);
        if (upper_text(p.substr(k, len)) != token)
            return false;
        k += len;
        return true;
    };
    while (k < p.size()) {
        if (take("DDDD")) out += days[weekday];
        else if (take("DDD")) out += std::string(days[weekday]).substr(0, 3);
        else if (take("DD")) out += two(day);
        else if (take("D")) out += std::to_string(day);
        else if (take("MONTH")) out += months[month - 1];
        else if (take("MON")) out += std::string(months[month - 1]).substr(0, 3);
        else if (take("MSEC")) {
            char b[16];
            std::snprintf(b, sizeof b, "%03d", msec);
            out += b;
        }
        else if (take("MO")) out += two(month);
        else if (take("MM")) out += two(minute);
        else if (take("M")) out += std::to_string(month);
        else if (take("YYYY")) out += std::to_string(year);
        else if (take("YY")) out += two(year % 100);
        else if (take("HH")) out += two(hour);
        else if (take("H")) out += std::to_string(hour);
        else if (take("SS")) out += two(second);
        else if (take("AM/PM")) out += hour < 12 ? "AM" : "PM";
        else if (take("A/P")) out += hour < 12 ? "A" : "P";
        else out.push_back(p[k++]);
    }
    return out;
}

class Diesel {
public:
    std::string run(std::string_view text, int depth = 0)
    {
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '(') {
                std::size_t end = closing(text, i + 1);
                if (end == std::string_view::npos)
                    return out + "$?";
                out += call(text.substr(i + 2, end - i - 2), depth + 1);
                i = end + 1;
            } else {
                out.push_back(text[i++]);
            }
        }
        return out;
    }

private:
    // The closing parenthesis of the one at open, quotes and nesting minded.
    static std::size_t closing(std::string_view text, std::size_t open)
    {
        int level = 0;
        bool quoted = false;
        for (std::size_t i = open; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && c == '(') {
                ++level;
            } else if (!quoted && c == ')' && --level == 0) {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // Splits the inside of $(...) at its top-level commas.
    static std::vector<std::string> split(std::string_view inside)
    {
        std::vector<std::string> parts(1);
        int level = 0;
        bool quoted = false;
        for (char c : inside) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && c == '(')
                ++level;
            else if (!quoted && c == ')')
                --level;
            if (!quoted && level == 0 && c == ',') {
                parts.emplace_back();
                continue;
            }
            parts.back().push_back(c);
        }
        return parts;
    }

    std::string argument(const std::string &raw, int depth)
    {
        std::string v = raw;
        std::size_t a = v.find_first_not_of(' ');
        v = a == std::string::npos ? std::string() : v.substr(a);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
            std::string plain;
            for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                plain.push_back(v[i]);
                if (v[i] == '"' && i + 2 < v.size() && v[i + 1] == '"')
                    ++i;
            }
            return plain;
        }
        return run(v, depth);
    }

    std::string call(std::string_view inside, int depth)
    {
        if (depth > max_depth)
            return "$?";
        std::vector<std::string> parts = split(inside);
        std::string name = upper_text(argument(parts[0], depth));
        std::vector<std::string> args;
        for (std::size_t i = 1; i < parts.size(); ++i)
            args.push_back(argument(parts[i], depth));
        std::string bad = "$(" + name + ",?" "?)";
        auto numbers = [&](std::vector<double> &out) {
            for (const std::string &s : args) {
                double v;
                if (!number_of(s, &v))
                    return false;
                out.push_back(v);
            }
            return true;
        };
        if (name == "+" || name == "-" || name == "*" || name == "/") {
            std::vector<double> v;
            if (args.empty() || !numbers(v))
                return bad;
            double r = v[0];
            for (std::size_t i = 1; i < v.size(); ++i) {
                if (name == "+") r += v[i];
                else if (name == "-") r -= v[i];
                else if (name == "*") r *= v[i];
                else if (v[i] == 0) return bad;
                else r /= v[i];
            }
            return number_text(r);
        }
        if (name == "=" || name == "<" || name == ">" || name == "!=" || name == "<=" || name == ">=") {
            std::vector<double> v;
            if (args.size() != 2 || !numbers(v))
                return bad;
            bool r = name == "=" ? v[0] == v[1] : name == "<" ? v[0] < v[1] : name == ">" ? v[0] > v[1]
                     : name == "!=" ? v[0] != v[1] : name == "<=" ? v[0] <= v[1] : v[0] >= v[1];
            return r ? "1" : "0";
        }
        if (name == "AND" || name == "OR" || name == "XOR") {
            std::vector<double> v;
            if (args.empty() || !numbers(v))
                return bad;
            long r = whole(v[0]);
            for (std::size_t i = 1; i < v.size(); ++i) {
                long x = whole(v[i]);
                r = name == "AND" ? (r & x) : name == "OR" ? (r | x) : (r ^ x);
            }
            return std::to_string(r);
        }
        if (name == "EQ")
            return args.size() == 2 ? (args[0] == args[1] ? "1" : "0") : bad;
        if (name == "IF") {
            double c;
            if (args.size() < 2 || args.size() > 3 || !number_of(args[0], &c))
                return bad;
            return c != 0 ? args[1] : args.size() == 3 ? args[2] : std::string();
        }
        if (name == "FIX") {
            double v;
            return args.size() == 1 && number_of(args[0], &v) ? std::to_string(whole(v)) : bad;
        }
        if (name == "STRLEN")
            return args.size() == 1 ? std::to_string(args[0].size()) : bad;
        if (name == "UPPER")
            return args.size() == 1 ? upper_text(args[0]) : bad;
        if (name == "SUBSTR") {
            double from, len = 1e9;
            if (args.size() < 2 || args.size() > 3 || !number_of(args[1], &from) ||
                (args.size() == 3 && !number_of(args[2], &len)) || from < 1)
                return bad;
            std::size_t f = static_cast<std::size_t>(whole(from)) - 1;
            std::size_t n = len < 0 ? 0 : static_cast<std::size_t>(whole(len));
            return f >= args[0].size() ? std::string() : args[0].substr(f, n);
        }
        if (name == "NTH") {
            double n;
            if (args.size() < 2 || !number_of(args[0], &n) || n < 0)
                return bad;
            std::size_t k = static_cast<std::size_t>(whole(n)) + 1;
            return k < args.size() ? args[k] : std::string();
        }
        if (name == "INDEX") {
            double n;
            if (args.size() != 2 || !number_of(args[0], &n) || n < 0)
                return bad;
            std::vector<std::string> items = split(args[1]);
            std::size_t k = static_cast<std::size_t>(whole(n));
            return k < items.size() ? items[k] : std::string();
        }
        if (name == "GETVAR")
            return args.size() == 1 ? variable_text(args[0]) : bad;
        if (name == "GETENV") {
            if (args.size() != 1)
                return bad;
            const char *v = std::getenv(args[0].c_str());
            return v ? v : "";
        }
        if (name == "RTOS" || name == "ANGTOS") {
            double v, mode = -1, prec = -1;
            if (args.empty() || args.size() > 3 || !number_of(args[0], &v) ||
                (args.size() > 1 && !number_of(args[1], &mode)) || (args.size() > 2 && !number_of(args[2], &prec)))
                return bad;
            char buf[512] = {};
            int m = static_cast<int>(std::clamp(whole(mode), -1L, 9L));
            int pr = static_cast<int>(std::clamp(whole(prec), -1L, 9L));
            int rc = name == "RTOS" ? ads_rtos(v, m, pr, buf) : ads_angtos(v, m, pr, buf);
            return rc == RTNORM ? std::string(buf) : bad;
        }
        if (name == "EDTIME") {
            double t;
            if (args.size() != 2 || !number_of(args[0], &t))
                return bad;
            if (t == 0)
                t = std::atof(variable_text("DATE").c_str());
            if (!(t >= 0 && t < 1e8))
                return bad;  // no day of a calendar
            return edit_time(t, args[1]);
        }
        if (name == "EVAL")
            return args.size() == 1 ? run(args[0], depth) : bad;
        if (name == "LINELEN")
            return args.empty() ? "80" : bad;
        return "$(" + name + ")?" "?";
    }
};

}  // namespace

std::string diesel_eval(std::string_view text) { return Diesel().run(text); }

}  // namespace cad::lisp
