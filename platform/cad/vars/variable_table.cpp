// The host's table of system variables: every variable's kind, scope,
// protection, range, DXF header code and new-drawing value, and the store of
// current values behind the host-internal interface.  Rows that a drawing
// saves come first, in the order of the DXF header.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <deque>
#include <vector>

#include "platform/cad/vars/value_rules.h"
#include "platform/cad/vars/variable_rows.h"
#include "platform/cad/vars/variables.h"

namespace cad {

VarValue VarValue::of_short(short v)
{
    VarValue x;
    x.kind = VarKind::Short;
    x.i = v;
    return x;
}

VarValue VarValue::of_real(double v)
{
    VarValue x;
    x.kind = VarKind::Real;
    x.r = v;
    return x;
}

VarValue VarValue::of_string(std::string v)
{
    VarValue x;
    x.kind = VarKind::String;
    x.s = std::move(v);
    return x;
}

VarValue VarValue::of_point2(double px, double py)
{
    VarValue x;
    x.kind = VarKind::Point2;
    x.p = {px, py, 0.0};
    return x;
}

VarValue VarValue::of_point3(const std::array<double, 3> &v)
{
    VarValue x;
    x.kind = VarKind::Point3;
    x.p = v;
    return x;
}

namespace {

using K = VarKind;
using S = VarScope;
constexpr bool RO = true;
constexpr bool RW = false;
constexpr double far_away = 1e20;
using namespace rows;

// A range of short.  No range: any short is accepted.
constexpr double any_lo = 0.0, any_hi = 0.0;

std::vector<VarInfo> builtin_rows()
{
    return {
        // Saved with the drawing, in the order of the DXF header.
        row_string("DWGCODEPAGE", S::Drawing, RO, 3, "ANSI_1256"),
        row_point3("INSBASE", S::Drawing, RW, 10, 0, 0, 0),
        row_point3("EXTMIN", S::Drawing, RO, 10, far_away, far_away, far_away),
        row_point3("EXTMAX", S::Drawing, RO, 10, -far_away, -far_away, -far_away),
        row_point2("LIMMIN", S::Drawing, RW, 10, 0, 0),
        row_point2("LIMMAX", S::Drawing, RW, 10, 12, 9),
        row_short("ORTHOMODE", S::Drawing, RW, 70, 0, 0, 1),
        row_short("REGENMODE", S::Drawing, RW, 70, 1, 0, 1),
        row_short("FILLMODE", S::Drawing, RW, 70, 1, 0, 1),
        row_short("QTEXTMODE", S::Drawing, RW, 70, 0, 0, 1),
        row_short("MIRRTEXT", S::Drawing, RW, 70, 1, 0, 1),
        row_real("LTSCALE", S::Drawing, RW, 40, 1.0, true),
        row_short("OSMODE", S::Drawing, RW, 70, 0, 0, 4095),
        row_short("ATTMODE", S::Drawing, RW, 70, 1, 0, 2),
        row_real("TEXTSIZE", S::Drawing, RW, 40, 0.2, true),
        row_string("TEXTSTYLE", S::Drawing, RW, 7, "STANDARD"),
        row_string("CLAYER", S::Drawing, RW, 8, "0"),
        row_short("DIMZIN", S::Drawing, RW, 70, 0, 0, 15),
        row_short("LUNITS", S::Drawing, RW, 70, 2, 1, 5),
        row_short("LUPREC", S::Drawing, RW, 70, 4, 0, 8),
        row_short("AUNITS", S::Drawing, RW, 70, 0, 0, 4),
        row_short("AUPREC", S::Drawing, RW, 70, 0, 0, 8),
        row_short("ATTREQ", S::Drawing, RW, 70, 1, 0, 1),
        row_short("ATTDIA", S::Drawing, RW, 70, 0, 0, 1),
        row_real("ELEVATION", S::Drawing, RW, 40, 0.0),
        row_short("LIMCHECK", S::Drawing, RW, 70, 0, 0, 1),
        row_real("THICKNESS", S::Drawing, RW, 40, 0.0),
        row_short("PDMODE", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_real("PDSIZE", S::Drawing, RW, 40, 0.0),
        row_string("UCSNAME", S::Drawing, RO, 2, ""),
        row_point3("UCSORG", S::Drawing, RO, 10, 0, 0, 0),
        row_point3("UCSXDIR", S::Drawing, RO, 10, 1, 0, 0),
        row_point3("UCSYDIR", S::Drawing, RO, 10, 0, 1, 0),
        row_short("WORLDVIEW", S::Drawing, RW, 70, 1, 0, 1),
        row_real("ANGBASE", S::Drawing, RW, 50, 0.0),
        row_short("ANGDIR", S::Drawing, RW, 70, 0, 0, 1),
        row_short("UNITMODE", S::Drawing, RW, 70, 0, 0, 1),
        row_short("USERI1", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_short("USERI2", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_short("USERI3", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_short("USERI4", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_short("USERI5", S::Drawing, RW, 70, 0, any_lo, any_hi),
        row_real("USERR1", S::Drawing, RW, 40, 0.0),
        row_real("USERR2", S::Drawing, RW, 40, 0.0),
        row_real("USERR3", S::Drawing, RW, 40, 0.0),
        row_real("USERR4", S::Drawing, RW, 40, 0.0),
        row_real("USERR5", S::Drawing, RW, 40, 0.0),

        // Kept with the drawing's view but not in its header.
        row_point3("VIEWCTR", S::Drawing, RO, 0, 6.0, 4.5, 0.0),
        row_real("VIEWSIZE", S::Drawing, RO, 0, 9.0),
        row_point3("VIEWDIR", S::Drawing, RO, 0, 0, 0, 1),
        row_real("VIEWTWIST", S::Drawing, RO, 0, 0.0),
        row_point3("TARGET", S::Drawing, RO, 0, 0, 0, 0),

        // Not saved: back to the default in every drawing.
        row_short("CMDECHO", S::Session, RW, 0, 1, 0, 1),
        row_short("CMDACTIVE", S::Session, RO, 0, 0, 0, 255),
        row_short("ERRNO", S::Session, RW, 0, 0, any_lo, any_hi),
        row_short("UNDOCTL", S::Session, RO, 0, 5, 0, 31),
        row_short("TEXTEVAL", S::Session, RW, 0, 0, 0, 1),
        row_short("HIGHLIGHT", S::Session, RW, 0, 1, 0, 1),
        row_short("MENUECHO", S::Session, RW, 0, 0, 0, 15),
        row_short("EXPERT", S::Session, RW, 0, 0, 0, 5),
        row_short("DBMOD", S::Session, RO, 0, 0, 0, 31),
        row_short("WORLDUCS", S::Session, RO, 0, 1, 0, 1),
        row_short("DWGTITLED", S::Session, RO, 0, 0, 0, 1),
        row_point3("LASTPOINT", S::Session, RW, 0, 0, 0, 0),
        row_point2("SCREENSIZE", S::Session, RO, 0, 800, 600),
        row_string("CMDNAMES", S::Session, RO, 0, ""),
        row_string("INSNAME", S::Session, RW, 0, ""),
        row_string("USERS1", S::Session, RW, 0, ""),
        row_string("USERS2", S::Session, RW, 0, ""),
        row_string("USERS3", S::Session, RW, 0, ""),
        row_string("USERS4", S::Session, RW, 0, ""),
        row_string("USERS5", S::Session, RW, 0, ""),
        row_string("DWGNAME", S::Session, RO, 0, "Drawing.dwg"),
        row_string("DWGPREFIX", S::Session, RO, 0, ""),  // the current folder, at reset
        row_string("ACADVER", S::Session, RO, 0, "14.01"),
        row_string("SYSCODEPAGE", S::Session, RO, 0, "ANSI_1256"),
        row_string("PLATFORM", S::Session, RO, 0, "Microsoft Windows NT Version 4.00 (x86)"),

        // The user's settings.
        row_short("FILEDIA", S::Profile, RW, 0, 1, 0, 1),
        row_short("CMDDIA", S::Profile, RW, 0, 1, 0, 1),
        row_short("PICKBOX", S::Profile, RW, 0, 3, 0, 50),
        row_string("ACADPREFIX", S::Profile, RO, 0, ""),
    };
}

struct Entry {
    VarInfo info;
    VarValue value;
};

std::string upper(std::string_view name)
{
    std::string s(name);
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string current_folder()
{
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec || dir.empty())
        return "";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

VarValue initial_value(const VarInfo &info)
{
    if (info.name == "DWGPREFIX")
        return VarValue::of_string(current_folder());
    return info.initial;
}

class Table {
public:
    Table()
    {
        for (VarInfo &info : builtin_rows())
            add(std::move(info));
        for (VarInfo &info : drafting_rows())
            add(std::move(info));
    }

    bool add(VarInfo info)
    {
        info.name = upper(info.name);
        if (index_.count(info.name))
            return false;
        index_[info.name] = entries_.size();
        VarValue v = initial_value(info);
        entries_.push_back({std::move(info), std::move(v)});
        return true;
    }

    Entry *find(std::string_view name)
    {
        auto it = index_.find(upper(name));
        return it == index_.end() ? nullptr : &entries_[it->second];
    }

    std::deque<Entry> &entries() { return entries_; }
    const std::map<std::string, std::size_t> &index() const { return index_; }

private:
    std::deque<Entry> entries_;                 // table order
    std::map<std::string, std::size_t> index_;  // name order
};

Table &table()
{
    static Table t;
    return t;
}

bool in_range(const VarInfo &info, double v)
{
    if (info.positive && !(v > 0.0))
        return false;
    if (info.min < info.max && (v < info.min || v > info.max))
        return false;
    return true;
}

}  // namespace

// Conversion of a value to the variable's own kind, with its checks: the one
// rule both the host and ads_setvar apply.
std::optional<VarValue> coerce_value(const VarInfo &info, const VarValue &value)
{
    VarValue v;
    v.kind = info.kind;
    switch (info.kind) {
    case K::Short:
        if (value.kind != K::Short || !in_range(info, value.i))
            return std::nullopt;
        v.i = value.i;
        break;
    case K::Real:
        if (value.kind == K::Short)
            v.r = value.i;
        else if (value.kind == K::Real)
            v.r = value.r;
        else
            return std::nullopt;
        if (!std::isfinite(v.r) || !in_range(info, v.r))
            return std::nullopt;
        break;
    case K::String:
        if (value.kind != K::String)
            return std::nullopt;
        v.s = value.s;
        break;
    case K::Point2:
    case K::Point3:
        if (value.kind != K::Point2 && value.kind != K::Point3)
            return std::nullopt;
        v.p = value.p;
        if (info.kind == K::Point2 || value.kind == K::Point2)
            v.p[2] = 0.0;
        break;
    }
    return v;
}

const VarInfo *variable_info(std::string_view name)
{
    Entry *e = table().find(name);
    return e ? &e->info : nullptr;
}

std::optional<VarValue> variable(std::string_view name)
{
    Entry *e = table().find(name);
    if (!e)
        return std::nullopt;
    if (e->info.computed)
        return e->info.computed();
    return e->value;
}

short var_short(std::string_view name, short fallback)
{
    Entry *e = table().find(name);
    return e && e->value.kind == K::Short ? e->value.i : fallback;
}

double var_real(std::string_view name, double fallback)
{
    Entry *e = table().find(name);
    if (!e)
        return fallback;
    if (e->info.computed)
        return e->info.computed().r;
    if (e->value.kind == K::Real)
        return e->value.r;
    if (e->value.kind == K::Short)
        return e->value.i;
    return fallback;
}

std::string var_string(std::string_view name, std::string_view fallback)
{
    Entry *e = table().find(name);
    if (e && e->info.computed)
        return e->info.computed().s;
    return e && e->value.kind == K::String ? e->value.s : std::string(fallback);
}

std::array<double, 3> var_point(std::string_view name)
{
    Entry *e = table().find(name);
    if (e && (e->value.kind == K::Point2 || e->value.kind == K::Point3))
        return e->value.p;
    return {0.0, 0.0, 0.0};
}

namespace {

// WORLDUCS follows the UCS: 1 while it is the world's.
void update_worlducs()
{
    Entry *w = table().find("WORLDUCS");
    if (!w)
        return;
    bool world = var_point("UCSORG") == std::array<double, 3>{0, 0, 0} &&
                 var_point("UCSXDIR") == std::array<double, 3>{1, 0, 0} &&
                 var_point("UCSYDIR") == std::array<double, 3>{0, 1, 0};
    w->value.i = world ? 1 : 0;
}

}  // namespace

bool set_var(std::string_view name, const VarValue &value)
{
    Entry *e = table().find(name);
    if (!e)
        return false;
    std::optional<VarValue> v = coerce_value(e->info, value);
    if (!v)
        return false;
    e->value = std::move(*v);
    if (e->info.name.starts_with("UCS") && e->info.kind == K::Point3)
        update_worlducs();
    return true;
}

bool set_var_short(std::string_view name, short value)
{
    return set_var(name, VarValue::of_short(value));
}

bool set_var_real(std::string_view name, double value)
{
    return set_var(name, VarValue::of_real(value));
}

bool set_var_string(std::string_view name, std::string_view value)
{
    return set_var(name, VarValue::of_string(std::string(value)));
}

bool set_var_point(std::string_view name, const std::array<double, 3> &value)
{
    return set_var(name, VarValue::of_point3(value));
}

void mark_database_modified(short bits)
{
    if (Entry *e = table().find("DBMOD"))
        e->value.i = static_cast<short>((e->value.i | bits) & 31);
}

void clear_database_modified()
{
    if (Entry *e = table().find("DBMOD"))
        e->value.i = 0;
}

void reset_variables(bool with_profile)
{
    for (Entry &e : table().entries())
        if (with_profile || e.info.scope != S::Profile)
            e.value = initial_value(e.info);
}

bool define_variable(const VarInfo &info)
{
    if (info.name.empty() || coerce_value(info, info.initial) == std::nullopt)
        return false;
    return table().add(info);
}

void for_each_variable(const std::function<void(const VarInfo &, const VarValue &)> &fn)
{
    Table &t = table();
    for (const auto &[name, i] : t.index()) {
        const Entry &e = t.entries()[i];
        fn(e.info, e.info.computed ? e.info.computed() : e.value);
    }
}

void for_each_saved_variable(const std::function<void(const VarInfo &, const VarValue &)> &fn)
{
    for (const Entry &e : table().entries())
        if (e.info.dxf_code != 0)
            fn(e.info, e.value);
}

}  // namespace cad
