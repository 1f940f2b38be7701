// The command processor: built-ins by name, the active command, and the
// feeding of its questions from ads_command's arguments or from the user.
#include "platform/cad/cmd/processor.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/select/selection.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

std::map<std::string, Builtin> &builtins()
{
    static std::map<std::string, Builtin> table;
    return table;
}

std::set<std::string> &undefined()
{
    static std::set<std::string> names;
    return names;
}

struct Active {
    const Builtin *builtin = nullptr;
    Context context;
    Task task;
};
std::unique_ptr<Active> active;

std::function<bool(std::string_view)> application_runner;
bool dialog_requested = false;
bool starting_by_program = false;  // start_builtin called for ads_command's arguments
unsigned long answers_given = 0;  // every answer or start, to see what an expression did

void update_cmdactive()
{
    set_var_short("CMDACTIVE", active ? 1 : 0);
}

// Runs the active command on; when it has finished, it is dropped.
template <typename Step>
void drive(Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        transcript().write(std::string("\n; error: ") + e.what() + "\n");
        active.reset();
    }
    if (active && active->task.done())
        active.reset();
    update_cmdactive();
}

// An AutoLISP expression typed at a command's prompt is evaluated, and its
// value answers the prompt; an expression that feeds the command itself
// with (command ...) has answered already.
enum class ExpressionAnswer { Answered, FedTheCommand, Nothing, InputEnded };

ExpressionAnswer answer_with_expression(std::string text, Answer *answer)
{
    while (!lisp::input_complete(text)) {
        std::optional<InputEvent> more = read_event(ReadMode::Line);
        if (!more || more->kind != EventKind::Line)
            return ExpressionAnswer::InputEnded;
        transcript().write("\n");
        echo_answer(*more);
        text += "\n" + more->text;
    }
    const unsigned long before = answers_given;
    lisp::Outcome outcome = lisp::evaluate(text);
    if (!active || answers_given != before)
        return ExpressionAnswer::FedTheCommand;
    if (!outcome.ok) {
        lisp::report_error(outcome.error, outcome.handled);
        return ExpressionAnswer::Nothing;
    }
    const std::string &v = outcome.value;
    if (v.empty() || v == "nil")
        return ExpressionAnswer::Nothing;
    *answer = Answer{};
    answer->from_user = true;
    unsigned long id = 0;
    if (std::sscanf(v.c_str(), "<Entity name: %lx>", &id) == 1) {
        // An entity name answers as the entity.
        Entity *e = database().find(static_cast<EntityId>(id));
        if (!e)
            return ExpressionAnswer::Nothing;
        answer->kind = Answer::Kind::Entity;
        database().name_of(*e, answer->name);
        return ExpressionAnswer::Answered;
    }
    if (std::sscanf(v.c_str(), "<Selection set: %lx>", &id) == 1) {
        // A selection set answers as the set (at "Select objects: ").
        answer->kind = Answer::Kind::SelectionSet;
        answer->name[0] = static_cast<long>(id);
        answer->name[1] = selection_set_tag;
        return ExpressionAnswer::Answered;
    }
    if (v.front() == '"') {
        answer->kind = Answer::Kind::Text;
        answer->text = value_as_answer(v);
    } else if (v.front() == '(') {
        // A point: two or three numbers.
        double c[3] = {0, 0, 0};
        int n = std::sscanf(v.c_str(), "(%lf %lf %lf)", &c[0], &c[1], &c[2]);
        if (n < 2)
            return ExpressionAnswer::Nothing;
        answer->kind = Answer::Kind::Point;
        answer->point = {c[0], c[1], c[2]};
        answer->has_z = n == 3;
    } else {
        answer->kind = Answer::Kind::Text;
        answer->text = v;
    }
    return ExpressionAnswer::Answered;
}

}  // namespace

void register_builtin(Builtin builtin)
{
    builtin.name = upper(builtin.name);
    std::string key = builtin.name;
    builtins()[key] = std::move(builtin);
}

const Builtin *find_builtin(std::string_view name)
{
    auto it = builtins().find(upper(name));
    return it == builtins().end() ? nullptr : &it->second;
}

std::vector<std::string> builtin_names()
{
    std::vector<std::string> names;
    for (const auto &[name, b] : builtins())
        names.push_back(name);
    return names;
}

bool undefine_builtin(std::string_view name)
{
    if (!find_builtin(name))
        return false;
    undefined().insert(upper(name));
    return true;
}

bool redefine_builtin(std::string_view name)
{
    if (!find_builtin(name))
        return false;
    undefined().erase(upper(name));
    return true;
}

bool builtin_undefined(std::string_view name) { return undefined().count(upper(name)) != 0; }

CommandName parse_command_name(std::string_view typed)
{
    CommandName result;
    while (!typed.empty() && (typed.front() == '_' || typed.front() == '.')) {
        if (typed.front() == '.')
            result.force_builtin = true;
        typed.remove_prefix(1);
    }
    result.name = upper(typed);
    return result;
}

bool command_active() { return active != nullptr; }

const Prompt *active_prompt() { return active ? active->task.waiting() : nullptr; }

std::string active_command_name() { return active ? active->builtin->name : std::string(); }

int start_builtin(std::string_view typed)
{
    CommandName cn = parse_command_name(typed);
    const Builtin *b = find_builtin(cn.name);
    if (!b || (builtin_undefined(cn.name) && !cn.force_builtin)) {
        // A system variable's name asks for the variable's new value.
        if (!b && start_variable_command(cn.name))
            return RTNORM;
        transcript().write("\nUnknown command \"" + cn.name + "\".  Press F1 for help.");
        // Most often a command typed with the Arabic layout still active.
        if (has_arabic_letter(cn.name))
            transcript().write("\nThe name is in Arabic letters: F12 (Alt + right Shift) switches "
                               "the keyboard layout.");
        return RTERROR;
    }
    ++answers_given;
    active.reset();
    active = std::make_unique<Active>();
    active->builtin = b;
    active->context.by_program = starting_by_program;
    active->task = b->run(active->context);
    drive([] { active->task.resume(); });
    return RTNORM;
}

void answer_active(Answer answer)
{
    ++answers_given;
    if (!active)
        return;
    drive([&] { active->task.resume_with(std::move(answer)); });
}

void end_answer_at_space(InputEvent &line)
{
    std::size_t sp = line.text.find(' ');
    if (sp == std::string::npos)
        return;
    InputEvent rest = line;
    rest.text = line.text.substr(sp + 1);
    line.text.resize(sp);
    push_pending(rest.text.empty() ? InputEvent::enter() : std::move(rest));
}

void cancel_active(bool show)
{
    ++answers_given;
    if (!active)
        return;
    active.reset();
    update_cmdactive();
    if (show)
        transcript().write("*Cancel*");
}

int answer_from_user()
{
    const Prompt *prompt = active_prompt();
    if (!prompt)
        return RTNORM;
    transcript().write(prompt->text);
    set_current_prompt(prompt->text);
    for (;;) {
        std::optional<InputEvent> event =
            read_event(prompt->spaces ? ReadMode::Line : ReadMode::Word);
        if (!event) {
            cancel_active(false);
            return RTCAN;
        }
        Answer answer;
        answer.from_user = true;
        switch (event->kind) {
        case EventKind::Line: {
            answer.kind = Answer::Kind::Text;
            answer.text = event->text;
            // "!name" answers with the value of the variable, as an
            // expression does with its value (not where text is typed).
            const bool variable = !prompt->spaces && answer.text.size() > 1 &&
                                  answer.text.front() == '!' &&
                                  answer.text.find(' ') == std::string::npos;
            if (!prompt->editor && (variable || (!answer.text.empty() && answer.text.front() == '('))) {
                echo_answer(*event);
                std::string expression = variable ? answer.text.substr(1) : answer.text;
                switch (answer_with_expression(std::move(expression), &answer)) {
                case ExpressionAnswer::Answered: answer_active(std::move(answer)); return RTNORM;
                case ExpressionAnswer::FedTheCommand: return RTNORM;
                case ExpressionAnswer::Nothing: transcript().write(prompt->text); continue;
                case ExpressionAnswer::InputEnded: cancel_active(false); return RTCAN;
                }
            }
            // As at the host's command line, a space ends an answer like
            // Enter unless the prompt takes spaces; the rest answers on.
            if (!prompt->spaces) {
                end_answer_at_space(*event);
                answer.text = event->text;
                if (answer.text.empty())
                    answer.kind = Answer::Kind::Enter;
            }
            break;
        }
        case EventKind::Enter:
            answer.kind = Answer::Kind::Enter;
            break;
        case EventKind::Pick:
            answer.kind = Answer::Kind::Point;
            answer.point = event->point;
            answer.has_z = event->has_z;
            break;
        case EventKind::PickHandle: {
            std::optional<Handle> h = parse_handle(event->text);
            Entity *e = h ? database().find_by_handle(*h) : nullptr;
            if (!e || e->deleted) {
                echo_answer(*event);
                transcript().write("\n*Invalid selection*\n" + prompt->text);
                continue;
            }
            answer.kind = Answer::Kind::Entity;
            database().name_of(*e, answer.name);
            break;
        }
        case EventKind::Cancel:
            echo_answer(*event);
            cancel_active();
            return RTCAN;
        default:
            fail_input(&*event, "the host waits at \"" + prompt->text +
                                    "\" and cannot take " + describe(*event));
            cancel_active(false);
            return RTCAN;
        }
        echo_answer(*event);
        answer_active(std::move(answer));
        return RTNORM;
    }
}

std::string echo_form(const Answer &a)
{
    switch (a.kind) {
    case Answer::Kind::Enter: return {};
    case Answer::Kind::Text: return a.text;
    case Answer::Kind::Point:
        return distance_text(a.point[0]) + "," + distance_text(a.point[1]) +
               (a.has_z ? "," + distance_text(a.point[2]) : std::string());
    case Answer::Kind::Real: return distance_text(a.real);
    case Answer::Kind::Angle: return angle_text(a.real);
    case Answer::Kind::Integer: return std::to_string(a.integer);
    case Answer::Kind::Entity: {
        Entity *e = database().find(a.name);
        return e ? "[entity " + handle_text(e->handle) + "]" : "[entity]";
    }
    case Answer::Kind::SelectionSet: return "[selection set]";
    }
    return {};
}

bool answer_from_resbuf(const resbuf &rb, Answer *a)
{
    *a = Answer{};
    switch (rb.restype) {
    case RTNONE: a->kind = Answer::Kind::Enter; return true;
    case RTSTR:
        a->kind = Answer::Kind::Text;
        a->text = rb.resval.rstring ? rb.resval.rstring : "";
        return true;
    case RTPOINT:
    case RT3DPOINT:
        a->kind = Answer::Kind::Point;
        a->point = {rb.resval.rpoint[0], rb.resval.rpoint[1],
                    rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0};
        a->has_z = rb.restype == RT3DPOINT;
        return true;
    case RTREAL:
    case RTORINT:
        a->kind = Answer::Kind::Real;
        a->real = rb.resval.rreal;
        return true;
    case RTANG:
        a->kind = Answer::Kind::Angle;
        a->real = rb.resval.rreal;
        return true;
    case RTSHORT:
        a->kind = Answer::Kind::Integer;
        a->integer = rb.resval.rint;
        return true;
    case RTLONG:
        a->kind = Answer::Kind::Integer;
        a->integer = rb.resval.rlong;
        return true;
    case RTENAME:
    case RTPICKS:
        a->kind = rb.restype == RTENAME ? Answer::Kind::Entity : Answer::Kind::SelectionSet;
        a->name[0] = rb.resval.rlname[0];
        a->name[1] = rb.resval.rlname[1];
        return true;
    default: return false;
    }
}

int run_command_arguments(const std::vector<Answer> &given)
{
    // An empty string answers a prompt as Enter does, as the host documents.
    std::vector<Answer> args = given;
    for (Answer &a : args)
        if (a.kind == Answer::Kind::Text && a.text.empty())
            a.kind = Answer::Kind::Enter;
    std::size_t i = 0;
    bool refused = false;
    while (i < args.size()) {
        if (!active) {
            // At the command prompt: as the host's command line takes what
            // is typed there, every argument names a command, an unknown
            // one said so and the rest going on.
            const Answer &a = args[i++];
            if (a.kind == Answer::Kind::Enter)
                continue;  // nothing waits for it
            bool started = false;
            if (a.kind == Answer::Kind::Text) {
                struct ByProgram {
                    ByProgram() { starting_by_program = true; }
                    ~ByProgram() { starting_by_program = false; }
                } by_program;
                started = start_builtin(a.text) == RTNORM;
            }
            if (!started)
                refused = true;
            continue;
        }
        if (const Prompt *p = active_prompt(); p && p->editor) {
            if (answer_from_user() != RTNORM)
                return RTCAN;
            continue;
        }
        const Answer &a = args[i++];
        if (a.kind == Answer::Kind::Text && a.text == "\\") {
            // PAUSE: this answer is the user's.
            if (answer_from_user() != RTNORM)
                return RTCAN;
            continue;
        }
        if (var_short("CMDECHO", 1) != 0)
            transcript().write(active_prompt()->text + echo_form(a));
        answer_active(a);
    }
    while (active) {
        const Prompt *p = active_prompt();
        if (!active->builtin->reads_user_after_args && !(p && p->editor))
            break;
        if (answer_from_user() != RTNORM)
            return RTCAN;
    }
    return refused ? RTERROR : RTNORM;
}

void set_application_command_runner(std::function<bool(std::string_view)> runner)
{
    application_runner = std::move(runner);
}

bool run_application_command(std::string_view name)
{
    return application_runner && application_runner(name);
}

void request_dialog(bool dialog) { dialog_requested = dialog; }

bool take_dialog_request() { return std::exchange(dialog_requested, false); }

void reset_processor()
{
    dialog_requested = false;
    active.reset();
    undefined().clear();
    update_cmdactive();
}

}  // namespace cad::cmd

using cad::cmd::Answer;

namespace {
// A call with no arguments at all cancels the active command, as Esc does
// and as AutoLISP's (command) does: the way an application ends a command
// it started that did not finish.
int cancel_by_empty_call()
{
    cad::cmd::cancel_active();
    return RTNORM;
}
}  // namespace

extern "C" int ads_cmd(const struct resbuf *rbp)
{
    if (!rbp)
        return cancel_by_empty_call();
    std::vector<Answer> args;
    for (; rbp; rbp = rbp->rbnext) {
        Answer a;
        if (!cad::cmd::answer_from_resbuf(*rbp, &a))
            return RTERROR;
        args.push_back(std::move(a));
    }
    return cad::cmd::run_command_arguments(args);
}

extern "C" int ads_command(int rtype, ...)
{
    std::vector<Answer> args;
    // The list ends with 0 or RTNONE; RTNONE alone is a bare Enter.
    if (rtype == RTNONE)
        return cad::cmd::run_command_arguments({Answer{}});
    if (rtype == 0)
        return cancel_by_empty_call();
    va_list ap;
    va_start(ap, rtype);
    for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(ap, int)) {
        Answer a;
        switch (type) {
        case RTSTR: {
            const char *s = va_arg(ap, const char *);
            a.kind = Answer::Kind::Text;
            a.text = s ? s : "";
            break;
        }
        case RTPOINT:
        case RT3DPOINT: {
            const ads_real *p = va_arg(ap, const ads_real *);
            a.kind = Answer::Kind::Point;
            a.point = {p[0], p[1], type == RT3DPOINT ? p[2] : 0.0};
            a.has_z = type == RT3DPOINT;
            break;
        }
        case RTREAL:
        case RTORINT:
            a.kind = Answer::Kind::Real;
            a.real = va_arg(ap, double);
            break;
        case RTANG:
            a.kind = Answer::Kind::Angle;
            a.real = va_arg(ap, double);
            break;
        case RTSHORT:
            a.kind = Answer::Kind::Integer;
            a.integer = va_arg(ap, int);
            break;
        case RTLONG:
            a.kind = Answer::Kind::Integer;
            a.integer = va_arg(ap, long);
            break;
        case RTENAME:
        case RTPICKS: {
            const long *n = va_arg(ap, const long *);
            a.kind = type == RTENAME ? Answer::Kind::Entity : Answer::Kind::SelectionSet;
            a.name[0] = n[0];
            a.name[1] = n[1];
            break;
        }
        default:
            va_end(ap);
            return RTERROR;
        }
        args.push_back(std::move(a));
    }
    va_end(ap);
    return cad::cmd::run_command_arguments(args);
}
