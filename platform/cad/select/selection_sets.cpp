// The selection-set store and the ADS functions over it: ads_sslength,
// ads_ssname, ads_ssadd, ads_ssdel, ads_ssmemb, ads_ssfree.
#include <algorithm>
#include <map>

#include "host/ads.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/select/selection.h"

namespace cad {

namespace {
// How the members of one set were selected.
struct Methods {
    std::vector<SelectionMethod> methods;
    std::map<EntityId, std::size_t> method_of;
};

struct Store {
    std::map<long, SelectionSet> sets;
    std::map<long, Methods> methods;
    long next = 1;
    SelectionSet previous;
    SelectionSet pickfirst;
};
Store &store()
{
    static Store s;
    return s;
}
}  // namespace

void new_selection_set(const SelectionSet &members, ads_name name)
{
    Store &s = store();
    long n = s.next++;
    s.sets[n] = members;
    name[0] = n;
    name[1] = selection_set_tag;
}

SelectionSet *find_selection_set(const ads_name name)
{
    if (!name || name[1] != selection_set_tag)
        return nullptr;
    auto it = store().sets.find(name[0]);
    return it == store().sets.end() ? nullptr : &it->second;
}

bool free_selection_set(const ads_name name)
{
    if (!find_selection_set(name))
        return false;
    store().sets.erase(name[0]);
    store().methods.erase(name[0]);
    return true;
}

void record_selection_method(const ads_name set, const SelectionSet &members, SelectionMethod how)
{
    if (!find_selection_set(set) || how.kind == 0)
        return;
    Methods &m = store().methods[set[0]];
    m.methods.push_back(std::move(how));
    for (EntityId id : members)
        m.method_of.emplace(id, m.methods.size() - 1);  // the first way it was selected stays
}

const SelectionMethod *selection_method(const ads_name set, EntityId member)
{
    if (!find_selection_set(set))
        return nullptr;
    auto it = store().methods.find(set[0]);
    if (it == store().methods.end())
        return nullptr;
    auto m = it->second.method_of.find(member);
    return m == it->second.method_of.end() ? nullptr : &it->second.methods[m->second];
}

const SelectionSet &pickfirst_set() { return store().pickfirst; }
void set_pickfirst_set(SelectionSet set) { store().pickfirst = std::move(set); }

long live_selection_sets() { return static_cast<long>(store().sets.size()); }
void free_all_selection_sets()
{
    store().sets.clear();
    store().methods.clear();
    store().previous.clear();
    store().pickfirst.clear();
}

const SelectionSet &previous_selection() { return store().previous; }
void set_previous_selection(SelectionSet set) { store().previous = std::move(set); }

}  // namespace cad

using namespace cad;

extern "C" int ads_sslength(const ads_name ss, long *len)
{
    SelectionSet *set = find_selection_set(ss);
    if (!set || !len)
        return refuse(errno_bad_selection_set);
    *len = static_cast<long>(set->size());
    return RTNORM;
}

extern "C" int ads_ssname(const ads_name ss, long i, ads_name entres)
{
    SelectionSet *set = find_selection_set(ss);
    if (!set)
        return refuse(errno_bad_selection_set);
    if (i < 0 || static_cast<std::size_t>(i) >= set->size())
        return RTERROR;
    Database &db = database();
    Entity *e = db.find((*set)[i]);
    if (!e)
        return refuse(errno_bad_name);
    db.name_of(*e, entres);
    return RTNORM;
}

extern "C" int ads_ssadd(const ads_name ename, const ads_name sname, ads_name result)
{
    Database &db = database();
    bool no_entity = !ename || (ename[0] == 0 && ename[1] == 0);
    Entity *e = no_entity ? nullptr : db.find(ename);
    if (!no_entity && (!e || e->deleted))
        return refuse(errno_bad_name);
    bool no_set = !sname || (sname[0] == 0 && sname[1] == 0);
    if (no_set) {
        SelectionSet members;
        if (e)
            members.push_back(e->id);
        new_selection_set(members, result);
        return RTNORM;
    }
    SelectionSet *set = find_selection_set(sname);
    if (!set)
        return refuse(errno_bad_selection_set);
    if (e && std::find(set->begin(), set->end(), e->id) == set->end())
        set->push_back(e->id);
    if (result != sname) {
        result[0] = sname[0];
        result[1] = sname[1];
    }
    return RTNORM;
}

extern "C" int ads_ssdel(const ads_name ename, const ads_name ss)
{
    SelectionSet *set = find_selection_set(ss);
    if (!set)
        return refuse(errno_bad_selection_set);
    Entity *e = database().find(ename);
    if (!e)
        return refuse(errno_bad_name);
    auto it = std::find(set->begin(), set->end(), e->id);
    if (it == set->end())
        return RTERROR;
    set->erase(it);
    return RTNORM;
}

extern "C" int ads_ssmemb(const ads_name ename, const ads_name ss)
{
    SelectionSet *set = find_selection_set(ss);
    if (!set)
        return refuse(errno_bad_selection_set);
    Entity *e = database().find(ename);
    if (!e)
        return refuse(errno_bad_name);
    return std::find(set->begin(), set->end(), e->id) != set->end() ? RTNORM : RTERROR;
}

extern "C" int ads_ssfree(const ads_name sname)
{
    return free_selection_set(sname) ? RTNORM : refuse(errno_bad_selection_set);
}
