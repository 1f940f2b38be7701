// Built-ins over the screen and the host's surroundings: grread, the
// temporary graphics and texts (grdraw, grvecs, grtext, grclear, redraw),
// the menus (menucmd with its DIESEL expressions, menugroup), the view
// (setview, vports), the tablet's calibration, help, and acad_strlsort.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "host/ads.h"
#include "host/arx.h"
#include "host/owners.h"
#include "platform/cad/core/overlay.h"
#include "platform/cad/lisp/convert.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win32.h"

namespace cad::lisp {

namespace {

struct DisplayState {
    // Menu items' states as menucmd set them ("GROUP.ID" -> "~", "!." ...).
    std::map<std::string, std::string> item_states;
    // The tablet's calibration: three rows of the transformation and the
    // direction of its Z axis.
    double tablet[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
    std::map<std::string, std::vector<std::string>> function_help;  // "C:NAME" -> help file, topic, command
};

DisplayState &display()
{
    static DisplayState s;
    return s;
}

void point_arg(const Ref &v, double out[3])
{
    if (!as_point(v, out))
        fail(kBadArgType);
}

// (grread [track] [allkeys [curtype]]): (2 code) for a key, (3 point) for a
// pick.
Ref b_grread(const Args &a)
{
    refuse_while_dialog_shown();
    need_args(a, 0, 3);
    int track = a.size() > 0 && a[0] ? 1 : 0;
    if (a.size() > 1 && a[1])
        track |= as_int(a[1]);
    int type = 0;
    resbuf rb{};
    int rc = ads_grread(track, &type, &rb);
    if (rc == RTCAN)
        fail(kCancelled);
    if (rc != RTNORM)
        return nullptr;
    Ref value = rb.restype == RTSHORT ? make_int(rb.resval.rint) : point_value(rb.resval.rpoint, 3);
    return from_vector({make_int(type), value});
}

Ref b_grdraw(const Args &a)
{
    need_args(a, 3, 4);
    double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    point_arg(a[0], from);
    point_arg(a[1], to);
    int color = as_int(a[2]);
    int hl = a.size() == 4 && a[3] && !(a[3]->type == Type::Int && a[3]->integer == 0) ? 1 : 0;
    ads_grdraw(from, to, color, hl);
    return nullptr;
}

// (grvecs (color from to ... color from to ...) [matrix])
Ref b_grvecs(const Args &a)
{
    need_args(a, 1, 2);
    ChainBuilder chain;
    for (const Ref &v : to_vector(a[0])) {
        double p[3] = {0, 0, 0};
        if (v && v->type == Type::Int) {
            chain.add(RTSHORT)->resval.rint = static_cast<short>(v->integer);
        } else if (int dims = as_point(v, p)) {
            std::memcpy(chain.add(dims == 2 ? RTPOINT : RT3DPOINT)->resval.rpoint, p, sizeof p);
        } else {
            fail(kBadArgType);
        }
    }
    ads_matrix m = {};
    bool has_matrix = a.size() == 2 && a[1];
    if (has_matrix) {
        Args rows = to_vector(a[1]);
        if (rows.size() != 4)
            fail(kBadArgType);
        for (int r = 0; r < 4; ++r) {
            Args row = to_vector(rows[r]);
            if (row.size() != 4)
                fail(kBadArgType);
            for (int c = 0; c < 4; ++c)
                m[r][c] = as_number(row[c]);
        }
    }
    ListOwner list = chain.take();
    if (ads_grvecs(list.get(), has_matrix ? m : nullptr) != RTNORM)
        fail(kBadArgType);
    return nullptr;
}

// (grtext [box text [highlight]]): the text written, nil for a box that is
// not there; no arguments bring the standard texts back.
Ref b_grtext(const Args &a)
{
    need_args(a, 0, 3);
    if (a.empty()) {
        ads_grtext(-1, nullptr, 0);
        return nullptr;
    }
    need_args(a, 2, 3);
    int box = as_int(a[0]);
    const std::string &text = as_string(a[1]);
    int hl = a.size() == 3 && a[2] ? as_int(a[2]) : -1;
    return ads_grtext(box, text.c_str(), hl) == RTNORM ? a[1] : nullptr;
}

Ref b_grclear(const Args &a)
{
    need_args(a, 0, 0);
    ads_grclear();
    return nullptr;
}

// (redraw [ename [mode]]): without an entity the temporary graphics go.
Ref b_redraw(const Args &a)
{
    need_args(a, 0, 2);
    if (a.empty() || !a[0]) {
        clear_temporary_graphics();
        return nullptr;
    }
    if (a[0]->type != Type::Ename)
        fail(kBadArgType);
    int mode = a.size() == 2 && a[1] ? as_int(a[1]) : 1;
    ads_redraw(a[0]->name, mode);
    return nullptr;
}

// (menucmd string): "M=expression" evaluates DIESEL; "GROUP.ID=state" sets
// a menu item's state (~ grey, !. a check mark, "" plain) and "=?" asks it;
// "P1=*" and its kin open menus, which the stand-in has no screen for.
Ref b_menucmd(const Args &a)
{
    need_args(a, 1, 1);
    const std::string &command = as_string(a[0]);
    std::size_t eq = command.find('=');
    if (eq == std::string::npos)
        return nullptr;
    std::string target = upper_ascii(command.substr(0, eq));
    std::string value = command.substr(eq + 1);
    if (target == "M")
        return make_string(diesel_eval(value));
    if (target.size() > 1 && target.front() == 'G' && target.find('.') != std::string::npos) {
        std::string item = target.substr(1);
        auto &states = display().item_states;
        if (value == "?") {
            auto it = states.find(item);
            return make_string(it == states.end() ? std::string() : it->second);
        }
        states[item] = value;
    }
    return nullptr;
}

Ref b_menugroup(const Args &a)
{
    need_args(a, 1, 1);
    const std::string &name = as_string(a[0]);
    const auto &has = host_services().has_menu_group;
    return has && has(name) ? a[0] : nullptr;
}

// (setview description [vport]): a VIEW entry's groups (10 centre, 40
// height, 11 direction, 12 target, 50 twist) become the view.
Ref b_setview(const Args &a)
{
    need_args(a, 1, 2);
    if (a.size() == 2 && a[1] && as_int(a[1]) < 0)
        fail(kBadArgType);
    for (const Ref &item : to_vector(a[0])) {
        if (!is_cons(item) || !item->car || item->car->type != Type::Int)
            fail(kBadArgType);
        int code = item->car->integer;
        double p[3] = {0, 0, 0};
        const Ref &rest = item->cdr;
        switch (code) {
        case 10:
            if (!as_point(rest, p))
                fail(kBadArgType);
            set_var_point("VIEWCTR", {p[0], p[1], var_point("VIEWCTR")[2]});
            break;
        case 40: set_var_real("VIEWSIZE", as_number(rest)); break;
        case 11:
        case 12:
            if (!as_point(rest, p))
                fail(kBadArgType);
            set_var_point(code == 11 ? "VIEWDIR" : "TARGET", {p[0], p[1], p[2]});
            break;
        case 50: set_var_real("VIEWTWIST", as_number(rest)); break;
        default: break;
        }
    }
    mark_database_modified(16);
    return a[0];
}

// (vports): the one viewport of model space, its corners in screen
// fractions.
Ref b_vports(const Args &a)
{
    need_args(a, 0, 0);
    double lower[2] = {0, 0}, upper[2] = {1, 1};
    Ref corner1 = from_vector({make_real(lower[0]), make_real(lower[1])});
    Ref corner2 = from_vector({make_real(upper[0]), make_real(upper[1])});
    return from_vector({from_vector({make_int(var_short("CVPORT", 2)), corner1, corner2})});
}

// (tablet 0): the calibration; (tablet 1 row1 row2 row3 direction) sets it.
Ref b_tablet(const Args &a)
{
    need_args(a, 1, 5);
    std::int32_t code = as_int(a[0]);
    auto &t = display().tablet;
    if (code == 1) {
        need_args(a, 5, 5);
        double rows[4][3];
        for (int r = 0; r < 4; ++r)
            if (as_point(a[r + 1], rows[r]) != 3)
                fail(kBadArgType);
        std::memcpy(t, rows, sizeof rows);
    } else if (code != 0) {
        fail(kBadArgType);
    } else {
        need_args(a, 1, 1);
    }
    Args out = {make_int(code)};
    for (auto &row : t)
        out.push_back(point_value(row, 3));
    return from_vector(out);
}

// (acad_strlsort list): the strings in alphabetical order, letters of either
// case together; nil for a list holding anything but strings.
Ref b_acad_strlsort(const Args &a)
{
    need_args(a, 1, 1);
    if (!is_list(a[0]))
        fail(kBadArgType);
    Args items = to_vector(a[0]);
    for (const Ref &v : items)
        if (!v || v->type != Type::Str)
            return nullptr;
    std::stable_sort(items.begin(), items.end(), [](const Ref &x, const Ref &y) {
        std::string ux = upper_ascii(x->text), uy = upper_ascii(y->text);
        return ux != uy ? ux < uy : x->text < y->text;
    });
    return from_vector(items);
}

// (help [file [topic [command]]]): WinHelp on the file (acad.hlp when none
// is named) at the topic's keyword, or its contents; the file's name when
// the help opened.
Ref b_help(const Args &a)
{
    need_args(a, 0, 3);
    std::string file = a.size() > 0 && a[0] ? as_string(a[0]) : std::string();
    std::string topic = a.size() > 1 && a[1] ? as_string(a[1]) : std::string();
    std::string command = a.size() > 2 && a[2] ? upper_ascii(as_string(a[2])) : std::string();
    const std::string given = file;  // the value: "" for the host's own help
    if (file.empty())
        file = "acad.hlp";
    char found[ADS_MAX_PATH] = {};
    std::string path = file;
    if (ads_findfile(file.c_str(), found) == RTNORM) {
        found[ADS_MAX_PATH - 1] = '\0';
        path = found;
    }
    UINT how = HELP_CONTENTS;
    ULONG_PTR data = 0;
    if (command == "HELP_HELPONHELP") {
        how = HELP_HELPONHELP;
    } else if (!topic.empty()) {
        how = command == "HELP_PARTIALKEY" ? HELP_PARTIALKEY : HELP_KEY;
        data = reinterpret_cast<ULONG_PTR>(topic.c_str());
    }
    return WinHelpA(adsw_acadMainWnd(), path.c_str(), how, data) ? make_string(given) : nullptr;
}

Ref b_acad_helpdlg(const Args &a)
{
    need_args(a, 2, 2);
    return b_help({a[0], a[1]});
}

// (setfunhelp "c:name" [file [topic [command]]]): the help a request for
// help shows while the command runs.
Ref b_setfunhelp(const Args &a)
{
    need_args(a, 1, 4);
    std::string name = upper_ascii(as_string(a[0]));
    std::vector<std::string> help;
    for (std::size_t i = 1; i < a.size(); ++i)
        help.push_back(a[i] ? as_string(a[i]) : std::string());
    if (name.rfind("C:", 0) != 0)
        return nullptr;
    display().function_help[name] = std::move(help);
    return a[0];
}

const Builtin builtins[] = {
    {"GRREAD", b_grread, nullptr},           {"GRDRAW", b_grdraw, nullptr},
    {"GRVECS", b_grvecs, nullptr},           {"GRTEXT", b_grtext, nullptr},
    {"GRCLEAR", b_grclear, nullptr},         {"REDRAW", b_redraw, nullptr},
    {"MENUCMD", b_menucmd, nullptr},         {"MENUGROUP", b_menugroup, nullptr},
    {"SETVIEW", b_setview, nullptr},         {"VPORTS", b_vports, nullptr},
    {"TABLET", b_tablet, nullptr},           {"ACAD_STRLSORT", b_acad_strlsort, nullptr},
    {"HELP", b_help, nullptr},               {"ACAD_HELPDLG", b_acad_helpdlg, nullptr},
    {"SETFUNHELP", b_setfunhelp, nullptr},
};

}  // namespace

void install_display() { install(builtins); }

void reset_display() { display() = DisplayState{}; }

}  // namespace cad::lisp
