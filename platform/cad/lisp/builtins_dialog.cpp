// Built-ins over programmable dialogs: the ADS dialog functions as
// AutoLISP has them, and the host's file and colour dialogs (getfiled,
// acad_colordlg).
//
// The functions act on the current dialog: the last one new_dialog opened
// that has not ended.  A tile's action is an AutoLISP expression, kept here
// as text and evaluated when the dialog runs the action, with $key, $value,
// $reason, $data (the text client_data_tile gave the tile), $x and $y bound
// for the time of the call.  An error in an action ends every dialog and is
// raised again when start_dialog returns, as the host stops the program.
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "host/adsdlg.h"
#include "platform/cad/dialog/host_dialogs.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {

struct DialogActions {
    std::map<std::string, std::string> actions;      // key -> expression
    std::map<std::string, std::string> client_data;  // key -> text
    std::string default_action;
};

struct DialogState {
    std::vector<ads_hdlg> open;                  // current last
    std::vector<ads_hdlg> running;               // inside start_dialog
    std::map<ads_hdlg, DialogActions> actions;
    std::optional<Error> error;                  // raised by an action, not yet reported
};

DialogState &dialogs()
{
    static DialogState s;
    return s;
}

ads_hdlg current_dialog()
{
    auto &open = dialogs().open;
    return open.empty() ? nullptr : open.back();
}

void forget(ads_hdlg d)
{
    auto &open = dialogs().open;
    open.erase(std::remove(open.begin(), open.end(), d), open.end());
    dialogs().actions.erase(d);
}

// Runs a tile's expression with the callback's packet bound.
void run_expression(ads_callback_packet *p)
{
    DialogState &s = dialogs();
    auto it = s.actions.find(p->dialog);
    if (it == s.actions.end() || s.error)
        return;
    char key[TILE_STR_LIMIT] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    const DialogActions &acts = it->second;
    auto action = acts.actions.find(key);
    const std::string expression = action != acts.actions.end() ? action->second : acts.default_action;
    auto data = acts.client_data.find(key);
    Bindings bound;
    bound.bind(intern("$KEY"), make_string(key));
    bound.bind(intern("$VALUE"), make_string(p->value ? p->value : ""));
    bound.bind(intern("$REASON"), make_int(p->reason));
    bound.bind(intern("$DATA"), data != acts.client_data.end() ? make_string(data->second) : nullptr);
    bound.bind(intern("$X"), make_int(static_cast<std::int32_t>(p->x)));
    bound.bind(intern("$Y"), make_int(static_cast<std::int32_t>(p->y)));
    try {
        eval_text(expression);
    } catch (const Error &e) {
        s.error = e;
        ads_term_dialog();
    }
}

void lisp_action(ads_callback_packet *p) { run_expression(p); }

const std::string &key_arg(const Ref &v) { return as_string(v); }

}  // namespace

void refuse_while_dialog_shown()
{
    if (!dialogs().running.empty())
        fail(kRejected);
}

namespace {

Ref b_load_dialog(const Args &a)
{
    need_args(a, 1, 1);
    int id = -1;
    if (ads_load_dialog(as_string(a[0]).c_str(), &id) != RTNORM)
        return make_int(-1);
    return make_int(id);
}

Ref b_unload_dialog(const Args &a)
{
    need_args(a, 1, 1);
    ads_unload_dialog(as_int(a[0]));
    return nullptr;
}

// (new_dialog name dcl_id [action [screen-point]])
Ref b_new_dialog(const Args &a)
{
    need_args(a, 2, 4);
    const std::string &name = as_string(a[0]);
    int id = as_int(a[1]);
    std::string default_action = a.size() > 2 && a[2] ? as_string(a[2]) : std::string();
    int x = -1, y = -1;
    if (a.size() == 4 && a[3]) {
        double p[3];
        if (!as_point(a[3], p))
            fail(kBadArgType);
        x = static_cast<int>(p[0]);
        y = static_cast<int>(p[1]);
    }
    ads_hdlg d = nullptr;
    CLIENTFUNC def = default_action.empty() ? NULLCB : lisp_action;
    if (ads_new_positioned_dialog(name.c_str(), id, def, x, y, &d) != RTNORM)
        return nullptr;
    dialogs().open.push_back(d);
    dialogs().actions[d].default_action = default_action;
    return sym_t();
}

Ref b_start_dialog(const Args &a)
{
    need_args(a, 0, 0);
    ads_hdlg d = current_dialog();
    if (!d)
        return nullptr;
    int status = DLGCANCEL;
    dialogs().running.push_back(d);
    int rc = ads_start_dialog(d, &status);
    dialogs().running.pop_back();
    forget(d);
    // An action's error goes on up: through the action of an outer dialog,
    // which ends that dialog in turn, to the program.
    if (std::optional<Error> error = std::exchange(dialogs().error, std::nullopt))
        throw *error;
    if (rc == RTCAN)
        fail(kCancelled);
    return make_int(status);
}

// (done_dialog [status]): without a status, 1 from the accept tile's
// action and 0 from any other.  The value is where the dialog was shown.
Ref b_done_dialog(const Args &a)
{
    need_args(a, 0, 1);
    ads_hdlg d = current_dialog();
    int status = DLGCANCEL;
    if (!a.empty() && a[0]) {
        status = as_int(a[0]);
    } else {
        Ref key = intern("$KEY")->binding;
        status = key && key->type == Type::Str && key->text == "accept" ? DLGOK : DLGCANCEL;
    }
    int x = -1, y = -1;
    if (!d || ads_done_positioned_dialog(d, status, &x, &y) != RTNORM)
        return nullptr;
    const auto &running = dialogs().running;
    if (std::find(running.begin(), running.end(), d) == running.end())
        forget(d);  // ended before it was shown: it is gone
    return from_vector({make_int(x), make_int(y)});
}

Ref b_term_dialog(const Args &a)
{
    need_args(a, 0, 0);
    ads_term_dialog();
    return nullptr;
}

Ref b_action_tile(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &key = key_arg(a[0]);
    const std::string &expression = as_string(a[1]);
    ads_hdlg d = current_dialog();
    if (!d || ads_action_tile(d, key.c_str(), lisp_action) != RTNORM)
        return nullptr;
    dialogs().actions[d].actions[key] = expression;
    return sym_t();
}

Ref b_client_data_tile(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &key = key_arg(a[0]);
    const std::string &data = as_string(a[1]);
    ads_hdlg d = current_dialog();
    if (d && ads_client_data_tile(d, key.c_str(), nullptr) == RTNORM)
        dialogs().actions[d].client_data[key] = data;
    return nullptr;
}

Ref b_set_tile(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &key = key_arg(a[0]);
    const std::string &value = as_string(a[1]);
    ads_hdlg d = current_dialog();
    return d && ads_set_tile(d, key.c_str(), value.c_str()) == RTNORM ? a[1] : nullptr;
}

Ref b_get_tile(const Args &a)
{
    need_args(a, 1, 1);
    const std::string &key = key_arg(a[0]);
    char value[TILE_STR_LIMIT] = {};
    ads_hdlg d = current_dialog();
    if (!d || ads_get_tile(d, key.c_str(), value, sizeof value) != RTNORM)
        return nullptr;
    return make_string(value);
}

Ref b_get_attr(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &key = key_arg(a[0]);
    const std::string &attr = as_string(a[1]);
    char value[TILE_STR_LIMIT] = {};
    ads_hdlg d = current_dialog();
    if (!d || ads_get_attr(d, key.c_str(), attr.c_str(), value, sizeof value) != RTNORM)
        return nullptr;
    return make_string(value);
}

Ref b_mode_tile(const Args &a)
{
    need_args(a, 2, 2);
    const std::string &key = key_arg(a[0]);
    std::int32_t mode = as_int(a[1]);
    if (ads_hdlg d = current_dialog())
        ads_mode_tile(d, key.c_str(), static_cast<short>(mode));
    return nullptr;
}

// (start_list key [operation [index]]): the key, or nil.
Ref b_start_list(const Args &a)
{
    need_args(a, 1, 3);
    const std::string &key = key_arg(a[0]);
    std::int32_t operation = a.size() > 1 && a[1] ? as_int(a[1]) : LIST_NEW;
    std::int32_t index = a.size() > 2 && a[2] ? as_int(a[2]) : 0;
    ads_hdlg d = current_dialog();
    if (!d || ads_start_list(d, key.c_str(), static_cast<short>(operation), static_cast<short>(index)) != RTNORM)
        return nullptr;
    return a[0];
}

Ref b_add_list(const Args &a)
{
    need_args(a, 1, 1);
    return ads_add_list(as_string(a[0]).c_str()) == RTNORM ? a[0] : nullptr;
}

Ref b_end_list(const Args &a)
{
    need_args(a, 0, 0);
    ads_end_list();
    return nullptr;
}

Ref b_start_image(const Args &a)
{
    need_args(a, 1, 1);
    const std::string &key = key_arg(a[0]);
    ads_hdlg d = current_dialog();
    return d && ads_start_image(d, key.c_str()) == RTNORM ? a[0] : nullptr;
}

short short_arg(const Ref &v) { return static_cast<short>(as_int(v)); }

// fill_image and vector_image: five integers, the last the colour, which
// is the value.
Ref drawn(const Args &a, int (*draw)(short, short, short, short, short))
{
    need_args(a, 5, 5);
    short v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = short_arg(a[i]);
    return draw(v[0], v[1], v[2], v[3], v[4]) == RTNORM ? a[4] : nullptr;
}

Ref b_fill_image(const Args &a) { return drawn(a, ads_fill_image); }
Ref b_vector_image(const Args &a) { return drawn(a, ads_vector_image); }

Ref b_slide_image(const Args &a)
{
    need_args(a, 5, 5);
    short v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = short_arg(a[i]);
    const std::string &slide = as_string(a[4]);
    return ads_slide_image(v[0], v[1], v[2], v[3], slide.c_str()) == RTNORM ? a[4] : nullptr;
}

Ref b_end_image(const Args &a)
{
    need_args(a, 0, 0);
    ads_end_image();
    return nullptr;
}

Ref dimension(const Args &a, bool width)
{
    need_args(a, 1, 1);
    const std::string &key = key_arg(a[0]);
    short cx = 0, cy = 0;
    ads_hdlg d = current_dialog();
    if (!d || ads_dimensions_tile(d, key.c_str(), &cx, &cy) != RTNORM)
        return nullptr;
    return make_int(width ? cx : cy);
}

Ref b_dimx_tile(const Args &a) { return dimension(a, true); }
Ref b_dimy_tile(const Args &a) { return dimension(a, false); }

// (getfiled title default extension flags)
Ref b_getfiled(const Args &a)
{
    need_args(a, 4, 4);
    const std::string &title = as_string(a[0]);
    const std::string &default_name = as_string(a[1]);
    const std::string &extension = as_string(a[2]);
    std::int32_t flags = as_int(a[3]);
    std::optional<std::string> chosen = dialog::file_dialog(title, default_name, extension, flags);
    return chosen ? make_string(*chosen) : nullptr;
}

// (acad_colordlg color [flag]): flag nil leaves out BYLAYER and BYBLOCK.
Ref b_acad_colordlg(const Args &a)
{
    need_args(a, 1, 2);
    std::int32_t color = as_int(a[0]);
    bool special = a.size() < 2 || a[1];
    if (color < 0 || color > 256)
        fail(kBadArgType);
    std::optional<int> chosen = dialog::color_dialog(color, special);
    return chosen ? make_int(*chosen) : nullptr;
}

const Builtin builtins[] = {
    {"LOAD_DIALOG", b_load_dialog, nullptr},       {"UNLOAD_DIALOG", b_unload_dialog, nullptr},
    {"NEW_DIALOG", b_new_dialog, nullptr},         {"START_DIALOG", b_start_dialog, nullptr},
    {"DONE_DIALOG", b_done_dialog, nullptr},       {"TERM_DIALOG", b_term_dialog, nullptr},
    {"ACTION_TILE", b_action_tile, nullptr},       {"CLIENT_DATA_TILE", b_client_data_tile, nullptr},
    {"SET_TILE", b_set_tile, nullptr},             {"GET_TILE", b_get_tile, nullptr},
    {"GET_ATTR", b_get_attr, nullptr},             {"MODE_TILE", b_mode_tile, nullptr},
    {"START_LIST", b_start_list, nullptr},         {"ADD_LIST", b_add_list, nullptr},
    {"END_LIST", b_end_list, nullptr},             {"START_IMAGE", b_start_image, nullptr},
    {"FILL_IMAGE", b_fill_image, nullptr},         {"VECTOR_IMAGE", b_vector_image, nullptr},
    {"SLIDE_IMAGE", b_slide_image, nullptr},       {"END_IMAGE", b_end_image, nullptr},
    {"DIMX_TILE", b_dimx_tile, nullptr},           {"DIMY_TILE", b_dimy_tile, nullptr},
    {"GETFILED", b_getfiled, nullptr},             {"ACAD_COLORDLG", b_acad_colordlg, nullptr},
};

}  // namespace

void install_dialogs() { install(builtins); }

void reset_dialog_state() { dialogs() = DialogState{}; }

}  // namespace cad::lisp
