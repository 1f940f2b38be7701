// The ADS functions over objects, the names of objects, records and
// entities by handle, registered applications and extended data sizes.
#include <cstring>
#include <map>

#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/objects.h"

using namespace cad;

namespace cad {

long xdata_size(const std::vector<Group> &xdata)
{
    long size = 0;
    for (const Group &g : xdata) {
        size += 2;
        switch (g.code) {
        case 1001: size += 2; break;
        case 1000: case 1002: case 1003: size += static_cast<long>(g.text.size()) + 1; break;
        case 1004: size += static_cast<long>(g.text.size()) + 1; break;
        case 1005: size += 8; break;
        case 1070: size += 2; break;
        case 1071: size += 4; break;
        default:
            if (g.code >= 1010 && g.code <= 1013)
                size += 24;
            else
                size += 8;
        }
    }
    return size;
}

bool valid_symbol_name(std::string_view name, bool pipes)
{
    if (name.empty() || name.size() > 31)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '$' || c == '-' || c == '_' || c >= 0x80 ||
                  (pipes && c == '|' && i > 0 && i + 1 < name.size());
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace cad

namespace {

// Where dictnext stands in each dictionary: the index of the next entry.
std::map<Handle, std::size_t> &cursors()
{
    static std::map<Handle, std::size_t> c;
    static long generation = 0;
    if (generation != database().generation()) {
        c.clear();
        generation = database().generation();
    }
    return c;
}

std::optional<ObjectRecord> dictionary_of(Database &db, const ads_name name)
{
    std::optional<ObjectRecord> d = find_object(db, named_handle(db, name));
    if (!d || d->type != "DICTIONARY")
        return std::nullopt;
    return d;
}

// The entget list of what an entry names: an object, or an entity.
resbuf *entry_list(Database &db, Handle h)
{
    if (Entity *e = db.find_by_handle(h)) {
        ads_name n;
        db.name_of(*e, n);
        return ads_entget(n);
    }
    return object_list(db, h);
}

bool known_table(const std::string &t)
{
    for (const char *name : {"LAYER", "LTYPE", "VIEW", "STYLE", "BLOCK", "UCS", "VPORT", "DIMSTYLE", "APPID"})
        if (t == name)
            return true;
    return false;
}

}  // namespace

extern "C" int ads_handent(const char *handle, ads_name entres)
{
    if (!handle || !entres)
        return RTERROR;
    std::optional<Handle> h = parse_handle(handle);
    Database &db = database();
    if (!h || *h == 0)
        return refuse(errno_bad_name);
    if (Entity *e = db.find_by_handle(*h)) {
        // A deleted entity still answers to its handle in this session, so
        // that it can be brought back with entdel.
        db.name_of(*e, entres);
        return RTNORM;
    }
    if (find_object(db, *h) || find_record_by_handle(db, *h)) {
        handle_name(db, *h, entres);
        return RTNORM;
    }
    return refuse(errno_bad_name);
}

extern "C" int ads_tblobjname(const char *tblname, const char *sym, ads_name result)
{
    if (!tblname || !sym || !result)
        return RTERROR;
    Database &db = database();
    std::string table = upper(tblname);
    if (!known_table(table))
        return refuse(errno_bad_table);
    if (table == "BLOCK") {
        Block *b = db.find_block(sym);
        if (!b)
            return RTERROR;
        handle_name(db, b->handle, result);
        return RTNORM;
    }
    Table *t = db.find_table(table);
    const TableRecord *r = t ? t->find(sym) : nullptr;
    if (!r)
        return RTERROR;
    handle_name(db, r->handle, result);
    return RTNORM;
}

extern "C" int ads_namedobjdict(ads_name result)
{
    if (!result)
        return RTERROR;
    Database &db = database();
    handle_name(db, named_object_dictionary(db), result);
    return RTNORM;
}

extern "C" struct resbuf *ads_dictsearch(const ads_name dict, const char *sym, int setnext)
{
    Database &db = database();
    std::optional<ObjectRecord> d = dictionary_of(db, dict);
    if (!d || !sym) {
        refuse(errno_bad_name);
        return nullptr;
    }
    std::vector<DictionaryEntry> entries = dictionary_entries(*d);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (upper(entries[i].name) == upper(sym)) {
            if (setnext)
                cursors()[d->handle] = i + 1;
            return entry_list(db, entries[i].handle);
        }
    return nullptr;
}

extern "C" struct resbuf *ads_dictnext(const ads_name dict, int rewind)
{
    Database &db = database();
    std::optional<ObjectRecord> d = dictionary_of(db, dict);
    if (!d) {
        refuse(errno_bad_name);
        return nullptr;
    }
    std::size_t &at = cursors()[d->handle];
    if (rewind)
        at = 0;
    std::vector<DictionaryEntry> entries = dictionary_entries(*d);
    while (at < entries.size()) {
        if (resbuf *list = entry_list(db, entries[at++].handle))
            return list;
    }
    return nullptr;
}

extern "C" int ads_regapp(const char *appname)
{
    if (!appname || !valid_symbol_name(appname, false))
        return RTERROR;
    Database &db = database();
    Table &apps = db.table("APPID");
    if (apps.find(appname))
        return RTERROR;
    return db.put_record(apps, {upper(appname), 0, {Group::whole(70, 0)}}) ? RTNORM : RTERROR;
}

extern "C" int ads_xdroom(const ads_name ent, long *result)
{
    if (!result)
        return RTERROR;
    Entity *e = database().find(ent);
    if (!e || e->deleted)
        return refuse(errno_bad_name);
    std::vector<Group> xdata;
    for (const Group &g : e->groups)
        if (g.code >= 1000)
            xdata.push_back(g);
    *result = xdata_limit - xdata_size(xdata);
    return RTNORM;
}

extern "C" int ads_xdsize(const struct resbuf *rb, long *result)
{
    if (!result)
        return RTERROR;
    Database &db = database();
    Table *apps = db.find_table("APPID");
    std::vector<Group> xdata;
    int depth = 0;
    bool app_seen = false;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype == -3)
            continue;
        if (rb->restype < 1000 || rb->restype > 1071)
            return refuse(errno_bad_field);
        if (rb->restype == 1001) {
            if (!rb->resval.rstring || !apps || !apps->find(rb->resval.rstring))
                return refuse(errno_bad_field);
            if (depth != 0)
                return refuse(errno_bad_field);
            app_seen = true;
        } else if (!app_seen) {
            return refuse(errno_bad_field);
        }
        if (rb->restype == 1002 && rb->resval.rstring) {
            std::string brace = rb->resval.rstring;
            depth += brace == "{" ? 1 : brace == "}" ? -1 : 0;
            if (depth < 0)
                return refuse(errno_bad_field);
        }
        xdata.push_back(group_from_buffer(db, *rb));
    }
    if (depth != 0)
        return refuse(errno_bad_field);
    *result = xdata_size(xdata);
    return RTNORM;
}

extern "C" int ads_snvalid(const char *tbstr, int pipetest)
{
    return tbstr && valid_symbol_name(tbstr, pipetest != 0) ? RTNORM : RTERROR;
}
