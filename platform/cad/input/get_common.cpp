// Reading one answer at a prompt, as the host's command line does: typed
// text up to Enter (or a space, where spaces end an answer), keys collected
// into a line, picks, Esc; prompts, messages and the echo.
#include "platform/cad/input/get_common.h"

#include "platform/cad/core/host_state.h"
#include "platform/cad/vars/variables.h"

namespace cad {

void show_prompt(const char *prompt)
{
    const std::string_view p = prompt ? prompt : "";
    set_current_prompt(p);
    echo_text(p);
}

void show_message(const char *message, const char *prompt)
{
    std::string text = "\n";
    text += message;
    if (!prompt || prompt[0] != '\n')
        text += "\n";
    echo_text(text);
}

void show_cancel()
{
    echo_text("*Cancel*");
}

double current_elevation()
{
    return var_real("ELEVATION", 0.0);
}

const char *sign_message(const InitgetSetting &s)
{
    if (has_bit(s, RSG_NOZERO) && has_bit(s, RSG_NONEG))
        return "Value must be positive and nonzero.";
    if (has_bit(s, RSG_NOZERO))
        return "Value must be nonzero.";
    return "Value must be positive.";
}

namespace {

AnswerEvaluator &evaluator()
{
    static AnswerEvaluator e;
    return e;
}

Answer read_typed_answer(bool spaces_allowed, bool handles_allowed);

// A typed answer: what the command line keeps of it.
Answer text_answer(std::string text, const std::string &origin, bool spaces_allowed)
{
    if (!spaces_allowed && !text.empty() && text[0] != '(') {
        std::size_t sp = text.find(' ');
        if (sp != std::string::npos) {
            // The space ends this answer like Enter; what follows it is
            // typed at the next prompt.
            std::string rest = text.substr(sp + 1);
            InputEvent next = rest.empty() ? InputEvent::enter() : InputEvent::line(rest);
            next.origin = origin;
            push_pending_front(std::move(next));
            text.resize(sp);
        }
    }
    if (text.size() > ADS_MAX_INPUT - 1 && text[0] != '(')
        text.resize(ADS_MAX_INPUT - 1);  // the command line takes no more
    echo_text(text);
    Answer a;
    a.kind = text.empty() ? Answer::Null : Answer::Text;
    a.text = std::move(text);
    return a;
}

// An expression typed as the answer, replaced by its value's text; nothing
// when it failed.
std::optional<Answer> evaluated(Answer typed)
{
    if (typed.kind != Answer::Text || typed.text[0] != '(' || !evaluator())
        return typed;
    std::optional<std::string> value = evaluator()(typed.text);
    if (!value)
        return std::nullopt;
    typed.text = std::move(*value);
    if (typed.text.size() > ADS_MAX_INPUT - 1)
        typed.text.resize(ADS_MAX_INPUT - 1);
    typed.kind = typed.text.empty() ? Answer::Null : Answer::Text;
    return typed;
}

}  // namespace

void set_answer_evaluator(AnswerEvaluator e)
{
    evaluator() = std::move(e);
}

Answer read_answer(bool spaces_allowed, bool handles_allowed)
{
    while (true) {
        std::optional<Answer> a = evaluated(read_typed_answer(spaces_allowed, handles_allowed));
        if (a)
            return *a;
        reshow_prompt();
    }
}

namespace {

Answer read_typed_answer(bool spaces_allowed, bool handles_allowed)
{
    std::string keys;       // keys typed one by one
    bool typing = false;
    Answer failed;
    failed.kind = Answer::Failed;
    while (true) {
        std::optional<InputEvent> event =
            read_event(spaces_allowed ? ReadMode::Line : ReadMode::Word);
        if (!event)
            return failed;
        switch (event->kind) {
        case EventKind::Line:
            if (typing) {
                keys += event->text;
                return text_answer(std::move(keys), event->origin, spaces_allowed);
            }
            return text_answer(std::move(event->text), event->origin, spaces_allowed);
        case EventKind::Enter:
            return text_answer(std::move(keys), event->origin, true);
        case EventKind::Key: {
            const int code = event->code & 0xFF;
            if (code == key_escape) {
                Answer a;
                a.kind = Answer::Cancel;
                return a;
            }
            if (code == key_enter || code == key_line_feed ||
                (code == ' ' && !spaces_allowed))
                return text_answer(std::move(keys), event->origin, true);
            if (code == key_backspace) {
                if (!keys.empty())
                    keys.pop_back();
            } else if (code >= 32 && code != key_delete) {
                keys.push_back(static_cast<char>(code));
            }
            typing = true;
            break;
        }
        case EventKind::Pick: {
            Answer a;
            a.kind = Answer::Point;
            a.point = event->point;
            a.has_z = event->has_z;
            echo_answer(*event);
            return a;
        }
        case EventKind::Cancel: {
            Answer a;
            a.kind = Answer::Cancel;
            return a;
        }
        case EventKind::PickHandle:
            if (handles_allowed) {
                Answer a;
                a.kind = Answer::Handle;
                a.text = event->text;
                echo_answer(*event);
                return a;
            }
            fail_input(&*event, "an entity pick (" + describe(*event) +
                                    ") cannot answer this prompt");
            return failed;
        case EventKind::Dialog:
            fail_input(&*event, "no dialog is open for \"" + describe(*event) + "\"");
            return failed;
        case EventKind::SwitchLayout:
            break;  // read_event does these itself
        }
    }
}

}  // namespace

void reset_input_values()
{
    reset_keywords();
    reset_screen();
}

}  // namespace cad
