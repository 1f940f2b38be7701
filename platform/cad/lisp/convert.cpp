// Values to result-buffer chains and back.
#include "platform/cad/lisp/convert.h"

#include <cstring>

#include "platform/cad/core/host_state.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

resbuf *ChainBuilder::add(int type)
{
    resbuf *rb = ads_newrb(type);
    if (!rb)
        fail(kNoMemory);
    if (tail_)
        tail_->rbnext = rb;
    else
        head_.reset(rb);
    tail_ = rb;
    return rb;
}

void ChainBuilder::add_string(int type, const std::string &s)
{
    resbuf *rb = add(type);
    rb->resval.rstring = acad__strdup(s.c_str());
    if (!rb->resval.rstring) {
        rb->restype = RTNONE;  // nothing for ads_relrb to free
        fail(kNoMemory);
    }
}

namespace {
bool all_reals(const Ref &list)
{
    for (Ref p = list; is_cons(p); p = p->cdr)
        if (!p->car || p->car->type != Type::Real)
            return false;
    return true;
}

void add_value(ChainBuilder &out, const Ref &v)
{
    DepthGuard guard;
    if (!v) {
        out.add(RTNIL);
        return;
    }
    switch (v->type) {
    case Type::Int:
        if (v->integer >= -32768 && v->integer <= 32767)
            out.add(RTSHORT)->resval.rint = static_cast<short>(v->integer);
        else
            out.add(RTLONG)->resval.rlong = v->integer;
        return;
    case Type::Real: out.add(RTREAL)->resval.rreal = v->real; return;
    case Type::Str: out.add_string(RTSTR, v->text); return;
    case Type::Sym:
        if (v == sym_t())
            out.add(RTT);
        else if (v == void_value())
            out.add(RTVOID);
        else
            out.add_string(RTSTR, v->text);
        return;
    case Type::Ename:
    case Type::Pickset: {
        resbuf *rb = out.add(v->type == Type::Ename ? RTENAME : RTPICKS);
        rb->resval.rlname[0] = v->name[0];
        rb->resval.rlname[1] = v->name[1];
        return;
    }
    case Type::Cons: {
        double p[3];
        if (int dims = all_reals(v) ? as_point(v, p) : 0) {
            resbuf *rb = out.add(dims == 2 ? RTPOINT : RT3DPOINT);
            std::memcpy(rb->resval.rpoint, p, sizeof p);
            return;
        }
        out.add(RTLB);
        Ref q = v;
        for (; is_cons(q); q = q->cdr)
            add_value(out, q->car);
        if (q) {
            out.add(RTDOTE);
            add_value(out, q);
        }
        out.add(RTLE);
        return;
    }
    case Type::Subr:
    case Type::ExSubr:
    case Type::File: fail(kBadArgType);
    }
}

Ref point_of(const resbuf *rb, int dims) { return point_value(rb->resval.rpoint, dims); }

// The value a group-code record carries.
Ref group_value(const resbuf *rb)
{
    switch (value_kind(rb->restype)) {
    case ValueKind::Real: return make_real(rb->resval.rreal);
    case ValueKind::Short: return make_int(rb->resval.rint);
    case ValueKind::Long: return make_int(static_cast<std::int32_t>(rb->resval.rlong));
    case ValueKind::String: return make_string(rb->resval.rstring ? rb->resval.rstring : "");
    case ValueKind::Name: return make_ename(rb->resval.rlname);
    case ValueKind::Binary: {
        static const char hex[] = "0123456789ABCDEF";
        std::string s;
        for (short i = 0; i < rb->resval.rbinary.clen; ++i) {
            unsigned char c = static_cast<unsigned char>(rb->resval.rbinary.buf[i]);
            s.push_back(hex[c >> 4]);
            s.push_back(hex[c & 15]);
        }
        return make_string(s);
    }
    case ValueKind::Point:
    case ValueKind::None: break;
    }
    return nullptr;
}

bool is_result_type(int type) { return type >= RTNONE && type <= RTRESBUF; }

Ref read_value(const resbuf *&rb)
{
    DepthGuard guard;
    const resbuf *r = rb;
    rb = rb->rbnext;
    switch (r->restype) {
    case RTLB: {
        Args items;
        Ref tail;
        for (;;) {
            if (!rb)
                fail(kMalformedList);
            if (rb->restype == RTLE) {
                rb = rb->rbnext;
                break;
            }
            if (rb->restype == RTDOTE) {
                rb = rb->rbnext;
                // Either "a RTDOTE b RTLE" or "a b RTDOTE": both mean (a . b).
                if (rb && rb->restype != RTLE) {
                    tail = read_value(rb);
                    if (rb && rb->restype == RTLE)
                        rb = rb->rbnext;
                } else {
                    if (items.size() < 2)
                        fail(kMalformedList);
                    tail = items.back();
                    items.pop_back();
                    if (rb)
                        rb = rb->rbnext;
                }
                break;
            }
            items.push_back(read_value(rb));
        }
        if (items.empty())
            fail(kMalformedList);
        return from_vector(items, tail);
    }
    case RTLE:
    case RTDOTE: fail(kMalformedList);
    default: return from_record(r);
    }
}
}  // namespace

ListOwner to_chain(const Args &values)
{
    ChainBuilder out;
    for (const Ref &v : values)
        add_value(out, v);
    return out.take();
}

ListOwner to_command_chain(const Args &values)
{
    ChainBuilder out;
    for (const Ref &v : values) {
        double p[3];
        if (!is_cons(v)) {
            add_value(out, v);
        } else if (int dims = as_point(v, p)) {
            resbuf *rb = out.add(dims == 2 ? RTPOINT : RT3DPOINT);
            std::memcpy(rb->resval.rpoint, p, sizeof p);
        } else {
            fail(kBadArgType);
        }
    }
    return out.take();
}

Ref from_record(const resbuf *rb)
{
    switch (rb->restype) {
    case RTNIL: return nullptr;
    case RTT: return sym_t();
    case RTVOID:
    case RTNONE: return void_value();
    case RTSHORT: return make_int(rb->resval.rint);
    case RTLONG: return make_int(static_cast<std::int32_t>(rb->resval.rlong));
    case RTREAL:
    case RTANG:
    case RTORINT: return make_real(rb->resval.rreal);
    case RTPOINT: return point_of(rb, 2);
    case RT3DPOINT: return point_of(rb, 3);
    case RTSTR: return make_string(rb->resval.rstring ? rb->resval.rstring : "");
    case RTENAME: return make_ename(rb->resval.rlname);
    case RTPICKS: return make_pickset(rb->resval.rlname);
    case RTLB:
    case RTLE:
    case RTDOTE: fail(kMalformedList);
    default: break;
    }
    if (is_result_type(rb->restype))
        fail(kBadArgType);
    // A group-code record, as in entity data.
    Ref code = make_int(rb->restype);
    if (value_kind(rb->restype) == ValueKind::Point)
        return cons(code, point_of(rb, 3));
    return cons(code, group_value(rb));
}

Args from_chain(const resbuf *chain)
{
    Args out;
    for (const resbuf *rb = chain; rb;)
        out.push_back(read_value(rb));
    return out;
}

Ref from_entity_chain(const resbuf *chain)
{
    Args items;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype != -3) {
            items.push_back(from_record(rb));
            continue;
        }
        // Extended data: the records after -3, grouped by application (1001).
        Args apps, current;
        std::string app;
        auto close_app = [&] {
            if (!app.empty())
                apps.push_back(cons(make_string(app), from_vector(current)));
            current.clear();
        };
        for (rb = rb->rbnext; rb; rb = rb->rbnext) {
            if (rb->restype == 1001) {
                close_app();
                app = rb->resval.rstring ? rb->resval.rstring : "";
            } else {
                current.push_back(from_record(rb));
            }
            if (!rb->rbnext)
                break;
        }
        close_app();
        items.push_back(cons(make_int(-3), from_vector(apps)));
        if (!rb)
            break;
    }
    return from_vector(items);
}

namespace {
void add_group(ChainBuilder &out, const Ref &item)
{
    if (!is_cons(item) || !item->car || item->car->type != Type::Int)
        fail(kBadArgType);
    int code = item->car->integer;
    if (code == -3) {
        out.add(-3);
        for (const Ref &app : to_vector(item->cdr)) {
            if (!is_cons(app))
                fail(kBadArgType);
            out.add_string(1001, as_string(app->car));
            for (const Ref &group : to_vector(app->cdr))
                add_group(out, group);
        }
        return;
    }
    const Ref &v = item->cdr;
    switch (value_kind(code)) {
    case ValueKind::Point: {
        double p[3];
        if (!as_point(v, p))
            fail(kBadArgType);
        std::memcpy(out.add(code)->resval.rpoint, p, sizeof p);
        return;
    }
    case ValueKind::Real: out.add(code)->resval.rreal = as_number(v); return;
    case ValueKind::Short: out.add(code)->resval.rint = static_cast<short>(as_int(v)); return;
    case ValueKind::Long: out.add(code)->resval.rlong = as_int(v); return;
    case ValueKind::String: out.add_string(code, as_string(v)); return;
    case ValueKind::Name: {
        if (!v || (v->type != Type::Ename && v->type != Type::Pickset))
            fail(kBadArgType);
        resbuf *rb = out.add(code);
        rb->resval.rlname[0] = v->name[0];
        rb->resval.rlname[1] = v->name[1];
        return;
    }
    case ValueKind::Binary: {
        const std::string &hex = as_string(v);
        std::size_t n = hex.size() / 2;
        if (hex.size() % 2 != 0 || n > 32767)
            fail(kBadArgType);
        resbuf *rb = out.add(code);
        rb->resval.rbinary.buf = static_cast<char *>(acad_malloc(n ? n : 1));
        if (!rb->resval.rbinary.buf) {
            rb->restype = RTNONE;
            fail(kNoMemory);
        }
        rb->resval.rbinary.clen = static_cast<short>(n);
        auto digit = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            fail(kBadArgType);
        };
        for (std::size_t i = 0; i < n; ++i)
            rb->resval.rbinary.buf[i] =
                static_cast<char>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
        return;
    }
    case ValueKind::None: fail(kBadArgType);
    }
}
}  // namespace

ListOwner to_entity_chain(const Ref &list)
{
    ChainBuilder out;
    for (const Ref &item : to_vector(list))
        add_group(out, item);
    return out.take();
}

}  // namespace cad::lisp
