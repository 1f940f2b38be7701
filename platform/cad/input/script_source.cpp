// The script reader: a UTF-8 file of input events, one a line, parsed whole
// when it is opened and delivered in order.
//
// Script syntax.  Every line is one event; a line ends with LF or CR LF, a
// UTF-8 byte order mark at the start of the file is skipped.  Text reaches
// the host in code page 1256; a character that code page lacks is an error.
//
//   any text          typed at the current prompt and ended with Enter.  As
//                     at the host's command line, a space ends an answer
//                     like Enter, except where the prompt takes spaces (a
//                     string prompt that allows them, the command prompt's
//                     AutoLISP).  While ads_grread reads keys the line gives
//                     one key event per character, then Enter.
//   (empty line)      a bare Enter.
//   :::text           types the line "::text" (a line that itself begins
//                     with "::").
//   ::# comment       nothing; "::#" alone too.
//   ::enter           a bare Enter, written out.
//   ::key K           one key: a single character, a name (Enter, Return,
//                     Space, Tab, Backspace, Esc, Delete; any case) or a code
//                     (0x09 hexadecimal, 9 decimal; 0 to 255).
//   ::keys TEXT       one key event for each character of TEXT (everything
//                     after the single space, spaces included).
//   ::pick X,Y[,Z]    a point picked (decimal numbers).
//   ::pick-handle H   the entity with handle H picked (hexadecimal).
//   ::switch-layout   Alt + right Shift: the next keyboard layout.
//   ::cancel          Esc.
//   ::dialog type KEY VALUE          type VALUE into edit box KEY and leave
//   ::dialog enter KEY VALUE         type VALUE into edit box KEY, press Enter
//                                    (VALUE: the rest of the line after one
//                                    space, spaces included; may be empty)
//   ::dialog click KEY               click a button, toggle or radio button
//   ::dialog select KEY N [N...]     select rows N (from 0) of list KEY
//   ::dialog double-click KEY N      double-click row N of list KEY
//   ::dialog cancel                  Esc in the dialog
//   ::dialog snapshot                every tile's key, value and mode into
//                                    the transcript
//   ::dialog form                    the dialog's form, as a person at the
//                                    terminal sees it, into the transcript
//   ::dialog render FILE             the dialog drawn as SVG into FILE
//
// Words of a marker line are separated by single spaces; trailing blanks of
// a marker line without free text are ignored.  Any other line beginning
// with "::" is an error, reported as "file:line: what is wrong", and so is a
// line longer than ScriptSource::max_line_bytes (64 KiB).
#include "platform/cad/input/input.h"

#include <cctype>
#include <charconv>

#include "platform/cad/core/host_state.h"

namespace cad {

namespace {

bool iequal(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trim_right(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word (up to a single space); the rest follows it.
std::string_view take_word(std::string_view &s)
{
    std::size_t sp = s.find(' ');
    std::string_view word = s.substr(0, sp);
    s = sp == std::string_view::npos ? std::string_view{} : s.substr(sp + 1);
    return word;
}

std::optional<std::string> to_host_text(std::string_view utf8, std::string *error)
{
    bool lossy = false;
    std::string text = utf8_to_cp1256(utf8, &lossy);
    if (lossy) {
        *error = "text holds a character outside code page 1256";
        return std::nullopt;
    }
    return text;
}

std::optional<int> parse_key_code(std::string_view k)
{
    struct Named {
        const char *name;
        int code;
    };
    static const Named names[] = {
        {"enter", key_enter},         {"return", key_enter}, {"space", ' '},
        {"tab", key_tab},             {"backspace", key_backspace},
        {"esc", key_escape},          {"escape", key_escape},
        {"delete", key_delete},       {"del", key_delete},
    };
    for (const Named &n : names)
        if (iequal(k, n.name))
            return n.code;
    int value = -1;
    const char *first = k.data(), *last = k.data() + k.size();
    std::from_chars_result r{};
    if (k.size() > 2 && k[0] == '0' && (k[1] == 'x' || k[1] == 'X'))
        r = std::from_chars(first + 2, last, value, 16);
    else if (!k.empty() && std::isdigit(static_cast<unsigned char>(k[0])) && k.size() > 1)
        r = std::from_chars(first, last, value, 10);
    else
        return std::nullopt;
    if (r.ec != std::errc{} || r.ptr != last || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

bool parse_number(std::string_view s, double *out)
{
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out, std::chars_format::fixed);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size())
        r = std::from_chars(s.data(), s.data() + s.size(), *out, std::chars_format::general);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool parse_row(std::string_view s, int *out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out, 10);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size() && *out >= 0;
}

std::optional<InputEvent> fail(std::string *error, std::string what)
{
    *error = std::move(what);
    return std::nullopt;
}

std::optional<InputEvent> parse_dialog(std::string_view rest, std::string *error)
{
    std::string_view verb = take_word(rest);
    const bool with_value = iequal(verb, "type") || iequal(verb, "enter");
    if (!with_value)
        rest = trim_right(rest);
    if (iequal(verb, "cancel") || iequal(verb, "snapshot") || iequal(verb, "form")) {
        if (!rest.empty())
            return fail(error, "\"::dialog " + std::string(verb) + "\" takes nothing more");
        return InputEvent::dialog(iequal(verb, "cancel")     ? DialogAction::Cancel
                                  : iequal(verb, "snapshot") ? DialogAction::Snapshot
                                                             : DialogAction::Form);
    }
    if (iequal(verb, "render")) {
        if (rest.empty())
            return fail(error, "\"::dialog render\" needs a file name");
        return InputEvent::dialog(DialogAction::Render, {}, std::string(rest));
    }
    if (!with_value && !iequal(verb, "click") && !iequal(verb, "select") &&
        !iequal(verb, "double-click"))
        return fail(error, "unknown dialog action \"" + std::string(verb) + "\"");
    std::string_view key = take_word(rest);
    if (key.empty())
        return fail(error, "\"::dialog " + std::string(verb) + "\" needs a tile key");
    if (with_value) {
        std::optional<std::string> value = to_host_text(rest, error);
        if (!value)
            return std::nullopt;
        return InputEvent::dialog(iequal(verb, "type") ? DialogAction::Type : DialogAction::Enter,
                                  std::string(key), std::move(*value));
    }
    if (iequal(verb, "click")) {
        if (!rest.empty())
            return fail(error, "\"::dialog click\" takes one tile key");
        return InputEvent::dialog(DialogAction::Click, std::string(key));
    }
    std::vector<int> rows;
    while (!rest.empty()) {
        int row = 0;
        if (!parse_row(take_word(rest), &row))
            return fail(error, "a row is a whole number from 0");
        rows.push_back(row);
    }
    if (rows.empty())
        return fail(error, "\"::dialog " + std::string(verb) + "\" needs a row");
    if (iequal(verb, "double-click") && rows.size() != 1)
        return fail(error, "\"::dialog double-click\" takes one row");
    return InputEvent::dialog(iequal(verb, "select") ? DialogAction::Select
                                                     : DialogAction::DoubleClick,
                              std::string(key), {}, std::move(rows));
}

std::optional<InputEvent> parse_pick(std::string_view rest, std::string *error)
{
    double v[3] = {0, 0, 0};
    int n = 0;
    while (true) {
        std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        if (n == 3 || !parse_number(part, &v[n]))
            return fail(error, "\"::pick\" needs x,y or x,y,z");
        ++n;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (n < 2)
        return fail(error, "\"::pick\" needs x,y or x,y,z");
    return n == 3 ? InputEvent::pick(v[0], v[1], v[2]) : InputEvent::pick(v[0], v[1]);
}

// One line's event; "::keys" comes back as one Key event whose value holds
// every key, which parse_script_line expands.
std::optional<InputEvent> parse_event(std::string_view line, std::string *error)
{
    if (line.empty())
        return InputEvent::enter();
    if (line.substr(0, 3) == ":::") {
        std::optional<std::string> text = to_host_text(line.substr(1), error);
        if (!text)
            return std::nullopt;
        return InputEvent::line(std::move(*text));
    }
    if (line.substr(0, 2) != "::") {
        std::optional<std::string> text = to_host_text(line, error);
        if (!text)
            return std::nullopt;
        return InputEvent::line(std::move(*text));
    }
    std::string_view rest = line.substr(2);
    if (rest.substr(0, 1) == "#")
        return std::nullopt;  // a comment
    std::string_view word = take_word(rest);
    if (iequal(word, "keys")) {
        if (rest.empty())
            return fail(error, "\"::keys\" needs the text to type");
        std::optional<std::string> text = to_host_text(rest, error);
        if (!text)
            return std::nullopt;
        InputEvent e = InputEvent::key(static_cast<unsigned char>((*text)[0]));
        e.value = std::move(*text);
        return e;
    }
    if (iequal(word, "dialog"))
        return parse_dialog(rest, error);
    rest = trim_right(rest);
    if (iequal(word, "key")) {
        if (rest.empty())
            return fail(error, "\"::key\" needs a key");
        std::optional<int> code = parse_key_code(rest);
        if (!code) {
            std::optional<std::string> text = to_host_text(rest, error);
            if (!text)
                return std::nullopt;
            if (text->size() != 1)
                return fail(error, "unknown key \"" + std::string(rest) + "\"");
            code = static_cast<unsigned char>((*text)[0]);
        }
        return InputEvent::key(*code);
    }
    if (iequal(word, "pick"))
        return parse_pick(rest, error);
    if (iequal(word, "pick-handle")) {
        bool hex = !rest.empty() && rest.size() <= 16;
        for (char c : rest)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex)
            return fail(error, "\"::pick-handle\" needs a hexadecimal handle");
        std::string handle(rest);
        for (char &c : handle)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return InputEvent::pick_handle(std::move(handle));
    }
    const bool bare = rest.empty();
    if (iequal(word, "enter") && bare)
        return InputEvent::enter();
    if (iequal(word, "cancel") && bare)
        return InputEvent::cancel();
    if (iequal(word, "switch-layout") && bare)
        return InputEvent::switch_layout();
    if (iequal(word, "enter") || iequal(word, "cancel") || iequal(word, "switch-layout"))
        return fail(error, "\"::" + std::string(word) + "\" takes nothing more");
    return fail(error, "unknown event \"::" + std::string(word) + "\"");
}

}  // namespace

std::vector<InputEvent> parse_script_line(std::string_view line, std::string *error)
{
    error->clear();
    std::vector<InputEvent> events;
    std::optional<InputEvent> event = parse_event(line, error);
    if (!event)
        return events;
    if (event->kind == EventKind::Key && !event->value.empty()) {
        for (char c : event->value)
            events.push_back(InputEvent::key(static_cast<unsigned char>(c)));
    } else {
        events.push_back(std::move(*event));
    }
    return events;
}

std::unique_ptr<ScriptSource> ScriptSource::from_text(std::string_view text,
                                                      const std::string &name,
                                                      std::string *error)
{
    std::unique_ptr<ScriptSource> script(new ScriptSource);
    script->name_ = name;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    script->text_ = std::string(text);
    const std::string &all = script->text_;
    int number = 0;
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t nl = all.find('\n', at);
        std::size_t end = nl == std::string::npos ? all.size() : nl;
        ++number;
        std::size_t size = end - at;
        if (size > 0 && all[end - 1] == '\r')
            --size;
        if (size > max_line_bytes) {
            *error = name + ":" + std::to_string(number) + ": the line is longer than " +
                     std::to_string(max_line_bytes) + " bytes";
            return nullptr;
        }
        // Checked now, made again when delivered.
        std::string what;
        std::optional<InputEvent> event = parse_event(std::string_view(all).substr(at, size), &what);
        if (!what.empty()) {
            *error = name + ":" + std::to_string(number) + ": " + what;
            return nullptr;
        }
        if (event) {
            std::uint32_t events = event->kind == EventKind::Key && !event->value.empty()
                                       ? static_cast<std::uint32_t>(event->value.size())
                                       : 1;
            script->lines_.push_back({at, static_cast<std::uint32_t>(size), events, number});
            script->remaining_ += events;
        }
        at = nl == std::string::npos ? all.size() : nl + 1;
    }
    script->last_line_ = number;
    return script;
}

std::unique_ptr<ScriptSource> ScriptSource::open(const std::string &path, std::string *error)
{
    std::optional<std::string> text = read_file(path);
    if (!text) {
        *error = path + ": cannot read the script";
        return nullptr;
    }
    return from_text(*text, path, error);
}

std::optional<InputEvent> ScriptSource::next(ReadMode, std::string *)
{
    std::optional<InputEvent> event;
    if (keys_pos_ < keys_.size()) {
        event = InputEvent::key(static_cast<unsigned char>(keys_[keys_pos_++]));
    } else {
        if (next_line_ >= lines_.size())
            return std::nullopt;
        const Line &line = lines_[next_line_++];
        std::string unused;
        event = parse_event(std::string_view(text_).substr(line.begin, line.size), &unused);
        delivered_line_ = line.number;
        if (event->kind == EventKind::Key && !event->value.empty()) {
            keys_ = std::move(event->value);
            keys_pos_ = 1;
            event = InputEvent::key(static_cast<unsigned char>(keys_[0]));
        } else {
            keys_.clear();
            keys_pos_ = 0;
        }
    }
    --remaining_;
    event->origin = name_ + ":" + std::to_string(delivered_line_);
    return event;
}

std::string ScriptSource::location() const
{
    if (delivered_line_ == 0)  // nothing delivered yet: a script of comments only
        return name_ + ":" + std::to_string(last_line_ > 0 ? last_line_ : 1);
    return name_ + ":" + std::to_string(delivered_line_);
}

}  // namespace cad
