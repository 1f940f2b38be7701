// Reading and walking entities: ads_entget, ads_entgetx, ads_entnext,
// ads_entlast, ads_entdel, ads_entupd and ads_redraw.  Each is constant time
// in the size of the drawing, except entlast over a run of deleted entities
// at the end, which it steps back over.
#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/db/objects.h"

using namespace cad;

namespace {

bool is_null_name(const ads_name name) { return !name || (name[0] == 0 && name[1] == 0); }

// The entities that go with e: its ATTRIBs and SEQEND when it is an INSERT.
template <class F>
void for_entity_and_subs(Database &db, Entity &e, F f)
{
    f(e);
    if (e.is_sub_entity() || e.block)
        return;
    const std::vector<EntityId> &order = db.drawing();
    for (std::size_t i = e.place + 1; i < order.size(); ++i) {
        Entity *sub = db.find(order[i]);
        if (sub->owner != e.id)
            break;
        f(*sub);
    }
}

resbuf *get(const ads_name name, const resbuf *apps)
{
    Database &db = database();
    if (Handle h = named_handle(db, name)) {
        if (resbuf *list = object_list(db, h))
            return list;
        refuse(errno_bad_name);
        return nullptr;
    }
    Entity *e = db.find(name);
    if (!e || e->deleted) {
        refuse(errno_bad_name);
        return nullptr;
    }
    return entity_list(db, *e, apps);
}

}  // namespace

extern "C" struct resbuf *ads_entget(const ads_name ent) { return get(ent, nullptr); }

extern "C" struct resbuf *ads_entgetx(const ads_name ent, const struct resbuf *args)
{
    return get(ent, args);
}

extern "C" int ads_entnext(const ads_name ent, ads_name result)
{
    Database &db = database();
    Entity *from = nullptr;
    if (!is_null_name(ent)) {
        from = db.find(ent);
        if (!from)
            return refuse(errno_bad_name);
    }
    Entity *next = db.next(from);
    if (!next)
        return refuse(from && from->block ? errno_end_of_block : errno_end_of_entities);
    db.name_of(*next, result);
    return RTNORM;
}

extern "C" int ads_entlast(ads_name result)
{
    Database &db = database();
    Entity *e = db.last();
    if (!e)
        return refuse(errno_no_last_entity);
    db.name_of(*e, result);
    return RTNORM;
}

extern "C" int ads_entdel(const ads_name ent)
{
    Database &db = database();
    Entity *e = db.find(ent);
    if (!e || e->is_sub_entity() || e->unmade)
        return refuse(errno_bad_name);
    if (e->block)
        return refuse(errno_block_definition);
    for_entity_and_subs(db, *e, [&](Entity &x) { db.toggle_deleted(x); });
    return RTNORM;
}

extern "C" int ads_entupd(const ads_name ent)
{
    // The stand-in keeps no display list: an entity is always up to date.
    Entity *e = database().find(ent);
    if (!e || e->deleted)
        return refuse(errno_bad_name);
    return RTNORM;
}

extern "C" int ads_redraw(const ads_name ent, int mode)
{
    if (mode < 1 || mode > 4)
        return refuse(errno_out_of_range);
    if (is_null_name(ent))
        return RTNORM;  // the whole view: nothing kept to redraw
    Database &db = database();
    Entity *e = db.find(ent);
    if (!e || e->deleted)
        return refuse(errno_bad_name);
    for_entity_and_subs(db, *e, [&](Entity &x) {
        switch (mode) {
        case 1: x.blanked = false; break;
        case 2: x.blanked = true; break;
        case 3: x.highlighted = true; break;
        case 4: x.highlighted = false; break;
        }
    });
    return RTNORM;
}
