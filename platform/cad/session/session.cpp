// The command loop of the host.
#include "platform/cad/session/session.h"

#include <string>

#include "platform/cad/arx/loader.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/undo.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/dialog/dialog.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/vars/variables.h"

namespace cad::session {
namespace {

bool quitting = false;
std::string last;

// An AutoLISP error ends any command the expression left waiting.
void cancel_after_error()
{
    if (!cmd::command_active())
        return;
    cmd::cancel_active(false);
    transcript().write("\n*Cancel*");
}

void install_hooks()
{
    lisp::set_command_hook([](const resbuf *args) {
        if (!args) {  // (command) with no arguments cancels a waiting command
            cmd::cancel_active();
            return RTNORM;
        }
        return ads_cmd(args);
    });
    lisp::set_initdia_hook([](bool dialog) { cmd::request_dialog(dialog); });
    install_lisp_services();
    // AutoLISP typed at the prompt of a get function answers it with its value.
    set_answer_evaluator([](std::string_view expression) -> std::optional<std::string> {
        lisp::Outcome outcome = lisp::evaluate(expression);
        if (!outcome.ok) {
            lisp::report_error(outcome.error, outcome.handled);
            return std::nullopt;
        }
        return cmd::value_as_answer(outcome.value);
    });
    cmd::set_application_command_runner([](std::string_view name) {
        if (!lisp::has_command(name))
            return false;
        cmd::begin_undo_step(name);
        if (!lisp::run_command(name))
            cancel_after_error();
        return true;
    });
}

// The user answers the active command until it ends; false when input ended.
bool finish_active_command()
{
    while (cmd::command_active()) {
        if (cmd::answer_from_user() != RTNORM && input_failure())
            return false;
    }
    return true;
}

// Whether the input source has nothing more to give, so that the command
// prompt is the end of the session rather than a wait for input.
bool input_at_end()
{
    InputSource *source = input_source();
    if (!source)
        return true;
    if (auto *script = dynamic_cast<ScriptSource *>(source))
        return script->remaining() == 0;
    if (auto *queue = dynamic_cast<QueueSource *>(source))
        return queue->remaining() == 0;
    return false;
}

// Runs a command typed at the command prompt.  The name comes by value:
// Enter repeats `last`, which this replaces.
void run_command_name(std::string typed)
{
    cmd::CommandName cn = cmd::parse_command_name(typed);
    if (cn.name.empty())
        return;
    last = typed;
    const cmd::Builtin *b = cmd::find_builtin(cn.name);
    const bool builtin_visible = b && (cn.force_builtin || !cmd::builtin_undefined(cn.name));
    // A name that names nothing is no step of the undo journal.
    if (!builtin_visible && !cn.force_builtin && cmd::run_application_command(cn.name))
        return;
    if (builtin_visible)
        cmd::begin_undo_step(cn.name);
    if (cmd::start_builtin(typed) == RTNORM)
        finish_active_command();
}

// The person ended the input at the command prompt (Ctrl+D).  A drawing
// with unsaved changes is not left without a word: QUIT asks whether to
// save them.  True when the session ends; false when the person chose
// Cancel and is back at the command prompt.
bool leave_after_end()
{
    InputSource *source = input_source();
    if (!source || !source->ended_by_person() || var_short("DBMOD") == 0)
        return true;
    source->resume();
    if (cmd::start_builtin(".QUIT") == RTNORM)
        finish_active_command();
    if (quitting || input_failure())
        return true;
    // Ctrl+D again gave no answer: the host keeps the drawing itself.
    return source->ended_by_person();
}

}  // namespace

void reset()
{
    transcript().clear();
    reset_input();
    cmd::reset_processor();
    dialog::reset_dialogs();
    lisp::reset();
    database().clear();
    reset_variables(true);
    cmd::register_builtins();
    register_file_commands();
    register_app_commands();
    forget_drawing_path();
    cmd::forget_last_text();
    cmd::reset_undo();
    install_hooks();
    quitting = false;
    last.clear();
}

void request_quit() { quitting = true; }
bool quit_requested() { return quitting; }
const std::string &last_command() { return last; }

void execute_line(std::string_view line)
{
    if (line.empty())
        return;
    if (line.front() == '(' || line.front() == '!') {
        cmd::begin_undo_step("LISP", true);
        // An error ends the expression and any command it started: the
        // user is back at the command prompt.
        if (!lisp::evaluate_command_line(line))
            cancel_after_error();
        return;
    }
    run_command_name(std::string(line));
}

End run_command_loop()
{
    for (;;) {
        if (quitting)
            return End::Quit;
        if (lisp::has_queued_expressions())
            lisp::run_queued_expressions();
        if (input_failure())
            return End::InputFailed;
        if (cmd::command_active()) {
            if (!finish_active_command())
                return End::InputFailed;
            continue;
        }
        if (quitting)
            return End::Quit;
        const std::string prompt = "\n" + layout_tag() + "Command: ";
        transcript().write(prompt);
        set_current_prompt(prompt);
        if (input_at_end())
            return End::InputEnded;
        // Input that ends at the command prompt ends the session; an error
        // of the source itself (a malformed script) does not.
        std::optional<InputEvent> event = read_event(ReadMode::Word, false);
        if (!event) {
            if (input_failure())
                return End::InputFailed;
            if (!leave_after_end())
                continue;
            return quitting ? End::Quit : End::InputEnded;
        }
        switch (event->kind) {
        case EventKind::Line: {
            // A space ends a command name as Enter does; not an expression.
            if (!event->text.empty() && event->text.front() != '(' && event->text.front() != '!')
                cmd::end_answer_at_space(*event);
            std::string text = event->text;
            echo_answer(*event);
            if (text.empty()) {
                // A space before anything else is an Enter: the last
                // command again.
                if (!last.empty())
                    run_command_name(last);
                break;
            }
            // An expression may go on over several lines.
            while (text.front() == '(' && !lisp::input_complete(text)) {
                std::optional<InputEvent> more = read_event(ReadMode::Line);
                if (!more || more->kind != EventKind::Line)
                    return End::InputFailed;
                transcript().write("\n");
                echo_answer(*more);
                text += "\n" + more->text;
            }
            execute_line(text);
            break;
        }
        case EventKind::Enter:
            if (!last.empty())
                run_command_name(last);
            break;
        case EventKind::Cancel:
            transcript().write("*Cancel*");
            break;
        default:
            fail_input(&*event, "the host waits at \"Command: \" and cannot take " +
                                    describe(*event));
            return End::InputFailed;
        }
    }
}

}  // namespace cad::session
