// Built-ins over names and objects: entmakex, handent and
// tblobjname; the named object dictionary and the dictionary functions;
// registered applications and the room extended data takes; snvalid.
#include <cstring>

#include "host/ads.h"
#include "host/owners.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {

const long *ename_arg(const Ref &v)
{
    if (!v || v->type != Type::Ename)
        fail(kBadArgType);
    return v->name;
}

Ref entity_list(resbuf *list)
{
    ListOwner owner(list);
    return list ? from_entity_chain(list) : nullptr;
}

Ref name_or_nil(int rc, const ads_name name)
{
    if (rc != RTNORM || (name[0] == 0 && name[1] == 0))
        return nullptr;
    return make_ename(name);
}

Ref b_entmakex(const Args &a)
{
    need_args(a, 0, 1);
    ads_name made = {0, 0};
    if (a.empty() || !a[0]) {
        ads_entmakex(nullptr, made);
        return nullptr;
    }
    ListOwner chain = to_entity_chain(a[0]);
    return name_or_nil(ads_entmakex(chain.get(), made), made);
}

Ref b_handent(const Args &a)
{
    need_args(a, 1, 1);
    ads_name name = {0, 0};
    return name_or_nil(ads_handent(as_string(a[0]).c_str(), name), name);
}

Ref b_tblobjname(const Args &a)
{
    need_args(a, 2, 2);
    ads_name name = {0, 0};
    const std::string &table = as_string(a[0]);
    const std::string &symbol = as_string(a[1]);
    return name_or_nil(ads_tblobjname(table.c_str(), symbol.c_str(), name), name);
}

Ref b_namedobjdict(const Args &a)
{
    need_args(a, 0, 0);
    ads_name name = {0, 0};
    return name_or_nil(ads_namedobjdict(name), name);
}

Ref b_dictsearch(const Args &a)
{
    need_args(a, 2, 3);
    const long *dict = ename_arg(a[0]);
    const std::string &symbol = as_string(a[1]);
    int setnext = a.size() == 3 && a[2] ? 1 : 0;
    return entity_list(ads_dictsearch(dict, symbol.c_str(), setnext));
}

Ref b_dictnext(const Args &a)
{
    need_args(a, 1, 2);
    const long *dict = ename_arg(a[0]);
    int rewind = a.size() == 2 && a[1] ? 1 : 0;
    return entity_list(ads_dictnext(dict, rewind));
}

// The handle behind the name of a dictionary or other object; 0 for any
// other name.
Handle object_handle(const Ref &v) { return named_handle(database(), ename_arg(v)); }

Ref b_dictadd(const Args &a)
{
    need_args(a, 3, 3);
    Handle dict = object_handle(a[0]);
    const std::string &symbol = as_string(a[1]);
    Handle object = object_handle(a[2]);
    return dictionary_add(database(), dict, symbol, object) ? a[2] : nullptr;
}

Ref b_dictremove(const Args &a)
{
    need_args(a, 2, 2);
    Handle dict = object_handle(a[0]);
    const std::string &symbol = as_string(a[1]);
    Database &db = database();
    std::optional<ObjectRecord> d = find_object(db, dict);
    if (!d)
        return nullptr;
    for (const DictionaryEntry &e : dictionary_entries(*d))
        if (upper(e.name) == upper(symbol) && dictionary_remove(db, dict, symbol)) {
            ads_name name;
            handle_name(db, e.handle, name);
            return make_ename(name);
        }
    return nullptr;
}

Ref b_dictrename(const Args &a)
{
    need_args(a, 3, 3);
    Handle dict = object_handle(a[0]);
    const std::string &old_name = as_string(a[1]);
    const std::string &new_name = as_string(a[2]);
    return dictionary_rename(database(), dict, old_name, new_name) ? a[2] : nullptr;
}

Ref b_regapp(const Args &a)
{
    need_args(a, 1, 1);
    return ads_regapp(as_string(a[0]).c_str()) == RTNORM ? a[0] : nullptr;
}

Ref b_xdroom(const Args &a)
{
    need_args(a, 1, 1);
    long room = 0;
    if (ads_xdroom(ename_arg(a[0]), &room) != RTNORM)
        return nullptr;
    return make_int(static_cast<std::int32_t>(room));
}

// (xdsize list): the list with or without its -3 head, (-3 ("APP" ...))
// or (("APP" ...)).
Ref b_xdsize(const Args &a)
{
    need_args(a, 1, 1);
    if (!is_cons(a[0]))
        fail(kBadArgType);
    Ref data = a[0];
    Ref marked = is_number(data->car) && as_number(data->car) == -3 ? data : cons(make_int(-3), data);
    ListOwner chain = to_entity_chain(cons(marked, nullptr));
    for (const resbuf *rb = chain.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1001 && rb->resval.rstring) {
            ListOwner app(ads_tblsearch("APPID", rb->resval.rstring, 0));
            resbuf echo{};
            if (!app && ads_getvar("CMDECHO", &echo) == RTNORM && echo.resval.rint != 0)
                write_output("\nInvalid application name in 1001 group");
        }
    long size = 0;
    if (ads_xdsize(chain.get(), &size) != RTNORM)
        return nullptr;
    return make_int(static_cast<std::int32_t>(size));
}

Ref b_snvalid(const Args &a)
{
    need_args(a, 1, 2);
    const std::string &name = as_string(a[0]);
    int pipes = a.size() == 2 && a[1] ? as_int(a[1]) : 0;
    return truth(ads_snvalid(name.c_str(), pipes) == RTNORM);
}

const Builtin builtins[] = {
    {"ENTMAKEX", b_entmakex, nullptr},
    {"HANDENT", b_handent, nullptr},         {"TBLOBJNAME", b_tblobjname, nullptr},
    {"NAMEDOBJDICT", b_namedobjdict, nullptr}, {"DICTSEARCH", b_dictsearch, nullptr},
    {"DICTNEXT", b_dictnext, nullptr},       {"DICTADD", b_dictadd, nullptr},
    {"DICTREMOVE", b_dictremove, nullptr},   {"DICTRENAME", b_dictrename, nullptr},
    {"REGAPP", b_regapp, nullptr},           {"XDROOM", b_xdroom, nullptr},
    {"XDSIZE", b_xdsize, nullptr},           {"SNVALID", b_snvalid, nullptr},
};

}  // namespace

void install_objects() { install(builtins); }

}  // namespace cad::lisp
