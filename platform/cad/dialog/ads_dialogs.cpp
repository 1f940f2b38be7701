// ads_new_dialog, ads_start_dialog and the other calls that open, run and
// end dialogs, and the tile bindings (actions, client data).  A running
// dialog reads the user's actions from the host's input; a person at the
// terminal sees the dialog as a form, then what each action changed, and is
// told when an action cannot be done, where a script's refused action is an
// error.
#include <filesystem>

#include "platform/cad/core/host_state.h"
#include "platform/cad/dcl/dialog_files.h"
#include "platform/cad/dialog/runtime.h"

namespace cad::dialog {

namespace {

int open_dialog(const char *name, int dcl_id, CLIENTFUNC def_callback, int x, int y,
                ads_hdlg *hdlg)
{
    if (hdlg)
        *hdlg = nullptr;
    if (!name || !hdlg)
        return RTERROR;
    auto file = dcl::loaded_dialog_file(dcl_id);
    if (!file)
        return RTERROR;
    auto root = file->instantiate(name);
    if (!root)
        return RTERROR;
    auto d = std::make_unique<Dialog>();
    d->name = name;
    d->file = file->path();
    d->root = std::move(root);
    d->default_action = def_callback;
    d->x = x;
    d->y = y;
    prepare_tiles(*d);
    *hdlg = add_dialog(std::move(d));
    return RTNORM;
}

bool at_terminal()
{
    return dynamic_cast<TerminalSource *>(input_source()) != nullptr;
}

// The action in script syntax, as the terminal echoes what the person typed.
std::string action_text(const InputEvent &event)
{
    std::string text = describe(event);
    return text.rfind("dialog ", 0) == 0 ? text.substr(7) : text;
}

// Reads and carries out the user's actions until the dialog is done.
// False when the input failed: the dialog then ends as if cancelled.  A
// person at the terminal sees the whole form when the dialog opens, then
// after each action what it changed (and the error tile), so that the
// message of a refused action stays in view; "form" shows it whole again.
unsigned long dialogs_run = 0;  // every dialog run, to see that an action opened one

bool run_dialog(Dialog &dialog)
{
    ++dialogs_run;
    const bool person = at_terminal();
    std::vector<std::string> shown;
    std::string report;  // what to show before the next "Dialog: "
    if (person) {
        report = terminal_form(dialog);
        shown = form_lines(dialog);
    }
    while (!dialog.done) {
        // Written whatever the command echo: the person must see the form.
        if (person)
            transcript().write(report + "\nDialog: ");
        report.clear();
        set_current_prompt("Dialog: ");
        std::optional<InputEvent> event = read_event(ReadMode::Dialog);
        if (!event)
            return false;
        if (event->kind == EventKind::Cancel)  // Esc, however it came
            event = InputEvent::dialog(DialogAction::Cancel);
        // A script that acts wrongly has an error on that line; a person is
        // told what is wrong and acts again.
        if (event->kind != EventKind::Dialog) {
            std::string refused = "dialog " + dialog.name + " is open; " + describe(*event) +
                                  " is no dialog action";
            if (person) {
                report = "\n" + refused;
                continue;
            }
            fail_input(&*event, refused);
            return false;
        }
        if (person)
            transcript().write(action_text(*event));
        const unsigned long before = dialogs_run;
        if (std::optional<std::string> refused = apply_user_action(dialog, *event)) {
            if (person) {
                report = "\n" + *refused;
                continue;
            }
            fail_input(&*event, *refused);
            return false;
        }
        if (input_failure())  // an action's callback found the input unusable
            return false;
        if (!person)
            continue;
        if (event->action == DialogAction::Form) {
            shown = form_lines(dialog);
            continue;
        }
        if (event->action == DialogAction::Render) {
            std::error_code ec;
            std::filesystem::path where = std::filesystem::absolute(event->value, ec);
            report = "\nThe picture of dialog " + dialog.name + " is in " +
                     (ec ? event->value : where.string()) + ".";
            continue;
        }
        if (event->action == DialogAction::Snapshot)
            continue;
        // Back from a dialog the action opened: the form again, whole.
        report = dialogs_run != before ? terminal_form(dialog) : form_changes(dialog, shown);
        if (report.empty() && !dialog.done)
            report = "\n(no tile changed)";
        shown = form_lines(dialog);
    }
    return true;
}

}  // namespace

}  // namespace cad::dialog

using namespace cad::dialog;

extern "C" int ads_new_dialog(const char *dlgname, int dcl_id, CLIENTFUNC def_callback,
                              ads_hdlg *hdlg)
{
    return open_dialog(dlgname, dcl_id, def_callback, -1, -1, hdlg);
}

extern "C" int ads_new_positioned_dialog(const char *dlgname, int dcl_id, CLIENTFUNC def_callback,
                                         int x, int y, ads_hdlg *hdlg)
{
    return open_dialog(dlgname, dcl_id, def_callback, x, y, hdlg);
}

extern "C" int ads_start_dialog(ads_hdlg hdlg, int *status)
{
    Dialog *d = find_dialog(hdlg);
    if (!d || d->running || d->done) {
        if (status)
            *status = DLGCANCEL;
        return RTERROR;
    }
    d->running = true;
    push_running(d);
    // The prompt the host waited at before, for reports once the dialog is
    // gone.
    const std::string prompt = cad::current_prompt();
    bool ok = run_dialog(*d);
    cad::set_current_prompt(prompt);
    int result = ok ? d->status : DLGCANCEL;
    remove_dialog(d);
    if (status)
        *status = result;
    return ok ? RTNORM : RTCAN;
}

extern "C" int ads_done_dialog(ads_hdlg hdlg, int status)
{
    Dialog *d = find_dialog(hdlg);
    if (!d)
        return RTERROR;
    if (!d->running) {
        // Ended before it was shown: the dialog is discarded.
        remove_dialog(d);
        return RTNORM;
    }
    d->done = true;
    d->status = status;
    return RTNORM;
}

extern "C" int ads_done_positioned_dialog(ads_hdlg hdlg, int status, int *x_result, int *y_result)
{
    Dialog *d = find_dialog(hdlg);
    if (!d)
        return RTERROR;
    // Where the dialog was shown; -1, -1 (centred) opens the next one
    // centred again.
    if (x_result)
        *x_result = d->x;
    if (y_result)
        *y_result = d->y;
    return ads_done_dialog(hdlg, status);
}

extern "C" int ads_term_dialog(void)
{
    for (Dialog *d : open_dialogs()) {
        if (d->running) {
            d->done = true;
            d->status = DLGALLDONE;
        } else {
            remove_dialog(d);
        }
    }
    return RTNORM;
}

extern "C" int ads_action_tile(ads_hdlg hdlg, const char *key, CLIENTFUNC tilefunc)
{
    Dialog *d = find_dialog(hdlg);
    cad::dcl::Tile *tile = d && key ? find_tile(*d, key) : nullptr;
    if (!tile)
        return RTERROR;
    d->state(tile).action = tilefunc;
    return RTNORM;
}

extern "C" int ads_client_data_tile(ads_hdlg hdlg, const char *key, void *clientdata)
{
    Dialog *d = find_dialog(hdlg);
    cad::dcl::Tile *tile = d && key ? find_tile(*d, key) : nullptr;
    if (!tile)
        return RTERROR;
    d->state(tile).client_data = clientdata;
    return RTNORM;
}
