// Compiling fonts, reading shape source and writing it (font_source.h).
#include "tools/qxfont/font_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace qxfont {

using cad::shape::FontKind;

namespace {

void put16(std::string &out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string description(const FontSource &f)
{
    std::string d = f.name;
    d += '\0';
    auto b = [&](int v) { d += static_cast<char>(v & 0xFF); };
    switch (f.kind) {
    case FontKind::shapes:
        b(f.above), b(f.below), b(f.modes), b(0);
        break;
    case FontKind::bigfont:
        b(f.above), b(0), b(f.modes), b(f.width), b(0);
        break;
    case FontKind::unifont:
        b(f.above), b(f.below), b(f.modes), b(0), b(0), b(0);
        break;
    }
    return d;
}

std::string body(const SourceShape &s) { return s.name + '\0' + s.bytes; }

}  // namespace

std::string compile(const FontSource &font)
{
    std::vector<SourceShape> shapes = font.shapes;
    std::sort(shapes.begin(), shapes.end(),
              [](const SourceShape &a, const SourceShape &b) { return a.number < b.number; });
    std::string out;
    std::string desc = description(font);
    switch (font.kind) {
    case FontKind::shapes: {
        out = std::string("AutoCAD-86 shapes 1.0\r\n\x1a", 24);
        unsigned count = static_cast<unsigned>(shapes.size()) + 1;
        put16(out, 0);
        put16(out, shapes.empty() ? 0 : shapes.back().number);
        put16(out, count);
        put16(out, 0);
        put16(out, static_cast<unsigned>(desc.size()));
        for (const SourceShape &s : shapes) {
            put16(out, s.number);
            put16(out, static_cast<unsigned>(body(s).size()));
        }
        out += desc;
        for (const SourceShape &s : shapes)
            out += body(s);
        out += "EOF";
        break;
    }
    case FontKind::bigfont: {
        out = std::string("AutoCAD-86 bigfont 1.0\r\n\x1a", 25);
        unsigned count = static_cast<unsigned>(shapes.size()) + 1;
        put16(out, count);
        put16(out, count);
        put16(out, static_cast<unsigned>(font.escapes.size()));
        for (auto r : font.escapes) {
            put16(out, r.first);
            put16(out, r.last);
        }
        std::size_t offset = out.size() + 8ul * count;
        auto entry = [&](unsigned number, const std::string &b) {
            put16(out, number);
            put16(out, static_cast<unsigned>(b.size()));
            put32(out, static_cast<std::uint32_t>(offset));
            offset += b.size();
        };
        entry(0, desc);
        for (const SourceShape &s : shapes)
            entry(s.number, body(s));
        out += desc;
        for (const SourceShape &s : shapes)
            out += body(s);
        break;
    }
    case FontKind::unifont: {
        out = std::string("AutoCAD-86 unifont 1.0\r\n\x1a", 25);
        put32(out, static_cast<std::uint32_t>(shapes.size()) + 1);
        put16(out, static_cast<unsigned>(desc.size()));
        out += desc;
        for (const SourceShape &s : shapes) {
            put16(out, s.number);
            put16(out, static_cast<unsigned>(body(s).size()));
            out += body(s);
        }
        break;
    }
    }
    return out;
}

namespace {

// What follows a command code: how many argument bytes, or a run.
enum class Args { none, one, two, five, three, run2, run3, subshape };

Args args_of(unsigned code)
{
    if (code >= 0x10)
        return Args::none;
    switch (code) {
    case 3: case 4: return Args::one;
    case 7: return Args::subshape;
    case 8: case 10: return Args::two;
    case 9: return Args::run2;
    case 11: return Args::five;
    case 12: return Args::three;
    case 13: return Args::run3;
    default: return Args::none;
    }
}

// The direction argument of an arc, (-)0SC, as stored.
int octant_byte(long v) { return v < 0 ? 0x80 | static_cast<int>(-v & 0x7F) : static_cast<int>(v & 0x7F); }

// What an argument may hold, and how it is stored.
enum class Arg { unsigned_byte, count, signed_byte, bulge, octant };

bool fits(long v, Arg a)
{
    switch (a) {
    case Arg::unsigned_byte: return v >= 0 && v <= 255;
    case Arg::count: return v >= 1 && v <= 255;
    case Arg::signed_byte: return v >= -128 && v <= 127;
    case Arg::bulge: return v >= -127 && v <= 127;
    case Arg::octant: return v >= -0x77 && v <= 0x77 && ((v < 0 ? -v : v) & 0x88) == 0;
    }
    return false;
}

struct Values {
    std::vector<long> v;
    std::size_t at = 0;
    bool more() const { return at < v.size(); }
};

// Encodes one shape's values; "" and an error when they do not make a shape.
std::string encode(const std::vector<long> &values, FontKind kind, std::string &error)
{
    std::string out;
    Values in{values};
    long code = 0;
    auto take = [&]() -> std::optional<long> {
        if (!in.more())
            return std::nullopt;
        return in.v[in.at++];
    };
    auto fail = [&](const std::string &why) {
        if (error.empty())
            error = "command " + std::to_string(code) + " " + why;
        return false;
    };
    auto byte = [&](long v) { out += static_cast<char>(v & 0xFF); };
    // The arguments, each checked against what its byte holds.
    auto need = [&](std::initializer_list<Arg> args) {
        for (Arg a : args) {
            auto x = take();
            if (!x)
                return fail("lacks its arguments");
            if (!fits(*x, a))
                return fail("has an argument out of range: " + std::to_string(*x));
            byte(a == Arg::octant ? octant_byte(*x) : *x);
        }
        return true;
    };
    // A two-byte shape number, high byte first.
    auto number16 = [&](long n) {
        if (n < 1 || n > 0xFFFF)
            return fail("has a shape number out of range: " + std::to_string(n));
        byte(n >> 8), byte(n);
        return true;
    };
    while (in.more()) {
        code = *take();
        if (code < 0 || code > 255) {
            error = "a command byte out of range: " + std::to_string(code);
            return {};
        }
        byte(code);
        if (code == 0)
            break;
        bool ok = true;
        switch (code >= 0x10 ? 0 : code) {
        case 3: case 4: ok = need({Arg::count}); break;
        case 8: ok = need({Arg::signed_byte, Arg::signed_byte}); break;
        case 10: ok = need({Arg::count, Arg::octant}); break;
        case 11:
            ok = need({Arg::unsigned_byte, Arg::unsigned_byte, Arg::unsigned_byte, Arg::unsigned_byte, Arg::octant});
            break;
        case 12: ok = need({Arg::signed_byte, Arg::signed_byte, Arg::bulge}); break;
        case 7: {
            auto x = take();
            if (!x) {
                ok = fail("lacks its arguments");
            } else if (kind == FontKind::unifont) {
                // The number as one value, or as its two bytes when its
                // high byte is 0: 7,020AC and 7,(0,041).
                if (*x == 0) {
                    auto low = take();
                    ok = low && *low >= 1 && *low <= 255 ? number16(*low) : fail("has a shape number out of range: 0");
                } else {
                    ok = number16(*x);
                }
            } else if (kind == FontKind::bigfont && *x == 0) {
                // The extended form: 7,0,number,x,y,width,height.
                byte(0);
                auto n = take();
                ok = n ? number16(*n) && need({Arg::signed_byte, Arg::signed_byte, Arg::count, Arg::count})
                       : fail("lacks its arguments");
            } else if (*x < 1 || *x > 255) {
                ok = fail("has a shape number out of range: " + std::to_string(*x));
            } else {
                byte(*x);
            }
            break;
        }
        case 9:
        case 13:
            for (;;) {
                auto x = take(), y = x ? take() : std::nullopt;
                if (!y) {
                    error = "a run without its (0,0) end";
                    ok = false;
                    break;
                }
                if (!fits(*x, Arg::signed_byte) || !fits(*y, Arg::signed_byte)) {
                    ok = fail("has an argument out of range: " + std::to_string(fits(*x, Arg::signed_byte) ? *y : *x));
                    break;
                }
                byte(*x), byte(*y);
                if (*x == 0 && *y == 0)
                    break;
                if (code == 13 && !need({Arg::bulge})) {
                    ok = false;
                    break;
                }
            }
            break;
        default: break;
        }
        if (!ok)
            return {};
    }
    if (out.empty() || out.back() != '\0' || in.more()) {
        error = in.more() ? "bytes after the shape's end" : "the shape does not end in 0";
        return {};
    }
    return out;
}

std::optional<long> number(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '('))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == ')' || s.back() == '\r'))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    int base = s.size() > 1 && s.front() == '0' ? 16 : 10;
    long v = 0;
    for (char c : s) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
        if (d < 0 || v > 0xFFFFF)
            return std::nullopt;
        v = v * base + d;
    }
    return negative ? -v : v;
}

std::vector<std::string_view> split(std::string_view s, char sep)
{
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return out;
        start = at + 1;
    }
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

ParseResult parse_source(std::string_view text)
{
    ParseResult r;
    FontSource &f = r.font;
    bool have_description = false;
    struct Pending {
        long number = -1;
        long defbytes = 0;
        std::string name;
        std::vector<long> values;
        int line = 0;
    } cur;
    int line_no = 0;
    auto fail = [&](int line, const std::string &why) {
        r.error = "line " + std::to_string(line) + ": " + why;
        return r;
    };
    auto finish = [&]() -> bool {
        if (cur.number < 0)
            return true;
        if (cur.number == 0 && f.kind != FontKind::unifont) {
            // The description: above, below (or 0), modes, [width,] 0.
            std::vector<long> &v = cur.values;
            if (v.size() < 3) {
                r.error = "line " + std::to_string(cur.line) + ": the font description is too short";
                return false;
            }
            f.name = cur.name;
            f.above = static_cast<int>(v[0]);
            f.below = f.kind == FontKind::bigfont ? 0 : static_cast<int>(v[1]);
            f.modes = static_cast<int>(v[2]);
            if (f.kind == FontKind::bigfont && v.size() > 3)
                f.width = static_cast<int>(v[3]);
            have_description = true;
        } else {
            std::string error;
            std::string bytes = encode(cur.values, f.kind, error);
            if (!error.empty()) {
                r.error = "line " + std::to_string(cur.line) + ": shape " + std::to_string(cur.number) + ": " + error;
                return false;
            }
            if (static_cast<long>(bytes.size()) != cur.defbytes) {
                r.error = "line " + std::to_string(cur.line) + ": shape " + std::to_string(cur.number) +
                          " has " + std::to_string(bytes.size()) + " bytes, its header says " +
                          std::to_string(cur.defbytes);
                return false;
            }
            f.shapes.push_back({static_cast<std::uint32_t>(cur.number), cur.name, bytes});
        }
        cur = Pending{};
        return true;
    };
    for (std::string_view raw : split(text, '\n')) {
        ++line_no;
        std::string_view line = raw.substr(0, raw.find(';'));
        line = trimmed(line);
        if (line.empty())
            continue;
        if (line.front() == '*') {
            if (!finish())
                return r;
            std::vector<std::string_view> fields = split(line.substr(1), ',');
            std::string head(trimmed(fields[0]));
            for (char &c : head)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (head.rfind("BIGFONT", 0) == 0) {
                f.kind = FontKind::bigfont;
                std::vector<long> n;
                std::string first = head.substr(7);
                fields[0] = first;
                for (std::string_view x : fields) {
                    auto v = number(x);
                    if (!v)
                        return fail(line_no, "a big font header needs numbers");
                    n.push_back(*v);
                }
                if (n.size() < 2 || n.size() != 2 + 2 * static_cast<std::size_t>(n[1]))
                    return fail(line_no, "the big font header's ranges do not match their count");
                for (long i = 0; i < n[1]; ++i)
                    f.escapes.push_back({static_cast<std::uint16_t>(n[2 + 2 * i]),
                                         static_cast<std::uint16_t>(n[3 + 2 * i])});
                continue;
            }
            if (head == "UNIFONT") {
                f.kind = FontKind::unifont;
                f.name = fields.size() > 2 ? std::string(trimmed(fields[2])) : std::string();
                cur.number = 0;
                cur.line = line_no;
                continue;
            }
            auto n = number(fields[0]);
            auto d = fields.size() > 1 ? number(fields[1]) : std::nullopt;
            if (!n || !d || *n < 0 || *n > 0xFFFF)
                return fail(line_no, "a shape header is *number,defbytes,name");
            cur.number = *n;
            cur.defbytes = *d;
            cur.name = fields.size() > 2 ? std::string(trimmed(fields[2])) : std::string();
            cur.line = line_no;
            continue;
        }
        if (cur.number < 0)
            return fail(line_no, "bytes outside a shape");
        if (cur.number == 0 && f.kind == FontKind::unifont) {
            std::vector<std::string_view> v = split(line, ',');
            auto a = number(v[0]), b = v.size() > 1 ? number(v[1]) : std::nullopt,
                 m = v.size() > 2 ? number(v[2]) : std::nullopt;
            if (!a || !b || !m)
                return fail(line_no, "the unifont description is above,below,modes,encoding,type,0");
            f.above = static_cast<int>(*a);
            f.below = static_cast<int>(*b);
            f.modes = static_cast<int>(*m);
            have_description = true;
            cur = Pending{};
            continue;
        }
        for (std::string_view x : split(line, ',')) {
            if (trimmed(x).empty())
                continue;
            auto v = number(x);
            if (!v)
                return fail(line_no, "not a number: " + std::string(trimmed(x)));
            cur.values.push_back(*v);
        }
    }
    if (!finish())
        return r;
    if (!have_description)
        r.error = "line " + std::to_string(line_no) + ": the font has no description (shape 0)";
    return r;
}

namespace {

std::string hex(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0%X", v);
    return b;
}

int s8(unsigned char c) { return static_cast<signed char>(c); }

int octant_value(unsigned char c) { return c & 0x80 ? -(c & 0x7F) : c; }

std::string octant_text(unsigned char c)
{
    int v = octant_value(c);
    return (v < 0 ? "-" : "") + hex(static_cast<unsigned>(v < 0 ? -v : v));
}

// One shape's definition bytes as groups of a command and its arguments.
std::string decode(std::string_view p, FontKind kind)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    auto u = [&](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    while (i < p.size()) {
        unsigned code = u(i++);
        std::string item = code >= 0x10 ? hex(code) : std::to_string(code);
        auto rest = [&](std::size_t n) { return p.size() - i >= n; };
        switch (args_of(code)) {
        case Args::none: break;
        case Args::one:
            if (rest(1))
                item += "," + std::to_string(u(i++));
            break;
        case Args::two:
            if (rest(2)) {
                if (code == 10)
                    item += ",(" + std::to_string(u(i)) + "," + octant_text(u(i + 1)) + ")";
                else
                    item += ",(" + std::to_string(s8(u(i))) + "," + std::to_string(s8(u(i + 1))) + ")";
                i += 2;
            }
            break;
        case Args::three:
            if (rest(3)) {
                item += ",(" + std::to_string(s8(u(i))) + "," + std::to_string(s8(u(i + 1))) + "," +
                        std::to_string(s8(u(i + 2))) + ")";
                i += 3;
            }
            break;
        case Args::five:
            if (rest(5)) {
                item += ",(" + std::to_string(u(i)) + "," + std::to_string(u(i + 1)) + "," +
                        std::to_string(u(i + 2)) + "," + std::to_string(u(i + 3)) + "," +
                        octant_text(u(i + 4)) + ")";
                i += 5;
            }
            break;
        case Args::subshape:
            if (kind == FontKind::unifont && rest(2)) {
                item += "," + hex(u(i) << 8 | u(i + 1));
                i += 2;
            } else if (kind == FontKind::bigfont && rest(1) && u(i) == 0 && rest(7)) {
                item += ",0," + hex(u(i + 1) << 8 | u(i + 2)) + ",(" + std::to_string(s8(u(i + 3))) + "," +
                        std::to_string(s8(u(i + 4))) + "," + std::to_string(u(i + 5)) + "," +
                        std::to_string(u(i + 6)) + ")";
                i += 7;
            } else if (rest(1)) {
                item += "," + std::to_string(u(i++));
            }
            break;
        case Args::run2:
        case Args::run3:
            while (rest(2)) {
                int x = s8(u(i)), y = s8(u(i + 1));
                i += 2;
                if (x == 0 && y == 0) {
                    item += ",(0,0)";
                    break;
                }
                if (args_of(code) == Args::run3 && rest(1))
                    item += ",(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(s8(u(i++))) + ")";
                else
                    item += ",(" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
            break;
        }
        items.push_back(item);
    }
    std::string out, line;
    for (std::size_t k = 0; k < items.size(); ++k) {
        std::string piece = items[k] + (k + 1 < items.size() ? "," : "");
        if (!line.empty() && line.size() + piece.size() > 72) {
            out += line + "\n";
            line.clear();
        }
        line += piece;
    }
    return out + line + "\n";
}

}  // namespace

std::string source_text(const cad::shape::ShapeFile &file)
{
    std::string out = "; " + file.name + "\n";
    switch (file.kind) {
    case FontKind::shapes:
        out += "*0,4," + file.name + "\n" + std::to_string(file.above) + "," + std::to_string(file.below) +
               "," + std::to_string(file.modes) + ",0\n";
        break;
    case FontKind::bigfont: {
        out += "*BIGFONT " + std::to_string(file.numbers().size()) + "," + std::to_string(file.escapes.size());
        for (auto r : file.escapes)
            out += "," + hex(r.first) + "," + hex(r.last);
        out += "\n*0,5," + file.name + "\n" + std::to_string(file.above) + ",0," +
               std::to_string(file.modes) + "," + std::to_string(file.width) + ",0\n";
        break;
    }
    case FontKind::unifont:
        out += "*UNIFONT,6," + file.name + "\n" + std::to_string(file.above) + "," +
               std::to_string(file.below) + "," + std::to_string(file.modes) + ",0,0,0\n";
        break;
    }
    for (std::uint32_t n : file.numbers()) {
        std::string_view p = file.program(n);
        out += "*" + hex(n) + "," + std::to_string(p.size()) + "," + std::string(file.shape_name(n)) + "\n";
        out += decode(p, file.kind);
    }
    return out;
}

FontSource from_file(const cad::shape::ShapeFile &file)
{
    FontSource f;
    f.kind = file.kind;
    f.name = file.name;
    f.above = file.above;
    f.below = file.below;
    f.modes = file.modes;
    f.width = file.width;
    f.escapes = file.escapes;
    for (std::uint32_t n : file.numbers())
        f.shapes.push_back({n, std::string(file.shape_name(n)), std::string(file.program(n))});
    return f;
}

}  // namespace qxfont
