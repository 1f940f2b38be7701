// Built-ins over how selection sets were made and the pickfirst set:
// ssnamex, ssgetfirst and sssetfirst.
#include <algorithm>

#include "platform/cad/db/database.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/select/selection.h"

namespace cad::lisp {

namespace {

const long *ss_arg(const Ref &v)
{
    if (!v || v->type != Type::Pickset)
        fail(kBadArgType);
    return v->name;
}

// A point descriptor of a plan view: (0 point), a line through the point
// along the view direction.
Ref descriptor(const std::array<double, 3> &p) { return from_vector({make_int(0), point_value(p.data(), 3)}); }

// (ssnamex set [index]): for each member (or the one at index) its
// selection method, its name, 0 for the graphics marker and the method's
// data: a pick's point, the id of the window or polygon it was inside, the
// points where a fence crossed it; then each polygon: its id (-1, -2 ...)
// and its corners.
Ref b_ssnamex(const Args &a)
{
    need_args(a, 1, 2);
    const long *ss = ss_arg(a[0]);
    const SelectionSet *set = find_selection_set(ss);
    if (!set)
        return nullptr;
    std::vector<EntityId> members;
    if (a.size() == 2 && a[1]) {
        double i = as_number(a[1]);
        if (i < 0 || i >= static_cast<double>(set->size()))
            return nullptr;
        members.push_back((*set)[static_cast<std::size_t>(i)]);
    } else {
        members = *set;
    }
    Database &db = database();
    std::vector<const SelectionMethod *> polygons;
    Args out;
    for (EntityId id : members) {
        Entity *e = db.find(id);
        if (!e)
            continue;
        ads_name name;
        db.name_of(*e, name);
        const SelectionMethod *how = selection_method(ss, id);
        Args item = {make_int(how ? how->kind : 0), make_ename(name)};
        if (how) {
            item.push_back(make_int(0));
            if (how->kind == 2 || how->kind == 3) {
                std::size_t n = 0;
                while (n < polygons.size() && polygons[n] != how)
                    ++n;
                if (n == polygons.size())
                    polygons.push_back(how);
                item.push_back(make_int(-static_cast<std::int32_t>(n + 1)));
            } else {
                for (const auto &p : how->points)
                    item.push_back(descriptor(p));
            }
        }
        out.push_back(from_vector(item));
    }
    for (std::size_t n = 0; n < polygons.size(); ++n) {
        Args polygon = {make_int(-static_cast<std::int32_t>(n + 1))};
        for (const auto &p : polygons[n]->points)
            polygon.push_back(descriptor(p));
        out.push_back(from_vector(polygon));
    }
    return from_vector(out);
}

// (ssgetfirst): (gripped selected); the host shows no grips, so the first
// is nil.
Ref b_ssgetfirst(const Args &a)
{
    need_args(a, 0, 0);
    SelectionSet picked;
    Database &db = database();
    for (EntityId id : pickfirst_set())
        if (Entity *e = db.find(id); e && !e->deleted)
            picked.push_back(id);
    if (picked.empty())
        return from_vector({nullptr, nullptr});
    ads_name ss;
    new_selection_set(picked, ss);
    return from_vector({nullptr, make_pickset(ss)});
}

// (sssetfirst gripset [pickset]): the members of both become the pickfirst
// set; the value is the list of the arguments.
Ref b_sssetfirst(const Args &a)
{
    need_args(a, 1, 2);
    SelectionSet chosen;
    for (const Ref &v : a) {
        if (!v)
            continue;
        const SelectionSet *set = find_selection_set(ss_arg(v));
        if (!set)
            fail(kBadArgType);
        for (EntityId id : *set)
            if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
                chosen.push_back(id);
    }
    set_pickfirst_set(chosen);
    return from_vector(a);
}

const Builtin builtins[] = {
    {"SSNAMEX", b_ssnamex, nullptr},
    {"SSGETFIRST", b_ssgetfirst, nullptr},
    {"SSSETFIRST", b_sssetfirst, nullptr},
};

}  // namespace

void install_selection() { install(builtins); }

}  // namespace cad::lisp
