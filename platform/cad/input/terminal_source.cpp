// The person at the terminal.  Lines are edited in raw mode by the host
// itself, so that the keyboard layout applies while typing (US key
// positions give the Arabic layout's characters while it is active), F12
// or Ctrl+] can switch the layout in the middle of a line, and a space can
// end a command name at once.  The typed characters are shown while the
// line is edited and wiped when it ends: the transcript then shows the
// answer as the host echoes it.  Up and Down recall the session's earlier
// lines.  A line that begins with "::" is read in script syntax (a person
// can pick a point with "::pick 1,2"); at the "Dialog: " prompt a line is a
// dialog action with or without its "::dialog " marker.  When standard
// input is not a terminal, lines are read as they come.
#include "platform/cad/input/input.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cad/core/host_state.h"

namespace cad {

namespace {

volatile std::sig_atomic_t width_changed = 0;

extern "C" void note_width_change(int) { width_changed = 1; }

// Raw mode for as long as it lives: no line editing, no echo, no signals
// from Ctrl+C (which cancels, as Esc does).
class RawMode {
public:
    explicit RawMode(int fd) : fd_(fd)
    {
        if (tcgetattr(fd_, &saved_) != 0)
            return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
        raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    ~RawMode()
    {
        if (active_)
            tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawMode(const RawMode &) = delete;
    RawMode &operator=(const RawMode &) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// An Esc key alone and the start of an escape sequence begin alike: this
// long a pause after ESC makes it the Esc key.
constexpr int escape_pause_ms = 25;

// A line that a space does not end: an expression, or script syntax.
bool spaces_belong(std::string_view line)
{
    return (!line.empty() && line.front() == '(') || line.rfind("::", 0) == 0;
}

std::string cursor_moves(int n, char direction)
{
    if (n <= 0)
        return {};
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + direction;
}

}  // namespace

LineEditor::LineEditor(Options options) : options_(options)
{
    recalled_ = options_.history ? options_.history->size() : 0;
    column_ = position(0);
}

int LineEditor::position(std::size_t index) const
{
    int p = options_.start_column;
    if (options_.columns > 0)
        p %= options_.columns;
    for (std::size_t i = 0; i < index && i < line_.size(); ++i)
        p += char_columns(static_cast<unsigned char>(line_[i]));
    return p;
}

// Cursor movements from one position to another; the cursor is never in
// the terminal's pending-wrap state (see redraw).
std::string LineEditor::move(int from, int to) const
{
    const int w = options_.columns;
    if (w <= 0)
        return to < from ? cursor_moves(from - to, 'D') : cursor_moves(to - from, 'C');
    std::string out;
    const int rows = to / w - from / w;
    out += rows < 0 ? cursor_moves(-rows, 'A') : cursor_moves(rows, 'B');
    out += "\r" + cursor_moves(to % w, 'C');
    return out;
}

// Writes the line anew from its start, the cursor being at column `from`,
// then puts the cursor in place.
std::string LineEditor::redraw(int from) const
{
    const int start = position(0);
    const int end = position(line_.size());
    std::string out = move(from, start);
    out += cp1256_to_utf8(line_);
    // Text that ends at the right margin leaves the cursor there, waiting
    // to wrap (where an erase would take the last character): go to the
    // next row first, where the arithmetic has it.
    if (options_.columns > 0 && end > start && end % options_.columns == 0)
        out += "\r\n";
    return out + "\x1b[J" + move(end, position(cursor_));
}

std::string LineEditor::wipe() const
{
    return move(column_, position(0)) + "\x1b[J";
}

std::string LineEditor::restart(int start_column)
{
    options_.start_column = start_column;
    column_ = position(cursor_);
    return redraw(position(0));
}

void LineEditor::recall(std::size_t entry)
{
    const std::vector<std::string> &history = *options_.history;
    if (recalled_ == history.size())
        draft_ = line_;
    recalled_ = entry;
    line_ = entry == history.size() ? draft_ : history[entry];
    cursor_ = line_.size();
}

LineEditor::Outcome LineEditor::feed(const InputEvent &key, std::string *show)
{
    const std::size_t cursor = cursor_;
    const std::size_t size = line_.size();
    Outcome outcome = edit(key, show);
    // Where the cursor stands, kept up to date cheaply in the common case
    // of a character typed at the end.
    if (cursor_ == cursor + 1 && line_.size() == size + 1 && cursor_ == line_.size())
        column_ += char_columns(static_cast<unsigned char>(line_.back()));
    else
        column_ = position(cursor_);
    return outcome;
}

LineEditor::Outcome LineEditor::edit(const InputEvent &key, std::string *show)
{
    show->clear();
    switch (key.kind) {
    case EventKind::SwitchLayout:
        switch_to_next_layout();
        return Outcome::Editing;
    case EventKind::Cancel:
        return Outcome::Cancelled;
    case EventKind::Key:
        break;
    default:
        return Outcome::Editing;
    }
    const int from = column_;  // where the cursor stands on the screen
    const std::size_t history = options_.history ? options_.history->size() : 0;
    switch (key.code) {
    case key_left:
        if (cursor_ > 0)
            *show = move(position(cursor_), position(cursor_ - 1)), --cursor_;
        return Outcome::Editing;
    case key_right:
        if (cursor_ < line_.size())
            *show = move(position(cursor_), position(cursor_ + 1)), ++cursor_;
        return Outcome::Editing;
    case key_home:
        *show = move(position(cursor_), position(0));
        cursor_ = 0;
        return Outcome::Editing;
    case key_end:
        *show = move(position(cursor_), position(line_.size()));
        cursor_ = line_.size();
        return Outcome::Editing;
    case key_up:
    case key_down:
        if (key.code == key_up ? recalled_ == 0 : recalled_ >= history)
            return Outcome::Editing;
        recall(key.code == key_up ? recalled_ - 1 : recalled_ + 1);
        *show = redraw(from);
        return Outcome::Editing;
    case key_delete_forward:
        if (cursor_ < line_.size()) {
            line_.erase(cursor_, 1);
            *show = redraw(from);
        }
        return Outcome::Editing;
    default:
        break;
    }
    const int code = key.code & 0xFF;
    if (code == key_enter || code == key_line_feed)
        return Outcome::Done;
    if (code == key_escape)
        return Outcome::Cancelled;
    if (code == ' ' && options_.space_ends && !spaces_belong(line_))
        return Outcome::Done;
    if (code == key_backspace) {
        if (cursor_ == 0)
            return Outcome::Editing;
        const bool narrow = char_columns(static_cast<unsigned char>(line_[cursor_ - 1])) == 1;
        line_.erase(--cursor_, 1);
        // At the end of the line, a character on the cursor's row is
        // rubbed out where it stands; anything else is written anew.
        const int w = options_.columns;
        const bool same_row = w <= 0 || from % w != 0;
        *show = cursor_ == line_.size() && narrow && same_row ? "\b \b" : redraw(from);
        return Outcome::Editing;
    }
    if (code < 32 || code == key_delete)
        return Outcome::Editing;
    line_.insert(cursor_++, 1, static_cast<char>(code));
    if (cursor_ < line_.size()) {
        *show = redraw(from);
        return Outcome::Editing;
    }
    // Typed at the end: the character alone, the common case kept cheap.
    *show = cp1256_to_utf8(line_.substr(cursor_ - 1));
    const int end = from + char_columns(static_cast<unsigned char>(code));
    if (options_.columns > 0 && end % options_.columns == 0 && end > from)
        *show += "\r\n";
    return Outcome::Editing;
}

std::string_view dialog_actions_help()
{
    return "type KEY VALUE       type VALUE into edit box KEY and leave it\n"
           "enter KEY VALUE      type VALUE into edit box KEY and press Enter\n"
           "click KEY            click a button, toggle or radio button\n"
           "select KEY N [N...]  select rows N (from 0) of list KEY\n"
           "double-click KEY N   double-click row N of list KEY\n"
           "cancel               cancel the dialog (Esc)\n"
           "form (or ?)          show the whole form again\n"
           "snapshot             list every tile's key, value and mode\n"
           "render FILE          draw the dialog as SVG into FILE";
}

struct TerminalSource::Impl {
    int in;
    int out;
    bool tty;
    std::string bytes;              // read, not yet decoded
    std::deque<InputEvent> ready;   // decoded, not yet delivered
    bool eof = false;               // the terminal or the pipe is gone
    bool person_ended = false;      // Ctrl+D, until resume()
    std::vector<std::string> history;  // the lines typed, oldest first
    // Raw mode, held from one ads_grread key to the next and while keys
    // typed ahead (a paste) wait to be read, so that keys typed while the
    // host works are neither echoed nor held back for a line; a line read
    // with nothing typed ahead leaves it.
    std::unique_ptr<RawMode> raw;
    // What the line editor shows, written when the host is about to wait
    // for keys: the echo of a line typed ahead and ended before then is
    // never written, nor its wiping.
    std::string unshown;
    unsigned long writes = 0;  // how often `unshown` was written out

    void enter_raw()
    {
        if (tty && !raw)
            raw = std::make_unique<RawMode>(in);
    }
    void leave_raw_unless_typed_ahead()
    {
        if (bytes.empty())
            raw.reset();
    }

    void show(std::string_view utf8) { unshown.append(utf8); }

    // Writes the transcript and what the editor shows, before a wait.
    void flush_shown()
    {
        std::fflush(stdout);
        if (unshown.empty())
            return;
        ++writes;
        std::string_view rest = unshown;
        while (!rest.empty()) {
            ssize_t n = ::write(out, rest.data(), rest.size());
            if (n < 0 && errno == EINTR && !termination_signal())
                continue;
            if (n <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        unshown.clear();
    }

    // Reads what has come; false at the end of input or when a signal ends
    // the host.
    bool read_more()
    {
        flush_shown();
        char buf[4096];
        while (true) {
            if (termination_signal()) {
                eof = true;
                return false;
            }
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                eof = true;
                return false;
            }
            bytes.append(buf, static_cast<std::size_t>(n));
            return true;
        }
    }

    // Whether more bytes follow within the pause (the rest of an escape
    // sequence).
    bool more_within(int ms)
    {
        flush_shown();
        pollfd p{in, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    // The next key press; nothing at the end of input.  A key is decoded
    // from the bytes at hand without waiting; only a lone ESC waits a
    // moment for the rest of a sequence.
    std::optional<InputEvent> next_key()
    {
        while (true) {
            if (!ready.empty()) {
                InputEvent e = std::move(ready.front());
                ready.pop_front();
                return e;
            }
            if (person_ended)
                return std::nullopt;
            if (bytes.empty() && (eof || !read_more()))
                return std::nullopt;
            DecodedKey d = decode_terminal_key(bytes, eof);
            if (d.used == 0) {
                const bool escape = bytes.front() == '\x1b';
                if (escape && !more_within(escape_pause_ms))
                    d = decode_terminal_key(bytes, true);
                else if (!read_more())
                    d = decode_terminal_key(bytes, true);
                else
                    continue;
            }
            bytes.erase(0, d.used);
            if (d.end_of_input) {
                person_ended = true;
                return std::nullopt;
            }
            for (InputEvent &e : d.events)
                ready.push_back(std::move(e));
        }
    }

    // A line from a pipe: UTF-8 up to LF.
    std::optional<std::string> piped_line()
    {
        while (bytes.find('\n') == std::string::npos) {
            if (eof || !read_more()) {
                if (bytes.empty())
                    return std::nullopt;
                std::string last = std::move(bytes);
                bytes.clear();
                return last;
            }
        }
        std::size_t nl = bytes.find('\n');
        std::string line = bytes.substr(0, nl);
        bytes.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    // The terminal's width, asked again only after it changed (SIGWINCH).
    int columns()
    {
        if (width < 0 || width_changed) {
            width_changed = 0;
            winsize size{};
            width = ::ioctl(out, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
        }
        return width;
    }
    int width = -1;

    static bool at_command_prompt()
    {
        const std::string &prompt = current_prompt();
        const std::string_view command = "Command: ";
        return prompt.size() >= command.size() &&
               prompt.compare(prompt.size() - command.size(), command.size(), command) == 0;
    }

    // The command prompt names the active layout: after a switch while it
    // waits, it is written again with the new name.
    void show_layout_in_prompt(LineEditor &editor)
    {
        if (!at_command_prompt())
            return;
        const std::string &prompt = current_prompt();
        std::string last = prompt.substr(prompt.rfind('\n') + 1);
        if (!last.empty() && last.front() == '[' && last.find("] ") != std::string::npos)
            last.erase(0, last.find("] ") + 2);
        const std::string shown = displayed_text(layout_tag() + last);
        show(editor.wipe() + "\r\x1b[K" + shown);
        replace_shown_line(layout_tag() + last);
        show(editor.restart(text_columns(shown)));
    }

    // A line edited in raw mode, as UTF-8; a Cancel when Esc was pressed;
    // nothing when the input ended.
    std::optional<InputEvent> edited_line(ReadMode mode, std::string *utf8)
    {
        enter_raw();
        std::optional<InputEvent> e = edit_line(mode, utf8);
        leave_raw_unless_typed_ahead();
        return e;
    }

    // Ends what the editor showed of a line: nothing when none of it was
    // written (the whole line was typed ahead), else its wiping, at once,
    // before the transcript shows the line.
    void end_shown(const LineEditor &editor, std::size_t mark, unsigned long writes_before)
    {
        if (writes == writes_before) {
            unshown.resize(mark);
            return;
        }
        show(editor.wipe());
        flush_shown();
    }

    std::optional<InputEvent> edit_line(ReadMode mode, std::string *utf8)
    {
        const std::size_t mark = unshown.size();
        const unsigned long writes_before = writes;
        LineEditor::Options options;
        options.history = &history;
        options.space_ends = mode == ReadMode::Word;
        options.start_column = shown_column();
        options.columns = columns();
        LineEditor editor(options);
        while (true) {
            std::optional<InputEvent> key = next_key();
            if (!key) {
                end_shown(editor, mark, writes_before);
                return std::nullopt;
            }
            if (key->kind == EventKind::Key && key->code == key_help) {
                // F1 at the command prompt asks for HELP, as the host's
                // "Press F1 for help" says; elsewhere it types nothing.
                if (!at_command_prompt())
                    continue;
                end_shown(editor, mark, writes_before);
                *utf8 = "HELP";
                return InputEvent::enter();
            }
            std::string echo;
            LineEditor::Outcome outcome = editor.feed(*key, &echo);
            show(echo);
            if (key->kind == EventKind::SwitchLayout) {
                show_layout_in_prompt(editor);
                continue;
            }
            if (outcome == LineEditor::Outcome::Editing)
                continue;
            end_shown(editor, mark, writes_before);
            if (outcome == LineEditor::Outcome::Cancelled)
                return InputEvent::cancel();
            const std::string &line = editor.line();
            if (!line.empty() && (history.empty() || history.back() != line))
                history.push_back(line);
            *utf8 = cp1256_to_utf8(line);
            return InputEvent::enter();
        }
    }

    // One line's events; a malformed marker line is told to the person,
    // who types again.
    std::optional<InputEvent> line_event(ReadMode mode)
    {
        while (true) {
            std::string utf8;
            if (tty) {
                std::optional<InputEvent> e = edited_line(mode, &utf8);
                if (!e || e->kind == EventKind::Cancel)
                    return e;
            } else {
                std::optional<std::string> l = piped_line();
                if (!l)
                    return std::nullopt;
                utf8 = std::move(*l);
            }
            // The editor wiped the line; a line that is not taken as an
            // answer is shown as typed before what the host says of it.
            const std::string typed = utf8_to_cp1256(utf8);
            if (mode == ReadMode::Dialog && utf8 == "help") {
                echo_text(typed + "\n");
                echo_text(dialog_actions_help());
                reshow_prompt();
                continue;
            }
            if (mode == ReadMode::Dialog && (utf8 == "?" || utf8 == "form"))
                utf8 = "::dialog form";
            if (mode == ReadMode::Dialog && !utf8.empty() && utf8.rfind("::", 0) != 0)
                utf8 = "::dialog " + utf8;
            std::string error;
            std::vector<InputEvent> events = parse_script_line(utf8, &error);
            if (!error.empty()) {
                // The message is UTF-8, the transcript code page 1256.
                std::string message = utf8_to_cp1256(error);
                // Most often an action typed with the Arabic layout still
                // active (a dialog on Arabic text switches to it).
                if (mode == ReadMode::Dialog) {
                    std::string_view action = typed;
                    if (action.starts_with("::dialog "))
                        action.remove_prefix(sizeof "::dialog");
                    if (has_arabic_letter(action.substr(0, action.find(' '))))
                        message += "\nThe action is in Arabic letters: F12 (Alt + right Shift) "
                                   "switches the keyboard layout.";
                }
                echo_text(typed);
                reshow_prompt(message);
                continue;
            }
            if (events.empty()) {
                echo_text(typed);
                reshow_prompt();  // a comment
                continue;
            }
            for (std::size_t i = 1; i < events.size(); ++i)
                ready.push_back(std::move(events[i]));
            return std::move(events[0]);
        }
    }
};

TerminalSource::TerminalSource(int in_fd, int out_fd) : impl_(std::make_unique<Impl>())
{
    impl_->in = in_fd;
    impl_->out = out_fd;
    impl_->tty = ::isatty(in_fd) == 1;
    if (impl_->tty) {
        struct sigaction action{};
        action.sa_handler = note_width_change;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGWINCH, &action, nullptr);
    }
}

TerminalSource::~TerminalSource() { impl_->flush_shown(); }

std::optional<InputEvent> TerminalSource::next(ReadMode mode, std::string *)
{
    if (impl_->person_ended)
        return std::nullopt;
    if (!impl_->ready.empty()) {
        InputEvent e = std::move(impl_->ready.front());
        impl_->ready.pop_front();
        return e;
    }
    if (mode != ReadMode::Keys)
        return impl_->line_event(mode);
    impl_->enter_raw();
    // The line editor's keys mean nothing to ads_grread.
    while (std::optional<InputEvent> key = impl_->next_key()) {
        if (key->kind != EventKind::Key || key->code <= 0xFF)
            return key;
    }
    impl_->flush_shown();
    impl_->raw.reset();
    return std::nullopt;
}

bool TerminalSource::ended_by_person() const { return impl_->person_ended && !impl_->eof; }

void TerminalSource::resume()
{
    impl_->person_ended = false;
    impl_->ready.clear();
}

}  // namespace cad
