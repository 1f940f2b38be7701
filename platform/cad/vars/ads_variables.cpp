// ads_getvar and ads_setvar: the application's door to the system variables.
// Reads hand strings out in host memory (the caller frees them with
// acad_free).  Writes refuse unknown and read-only variables, values of
// another type and values out of range, all with RTERROR and no message (an
// AutoLISP caller prints its own).  Leniency as AutoLISP's setvar has it: a
// real variable takes an integer (RTSHORT or RTLONG) and an angle type, an
// integer variable an RTLONG that fits its range, a 3D point variable a 2D
// point (Z 0), a 2D point variable a 3D one (Z dropped).  TEXTSTYLE must
// name an existing text style and CLAYER an existing layer that is not
// frozen, DIMTXSTY an existing text style, CELTYPE an existing linetype (or
// BYLAYER, BYBLOCK); the table's own spelling of the name is stored.  CECOLOR
// takes BYLAYER, BYBLOCK, a number 1-255 or a standard colour's name and
// keeps the number.  Writing a
// variable the drawing saves marks the drawing's variables modified (DBMOD 4).
#include <climits>
#include <cstring>
#include <string>

#include "host/ads.h"
#include "platform/cad/vars/value_rules.h"
#include "platform/cad/vars/variables.h"

namespace {

std::optional<cad::VarValue> value_of(const resbuf &rb)
{
    switch (rb.restype) {
    case RTSHORT: return cad::VarValue::of_short(rb.resval.rint);
    case RTLONG:
        if (rb.resval.rlong < SHRT_MIN || rb.resval.rlong > SHRT_MAX)
            return cad::VarValue::of_real(static_cast<double>(rb.resval.rlong));
        return cad::VarValue::of_short(static_cast<short>(rb.resval.rlong));
    case RTREAL: case RTANG: case RTORINT: return cad::VarValue::of_real(rb.resval.rreal);
    case RTSTR:
        if (!rb.resval.rstring)
            return std::nullopt;
        return cad::VarValue::of_string(rb.resval.rstring);
    case RTPOINT: return cad::VarValue::of_point2(rb.resval.rpoint[0], rb.resval.rpoint[1]);
    case RT3DPOINT:
        return cad::VarValue::of_point3(
            {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]});
    default: return std::nullopt;
    }
}

// The name of a table entry as the table spells it, when the entry exists
// and is usable: not frozen, for a layer.
std::optional<std::string> table_entry_name(const char *table, const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    resbuf *entry = ads_tblsearch(table, name.c_str(), 0);
    if (!entry)
        return std::nullopt;
    std::optional<std::string> found = name;
    bool is_layer = std::strcmp(table, "LAYER") == 0;
    for (const resbuf *rb = entry; rb; rb = rb->rbnext) {
        if (rb->restype == 2 && rb->resval.rstring)
            found = std::string(rb->resval.rstring);
        if (is_layer && rb->restype == 70 && (rb->resval.rint & 1))
            found = std::nullopt;
    }
    ads_relrb(entry);
    return found;
}

std::string cad_upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// CECOLOR as the host keeps it: BYLAYER, BYBLOCK or a colour number 1-255,
// from those or a standard colour's name.
std::optional<std::string> color_value(const std::string &given)
{
    static const char *names[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
    std::string u = cad_upper(given);
    if (u == "BYLAYER" || u == "BYBLOCK")
        return u;
    for (int i = 0; i < 7; ++i)
        if (u == names[i])
            return std::to_string(i + 1);
    if (u.empty() || u.size() > 3 || u.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int n = std::stoi(u);
    if (n == 0)
        return std::string("BYBLOCK");
    if (n == 256)
        return std::string("BYLAYER");
    if (n < 1 || n > 255)
        return std::nullopt;
    return std::to_string(n);
}

}  // namespace

extern "C" int ads_getvar(const char *sym, struct resbuf *result)
{
    if (!sym || !result)
        return RTERROR;
    std::optional<cad::VarValue> v = cad::variable(sym);
    if (!v)
        return RTERROR;
    switch (v->kind) {
    case cad::VarKind::Short:
        result->restype = RTSHORT;
        result->resval.rint = v->i;
        break;
    case cad::VarKind::Real:
        result->restype = RTREAL;
        result->resval.rreal = v->r;
        break;
    case cad::VarKind::String: {
        char *s = acad__strdup(v->s.c_str());
        if (!s)
            return RTERROR;
        result->restype = RTSTR;
        result->resval.rstring = s;
        break;
    }
    case cad::VarKind::Point2:
    case cad::VarKind::Point3:
        result->restype = v->kind == cad::VarKind::Point2 ? RTPOINT : RT3DPOINT;
        for (int k = 0; k < 3; ++k)
            result->resval.rpoint[k] = v->p[k];
        if (v->kind == cad::VarKind::Point2)
            result->resval.rpoint[2] = 0.0;
        break;
    }
    return RTNORM;
}

extern "C" int ads_setvar(const char *sym, const struct resbuf *val)
{
    if (!sym || !val)
        return RTERROR;
    const cad::VarInfo *info = cad::variable_info(sym);
    if (!info || info->read_only)
        return RTERROR;
    std::optional<cad::VarValue> given = value_of(*val);
    if (!given)
        return RTERROR;
    std::optional<cad::VarValue> v = cad::coerce_value(*info, *given);
    if (!v)
        return RTERROR;
    if (info->name == "TEXTSTYLE" || info->name == "CLAYER" || info->name == "DIMTXSTY") {
        std::optional<std::string> name =
            table_entry_name(info->name == "CLAYER" ? "LAYER" : "STYLE", v->s);
        if (!name)
            return RTERROR;
        v->s = *name;
    }
    if (info->name == "CELTYPE") {
        std::string upper = cad_upper(v->s);
        if (upper == "BYLAYER" || upper == "BYBLOCK") {
            v->s = upper;
        } else {
            std::optional<std::string> name = table_entry_name("LTYPE", v->s);
            if (!name)
                return RTERROR;
            v->s = *name;
        }
    }
    if (info->name == "CECOLOR") {
        std::optional<std::string> color = color_value(v->s);
        if (!color)
            return RTERROR;
        v->s = *color;
    }
    std::string name = info->name;  // the table entry may move when it is written
    bool saved = info->dxf_code != 0;
    if (!cad::set_var(name, *v))
        return RTERROR;
    if (saved)
        cad::mark_database_modified(4);
    return RTNORM;
}
