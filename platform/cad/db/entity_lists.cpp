// The host's layout of each modelled entity type, and the conversion of
// records to and from result-buffer lists.
#include "platform/cad/db/entity_lists.h"

#include <cstring>
#include <unordered_map>

#include "platform/cad/core/host_state.h"

namespace cad {

namespace {

using N = Need;

const std::unordered_map<std::string, std::vector<FieldSpec>> &layouts()
{
    static const std::unordered_map<std::string, std::vector<FieldSpec>> table = {
        {"TEXT", {{10, N::Required}, {40, N::Default}, {1, N::Required}, {50, N::Default},
                  {41, N::Default}, {51, N::Default}, {7, N::Default}, {71, N::Default},
                  {72, N::Default}, {11, N::Justified}, {210, N::Default}, {73, N::Default}}},
        {"ATTDEF", {{10, N::Required}, {40, N::Default}, {1, N::Default}, {50, N::Default},
                    {41, N::Default}, {51, N::Default}, {7, N::Default}, {71, N::Default},
                    {72, N::Default}, {11, N::Justified}, {210, N::Default}, {3, N::Default},
                    {2, N::Required}, {70, N::Default}, {73, N::Default}, {74, N::Default}}},
        {"ATTRIB", {{10, N::Required}, {40, N::Default}, {1, N::Required}, {50, N::Default},
                    {41, N::Default}, {51, N::Default}, {7, N::Default}, {71, N::Default},
                    {72, N::Default}, {11, N::Justified}, {210, N::Default}, {2, N::Required},
                    {70, N::Default}, {73, N::Default}, {74, N::Default}}},
        {"MTEXT", {{10, N::Required}, {40, N::Default}, {41, N::Default}, {71, N::Default},
                   {72, N::Default}, {1, N::Required}, {7, N::Default}, {210, N::Default},
                   {11, N::Default}, {42, N::Optional}, {43, N::Optional}, {50, N::Optional}}},
        {"INSERT", {{66, N::Optional}, {2, N::Required}, {10, N::Required}, {41, N::Default},
                    {42, N::Default}, {43, N::Default}, {50, N::Default}, {70, N::Default},
                    {71, N::Default}, {44, N::Default}, {45, N::Default}, {210, N::Default}}},
        {"SEQEND", {}},
        {"LINE", {{10, N::Required}, {11, N::Required}, {210, N::Default}}},
        {"CIRCLE", {{10, N::Required}, {40, N::Required}, {210, N::Default}}},
        {"ARC", {{10, N::Required}, {40, N::Required}, {210, N::Default}, {50, N::Required},
                 {51, N::Required}}},
        {"POINT", {{10, N::Required}, {210, N::Default}, {50, N::Optional}}},
        // Vertices repeat 10, 40, 41, 42: kept in their stored order.
        {"LWPOLYLINE", {{90, N::Default}, {70, N::Default}, {10, N::Required}}},
        // The old-style polyline and its vertices, which follow it as
        // sub-entities up to a SEQEND.
        {"POLYLINE", {{66, N::Default}, {10, N::Default}, {70, N::Default}, {40, N::Default},
                      {41, N::Default}, {210, N::Default}, {71, N::Default}, {72, N::Default},
                      {73, N::Default}, {74, N::Default}, {75, N::Default}}},
        {"VERTEX", {{10, N::Required}, {40, N::Default}, {41, N::Default}, {42, N::Default},
                    {70, N::Default}, {50, N::Default}, {71, N::Optional}, {72, N::Optional},
                    {73, N::Optional}, {74, N::Optional}}},
    };
    return table;
}

// Groups every entity may carry, shown right after the layer.
bool is_common_code(int code)
{
    switch (code) {
    case 6: case 39: case 48: case 60: case 62: case 67: case 370: case 420: case 440:
        return true;
    default: return false;
    }
}

bool is_text_type(std::string_view type)
{
    return type == "TEXT" || type == "ATTDEF" || type == "ATTRIB";
}

bool is_xdata_code(int code) { return code >= 1000; }

}  // namespace

bool is_modelled_type(std::string_view type) { return layouts().count(std::string(type)) != 0; }

bool is_corner_type(std::string_view type) { return type == "SOLID" || type == "TRACE" || type == "3DFACE"; }

const std::vector<FieldSpec> &fields_of(std::string_view type)
{
    static const std::vector<FieldSpec> none;
    auto it = layouts().find(std::string(type));
    return it == layouts().end() ? none : it->second;
}

bool is_justified(std::string_view type, const std::vector<Group> &groups)
{
    if (!is_text_type(type))
        return false;
    const Group *h = find_group(groups, 72);
    const Group *v = find_group(groups, type == "TEXT" ? 73 : 74);
    return (h && h->integer != 0) || (v && v->integer != 0);
}

Group static_default(std::string_view type, int code, const std::vector<Group> &groups)
{
    switch (code) {
    case 1: case 3: return Group::str(code, "");
    case 7: return Group::str(7, "STANDARD");
    case 11:
        if (type == "MTEXT")
            return Group::pt(11, 1, 0, 0);
        if (const Group *p = find_group(groups, 10))
            return Group::pt(11, p->real[0], p->real[1], p->real[2]);
        return Group::pt(11, 0, 0, 0);
    case 40:
        if (type == "POLYLINE" || type == "VERTEX")
            return Group::num(40, 0.0);
        return Group::num(40, 0.2);
    case 41:
        if (type == "MTEXT" || type == "POLYLINE" || type == "VERTEX")
            return Group::num(41, 0.0);
        return Group::num(41, 1.0);
    case 42: case 43: return Group::num(code, type == "INSERT" ? 1.0 : 0.0);
    case 44: case 45: case 50: case 51: return Group::num(code, 0.0);
    case 71:
        if (type == "MTEXT")
            return Group::whole(71, 1);
        return Group::whole(71, 0);
    case 72:
        if (type == "MTEXT")
            return Group::whole(72, 1);
        return Group::whole(72, 0);
    case 90: {
        long n = 0;
        for (const Group &g : groups)
            n += g.code == 10;
        return Group::whole(90, n);
    }
    case 210: return Group::pt(210, 0, 0, 1);
    case 66: return Group::whole(66, 1);
    default: break;
    }
    switch (value_kind(code)) {
    case ValueKind::Real: return Group::num(code, 0.0);
    case ValueKind::Point: return Group::pt(code, 0, 0, 0);
    case ValueKind::Short: case ValueKind::Long: return Group::whole(code, 0);
    default: return Group::str(code, "");
    }
}

std::vector<Group> shown_groups(const Entity &e)
{
    const std::vector<FieldSpec> &fields = fields_of(e.type);
    if (!is_modelled_type(e.type)) {
        std::vector<Group> out;
        for (const Group &g : e.groups)
            if (!is_xdata_code(g.code))
                out.push_back(g);
        return out;
    }
    std::vector<Group> out;
    out.reserve(e.groups.size() + fields.size());
    for (const Group &g : e.groups)
        if (is_common_code(g.code))
            out.push_back(g);
    if (e.type == "LWPOLYLINE") {
        for (int code : {90, 70})
            if (const Group *g = find_group(e.groups, code))
                out.push_back(*g);
            else
                out.push_back(static_default(e.type, code, e.groups));
        for (const Group &g : e.groups)
            if (g.code != 90 && g.code != 70 && !is_common_code(g.code) && !is_xdata_code(g.code))
                out.push_back(g);
        return out;
    }
    bool justified = is_justified(e.type, e.groups);
    for (const FieldSpec &f : fields) {
        if (const Group *g = find_group(e.groups, f.code)) {
            out.push_back(*g);
            continue;
        }
        if (f.need == Need::Optional || (f.need == Need::Justified && !justified))
            continue;
        out.push_back(static_default(e.type, f.code, e.groups));
    }
    // Whatever else is stored, in its order (second occurrences included).
    std::vector<bool> taken(e.groups.size(), false);
    for (const FieldSpec &f : fields)
        for (std::size_t i = 0; i < e.groups.size(); ++i)
            if (e.groups[i].code == f.code) {
                taken[i] = true;
                break;
            }
    for (std::size_t i = 0; i < e.groups.size(); ++i) {
        const Group &g = e.groups[i];
        if (!taken[i] && !is_common_code(g.code) && !is_xdata_code(g.code))
            out.push_back(g);
    }
    return out;
}

resbuf *buffer_from_group(const Database &db, const Group &g)
{
    resbuf *rb = ads_newrb(g.code);
    if (!rb)
        return nullptr;
    switch (value_kind(g.code)) {
    case ValueKind::Real: rb->resval.rreal = g.real[0]; break;
    case ValueKind::Point: std::memcpy(rb->resval.rpoint, g.real, sizeof g.real); break;
    case ValueKind::Short: rb->resval.rint = static_cast<short>(g.integer); break;
    case ValueKind::Long: rb->resval.rlong = g.integer; break;
    case ValueKind::String:
        rb->resval.rstring = acad__strdup(g.text.c_str());
        if (!rb->resval.rstring) {
            acad_free(rb);
            return nullptr;
        }
        break;
    case ValueKind::Binary: {
        std::size_t n = g.text.size() > 32767 ? 32767 : g.text.size();
        rb->resval.rbinary.buf = static_cast<char *>(acad_malloc(n ? n : 1));
        if (!rb->resval.rbinary.buf) {
            acad_free(rb);
            return nullptr;
        }
        std::memcpy(rb->resval.rbinary.buf, g.text.data(), n);
        rb->resval.rbinary.clen = static_cast<short>(n);
        break;
    }
    case ValueKind::Name: {
        auto h = parse_handle(g.text);
        const Entity *target = nullptr;
        if (h)
            target = db.find_by_handle(*h);
        if (target) {
            rb->resval.rlname[0] = target->id;
        } else {
            rb->resval.rlname[0] = h ? -static_cast<long>(*h) : 0;
        }
        rb->resval.rlname[1] = db.generation();
        break;
    }
    case ValueKind::None: break;
    }
    return rb;
}

Group group_from_buffer(const Database &db, const resbuf &rb)
{
    Group g;
    g.code = rb.restype;
    switch (value_kind(rb.restype)) {
    case ValueKind::Real: g.real[0] = rb.resval.rreal; break;
    case ValueKind::Point: std::memcpy(g.real, rb.resval.rpoint, sizeof g.real); break;
    case ValueKind::Short: g.integer = rb.resval.rint; break;
    case ValueKind::Long: g.integer = rb.resval.rlong; break;
    case ValueKind::String:
        if (rb.resval.rstring)
            g.text = std::string_view(rb.resval.rstring);
        break;
    case ValueKind::Binary:
        if (rb.resval.rbinary.buf && rb.resval.rbinary.clen > 0)
            g.text.assign(rb.resval.rbinary.buf, rb.resval.rbinary.clen);
        break;
    case ValueKind::Name: {
        long id = rb.resval.rlname[0];
        if (id < 0) {
            g.text = handle_text(static_cast<Handle>(-id));
        } else if (const Entity *e = db.find(id); e && rb.resval.rlname[1] == db.generation()) {
            g.text = handle_text(e->handle);
        } else {
            g.text.push_back('0');  // no object
        }
        break;
    }
    case ValueKind::None: break;
    }
    return g;
}

namespace {

// Appends to a list under construction; false (and the list released) when
// the buffer could not be made.
struct ListBuilder {
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    bool add(resbuf *rb)
    {
        if (!rb) {
            ads_relrb(head);
            head = tail = nullptr;
            return false;
        }
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
        return true;
    }
};

bool app_wanted(const std::string &app, const resbuf *apps)
{
    for (const resbuf *a = apps; a; a = a->rbnext)
        if (a->restype == RTSTR && a->resval.rstring &&
            ads_wcmatch(upper(app).c_str(), upper(a->resval.rstring).c_str()) == RTNORM)
            return true;
    return false;
}

}  // namespace

resbuf *entity_list(const Database &db, const Entity &e, const resbuf *apps)
{
    ListBuilder list;
    resbuf *rb = ads_newrb(-1);
    if (!list.add(rb))
        return nullptr;
    db.name_of(e, rb->resval.rlname);
    if (!list.add(buffer_from_group(db, Group::str(0, e.type))) ||
        !list.add(buffer_from_group(db, Group::str(5, handle_text(e.handle)))))
        return nullptr;
    if (!list.add(buffer_from_group(db, Group::str(8, e.layer))))
        return nullptr;
    if (e.type == "SEQEND" && e.owner) {
        // A SEQEND names the entity it ends.
        if (!list.add(ads_newrb(-2)))
            return nullptr;
        list.tail->resval.rlname[0] = e.owner;
        list.tail->resval.rlname[1] = db.generation();
    }
    for (const Group &g : shown_groups(e)) {
        if (e.type == "MTEXT" && g.code == 1 && g.text.size() > mtext_chunk_size) {
            // Long contents come in chunks, as a file holds them: group 3
            // for every full chunk, the rest in group 1.
            std::string_view rest = g.text;
            for (; rest.size() > mtext_chunk_size; rest.remove_prefix(mtext_chunk_size))
                if (!list.add(buffer_from_group(db, Group::str(3, rest.substr(0, mtext_chunk_size)))))
                    return nullptr;
            if (!list.add(buffer_from_group(db, Group::str(1, rest))))
                return nullptr;
            continue;
        }
        if (!list.add(buffer_from_group(db, g)))
            return nullptr;
    }
    if (apps) {
        bool marked = false;
        bool in_wanted = false;
        for (const Group &g : e.groups) {
            if (!is_xdata_code(g.code))
                continue;
            if (g.code == 1001)
                in_wanted = app_wanted(g.text, apps);
            if (!in_wanted)
                continue;
            if (!marked) {
                if (!list.add(ads_newrb(-3)))
                    return nullptr;
                marked = true;
            }
            if (!list.add(buffer_from_group(db, g)))
                return nullptr;
        }
    }
    return list.head;
}

ParsedList parse_list(const Database &db, const resbuf *list, std::string_view type_hint)
{
    ParsedList p;
    p.type = type_hint;
    std::string chunks;  // MTEXT group 3 chunks before the group 1
    bool in_xdata = false;
    int position = 0;  // of the record, not counting a leading -1
    for (const resbuf *rb = list; rb; rb = rb->rbnext, ++position) {
        // RTDXF0 stands for group 0 where a 0 would end a list being built.
        int code = rb->restype == RTDXF0 ? 0 : rb->restype;
        ValueKind kind = value_kind(code);
        // Only group codes belong in an entity list: a value type such as
        // RTSTR, or a code that carries nothing, is a bad field.
        if (code > 1071 || (kind == ValueKind::None && code != -3)) {
            p.bad_field = static_cast<short>(code);
            continue;
        }
        if (kind == ValueKind::String && !rb->resval.rstring) {
            p.bad_field = static_cast<short>(code);
            continue;
        }
        if (code == -3) {
            in_xdata = true;
            p.has_xdata = true;
            continue;
        }
        if (in_xdata || is_xdata_code(code)) {
            p.xdata.push_back(group_from_buffer(db, *rb));
            continue;
        }
        switch (code) {
        case -1:
            if (position == 0)
                --position;
            p.has_name = true;
            p.name[0] = rb->resval.rlname[0];
            p.name[1] = rb->resval.rlname[1];
            continue;
        case 0:
            if (!p.has_type) {
                p.has_type = true;
                p.type_leads = position == 0;
                p.type = upper(rb->resval.rstring);
            }
            continue;
        case 5:
            p.has_handle = true;
            p.handle = rb->resval.rstring;
            continue;
        case 8:
            p.has_layer = true;
            p.layer = rb->resval.rstring;
            continue;
        case -2: case 100: case 330:
            // Owner references and subclass markers are the host's own.
            if (!p.has_type || is_modelled_type(p.type))
                continue;
            break;
        default: break;
        }
        if (code < 0)
            continue;
        if (p.type == "MTEXT" && code == 3) {
            chunks += rb->resval.rstring;
            continue;
        }
        Group g = group_from_buffer(db, *rb);
        if (p.type == "MTEXT" && code == 1 && !chunks.empty()) {
            g.text = chunks + g.text;
            chunks.clear();
        }
        p.groups.push_back(std::move(g));
    }
    if (!chunks.empty()) {
        // Chunks without a closing group 1 still make the contents.
        if (Group *one = find_group(p.groups, 1))
            one->text = chunks + one->text;
        else
            p.groups.push_back(Group::str(1, chunks));
    }
    return p;
}

bool valid_layer_name(std::string_view name)
{
    if (name.empty() || name.size() > 255)
        return false;
    for (char c : name)
        if (std::strchr("<>/\\\":;?*|,=`", c) || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

}  // namespace cad
