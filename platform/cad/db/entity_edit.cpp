// Changing and making entities: ads_entmod and ads_entmake.  Both read the
// list into groups, check it against the type's layout and the tables, and
// refuse with RTERROR and an ERRNO value (errors.h) when it does not hold.
//
// entmod changes the groups the list names and keeps the others; the type
// and handle cannot change.  entmake wants the type first (or second after
// an entity name, which it ignores as it ignores a handle) and takes the
// host's defaults for what the list leaves out: the current layer (CLAYER),
// the current text style and, from the style or TEXTSIZE, the text's
// height, width factor, obliquing and generation flags.  Complex entities
// are made the host's way, one call per record: an INSERT whose group 66 is
// 1 waits for its ATTRIBs and a SEQEND, a POLYLINE for its VERTEXes and a
// SEQEND, a BLOCK for its entities and an ENDBLK; only the closing record
// puts the whole into the drawing, and any other entity made in between
// drops the unfinished INSERT or POLYLINE; entmake of no list abandons
// whatever is unfinished.  entmake also makes symbol table entries (LAYER,
// LTYPE, STYLE, APPID, DIMSTYLE, VIEW, UCS) and objects without an owner
// (DICTIONARY, XRECORD, GROUP), which dictadd then gives one.
#include <cmath>
#include <optional>
#include <utility>

#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/db/objects.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/core/host_state.h"

using namespace cad;

namespace {

// Whether the drawing has handles for n more objects; says so when not.
bool handles_for(Database &db, std::size_t n)
{
    if (db.handles_left() >= n)
        return true;
    transcript().write("\nEvery handle of this drawing has been given; no new object can be made.");
    return false;
}

bool is_text_type(const std::string &t) { return t == "TEXT" || t == "ATTDEF" || t == "ATTRIB"; }

// Checks a complete record of a modelled type; 0 when it holds.
DbErrno check_record(Database &db, const std::string &type, const std::vector<Group> &groups)
{
    if (type == "LWPOLYLINE") {
        if (!find_group(groups, 10))
            return errno_bad_field;
    }
    for (const FieldSpec &f : fields_of(type))
        if (f.need == Need::Required && !find_group(groups, f.code))
            return type == "INSERT" && f.code == 2 ? errno_bad_block : errno_bad_field;
    if (is_text_type(type)) {
        const Group *text = find_group(groups, 1);
        if (text && text->text.size() > text_string_limit)
            return errno_out_of_range;
        const Group *h = find_group(groups, 72);
        if (h && (h->integer < 0 || h->integer > 5))
            return errno_bad_field;
        const Group *v = find_group(groups, type == "TEXT" ? 73 : 74);
        if (v && (v->integer < 0 || v->integer > 3))
            return errno_bad_field;
    }
    if (is_text_type(type) || type == "MTEXT") {
        const Group *height = find_group(groups, 40);
        if (height && !(height->real[0] > 0.0))
            return errno_bad_field;
        const Group *style = find_group(groups, 7);
        Table *styles = db.find_table("STYLE");
        if (style && (!styles || !styles->find(style->text)))
            return errno_bad_style;
    }
    if (type == "CIRCLE" || type == "ARC") {
        double radius = find_group(groups, 40)->real[0];
        if (radius == 0.0)
            return errno_zero_value;
        if (!(radius > 0.0))
            return errno_out_of_range;
    }
    if (const Group *color = find_group(groups, 62); color && (color->integer < 0 || color->integer > 256))
        return errno_bad_color;
    if (const Group *ltype = find_group(groups, 6)) {
        Table *ltypes = db.find_table("LTYPE");
        if (ltypes && !ltypes->find(ltype->text))
            return errno_bad_linetype;
    }
    if (type == "INSERT") {
        const Group *name = find_group(groups, 2);
        if (!db.find_block(name->text))
            return errno_bad_block;
    }
    return errno_none;
}

// Extended data may only name registered applications (regapp), and an
// entity holds at most xdata_limit bytes of it.
DbErrno check_xdata(Database &db, const std::vector<Group> &xdata)
{
    Table *apps = db.find_table("APPID");
    for (const Group &g : xdata)
        if (g.code == 1001 && (!apps || !apps->find(g.text)))
            return errno_bad_field;
    return xdata_size(xdata) > xdata_limit ? errno_out_of_range : errno_none;
}

// The layer a record goes on, made when the table lacks it, as the host
// does for entmod and entmake.
DbErrno use_layer(Database &db, const std::string &name)
{
    if (!valid_layer_name(name))
        return errno_bad_layer;
    Table &layers = db.table("LAYER");
    if (!layers.find(name))
        db.put_record(layers, {name, 0, {Group::whole(70, 0), Group::whole(62, 7),
                                         Group::str(6, "CONTINUOUS")}});
    return errno_none;
}

std::string string_var(const char *name, const char *fallback)
{
    resbuf rb{};
    if (ads_getvar(name, &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring)
        return fallback;
    std::string value = rb.resval.rstring;
    acad_free(rb.resval.rstring);
    return value;
}

double real_var(const char *name, double fallback)
{
    resbuf rb{};
    if (ads_getvar(name, &rb) != RTNORM)
        return fallback;
    if (rb.restype == RTREAL)
        return rb.resval.rreal;
    if (rb.restype == RTSHORT)
        return rb.resval.rint;
    return fallback;
}

// entmake's defaults that depend on the session: style, height and the
// style's shape of the letters.
void fill_make_defaults(const std::string &type, std::vector<Group> &groups)
{
    if (!is_text_type(type) && type != "MTEXT")
        return;
    if (!find_group(groups, 7))
        groups.push_back(Group::str(7, string_var("TEXTSTYLE", "STANDARD")));
    std::optional<TextStyle> style = find_style(find_group(groups, 7)->text);
    if (!style)
        return;  // refused by check_record
    if (!find_group(groups, 40))
        groups.push_back(Group::num(40, style->fixed_height > 0 ? style->fixed_height
                                                                : real_var("TEXTSIZE", 0.2)));
    if (type == "MTEXT")
        return;
    if (!find_group(groups, 41))
        groups.push_back(Group::num(41, style->width_factor));
    if (!find_group(groups, 51))
        groups.push_back(Group::num(51, style->oblique));
    if (!find_group(groups, 71))
        groups.push_back(Group::whole(71, style->generation));
}

// Complex entities and block definitions waiting for their closing record.
struct PendingInsert {
    Entity insert;             // the INSERT or POLYLINE
    std::vector<Entity> subs;  // its ATTRIBs or VERTEXes, then the SEQEND
};
struct PendingBlock {
    Block block;
    // Entities in order; for an INSERT's ATTRIBs and SEQEND, second is true.
    std::vector<std::pair<Entity, bool>> entities;
};
struct MakeState {
    long generation = 0;  // the drawing the pending records belong to
    std::optional<PendingInsert> insert;
    std::optional<PendingBlock> block;
    std::string completed_block;  // the name of the last definition an ENDBLK completed
    long anonymous = 0;           // the last *U number given
};

MakeState &make_state()
{
    static MakeState state;
    long g = database().generation();
    if (state.generation != g) {
        state = MakeState{};
        state.generation = g;
    }
    return state;
}

// Puts a finished complex entity where it belongs: the drawing, or the
// block definition being made.  The main entity when it went into the
// drawing, else null.
Entity *place_complex(Database &db, MakeState &st, PendingInsert complex)
{
    if (st.block) {
        st.block->entities.emplace_back(std::move(complex.insert), false);
        for (Entity &s : complex.subs)
            st.block->entities.emplace_back(std::move(s), true);
        return nullptr;
    }
    Entity *insert = db.add_entity(std::move(complex.insert));
    for (Entity &s : complex.subs)
        db.add_entity(std::move(s), nullptr, insert->id);
    return insert;
}

int make_block_start(Database &db, MakeState &st, ParsedList &p)
{
    const Group *name = find_group(p.groups, 2);
    const Group *flags = find_group(p.groups, 70);
    std::string block_name = name ? name->text : std::string();
    // An anonymous block ("*U" with flag 1) gets the next free *Un.
    if (upper(block_name) == "*U" && flags && (flags->integer & 1)) {
        do
            block_name = "*U" + std::to_string(++st.anonymous);
        while (db.find_block(block_name));
    }
    if (block_name.empty() || db.find_block(block_name) || st.block)
        return refuse(errno_bad_block);
    st.insert.reset();
    PendingBlock pb;
    pb.block.name = block_name;
    pb.block.layer = p.has_layer ? p.layer : "0";
    for (const Group &g : p.groups) {
        if (g.code == 2)
            continue;
        if (g.code == 70)
            pb.block.flags = static_cast<int>(g.integer);
        else if (g.code == 10)
            std::copy(g.real, g.real + 3, pb.block.base);
        else
            pb.block.groups.push_back(g);
    }
    st.block = std::move(pb);
    return RTNORM;
}

int make_block_end(Database &db, MakeState &st)
{
    if (!st.block)
        return refuse(errno_bad_entity_type);
    st.insert.reset();
    PendingBlock pb = std::move(*st.block);
    st.block.reset();
    if (!handles_for(db, 2 + pb.entities.size()))
        return refuse(errno_out_of_range);
    Block *block = db.add_block(std::move(pb.block));
    if (!block)
        return refuse(errno_bad_block);
    EntityId last_main = 0;
    for (auto &[entity, is_sub] : pb.entities) {
        Entity *added = db.add_entity(std::move(entity), block, is_sub ? last_main : 0);
        if (!is_sub)
            last_main = added->id;
    }
    st.completed_block = block->name;
    return RTNORM;
}

bool is_object_type(const std::string &t) { return t == "DICTIONARY" || t == "XRECORD" || t == "GROUP"; }

bool is_table_type(const std::string &t)
{
    for (const char *name : {"LAYER", "LTYPE", "STYLE", "APPID", "DIMSTYLE", "VIEW", "UCS"})
        if (t == name)
            return true;
    return false;
}

// entmake of a symbol table record: a new entry with the host's defaults
// for what the list leaves out; an entry of that name already there is
// refused, as the host never replaces one this way.
int make_table_record(Database &db, const ParsedList &p)
{
    const Group *name = find_group(p.groups, 2);
    if (!name || !valid_symbol_name(name->text, false))
        return refuse(errno_bad_field);
    Table &table = db.table(p.type);
    if (table.find(name->text))
        return refuse(errno_bad_field);
    std::vector<Group> groups;
    for (const Group &g : p.groups)
        if (g.code != 2 && g.code != 5 && g.code != 100 && g.code != 330 && g.code != 102 && g.code >= 0)
            groups.push_back(g);
    auto fill = [&](Group g) {
        if (!find_group(groups, g.code))
            groups.push_back(std::move(g));
    };
    fill(Group::whole(70, 0));
    if (p.type == "LAYER") {
        fill(Group::whole(62, 7));
        fill(Group::str(6, "CONTINUOUS"));
        const Group *color = find_group(groups, 62);
        if (color->integer == 0 || color->integer < -255 || color->integer > 255)
            return refuse(errno_bad_field);
        Table *ltypes = db.find_table("LTYPE");
        if (ltypes && !ltypes->find(find_group(groups, 6)->text))
            return refuse(errno_bad_linetype);
    } else if (p.type == "LTYPE") {
        long dashes = 0;
        double length = 0;
        for (const Group &g : groups)
            if (g.code == 49) {
                ++dashes;
                length += std::fabs(g.real[0]);
            }
        fill(Group::str(3, ""));
        fill(Group::whole(72, 65));
        fill(Group::whole(73, dashes));
        fill(Group::num(40, length));
    } else if (p.type == "STYLE") {
        groups = complete_style_groups(groups);
    }
    return db.put_record(table, {name->text, 0, std::move(groups)}) ? RTNORM : refuse(errno_bad_field);
}

// Whether a sub-entity fits the complex entity waiting for it: ATTRIBs an
// INSERT, VERTEXes a POLYLINE, a SEQEND either.
bool fits(const std::string &sub, const PendingInsert &complex)
{
    if (sub == "SEQEND")
        return true;
    return (sub == "ATTRIB") == (complex.insert.type == "INSERT");
}

}  // namespace

extern "C" int ads_entmod(const struct resbuf *list)
{
    Database &db = database();
    if (!list)
        return refuse(errno_bad_field);
    const resbuf *name = list;
    while (name && name->restype != -1)
        name = name->rbnext;
    if (!name)
        return refuse(errno_bad_name);
    if (Handle h = named_handle(db, name->resval.rlname))
        return modify_object(db, h, list);
    Entity *e = db.find(name->resval.rlname);
    ParsedList p = parse_list(db, list, e ? std::string_view(e->type) : std::string_view());
    if (!e)
        return refuse(errno_bad_name);
    if (e->deleted)
        return refuse(errno_deleted_entity);
    if (e->type == "SEQEND")
        return refuse(errno_seqend);
    if (p.has_type && p.type != e->type)
        return refuse(errno_type_change);
    if (p.has_handle && parse_handle(p.handle) != e->handle)
        return refuse(errno_handle_change);
    if (p.bad_field)
        return refuse(errno_bad_field);

    std::vector<Group> groups;
    if (e->type == "LWPOLYLINE" || !is_modelled_type(e->type)) {
        // Repeated groups (vertices, unknown records): the list is the record.
        groups = std::move(p.groups);
    } else {
        groups = std::move(p.groups);
        for (const Group &old : e->groups)
            if (old.code < 1000 && !find_group(groups, old.code))
                groups.push_back(old);
    }
    // Extended data: replaced when the list carries it, else kept.
    if (DbErrno err = check_xdata(db, p.xdata))
        return refuse(err);
    if (p.has_xdata) {
        for (Group &x : p.xdata)
            groups.push_back(std::move(x));
    } else {
        for (const Group &old : e->groups)
            if (old.code >= 1000)
                groups.push_back(old);
    }
    std::string layer = p.has_layer ? p.layer : e->layer;
    if (DbErrno err = check_record(db, e->type, groups))
        return refuse(err);
    if (DbErrno err = use_layer(db, layer))
        return refuse(err);
    db.replace(*e, std::move(layer), std::move(groups));
    return RTNORM;
}

namespace {

// ads_entmake and ads_entmakex: made gets the name of what the record put
// in place (the entity, the complex entity a SEQEND ended, the object,
// the table entry, the block an ENDBLK ended), {0, 0} when it only waits
// for more.
int make(const struct resbuf *list, ads_name made)
{
    Database &db = database();
    MakeState &st = make_state();
    made[0] = made[1] = 0;
    if (!list) {
        // No list: the complex entity or block definition being made is
        // abandoned.
        st.insert.reset();
        st.block.reset();
        return RTNORM;
    }
    ParsedList p = parse_list(db, list);
    // The type leads the list (after the entity name, which is ignored).
    if (!p.has_type || !p.type_leads)
        return refuse(errno_bad_entity_type);
    if (p.bad_field)
        return refuse(errno_bad_field);
    if (p.type == "BLOCK")
        return make_block_start(db, st, p);
    if (p.type == "ENDBLK") {
        int rc = make_block_end(db, st);
        if (rc == RTNORM)
            if (Block *b = db.find_block(st.completed_block))
                handle_name(db, b->handle, made);
        return rc;
    }
    if (is_object_type(p.type)) {
        Handle h = make_object(db, list);
        if (!h)
            return refuse(errno_bad_field);
        handle_name(db, h, made);
        return RTNORM;
    }
    if (is_table_type(p.type)) {
        int rc = make_table_record(db, p);
        if (rc == RTNORM)
            if (const TableRecord *r = db.table(p.type).find(find_group(p.groups, 2)->text))
                handle_name(db, r->handle, made);
        return rc;
    }
    if (!is_modelled_type(p.type) && !is_corner_type(p.type))
        return refuse(errno_bad_entity_type);
    bool closes_complex = p.type == "ATTRIB" || p.type == "VERTEX" || p.type == "SEQEND";
    if (closes_complex && (!st.insert || !fits(p.type, *st.insert)))
        return refuse(errno_bad_entity_type);
    if (!closes_complex)
        st.insert.reset();  // an unfinished INSERT or POLYLINE is dropped

    Entity e;
    e.type = p.type;
    e.layer = p.has_layer ? p.layer : string_var("CLAYER", "0");
    e.groups = std::move(p.groups);
    if (DbErrno err = check_xdata(db, p.xdata))
        return refuse(err);
    for (Group &x : p.xdata)
        e.groups.push_back(std::move(x));
    fill_make_defaults(e.type, e.groups);
    if (is_corner_type(e.type)) {
        // Three corners at least; without a fourth the third closes it.
        for (int code : {10, 11, 12})
            if (!find_group(e.groups, code))
                return refuse(errno_bad_field);
        if (!find_group(e.groups, 13)) {
            Group fourth = *find_group(e.groups, 12);
            fourth.code = 13;
            e.groups.push_back(fourth);
        }
    }
    if (DbErrno err = check_record(db, e.type, e.groups))
        return refuse(err);
    if (DbErrno err = use_layer(db, e.layer))
        return refuse(err);

    if (closes_complex) {
        bool done = e.type == "SEQEND";
        st.insert->subs.push_back(std::move(e));
        if (done) {
            PendingInsert complex = std::move(*st.insert);
            st.insert.reset();
            if (!st.block && !handles_for(db, 1 + complex.subs.size()))
                return refuse(errno_out_of_range);
            if (Entity *main = place_complex(db, st, std::move(complex)))
                db.name_of(*main, made);
        }
        return RTNORM;
    }
    const Group *follows = find_group(e.groups, 66);
    if (e.type == "POLYLINE") {
        // Its vertices always follow.
        if (!follows)
            e.groups.insert(e.groups.begin(), Group::whole(66, 1));
        st.insert = PendingInsert{std::move(e), {}};
        return RTNORM;
    }
    if (e.type == "INSERT" && follows && follows->integer == 1) {
        st.insert = PendingInsert{std::move(e), {}};
        return RTNORM;
    }
    if (st.block) {
        st.block->entities.emplace_back(std::move(e), false);
    } else if (!handles_for(db, 1)) {
        return refuse(errno_out_of_range);
    } else if (Entity *added = db.add_entity(std::move(e))) {
        db.name_of(*added, made);
    }
    return RTNORM;
}

}  // namespace

extern "C" int ads_entmake(const struct resbuf *list)
{
    ads_name made;
    return make(list, made);
}

extern "C" int ads_entmakex(const struct resbuf *list, ads_name result)
{
    ads_name made;
    if (!result)
        return RTERROR;
    int rc = make(list, made);
    result[0] = made[0];
    result[1] = made[1];
    return rc;
}

namespace cad {

const std::string &completed_block_name() { return make_state().completed_block; }

}  // namespace cad
