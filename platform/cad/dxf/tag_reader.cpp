// Reads ASCII DXF text into tags, checking every group code and every
// numeric value, and naming the line of the first thing that is wrong.
#include "platform/cad/dxf/tags.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <thread>
#include <cstring>
#include <cmath>
#include <limits>

namespace cad::dxf {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view trim_fast(std::string_view s) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t')) return trim(s);
    return s;
}

bool parse_integer(std::string_view s, long long lo, long long hi, long long &v) {
    s = trim_fast(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= lo && v <= hi;
}

bool parse_real(std::string_view s, double &v) {
    s = trim_fast(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // from_chars takes "inf" and "nan"; a drawing has no use for either.
    if (s.front() != '-' && s.front() != '.' && (s.front() < '0' || s.front() > '9')) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool is_hex(std::string_view s, std::size_t max_len) {
    if (s.empty() || s.size() > max_len) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A group code line: an integer, perhaps padded with blanks.
bool parse_code(std::string_view s, int &code) {
    s = trim_fast(s);
    if (s.empty() || s.size() > 6) return false;
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    code = negative ? -v : v;
    return true;
}

// The kinds of the codes a file may hold, looked up for every tag.
struct KindTable {
    TagKind kinds[1072];
    KindTable() {
        for (int c = 0; c < 1072; ++c) kinds[c] = tag_kind(c);
    }
    TagKind operator()(int code) const { return code >= 0 && code < 1072 ? kinds[code] : TagKind::Invalid; }
};

void set_value(TagView &t, std::string_view v) {
    t.data = v.data();
    t.size = v.size();
}

std::string quoted(std::string_view s) {
    if (s.size() > 40) return "\"" + std::string(s.substr(0, 40)) + "...\"";
    return "\"" + std::string(s) + "\"";
}

}  // namespace

namespace {

enum class RangeEnd { Done, Eof, Error };

// Reads the pairs of one stretch of the text, whose first line follows line
// line_before, into dst (room for every pair the stretch can hold); count
// gets the number read.  Eof when the EOF tag ended it.
RangeEnd read_range(std::string_view text, int line_before, bool at_end_of_file, TagView *dst,
                    std::size_t &count, std::string *error) {
    // Counted here and stored once: the callers' counters share cache lines.
    std::size_t n = 0;
    struct Store {
        std::size_t &n, &count;
        ~Store() { count = n; }
    } store{n, count};
    static const KindTable kind_of;
    auto fail = [error](int line, const std::string &what) {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return RangeEnd::Error;
    };
    auto bad_number = [&](int line, std::string_view v, int code) {
        return fail(line, "bad number " + quoted(v) + " for group code " + std::to_string(code));
    };
    const char *p = text.data(), *const end = text.data() + text.size();
    int line = line_before;
    // One line without its end; false at the end of the text.
    auto next_line = [&](std::string_view &l) {
        if (p >= end) return false;
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char *stop = nl ? nl : end;
        std::size_t n = static_cast<std::size_t>(stop - p);
        if (n > 0 && stop[-1] == '\r') --n;
        l = std::string_view(p, n);
        p = nl ? nl + 1 : end;
        ++line;
        return true;
    };

    std::string_view code_line, value_line;
    while (next_line(code_line)) {
        int code_at = line;
        int code = 0;
        if (!parse_code(code_line, code)) {
            if (at_end_of_file && trim(code_line).empty() && p >= end) break;  // blank last line
            return fail(code_at, "group code expected, found " + quoted(code_line));
        }
        TagKind kind = kind_of(code);
        if (kind == TagKind::Invalid)
            return fail(code_at, "invalid group code " + std::to_string(code));
        if (!next_line(value_line))
            return fail(code_at, "group code " + std::to_string(code) + " has no value (end of file)");
        if (value_line.size() > TagView::max_size)
            return fail(line, "a value longer than " + std::to_string(TagView::max_size) + " bytes");
        if (line > TagView::max_line) return fail(line, "too many lines");
        TagView tag = TagView::of(value_line, code_at, code);
        double real;
        long long whole;
        switch (kind) {
        case TagKind::Real:
            if (!parse_real(value_line, real)) return bad_number(line, value_line, code);
            set_value(tag, trim_fast(value_line));
            break;
        case TagKind::Int16:
            if (!parse_integer(value_line, std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max(), whole))
                return bad_number(line, value_line, code);
            set_value(tag, trim_fast(value_line));
            break;
        case TagKind::Int32:
            // Flags of 32 bits are written both signed and unsigned.
            if (!parse_integer(value_line, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::uint32_t>::max(), whole))
                return bad_number(line, value_line, code);
            set_value(tag, trim_fast(value_line));
            break;
        case TagKind::Int64:
            if (!parse_integer(value_line, std::numeric_limits<long long>::min(),
                               std::numeric_limits<long long>::max(), whole))
                return bad_number(line, value_line, code);
            set_value(tag, trim_fast(value_line));
            break;
        case TagKind::Handle:
            set_value(tag, trim_fast(value_line));
            if (!is_hex(tag.value(), 16))
                return fail(line, "bad handle " + quoted(value_line) + " for group code " + std::to_string(code));
            break;
        case TagKind::Binary:
            set_value(tag, trim_fast(value_line));
            if (tag.size != 0 && !is_hex(tag.value(), 254))
                return fail(line, "bad binary data for group code " + std::to_string(code));
            break;
        case TagKind::String: case TagKind::Invalid: break;
        }
        if (code == 999) continue;  // comments carry nothing
        dst[n++] = tag;
        if (code == 0 && value_line == "EOF") return RangeEnd::Eof;  // what follows is not the drawing's
    }
    return RangeEnd::Done;
}

// Lines starting in text[from, to): its line ends, and one more for a last
// line without an end.
std::size_t lines_in(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    const char *p = text.data() + from, *const end = text.data() + to;
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        ++n;
        if (!nl) break;
        p = nl + 1;
    }
    return n;
}

// The offset just past the line end at or after at.
std::size_t after_line_end(std::string_view text, std::size_t at) {
    std::size_t nl = text.find('\n', at);
    return nl == std::string_view::npos ? text.size() : nl + 1;
}

}  // namespace

bool read_tags(std::string_view text, TagViews &out, std::string *error, std::size_t stretch) {
    out.clear();
    if (text.substr(0, 18) == "AutoCAD Binary DXF") {
        if (error) *error = "line 1: binary DXF is not supported";
        return false;
    }
    // A large text is read in stretches on several threads.  A stretch starts
    // on a group code line: the lines before it are counted first, so that
    // every stretch knows its line numbers and holds whole pairs.
    std::size_t workers = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8,
                                                 text.size() / std::max<std::size_t>(stretch, 1) + 1});
    std::vector<std::size_t> starts;
    for (;;) {
        starts.assign(workers + 1, text.size());
        starts[0] = 0;
        bool empty_stretch = false;
        for (std::size_t w = 1; w < workers; ++w) {
            starts[w] = std::max(starts[w - 1], after_line_end(text, text.size() / workers * w));
            empty_stretch = empty_stretch || starts[w] == starts[w - 1];
        }
        empty_stretch = empty_stretch || starts[workers - 1] >= text.size();
        if (!empty_stretch || workers == 1) break;
        workers = 1;  // lines too long to share out: one stretch
    }
    std::vector<std::size_t> lines(workers);
    auto in_parallel = [workers](const std::function<void(std::size_t)> &job) {
        std::vector<std::thread> threads;
        for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(job, w);
        job(0);
        for (std::thread &t : threads) t.join();
    };
    in_parallel([&](std::size_t w) { lines[w] = lines_in(text, starts[w], starts[w + 1]); });
    std::vector<std::size_t> lines_before(workers, 0);
    for (std::size_t w = 1; w < workers; ++w) {
        lines_before[w] = lines_before[w - 1] + lines[w - 1];
        if (lines_before[w] % 2 == 1) {
            // A value line: it goes with its group code to the stretch before.
            starts[w] = after_line_end(text, starts[w]);
            ++lines_before[w];
            --lines[w];
            ++lines[w - 1];
        }
    }
    std::vector<std::size_t> slot(workers + 1, 0);  // where each stretch's tags go in out
    for (std::size_t w = 0; w < workers; ++w) slot[w + 1] = slot[w] + (lines[w] + 1) / 2;
    out.resize(slot[workers]);
    std::vector<RangeEnd> ends(workers, RangeEnd::Done);
    std::vector<std::size_t> counts(workers, 0);
    std::vector<std::string> errors(workers);
    in_parallel([&](std::size_t w) {
        ends[w] = read_range(text.substr(starts[w], starts[w + 1] - starts[w]), static_cast<int>(lines_before[w]),
                             w + 1 == workers, out.data() + slot[w], counts[w], &errors[w]);
    });
    // The stretches in order, up to the first error or the EOF tag.
    std::size_t kept = 0;
    for (std::size_t w = 0; w < workers; ++w) {
        if (ends[w] == RangeEnd::Error) {
            if (error) *error = errors[w];
            out.clear();
            return false;
        }
        if (kept != slot[w]) std::copy(out.begin() + slot[w], out.begin() + slot[w] + counts[w], out.begin() + kept);
        kept += counts[w];
        if (ends[w] == RangeEnd::Eof) break;
    }
    out.resize(kept);
    return true;
}

}  // namespace cad::dxf
