// The reading state every reader of the host shares: the current source,
// events waiting in front of it, the failure that stops all input, the last
// prompt, the echo of answers and the host's last point.
#include "platform/cad/input/get_common.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "platform/cad/core/host_state.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"

namespace cad {

namespace {

struct ReadingState {
    std::unique_ptr<InputSource> source;
    std::deque<InputEvent> pending;
    std::optional<InputFailure> failure;
    std::string prompt;
    bool exhausted = false;
    bool echo = true;
    int cancels_at_end = 0;  // Cancels given for a person's end of input in a row
    bool other_layout_seen = false;  // a layout other than US English was active at a read
};

// A command that asks again however often it is cancelled would never let
// the person leave: after this many Cancels the end of input is a failure.
constexpr int max_cancels_at_end = 64;

const char *signal_name(int signal)
{
    switch (signal) {
    case SIGHUP: return "SIGHUP (the terminal went away)";
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}

ReadingState &state()
{
    static ReadingState s;
    return s;
}

// The prompt as one line of a message: no line feeds, no trailing blanks.
std::string prompt_for_message(const std::string &prompt)
{
    std::string p;
    for (char c : prompt)
        if (c != '\n' && c != '\r')
            p.push_back(c);
    return p;
}

std::string number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

void set_input_source(std::unique_ptr<InputSource> source)
{
    state().source = std::move(source);
    state().failure.reset();
}

InputSource *input_source()
{
    return state().source.get();
}

void push_pending(InputEvent event)
{
    state().pending.push_back(std::move(event));
}

void push_pending_front(InputEvent event)
{
    state().pending.push_front(std::move(event));
}

void clear_pending()
{
    state().pending.clear();
}

std::string InputFailure::text() const
{
    return location.empty() ? message : location + ": " + message;
}

const std::optional<InputFailure> &input_failure()
{
    return state().failure;
}

void clear_input_failure()
{
    state().failure.reset();
}

void fail_input(const InputEvent *event, std::string message)
{
    if (state().failure)
        return;  // the first failure is the one to report
    InputFailure f;
    if (event && !event->origin.empty())
        f.location = event->origin;
    else if (state().source)
        f.location = state().source->location();
    f.message = std::move(message);
    state().failure = std::move(f);
}

void switch_to_next_layout()
{
    const std::vector<uint32_t> &layouts = win::installed_layouts();
    if (layouts.empty())
        return;
    const DWORD thread = win::main_thread_id();
    auto at = std::find(layouts.begin(), layouts.end(), win::active_layout(thread));
    auto next = at == layouts.end() || at + 1 == layouts.end() ? layouts.begin() : at + 1;
    win::set_active_layout(thread, *next);
}

std::string layout_tag()
{
    const uint32_t layout = win::active_layout(win::main_thread_id());
    if (layout == win::arabic_101_layout)
        state().other_layout_seen = true;
    if (!state().other_layout_seen)
        return {};
    if (layout == win::us_english_layout)
        return "[EN] ";
    if (layout == win::arabic_101_layout)
        return "[\xDA] ";  // ain
    char hex[16];
    std::snprintf(hex, sizeof hex, "[%08X] ", static_cast<unsigned>(layout));
    return hex;
}

bool input_exhausted()
{
    return state().exhausted;
}

std::optional<InputEvent> read_event(ReadMode mode, bool end_is_failure)
{
    ReadingState &s = state();
    s.exhausted = false;
    while (!s.failure) {
        if (int signal = termination_signal()) {
            fail_input(nullptr, std::string("the host was ended by ") + signal_name(signal));
            break;
        }
        std::optional<InputEvent> event;
        std::string error;
        if (!s.pending.empty()) {
            event = std::move(s.pending.front());
            s.pending.pop_front();
        } else if (s.source) {
            event = s.source->next(mode, &error);
        }
        if (event) {
            s.cancels_at_end = 0;
        } else {
            if (!error.empty()) {
                s.failure = InputFailure{{}, error};
            } else if (!end_is_failure) {
                s.exhausted = true;
            } else if (s.source && s.source->ended_by_person() &&
                       ++s.cancels_at_end <= max_cancels_at_end) {
                // The person left while something waits: cancel it, as
                // Esc does, and the next until the command prompt.
                return InputEvent::cancel();
            } else {
                s.exhausted = true;
                std::string where = prompt_for_message(s.prompt);
                fail_input(nullptr, where.empty()
                                        ? "input ended while the host still waits for input"
                                        : "input ended while the host still waits at \"" +
                                              where + "\"");
            }
            return std::nullopt;
        }
        if (event->kind == EventKind::SwitchLayout) {
            switch_to_next_layout();
            continue;
        }
        if (win::active_layout(win::main_thread_id()) != win::us_english_layout)
            s.other_layout_seen = true;
        return event;
    }
    return std::nullopt;
}

void set_current_prompt(std::string_view prompt)
{
    state().prompt = std::string(prompt);
}

const std::string &current_prompt()
{
    return state().prompt;
}

void reshow_prompt(std::string_view message)
{
    const std::string &prompt = state().prompt;
    std::string text;
    if (!message.empty()) {
        text = "\n";
        text.append(message);
    }
    if (prompt.empty() || prompt[0] != '\n')
        text += "\n";
    text += prompt;
    echo_text(text);
}

void set_prompt_echo(bool on)
{
    state().echo = on;
}

bool prompt_echo()
{
    return state().echo;
}

void echo_text(std::string_view text)
{
    if (state().echo)
        transcript().write(text);
}

void echo_answer(const InputEvent &event)
{
    switch (event.kind) {
    case EventKind::Line:
        echo_text(event.text);
        break;
    case EventKind::Pick: {
        std::string s = "[pick " + number(event.point[0]) + "," + number(event.point[1]);
        if (event.has_z)
            s += "," + number(event.point[2]);
        echo_text(s + "]");
        break;
    }
    case EventKind::PickHandle:
        echo_text("[pick-handle " + event.text + "]");
        break;
    default:
        break;
    }
}

std::array<double, 3> last_point()
{
    return var_point("LASTPOINT");
}

void set_last_point(const std::array<double, 3> &point)
{
    set_var_point("LASTPOINT", point);
}

void reset_input()
{
    ReadingState &s = state();
    s.source.reset();
    s.pending.clear();
    s.failure.reset();
    s.prompt.clear();
    s.exhausted = false;
    s.echo = true;
    s.cancels_at_end = 0;
    s.other_layout_seen = false;
    reset_input_values();
    set_last_point({0.0, 0.0, 0.0});
}

}  // namespace cad
