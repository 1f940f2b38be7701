// Filter lists for ads_ssget: every group of the list must match the entity
// (an AND), with -4 operators for relations, bit tests and grouping, and -3
// for the applications whose extended data the entity carries
// (selection.h).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/select/selection.h"

namespace cad {

namespace {

bool compare(double a, double b, const std::string &op)
{
    if (op == "*") return true;
    if (op == "=" || op.empty()) return a == b;
    if (op == "!=" || op == "/=" || op == "<>") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

std::vector<std::string> split_ops(const std::string &op)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = op.find(',', start);
        parts.push_back(op.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

// The bit tests of integers: "&" any bit of the mask set, "&=" all of them.
bool bits_match(long value, long mask, const std::string &op, bool *matched)
{
    if (op == "&")
        *matched = (value & mask) != 0;
    else if (op == "&=")
        *matched = (value & mask) == mask;
    else
        return false;
    return true;
}

bool group_matches(const Group &g, const resbuf &test, const std::string &op)
{
    bool bits = false;
    switch (value_kind(test.restype)) {
    case ValueKind::String: {
        if (!test.resval.rstring)
            return false;
        bool m = ads_wcmatch(upper(g.text).c_str(), upper(test.resval.rstring).c_str()) == RTNORM;
        return (op == "!=" || op == "/=" || op == "<>") ? !m : m;
    }
    case ValueKind::Real: return compare(g.real[0], test.resval.rreal, op);
    case ValueKind::Short:
        if (bits_match(g.integer, test.resval.rint, op, &bits))
            return bits;
        return compare(static_cast<double>(g.integer), test.resval.rint, op);
    case ValueKind::Long:
        if (bits_match(g.integer, test.resval.rlong, op, &bits))
            return bits;
        return compare(static_cast<double>(g.integer), static_cast<double>(test.resval.rlong), op);
    case ValueKind::Point: {
        std::vector<std::string> ops = split_ops(op);
        for (int i = 0; i < 3; ++i) {
            const std::string &o = ops.size() == 3 ? ops[i] : ops[0];
            if (!compare(g.real[i], test.resval.rpoint[i], o))
                return false;
        }
        return true;
    }
    default: return false;
    }
}

struct Evaluator {
    const std::vector<Group> &groups;

    bool test(const resbuf &t, const std::string &op)
    {
        int code = t.restype == RTDXF0 ? 0 : t.restype;  // RTDXF0 names group 0
        for (const Group &g : groups)
            if (g.code == code && group_matches(g, t, op))
                return true;
        return false;
    }

    // (-3 ("APP" ...) ...): the entity carries extended data of every
    // application named (wild cards allowed); the records after -3 name them.
    bool xdata(const resbuf *&rb)
    {
        bool all = true;
        for (rb = rb->rbnext; rb && rb->restype == 1001; rb = rb->rbnext) {
            bool found = false;
            for (const Group &g : groups)
                found = found || (g.code == 1001 && rb->resval.rstring &&
                                  ads_wcmatch(upper(g.text).c_str(), upper(rb->resval.rstring).c_str()) == RTNORM);
            all = all && found;
        }
        while (rb && rb->restype >= 1000)
            rb = rb->rbnext;  // what an application's data holds is not tested
        return all;
    }

    // Evaluates one item and moves past it.
    bool item(const resbuf *&rb)
    {
        if (rb->restype == -3)
            return xdata(rb);
        if (rb->restype != -4 || !rb->resval.rstring) {
            bool r = test(*rb, "=");
            rb = rb->rbnext;
            return r;
        }
        std::string op = upper(rb->resval.rstring);
        rb = rb->rbnext;
        if (op == "<AND" || op == "<OR" || op == "<XOR" || op == "<NOT") {
            std::string close = op.substr(1) + ">";
            int count = 0, hits = 0;
            while (rb && !(rb->restype == -4 && rb->resval.rstring &&
                           upper(rb->resval.rstring) == close)) {
                ++count;
                hits += item(rb);
            }
            if (rb)
                rb = rb->rbnext;
            if (op == "<AND") return hits == count;
            if (op == "<OR") return hits > 0;
            if (op == "<XOR") return hits == 1;
            return hits == 0;  // <NOT
        }
        if (!rb)
            return false;
        bool r = test(*rb, op);
        rb = rb->rbnext;
        return r;
    }
};

}  // namespace

bool passes_filter(const Entity &e, const resbuf *filter)
{
    if (!filter)
        return true;
    std::vector<Group> groups = {Group::str(0, e.type), Group::str(5, handle_text(e.handle)),
                                 Group::str(8, e.layer)};
    for (Group &g : shown_groups(e))
        groups.push_back(std::move(g));
    // A group an entity leaves out has its default value: colour and
    // linetype BYLAYER, model space.
    if (!find_group(groups, 62))
        groups.push_back(Group::whole(62, 256));
    if (!find_group(groups, 6))
        groups.push_back(Group::str(6, "BYLAYER"));
    if (!find_group(groups, 67))
        groups.push_back(Group::whole(67, 0));
    for (const Group &g : e.groups)
        if (g.code == 1001)
            groups.push_back(g);
    Evaluator ev{groups};
    const resbuf *rb = filter;
    bool all = true;
    while (rb)
        all = ev.item(rb) && all;
    return all;
}

}  // namespace cad
