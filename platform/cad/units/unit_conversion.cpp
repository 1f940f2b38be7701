// Unit conversion over a units file (unit_conversion.h): the file is read
// into a table of units, each a factor and an offset over the base
// quantities raised to powers; two units convert when their powers agree.
#include "platform/cad/units/unit_conversion.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/cad/core/host_state.h"

namespace cad {

namespace {

constexpr std::array<std::string_view, 8> base_quantities = {
    "length", "mass", "time", "temperature", "angle", "current", "amount", "luminosity"};

using Powers = std::array<int, base_quantities.size()>;

struct Unit {
    double factor = 1;
    double offset = 0;
    Powers powers{};
};

std::string lower(std::string_view s)
{
    std::string out;
    for (char c : s)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// A name with its blanks reduced to one, in lower case.
std::string normal_name(std::string_view s)
{
    std::string out;
    bool blank = false;
    for (char c : trim(s)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out.push_back(' ');
        blank = false;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

class Table {
public:
    // Reads a file's text; the first fault, or "".
    std::string read(std::string_view text)
    {
        int line_no = 0;
        while (!text.empty()) {
            ++line_no;
            std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
            if (std::size_t c = line.find(';'); c != std::string_view::npos)
                line = line.substr(0, c);
            line = trim(line);
            if (line.empty())
                continue;
            std::string error = definition(line);
            if (!error.empty())
                return "line " + std::to_string(line_no) + ": " + error;
        }
        return {};
    }

    std::optional<Unit> find(const std::string &name) const
    {
        std::string n = normal_name(name);
        auto it = units_.find(n);
        if (it != units_.end())
            return it->second;
        for (auto [prefix, power] : {std::pair{"sq ", 2}, {"square ", 2}, {"cu ", 3}, {"cubic ", 3}}) {
            std::string_view p = prefix;
            if (n.size() > p.size() && n.compare(0, p.size(), p) == 0) {
                auto base = units_.find(n.substr(p.size()));
                if (base == units_.end() || base->second.offset != 0)
                    return std::nullopt;
                return raised(base->second, power);
            }
        }
        return std::nullopt;
    }

private:
    static Unit raised(const Unit &u, int power)
    {
        Unit out;
        out.factor = std::pow(u.factor, power);
        for (std::size_t i = 0; i < out.powers.size(); ++i)
            out.powers[i] = u.powers[i] * power;
        return out;
    }

    static void multiply(Unit &into, const Unit &by, bool divide)
    {
        into.factor = divide ? into.factor / by.factor : into.factor * by.factor;
        for (std::size_t i = 0; i < into.powers.size(); ++i)
            into.powers[i] += divide ? -by.powers[i] : by.powers[i];
    }

    std::string definition(std::string_view line)
    {
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return "\"=\" expected";
        std::vector<std::string> names;
        std::string_view list = line.substr(0, eq);
        while (true) {
            std::size_t comma = list.find(',');
            std::string name = normal_name(list.substr(0, comma));
            if (name.empty())
                return "a unit without a name";
            names.push_back(name);
            if (comma == std::string_view::npos)
                break;
            list = list.substr(comma + 1);
        }
        std::string_view body = trim(line.substr(eq + 1));
        Unit unit;
        if (std::size_t plus = body.find('+'); plus != std::string_view::npos && plus > 0 &&
                                               body[plus - 1] != 'e' && body[plus - 1] != 'E') {
            std::string offset(trim(body.substr(plus + 1)));
            char *end = nullptr;
            unit.offset = std::strtod(offset.c_str(), &end);
            if (offset.empty() || *end)
                return "bad offset \"" + offset + "\"";
            body = trim(body.substr(0, plus));
        }
        bool divide = false;
        bool any = false;
        while (!(body = trim(body)).empty()) {
            if (body.front() == '*' || body.front() == '/') {
                divide = body.front() == '/';
                body.remove_prefix(1);
                continue;
            }
            std::size_t end = 0;
            while (end < body.size() && !std::isspace(static_cast<unsigned char>(body[end])) &&
                   body[end] != '*' && body[end] != '/')
                ++end;
            std::string term(body.substr(0, end));
            body.remove_prefix(end);
            std::string error = apply_term(unit, term, divide);
            if (!error.empty())
                return error;
            divide = false;
            any = true;
        }
        if (!any)
            return "no definition for \"" + names.front() + "\"";
        for (const std::string &n : names) {
            if (units_.count(n))
                return "\"" + n + "\" is defined twice";
            units_[n] = unit;
        }
        return {};
    }

    std::string apply_term(Unit &unit, const std::string &term, bool divide)
    {
        char *end = nullptr;
        double number = std::strtod(term.c_str(), &end);
        if (end != term.c_str() && *end == '\0') {
            if (divide && number == 0)
                return "division by zero";
            unit.factor = divide ? unit.factor / number : unit.factor * number;
            return {};
        }
        if (term.size() > 2 && term.front() == '[' && term.back() == ']') {
            std::string q = lower(term.substr(1, term.size() - 2));
            for (std::size_t i = 0; i < base_quantities.size(); ++i)
                if (base_quantities[i] == q) {
                    unit.powers[i] += divide ? -1 : 1;
                    return {};
                }
            return "unknown quantity " + term;
        }
        std::string name = lower(term);
        int power = 1;
        if (std::size_t caret = name.find('^'); caret != std::string::npos) {
            std::string p = name.substr(caret + 1);
            power = static_cast<int>(std::strtol(p.c_str(), &end, 10));
            if (p.empty() || *end || power == 0 || std::abs(power) > 9)
                return "bad power in \"" + term + "\"";
            name.resize(caret);
        }
        auto it = units_.find(name);
        if (it == units_.end())
            return "unknown unit \"" + name + "\"";
        if (it->second.offset != 0)
            return "\"" + name + "\" has an offset and cannot be part of another unit";
        multiply(unit, raised(it->second, power), divide);
        return {};
    }

    std::map<std::string, Unit> units_;
};

// The table of the units file in use: acad.unt on the support path, read
// again when another file is found, else the host's own.
const Table *current_table()
{
    static std::optional<Table> builtin;
    static std::optional<Table> from_file;
    static std::string file_path;
    char found[ADS_MAX_PATH] = {};
    if (ads_findfile("acad.unt", found) == RTNORM) {
        found[ADS_MAX_PATH - 1] = '\0';
        if (!from_file || file_path != found) {
            from_file.reset();
            file_path = found;
            if (auto text = read_file(found)) {
                Table t;
                if (t.read(*text).empty())
                    from_file = std::move(t);
            }
        }
        if (from_file)
            return &*from_file;
    }
    if (!builtin) {
        builtin.emplace();
        builtin->read(units_file_text());
    }
    return &*builtin;
}

}  // namespace

int cvunit(double value, const std::string &from, const std::string &to, double *result)
{
    const Table *table = current_table();
    std::optional<Unit> a = table->find(from), b = table->find(to);
    if (!a || !b || a->powers != b->powers || !result)
        return RTERROR;
    double scaled = (value + a->offset) * (a->factor / b->factor);
    double out = scaled - b->offset;
    // Subtracting an offset cancels most digits: what is left below the
    // rounding of the terms is no value of its own.
    if (std::fabs(out) <= 1e-12 * std::fabs(b->offset))
        out = 0;
    *result = out;
    return RTNORM;
}

std::string check_units_text(std::string_view text)
{
    Table t;
    return t.read(text);
}

}  // namespace cad

extern "C" int ads_cvunit(ads_real value, const char *oldunit, const char *newunit, ads_real *result)
{
    if (!oldunit || !newunit || !result)
        return RTERROR;
    return cad::cvunit(value, oldunit, newunit, result);
}
