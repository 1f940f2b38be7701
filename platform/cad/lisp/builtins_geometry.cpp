// Built-ins over points and angles: polar, angle, distance, inters, trans,
// osnap and textbox, over the host's ADS operations.  A point is a list of
// two or three numbers; results keep the dimensions of the points given
// (a 2D point in, a 2D point out) except where the host always answers in
// 3D (trans, osnap, textbox).
#include <cmath>
#include <cstring>

#include "host/ads.h"
#include "host/owners.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/select/object_snap.h"

namespace cad::lisp {

namespace {

int point_arg(const Ref &v, double out[3])
{
    int dims = as_point(v, out);
    if (!dims)
        fail(kBadArgType);
    return dims;
}

Ref b_polar(const Args &a)
{
    need_args(a, 3, 3);
    double p[3];
    int dims = point_arg(a[0], p);
    ads_point result;
    ads_polar(p, as_number(a[1]), as_number(a[2]), result);
    return point_value(result, dims);
}

Ref b_angle(const Args &a)
{
    need_args(a, 2, 2);
    double p[3], q[3];
    point_arg(a[0], p);
    point_arg(a[1], q);
    return make_real(ads_angle(p, q));
}

// Between a 2D point and any other the Z coordinates are left out.
Ref b_distance(const Args &a)
{
    need_args(a, 2, 2);
    double p[3], q[3];
    int dp = point_arg(a[0], p);
    int dq = point_arg(a[1], q);
    if (dp == 2 || dq == 2)
        p[2] = q[2] = 0;
    return make_real(ads_distance(p, q));
}

// (inters p1 p2 p3 p4 [onseg]): where the line p1-p2 meets p3-p4, on both
// segments unless onseg is nil.  With four 3D points the lines are met in
// space; otherwise in the XY plane, and the point has two coordinates.
Ref b_inters(const Args &a)
{
    need_args(a, 4, 5);
    double p[4][3];
    int dims = 3;
    for (int i = 0; i < 4; ++i)
        dims = std::min(dims, point_arg(a[i], p[i]));
    bool on_segments = a.size() < 5 || a[4];
    if (dims == 2)
        for (auto &q : p)
            q[2] = 0;
    double r[3], s[3], w[3];
    for (int k = 0; k < 3; ++k) {
        r[k] = p[1][k] - p[0][k];
        s[k] = p[3][k] - p[2][k];
        w[k] = p[0][k] - p[2][k];
    }
    auto dot = [](const double *x, const double *y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    double rr = dot(r, r), ss = dot(s, s), rs = dot(r, s), rw = dot(r, w), sw = dot(s, w);
    double den = rr * ss - rs * rs;
    if (rr == 0 || ss == 0 || std::fabs(den) <= 1e-12 * rr * ss)
        return nullptr;  // parallel, or a line of one point
    double t = (rs * sw - ss * rw) / den;
    double u = (rr * sw - rs * rw) / den;
    double at[3], other[3];
    for (int k = 0; k < 3; ++k) {
        at[k] = p[0][k] + t * r[k];
        other[k] = p[2][k] + u * s[k];
    }
    double gap = std::sqrt((at[0] - other[0]) * (at[0] - other[0]) + (at[1] - other[1]) * (at[1] - other[1]) +
                           (at[2] - other[2]) * (at[2] - other[2]));
    double scale = std::sqrt(std::max(rr, ss));
    if (gap > 1e-10 * std::max(1.0, scale))
        return nullptr;  // lines in space that pass each other
    const double eps = 1e-10;
    if (on_segments && (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps))
        return nullptr;
    return point_value(at, dims);
}

// A coordinate system argument of trans: 0 WCS, 1 UCS, 2 DCS, 3 PSDCS, an
// entity name, or an extrusion direction.
void system_arg(const Ref &v, resbuf &rb)
{
    double p[3];
    if (v && v->type == Type::Int) {
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v->integer);
    } else if (v && v->type == Type::Ename) {
        rb.restype = RTENAME;
        rb.resval.rlname[0] = v->name[0];
        rb.resval.rlname[1] = v->name[1];
    } else if (as_point(v, p) == 3) {
        rb.restype = RT3DPOINT;
        std::memcpy(rb.resval.rpoint, p, sizeof p);
    } else {
        fail(kBadArgType);
    }
}

Ref b_trans(const Args &a)
{
    need_args(a, 3, 4);
    double p[3];
    point_arg(a[0], p);
    resbuf from{}, to{};
    system_arg(a[1], from);
    system_arg(a[2], to);
    int disp = a.size() == 4 && a[3] ? 1 : 0;
    ads_point result;
    if (ads_trans(p, &from, &to, disp, result) != RTNORM)
        fail(kBadArgType);
    return point_value(result, 3);
}

Ref b_osnap(const Args &a)
{
    need_args(a, 2, 2);
    double p[3];
    point_arg(a[0], p);
    const std::string &mode = as_string(a[1]);
    ads_point result;
    if (ads_osnap(p, mode.c_str(), result) != RTNORM)
        return nullptr;
    return point_value(result, 3);
}

Ref b_textbox(const Args &a)
{
    need_args(a, 1, 1);
    ListOwner chain = to_entity_chain(a[0]);
    ads_point lower, upper;
    if (ads_textbox(chain.get(), lower, upper) != RTNORM)
        return nullptr;
    return from_vector({point_value(lower, 3), point_value(upper, 3)});
}

const Builtin builtins[] = {
    {"POLAR", b_polar, nullptr},   {"ANGLE", b_angle, nullptr},   {"DISTANCE", b_distance, nullptr},
    {"INTERS", b_inters, nullptr}, {"TRANS", b_trans, nullptr},   {"OSNAP", b_osnap, nullptr},
    {"TEXTBOX", b_textbox, nullptr},
};

}  // namespace

void install_geometry() { install(builtins); }

}  // namespace cad::lisp
