// The records of the OBJECTS section and the dictionaries among them
// (objects.h).
#include "platform/cad/db/objects.h"


namespace cad {

namespace {

std::vector<Group> *section(Database &db)
{
    for (auto &[name, groups] : db.section_extras)
        if (name == "OBJECTS")
            return &groups;
    return nullptr;
}

// Records the section as it is before a change, for UNDO.
void journal_objects(Database &db)
{
    if (db.journal) {
        Change c{Change::ObjectsChanged, 0, {}};
        c.objects_before = db.objects_section();
        db.journal(c);
    }
}

std::vector<Group> &section_made(Database &db)
{
    if (std::vector<Group> *s = section(db))
        return *s;
    db.section_extras.emplace_back("OBJECTS", std::vector<Group>{});
    return db.section_extras.back().second;
}

// Where a record lies in the section: [begin, end).
struct Span {
    std::size_t begin = 0, end = 0;
    Handle handle = 0;
};

std::vector<Span> spans(const std::vector<Group> &groups)
{
    std::vector<Span> out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code != 0)
            continue;
        if (!out.empty())
            out.back().end = i;
        out.push_back({i, groups.size(), 0});
    }
    for (Span &s : out)
        for (std::size_t i = s.begin + 1; i < s.end; ++i)
            if (groups[i].code == 5) {
                s.handle = parse_handle(groups[i].text).value_or(0);
                break;
            }
    return out;
}

std::optional<Span> span_of(const std::vector<Group> &groups, Handle h)
{
    if (h == 0)
        return std::nullopt;
    for (const Span &s : spans(groups))
        if (s.handle == h)
            return s;
    return std::nullopt;
}

ObjectRecord record_at(const std::vector<Group> &groups, const Span &s)
{
    ObjectRecord r;
    r.type = groups[s.begin].text;
    r.handle = s.handle;
    bool handle_seen = false;
    for (std::size_t i = s.begin + 1; i < s.end; ++i) {
        if (groups[i].code == 5 && !handle_seen) {
            handle_seen = true;
            continue;
        }
        r.groups.push_back(groups[i]);
    }
    return r;
}

std::vector<Group> record_groups(const ObjectRecord &r)
{
    std::vector<Group> out = {Group::str(0, r.type), Group::str(5, handle_text(r.handle))};
    out.insert(out.end(), r.groups.begin(), r.groups.end());
    return out;
}

// A dictionary as the host writes one: its owner (0 for the root, whose
// owner is the drawing) as reactor and owner, and hard ownership of its
// entries.
ObjectRecord new_dictionary(Handle h, Handle owner)
{
    ObjectRecord d{"DICTIONARY", h, {}};
    if (owner != 0) {
        d.groups.push_back(Group::str(102, "{ACAD_REACTORS"));
        d.groups.push_back(Group::ref(330, owner));
        d.groups.push_back(Group::str(102, "}"));
        d.groups.push_back(Group::ref(330, owner));
    } else {
        d.groups.push_back(Group::str(330, "0"));
    }
    d.groups.push_back(Group::str(100, "AcDbDictionary"));
    d.groups.push_back(Group::whole(281, 1));
    return d;
}

bool same_name(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// The owner group of an object: the first 330 outside a 102 group.
Group *owner_group(std::vector<Group> &groups)
{
    bool in_braces = false;
    for (Group &g : groups) {
        if (g.code == 102) {
            in_braces = !g.text.empty() && g.text[0] == '{';
            continue;
        }
        if (!in_braces && g.code == 330)
            return &g;
    }
    return nullptr;
}


}  // namespace

std::optional<ObjectRecord> find_object(Database &db, Handle h)
{
    std::vector<Group> *s = section(db);
    if (!s)
        return std::nullopt;
    auto span = span_of(*s, h);
    if (!span)
        return std::nullopt;
    return record_at(*s, *span);
}

bool replace_object(Database &db, const ObjectRecord &record)
{
    std::vector<Group> *s = section(db);
    if (!s)
        return false;
    auto span = span_of(*s, record.handle);
    if (!span)
        return false;
    journal_objects(db);
    std::vector<Group> fresh = record_groups(record);
    s->erase(s->begin() + static_cast<std::ptrdiff_t>(span->begin),
             s->begin() + static_cast<std::ptrdiff_t>(span->end));
    s->insert(s->begin() + static_cast<std::ptrdiff_t>(span->begin), fresh.begin(), fresh.end());
    return true;
}

Handle add_object(Database &db, ObjectRecord record)
{
    if (record.handle == 0)
        record.handle = db.new_handle();
    else if (!db.claim_handle(record.handle))
        return 0;
    std::vector<Group> fresh = record_groups(record);
    named_object_dictionary(db);  // the root leads, as in every drawing
    journal_objects(db);
    std::vector<Group> &s = section_made(db);
    s.insert(s.end(), fresh.begin(), fresh.end());
    return record.handle;
}

Handle named_object_dictionary(Database &db)
{
    if (std::vector<Group> *s = section(db)) {
        std::vector<Span> all = spans(*s);
        if (!all.empty() && (*s)[all.front().begin].text == "DICTIONARY")
            return all.front().handle;
    }
    if (db.handles_left() < 2)
        return 0;  // no handles left for the two dictionaries: none is made
    Handle root = db.new_handle(), groups = db.new_handle();
    ObjectRecord r = new_dictionary(root, 0);
    r.groups.push_back(Group::str(3, "ACAD_GROUP"));
    r.groups.push_back(Group::ref(350, groups));
    // The root leads the section.  Made when first asked for, it stands for
    // what every drawing has: no change to undo.
    std::vector<Group> &s = section_made(db);
    std::vector<Group> head = record_groups(r);
    std::vector<Group> group_dict = record_groups(new_dictionary(groups, root));
    head.insert(head.end(), group_dict.begin(), group_dict.end());
    s.insert(s.begin(), head.begin(), head.end());
    return root;
}

std::vector<DictionaryEntry> dictionary_entries(const ObjectRecord &dictionary)
{
    std::vector<DictionaryEntry> out;
    for (std::size_t i = 0; i < dictionary.groups.size(); ++i) {
        const Group &g = dictionary.groups[i];
        if (g.code != 3 || i + 1 >= dictionary.groups.size())
            continue;
        const Group &ref = dictionary.groups[i + 1];
        if (ref.code != 350 && ref.code != 360)
            continue;
        out.push_back({g.text, parse_handle(ref.text).value_or(0)});
    }
    return out;
}

bool dictionary_add(Database &db, Handle dictionary, const std::string &name, Handle object)
{
    std::optional<ObjectRecord> d = find_object(db, dictionary);
    std::optional<ObjectRecord> o = find_object(db, object);
    if (!d || d->type != "DICTIONARY" || !o || name.empty())
        return false;
    for (const DictionaryEntry &e : dictionary_entries(*d))
        if (same_name(e.name, name))
            return false;
    // Only an object nobody owns can be added (one entmakex made, or one a
    // dictionary gave up), never the root, nor a dictionary into itself or
    // into one it holds.
    Group *had_owner = owner_group(o->groups);
    if ((had_owner && had_owner->text != "0") || object == named_object_dictionary(db))
        return false;
    std::size_t steps = 0;
    for (Handle up = dictionary; up != 0 && steps < 100000; ++steps) {
        if (up == object)
            return false;
        std::optional<ObjectRecord> above = find_object(db, up);
        Group *owner = above ? owner_group(above->groups) : nullptr;
        up = owner ? parse_handle(owner->text).value_or(0) : 0;
    }
    d->groups.push_back(Group::str(3, name));
    d->groups.push_back(Group::ref(350, object));
    if (Group *owner = owner_group(o->groups))
        owner->text = handle_text(dictionary);
    else
        o->groups.insert(o->groups.begin(), Group::ref(330, dictionary));
    return replace_object(db, *d) && replace_object(db, *o);
}

bool dictionary_remove(Database &db, Handle dictionary, const std::string &name)
{
    std::optional<ObjectRecord> d = find_object(db, dictionary);
    if (!d || d->type != "DICTIONARY")
        return false;
    for (std::size_t i = 0; i + 1 < d->groups.size(); ++i) {
        const Group &g = d->groups[i];
        if (g.code == 3 && same_name(g.text, name) &&
            (d->groups[i + 1].code == 350 || d->groups[i + 1].code == 360)) {
            Handle object = parse_handle(d->groups[i + 1].text).value_or(0);
            d->groups.erase(d->groups.begin() + static_cast<std::ptrdiff_t>(i),
                            d->groups.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            if (!replace_object(db, *d))
                return false;
            // The object stays, owned by no one.
            if (std::optional<ObjectRecord> o = find_object(db, object)) {
                if (Group *owner = owner_group(o->groups))
                    owner->text = "0";
                replace_object(db, *o);
            }
            return true;
        }
    }
    return false;
}

bool dictionary_rename(Database &db, Handle dictionary, const std::string &old_name, const std::string &new_name)
{
    std::optional<ObjectRecord> d = find_object(db, dictionary);
    if (!d || d->type != "DICTIONARY" || new_name.empty())
        return false;
    Group *found = nullptr;
    for (Group &g : d->groups) {
        if (g.code != 3)
            continue;
        if (same_name(g.text, new_name) && !same_name(old_name, new_name))
            return false;
        if (same_name(g.text, old_name) && !found)
            found = &g;
    }
    if (!found)
        return false;
    found->text = new_name;
    return replace_object(db, *d);
}

}  // namespace cad
