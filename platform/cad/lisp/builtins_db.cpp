// Built-ins over the drawing: entity data (entget, entmod, entmake,
// entdel, entlast, entnext, entupd), picking (entsel, nentsel, nentselp), selection
// sets and the symbol tables.  Entity data travels as lists of
// (code . value) pairs; every list the host hands out is released here.
#include <cstring>

#include "host/ads.h"
#include "host/owners.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {
const long *name_arg(const Ref &v, Type type)
{
    if (!v || v->type != type)
        fail(kBadArgType);
    return v->name;
}

const long *ename_arg(const Ref &v) { return name_arg(v, Type::Ename); }
const long *ss_arg(const Ref &v) { return name_arg(v, Type::Pickset); }

Ref entity_list(resbuf *list)
{
    ListOwner owner(list);
    if (!list)
        return nullptr;
    return from_entity_chain(list);
}

Ref b_entget(const Args &a)
{
    need_args(a, 1, 2);
    const long *ent = ename_arg(a[0]);
    if (a.size() == 2 && a[1]) {
        ChainBuilder apps;
        for (const Ref &app : to_vector(a[1]))
            apps.add_string(RTSTR, as_string(app));
        ListOwner chain = apps.take();
        return entity_list(ads_entgetx(ent, chain.get()));
    }
    return entity_list(ads_entget(ent));
}

Ref b_entmod(const Args &a)
{
    need_args(a, 1, 1);
    ListOwner chain = to_entity_chain(a[0]);
    return ads_entmod(chain.get()) == RTNORM ? a[0] : nullptr;
}

Ref b_entmake(const Args &a)
{
    need_args(a, 0, 1);
    if (a.empty() || !a[0]) {
        ads_entmake(nullptr);
        return nullptr;
    }
    ListOwner chain = to_entity_chain(a[0]);
    if (ads_entmake(chain.get()) != RTNORM)
        return nullptr;
    // The record that ends a block definition answers with the block's name.
    Ref type = is_cons(a[0]) && is_cons(a[0]->car) ? a[0]->car : nullptr;
    if (type && is_number(type->car) && as_number(type->car) == 0 && type->cdr &&
        type->cdr->type == Type::Str && upper_ascii(type->cdr->text) == "ENDBLK")
        return make_string(completed_block_name());
    return a[0];
}

Ref b_entdel(const Args &a)
{
    need_args(a, 1, 1);
    return ads_entdel(ename_arg(a[0])) == RTNORM ? a[0] : nullptr;
}

Ref b_entupd(const Args &a)
{
    need_args(a, 1, 1);
    return ads_entupd(ename_arg(a[0])) == RTNORM ? a[0] : nullptr;
}

Ref b_entlast(const Args &a)
{
    need_args(a, 0, 0);
    ads_name result = {0, 0};
    return ads_entlast(result) == RTNORM ? make_ename(result) : nullptr;
}

Ref b_entnext(const Args &a)
{
    need_args(a, 0, 1);
    ads_name result = {0, 0};
    const long *from = a.empty() || !a[0] ? nullptr : ename_arg(a[0]);
    return ads_entnext(from, result) == RTNORM ? make_ename(result) : nullptr;
}

void optional_prompt(const Args &a, std::size_t i, std::string &out)
{
    if (i < a.size() && a[i])
        out = as_string(a[i]);
}

Ref b_entsel(const Args &a)
{
    refuse_while_dialog_shown();
    need_args(a, 0, 1);
    std::string prompt;
    optional_prompt(a, 0, prompt);
    ads_name ent = {0, 0};
    ads_point pt = {0, 0, 0};
    int rc = ads_entsel(a.empty() ? nullptr : prompt.c_str(), ent, pt);
    if (rc != RTNORM)
        return answer(rc, nullptr);
    return from_vector({make_ename(ent), point_value(pt, 3)});
}

// What nentsel and nentselp give: (ename point), and for an entity nested
// in a block reference also its model-to-world matrix (rows, as each
// function writes it) and the names of the references that hold it,
// innermost first.
Ref nested_pick(int rc, const ads_name ent, const ads_point picked, const Ref &matrix, const resbuf *refs)
{
    if (rc != RTNORM)
        return answer(rc, nullptr);
    Args result = {make_ename(ent), point_value(picked, 3)};
    if (refs) {
        result.push_back(matrix);
        Args names;
        for (const resbuf *rb = refs; rb; rb = rb->rbnext)
            if (rb->restype == RTENAME)
                names.push_back(make_ename(rb->resval.rlname));
        result.push_back(from_vector(names));
    }
    return from_vector(result);
}

// (nentsel [prompt]): the matrix as four points, the X, Y and Z axes and
// the origin.
Ref b_nentsel(const Args &a)
{
    refuse_while_dialog_shown();
    need_args(a, 0, 1);
    std::string prompt;
    if (!a.empty() && a[0])
        prompt = as_string(a[0]);
    ads_name ent = {0, 0};
    ads_point pt = {0, 0, 0};
    ads_point xform[4] = {};
    resbuf *refs = nullptr;
    int rc = ads_nentsel(a.empty() || !a[0] ? nullptr : prompt.c_str(), ent, pt, xform, &refs);
    ListOwner refs_owner(refs);
    Args rows;
    for (const ads_point &row : xform)
        rows.push_back(point_value(row, 3));
    return nested_pick(rc, ent, pt, from_vector(rows), refs);
}

// (nentselp [prompt] [point]): the matrix as four rows of four.
Ref b_nentselp(const Args &a)
{
    need_args(a, 0, 2);
    std::string prompt;
    bool has_prompt = false;
    ads_point pt = {0, 0, 0};
    int pickflag = 0;
    for (const Ref &v : a) {
        if (v && v->type == Type::Str) {
            prompt = v->text;
            has_prompt = true;
        } else if (v && as_point(v, pt)) {
            pickflag = 1;
        } else if (v) {
            fail(kBadArgType);
        }
    }
    if (!pickflag)
        refuse_while_dialog_shown();  // a point given asks nothing
    ads_name ent = {0, 0};
    ads_point picked = {pt[0], pt[1], pt[2]};
    ads_matrix xform = {};
    resbuf *refs = nullptr;
    int rc = ads_nentselp(has_prompt ? prompt.c_str() : nullptr, ent, picked, pickflag, xform,
                          &refs);
    ListOwner refs_owner(refs);
    Args rows;
    for (int r = 0; r < 4; ++r) {
        Args row;
        for (int c = 0; c < 4; ++c)
            row.push_back(make_real(xform[r][c]));
        rows.push_back(from_vector(row));
    }
    return nested_pick(rc, ent, picked, from_vector(rows), refs);
}

// (ssget [mode] [pt1 [pt2]] [filter]).  The polygon and fence modes take
// a list of points as pt1.
Ref b_ssget(const Args &a)
{
    need_args(a, 0, 4);
    std::string mode;
    bool has_mode = false;
    std::size_t i = 0;
    if (i < a.size() && a[i] && a[i]->type == Type::Str) {
        mode = a[i++]->text;
        has_mode = true;
    }
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
    const void *pt1 = nullptr, *pt2 = nullptr;
    ListOwner polygon, filter;
    bool list_mode = mode == "WP" || mode == "wp" || mode == "CP" || mode == "cp" ||
                     mode == "F" || mode == "f";
    for (; i < a.size(); ++i) {
        const Ref &v = a[i];
        if (!v)
            continue;
        if (!pt1 && list_mode && is_cons(v) && is_cons(v->car) && as_point(v->car, p1)) {
            ChainBuilder pts;
            for (const Ref &q : to_vector(v)) {
                double p[3];
                if (!as_point(q, p))
                    fail(kBadArgType);
                std::memcpy(pts.add(RT3DPOINT)->resval.rpoint, p, sizeof p);
            }
            polygon = pts.take();
            pt1 = polygon.get();
        } else if (!pt1 && as_point(v, p1)) {
            pt1 = p1;
        } else if (pt1 && !pt2 && as_point(v, p2)) {
            pt2 = p2;
        } else if (!filter && is_cons(v) && is_cons(v->car)) {
            filter = to_entity_chain(v);
        } else {
            fail(kBadArgType);
        }
    }
    if (!has_mode && !pt1)
        refuse_while_dialog_shown();  // the interactive loop
    ads_name ss = {0, 0};
    int rc = ads_ssget(has_mode ? mode.c_str() : nullptr, pt1, pt2, filter.get(), ss);
    if (rc == RTCAN)
        fail(kCancelled);
    return rc == RTNORM ? make_pickset(ss) : nullptr;
}

Ref b_sslength(const Args &a)
{
    need_args(a, 1, 1);
    long len = 0;
    if (ads_sslength(ss_arg(a[0]), &len) != RTNORM)
        return nullptr;
    return make_int(static_cast<std::int32_t>(len));
}

Ref b_ssname(const Args &a)
{
    need_args(a, 2, 2);
    const long *ss = ss_arg(a[0]);
    long index = static_cast<long>(as_number(a[1]));
    if (index < 0)
        return nullptr;
    ads_name ent = {0, 0};
    return ads_ssname(ss, index, ent) == RTNORM ? make_ename(ent) : nullptr;
}

Ref b_ssadd(const Args &a)
{
    need_args(a, 0, 2);
    const long *ent = a.size() > 0 && a[0] ? ename_arg(a[0]) : nullptr;
    const long *ss = a.size() > 1 && a[1] ? ss_arg(a[1]) : nullptr;
    ads_name result = {0, 0};
    return ads_ssadd(ent, ss, result) == RTNORM ? make_pickset(result) : nullptr;
}

Ref b_ssdel(const Args &a)
{
    need_args(a, 2, 2);
    return ads_ssdel(ename_arg(a[0]), ss_arg(a[1])) == RTNORM ? a[1] : nullptr;
}

Ref b_ssmemb(const Args &a)
{
    need_args(a, 2, 2);
    return ads_ssmemb(ename_arg(a[0]), ss_arg(a[1])) == RTNORM ? a[0] : nullptr;
}

Ref b_tblsearch(const Args &a)
{
    need_args(a, 2, 3);
    int setnext = a.size() == 3 && a[2] ? 1 : 0;
    return entity_list(
        ads_tblsearch(as_string(a[0]).c_str(), as_string(a[1]).c_str(), setnext));
}

Ref b_tblnext(const Args &a)
{
    need_args(a, 1, 2);
    int rewind = a.size() == 2 && a[1] ? 1 : 0;
    return entity_list(ads_tblnext(as_string(a[0]).c_str(), rewind));
}

const Builtin builtins[] = {
    {"ENTGET", b_entget, nullptr},       {"ENTMOD", b_entmod, nullptr},
    {"ENTMAKE", b_entmake, nullptr},     {"ENTDEL", b_entdel, nullptr},
    {"ENTUPD", b_entupd, nullptr},       {"ENTLAST", b_entlast, nullptr},
    {"ENTNEXT", b_entnext, nullptr},     {"ENTSEL", b_entsel, nullptr},
    {"NENTSEL", b_nentsel, nullptr},     {"NENTSELP", b_nentselp, nullptr},   {"SSGET", b_ssget, nullptr},
    {"SSLENGTH", b_sslength, nullptr},   {"SSNAME", b_ssname, nullptr},
    {"SSADD", b_ssadd, nullptr},         {"SSDEL", b_ssdel, nullptr},
    {"SSMEMB", b_ssmemb, nullptr},       {"TBLSEARCH", b_tblsearch, nullptr},
    {"TBLNEXT", b_tblnext, nullptr},
};
}  // namespace

void install_db() { install(builtins); }

}  // namespace cad::lisp
