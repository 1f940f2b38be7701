// The person at the terminal.  Lines are edited in raw mode by the host
// itself, so that the keyboard layout applies while typing (US key
// positions give the Arabic layout's characters while it is active) and
// F12 or Ctrl+] can switch the layout in the middle of a line.  The typed
// characters are shown while the line is edited and wiped when it ends:
// the transcript then shows the answer as the host echoes it.  A line that
// begins with "::" is read in script syntax (a person can pick a point with
// "::pick 1,2"); at the "Dialog: " prompt a line is a dialog action with or
// without its "::dialog " marker.  When standard input is not a terminal,
// lines are read as they come.
#include "platform/cad/input/input.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cad/core/host_state.h"

namespace cad {

namespace {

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

}  // namespace

LineEditor::Outcome LineEditor::feed(const InputEvent &key, std::string *show)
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
    const int code = key.code & 0xFF;
    if (code == key_enter || code == key_line_feed)
        return Outcome::Done;
    if (code == key_escape)
        return Outcome::Cancelled;
    if (code == key_backspace) {
        if (!line_.empty()) {
            line_.pop_back();
            *show = "\b \b";
        }
    } else if (code >= 32 && code != key_delete) {
        line_.push_back(static_cast<char>(code));
        *show = cp1256_to_utf8(line_.substr(line_.size() - 1));
    }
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
           "snapshot             list every tile's key, value and mode\n"
           "form                 show the form again\n"
           "render FILE          draw the dialog as SVG into FILE";
}

struct TerminalSource::Impl {
    int in;
    int out;
    bool tty;
    std::string bytes;              // read, not yet decoded
    std::deque<InputEvent> ready;   // decoded, not yet delivered
    bool eof = false;
    // Raw mode held from one ads_grread key to the next, so that keys typed
    // while the host works between them are neither echoed nor held back
    // for a line; a line read (or the end of the source) leaves it.
    std::unique_ptr<RawMode> keys_raw;

    void show(std::string_view utf8)
    {
        std::fflush(stdout);
        while (!utf8.empty()) {
            ssize_t n = ::write(out, utf8.data(), utf8.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            utf8.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    bool read_more()
    {
        char buf[256];
        while (true) {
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

    // Whether more bytes follow at once (the rest of an escape sequence).
    bool more_pending()
    {
        pollfd p{in, POLLIN, 0};
        return ::poll(&p, 1, 30) > 0;
    }

    // The next key press; nothing at the end of input.
    std::optional<InputEvent> next_key()
    {
        while (true) {
            if (!ready.empty()) {
                InputEvent e = std::move(ready.front());
                ready.pop_front();
                return e;
            }
            if (bytes.empty() && (eof || !read_more()))
                return std::nullopt;
            DecodedKey d = decode_terminal_key(bytes, eof || !more_pending());
            if (d.used == 0) {
                if (!read_more())
                    d = decode_terminal_key(bytes, true);
                else
                    continue;
            }
            bytes.erase(0, d.used);
            if (d.end_of_input) {
                eof = true;
                bytes.clear();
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

    // A line edited in raw mode, as UTF-8; a Cancel when Esc was pressed.
    std::optional<InputEvent> edited_line(std::string *utf8)
    {
        RawMode raw(in);
        LineEditor editor;
        show("\x1b" "7");  // where the echo starts, to wipe it at the end
        while (true) {
            std::optional<InputEvent> key = next_key();
            if (!key) {
                show("\x1b" "8" "\x1b[J");
                if (editor.line().empty())
                    return std::nullopt;
                *utf8 = cp1256_to_utf8(editor.line());
                return InputEvent::enter();  // the text is in *utf8
            }
            std::string echo;
            LineEditor::Outcome outcome = editor.feed(*key, &echo);
            show(echo);
            if (outcome == LineEditor::Outcome::Editing)
                continue;
            show("\x1b" "8" "\x1b[J");
            if (outcome == LineEditor::Outcome::Cancelled)
                return InputEvent::cancel();
            *utf8 = cp1256_to_utf8(editor.line());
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
                std::optional<InputEvent> e = edited_line(&utf8);
                if (!e || e->kind == EventKind::Cancel)
                    return e;
            } else {
                std::optional<std::string> l = piped_line();
                if (!l)
                    return std::nullopt;
                utf8 = std::move(*l);
            }
            if (mode == ReadMode::Dialog && (utf8 == "?" || utf8 == "help")) {
                echo_text("\n");
                echo_text(dialog_actions_help());
                reshow_prompt();
                continue;
            }
            if (mode == ReadMode::Dialog && !utf8.empty() && utf8.rfind("::", 0) != 0)
                utf8 = "::dialog " + utf8;
            std::string error;
            std::vector<InputEvent> events = parse_script_line(utf8, &error);
            if (!error.empty()) {
                reshow_prompt(error);
                continue;
            }
            if (events.empty()) {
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
}

TerminalSource::~TerminalSource() = default;

std::optional<InputEvent> TerminalSource::next(ReadMode mode, std::string *)
{
    if (!impl_->ready.empty()) {
        InputEvent e = std::move(impl_->ready.front());
        impl_->ready.pop_front();
        return e;
    }
    if (mode != ReadMode::Keys) {
        impl_->keys_raw.reset();
        return impl_->line_event(mode);
    }
    if (impl_->tty && !impl_->keys_raw)
        impl_->keys_raw = std::make_unique<RawMode>(impl_->in);
    return impl_->next_key();
}

}  // namespace cad
