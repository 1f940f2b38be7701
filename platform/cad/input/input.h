// The host's input side: the events a person (or a script, or a test) makes,
// the sources they come from, and the reading state the get functions, the
// command processor, selection and the dialog runtime share.  Test-facing
// and host-internal: the application module never includes this header; it
// reads the user through the ads_get* functions and ads_grread.
#ifndef QX_PLATFORM_CAD_INPUT_INPUT_H
#define QX_PLATFORM_CAD_INPUT_INPUT_H

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// ---------------------------------------------------------------- events

enum class EventKind {
    Line,          // a line typed and ended with Enter (text: code page 1256)
    Enter,         // a bare Enter
    Key,           // one key pressed while ads_grread reads keys (code)
    Pick,          // a point picked with the pointing device (point)
    PickHandle,    // an entity picked, named by its handle (text: hex handle)
    SwitchLayout,  // Alt + right Shift: the next installed keyboard layout
    Cancel,        // Esc
    Dialog,        // an action in the open dialog (action, text, value, rows)
};

// The user's actions in an open dialog.
enum class DialogAction {
    Type,         // type `value` into edit box `key` and leave it
    Enter,        // type `value` into edit box `key` and press Enter there
    Click,        // click button, toggle or radio button `key`
    Select,       // select the rows `rows` of list `key`
    DoubleClick,  // double-click row rows[0] of list `key`
    Cancel,       // Esc: cancel the dialog
    Snapshot,     // write every tile's key, value and mode to the transcript
    Form,         // write the dialog's form, as the terminal shows it, to the transcript
    Render,       // draw the dialog as SVG into the file `value`
};

// Key codes that have names; any other code is the character's byte.
inline constexpr int key_backspace = 8;
inline constexpr int key_tab = 9;
inline constexpr int key_line_feed = 10;
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;
inline constexpr int key_delete = 127;
// The editing keys of the terminal's line editor, beyond the byte codes:
// they move in the line being typed and recall earlier lines, and never
// reach ads_grread.
inline constexpr int key_up = 0x101;
inline constexpr int key_down = 0x102;
inline constexpr int key_left = 0x103;
inline constexpr int key_right = 0x104;
inline constexpr int key_home = 0x105;
inline constexpr int key_end = 0x106;
inline constexpr int key_delete_forward = 0x107;  // the Delete key: the character under the cursor
inline constexpr int key_help = 0x108;            // F1: HELP at the command prompt

struct InputEvent {
    EventKind kind = EventKind::Enter;
    std::string text;                  // Line: the line; PickHandle: handle; Dialog: tile key
    int code = 0;                      // Key: the key code (0-255 for characters)
    std::array<double, 3> point{};     // Pick
    bool has_z = false;                // Pick: a z was given
    DialogAction action = DialogAction::Cancel;  // Dialog
    std::string value;                 // Dialog Type/Enter: the value; Render: file name
    std::vector<int> rows;             // Dialog Select/DoubleClick: row indexes
    std::string origin;                // where it came from ("run.scr:12"), "" if unknown

    static InputEvent line(std::string cp1256_text);
    static InputEvent enter();
    static InputEvent key(int code);
    static InputEvent pick(double x, double y);
    static InputEvent pick(double x, double y, double z);
    static InputEvent pick_handle(std::string handle);
    static InputEvent switch_layout();
    static InputEvent cancel();
    static InputEvent dialog(DialogAction action, std::string key = {},
                             std::string value = {}, std::vector<int> rows = {});
};

bool operator==(const InputEvent &a, const InputEvent &b);

// A short readable form of an event for messages and test failures
// ("line \"abc\"", "key 0x08", "pick 1,2", "dialog click accept").
std::string describe(const InputEvent &event);

// --------------------------------------------------------------- sources

// What the reader wants next.  Scripts and test queues deliver their events
// as they come whatever the mode; the terminal reads a line, a word (a line
// that a space ends at once, as Enter does, unless it is an AutoLISP
// expression or a "::" line), single keys in raw mode, or a dialog action
// typed at the "Dialog: " prompt.
enum class ReadMode { Line, Word, Keys, Dialog };

class InputSource {
public:
    virtual ~InputSource() = default;
    // The next event, or nothing when the source has no more.  A source
    // that finds an error in its own input (a malformed script line) stores
    // it in *error as "file:line: what" and returns nothing.
    virtual std::optional<InputEvent> next(ReadMode mode, std::string *error) = 0;
    // Where the source stands, for "input still awaited" reports: the
    // script's file and last line ("run.scr:40"), "" when it cannot tell.
    virtual std::string location() const { return {}; }
    // A person ended the input (Ctrl+D at the terminal) but is still there:
    // the source gives nothing until resume(), and then reads the person
    // again (to ask whether to keep the drawing's changes).
    virtual bool ended_by_person() const { return false; }
    virtual void resume() {}
};

// Events pushed from C++: the source of unit tests and of the host's own
// feeding (command arguments, queued expressions).
class QueueSource : public InputSource {
public:
    QueueSource() = default;
    explicit QueueSource(std::vector<InputEvent> events);
    void push(InputEvent event);
    // Convenience: each string a typed line ("" is a bare Enter).
    void push_lines(const std::vector<std::string> &lines);
    std::size_t remaining() const { return events_.size(); }
    std::optional<InputEvent> next(ReadMode mode, std::string *error) override;

private:
    std::deque<InputEvent> events_;
};

// A script file, UTF-8, one event per line (syntax at the head of
// script_source.cpp).  The whole file is read and checked when it is
// opened, so a malformed line is reported before anything runs; its events
// are made as they are delivered, so that a script costs little more than
// its own text (a "::keys" line is one key at a time).
class ScriptSource : public InputSource {
public:
    // The longest line a script may have, in bytes; a longer one is refused
    // with its line number as soon as it is met.
    static constexpr std::size_t max_line_bytes = 65536;

    // Nothing, with *error set to "file:line: what", when the file cannot be
    // read or a line is malformed.
    static std::unique_ptr<ScriptSource> open(const std::string &path, std::string *error);
    // From text already in memory; `name` stands for the file in messages.
    static std::unique_ptr<ScriptSource> from_text(std::string_view utf8_text,
                                                   const std::string &name,
                                                   std::string *error);
    std::optional<InputEvent> next(ReadMode mode, std::string *error) override;
    std::string location() const override;
    // The events not yet delivered.
    std::size_t remaining() const { return remaining_; }

private:
    ScriptSource() = default;
    // A line that gives events: where it lies in text_, its number, and
    // how many events it gives.
    struct Line {
        std::size_t begin;
        std::uint32_t size;
        std::uint32_t events;
        int number;
    };
    std::string name_;
    std::string text_;
    std::vector<Line> lines_;
    int last_line_ = 0;           // the number of the file's last line
    std::size_t next_line_ = 0;   // the next line of lines_ to deliver
    std::string keys_;            // the keys of the "::keys" line being delivered
    std::size_t keys_pos_ = 0;
    int delivered_line_ = 0;      // the line of the last event delivered (0: none yet)
    std::size_t remaining_ = 0;
};

// Parses one script line (UTF-8, no line end) into its events: one, or one
// per key for "::keys", none for a comment.  On a malformed line: none, and
// *error says what is wrong (without file and line; empty otherwise).  Also
// parses what a person types at the terminal in script syntax.
std::vector<InputEvent> parse_script_line(std::string_view utf8_line, std::string *error);

// The actions a person types at the terminal's "Dialog: " prompt, one a
// line, for the dialog runtime's form and for "?" or "help" there.
std::string_view dialog_actions_help();

// The person at the terminal: lines from standard input, single keys in raw
// mode for ads_grread.  UTF-8 in, code page 1256 out; while the Arabic
// layout is active, US key positions give the Arabic layout's characters.
// F12 or Ctrl+] stands for Alt + right Shift, Esc cancels.
class TerminalSource : public InputSource {
public:
    TerminalSource(int in_fd = 0, int out_fd = 1);
    ~TerminalSource() override;
    std::optional<InputEvent> next(ReadMode mode, std::string *error) override;
    bool ended_by_person() const override;
    void resume() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The terminal's pure parts, tested on their own.
// UTF-8 <-> code page 1256 (ICU).  A character code page 1256 lacks becomes
// '?' and sets *lossy when given.
std::string utf8_to_cp1256(std::string_view utf8, bool *lossy = nullptr);
std::string cp1256_to_utf8(std::string_view cp1256);
// Whether a code page 1256 text holds an Arabic letter.
bool has_arabic_letter(std::string_view cp1256);
// The code page 1256 text a key typed at the terminal gives under the main
// thread's active layout: US positions map through win::layout_key_text
// when the layout is not US English (one key may type two characters, the
// lam-alef keys); other bytes pass unchanged.
std::string map_terminal_key(char us_key);
// Decodes the start of raw terminal bytes into one key press: its events
// (none: bytes to skip, an unknown escape sequence) and how many bytes it
// took (0 when more bytes are needed).  F12 ("ESC [24~") and Ctrl+] give a
// SwitchLayout event, Esc alone and Ctrl+C a Cancel, CR and LF a key 13,
// DEL and ^H a Backspace, the arrows, Home, End and Delete their editing
// keys, F1 the help key; a UTF-8 sequence gives its code page 1256 byte.  Ctrl+D sets
// end_of_input (the person ends the session's input).
struct DecodedKey {
    std::vector<InputEvent> events;
    std::size_t used = 0;
    bool end_of_input = false;
};
DecodedKey decode_terminal_key(std::string_view bytes, bool at_end);

// The columns a terminal gives a code page 1256 character (0 for the
// Arabic vowel marks and the direction marks, 1 for the others), and a
// UTF-8 text (what follows its last line feed counts).
int char_columns(unsigned char cp1256);
int text_columns(std::string_view utf8);

// The terminal's line editing, apart from the terminal: key presses in,
// what to write to the terminal for each (UTF-8) and, at the end, the line.
// Left, Right, Home, End, Backspace and Delete edit the line; Up and Down
// recall the lines of the history (oldest first); a layout switch in the
// middle of a line switches the layout and keeps the line.  With
// space_ends a space ends the line as Enter does, unless the line is an
// AutoLISP expression or a "::" line.  The line starts at start_column of
// a terminal `columns` wide (0: as wide as need be), which the editor needs
// to move the cursor over wrapped lines.
class LineEditor {
public:
    enum class Outcome { Editing, Done, Cancelled };
    struct Options {
        const std::vector<std::string> *history = nullptr;
        bool space_ends = false;
        int start_column = 0;
        int columns = 0;
    };
    LineEditor() = default;
    explicit LineEditor(Options options);
    Outcome feed(const InputEvent &key, std::string *show);
    const std::string &line() const { return line_; }  // code page 1256
    std::size_t cursor() const { return cursor_; }
    // What takes the cursor back to the start of the line and clears the
    // edited text from the screen.
    std::string wipe() const;
    // The line now starts at another column (the prompt before it was
    // written anew): what shows the line there again.
    std::string restart(int start_column);

private:
    Outcome edit(const InputEvent &key, std::string *show);
    int position(std::size_t index) const;  // columns from the line's row start
    std::string move(int from, int to) const;
    std::string redraw(int from) const;
    void recall(std::size_t entry);

    Options options_;
    std::string line_;
    std::size_t cursor_ = 0;
    std::size_t recalled_ = 0;  // the history entry shown (history size: the draft)
    std::string draft_;         // the line being typed before Up recalled others
    int column_ = 0;            // position(cursor_)
};

// How the transcript is shown at a terminal: logical (the code page 1256
// text in UTF-8, as files and pipes take it) or visual (each line's Arabic
// shaped into its contextual forms and put in display order, for terminals
// that show text left to right as it comes).
enum class Display { Logical, Visual };
void set_display(Display display);
Display display();
// The UTF-8 text the terminal shows for transcript bytes.
std::string displayed_text(std::string_view cp1256);
// Writes transcript bytes to standard output as displayed_text and keeps
// the column the output ends in, where the line editor starts.
void show_transcript(std::string_view cp1256);
int shown_column();
// The terminal wrote the line the output ends in anew, as these transcript
// bytes (the command prompt naming another keyboard layout).
void replace_shown_line(std::string_view cp1256);

// The signals that end the host (the terminal hung up, SIGTERM, SIGINT
// while no prompt reads keys): the handler only notes the signal, and
// every read then fails, so that the commands unwind and the host can keep
// the drawing before it ends.  0 when none came.
void install_termination_handlers();
int termination_signal();
// For tests: as if the signal had come (0 forgets it).
void note_termination_signal(int signal);

// --------------------------------------------------------- reading state

// Makes `source` the one every reader takes events from (nothing: none,
// every read fails as exhausted).  Clears a previous input failure.
void set_input_source(std::unique_ptr<InputSource> source);
InputSource *input_source();

// Events delivered before the source's own, first in first out; the front
// form puts an event before every other (the rest of a typed line).
void push_pending(InputEvent event);
void push_pending_front(InputEvent event);
void clear_pending();

// Why input stopped: the source ran out while a reader still waited, or the
// source or a reader found an event it could not use.  Once set, every read
// fails at once (the get functions return RTCAN without "*Cancel*"), so
// the command unwinds; the script runner reports it and exits non-zero.
struct InputFailure {
    std::string location;  // "run.scr:41", or "" when unknown
    std::string message;   // what happened, e.g. "input ended while the host waits at \"Height <0.2000>: \""
    std::string text() const;  // "run.scr:41: message" (or message alone)
};
const std::optional<InputFailure> &input_failure();
void clear_input_failure();
// Records a failure caused by `event` (its origin names the line).
void fail_input(const InputEvent *event, std::string message);

// Alt + right Shift: the main thread's active layout becomes the next
// installed one (after the last, the first again).
void switch_to_next_layout();
// What the command prompt shows of the active layout: nothing while only
// US English has been in use, then "[EN] " or the Arabic layout's "[ain] "
// (code page 1256).
std::string layout_tag();

// The next event for `mode`.  Layout switches are done here (the main
// thread's layout moves to the next installed one) and never reach the
// caller.  Nothing when input has failed or the source is exhausted; then,
// when end_is_failure, an InputFailure naming the last prompt is recorded.
// The command prompt reads with end_is_failure false: a script that ends
// there has simply ended (input_exhausted() tells).  When a person ended
// the input (Ctrl+D) while something waits, the read gives a Cancel
// instead, as Esc does, and so does every read after it until the command
// prompt; a signal that ends the host fails the read.
std::optional<InputEvent> read_event(ReadMode mode, bool end_is_failure = true);
// The source had nothing more at the last read.
bool input_exhausted();

// The last prompt written by a reader, for failure reports.
void set_current_prompt(std::string_view prompt);
const std::string &current_prompt();
// Asks the current prompt again on a line of its own, after a message of
// its own line when one is given ("\nInvalid point.\nPoint: ").
void reshow_prompt(std::string_view message = {});

// Whether the host's readers write their prompts, echoes and messages to
// the transcript (on by default).  The command processor turns it off while
// a command takes its answers from ads_command arguments with CMDECHO 0;
// ads_prompt and ads_printf always write.  echo_text is the one writer.
void set_prompt_echo(bool on);
bool prompt_echo();
void echo_text(std::string_view text);

// Echoes an answer the way the host's command line shows it: a typed line
// as typed, a pick as "[pick x,y]", a handle as "[pick-handle 2F]", a bare
// Enter as nothing.
void echo_answer(const InputEvent &event);

// AutoLISP typed at a prompt: an answer that begins with "(" is taken whole
// (its spaces do not end it) and, when an evaluator is set, the text of its
// value answers the prompt instead ("2.5", "1,2,0" for a point, "" for nil,
// which is Enter).  An evaluator that fails shows its own error and gives
// nothing; the prompt is then asked again.  The AutoLISP unit sets it; with
// none, the expression is the answer's text as typed.
using AnswerEvaluator = std::function<std::optional<std::string>(std::string_view expression)>;
void set_answer_evaluator(AnswerEvaluator evaluator);

// The host's last point (LASTPOINT): the base of relative points, set by
// every point answer.
std::array<double, 3> last_point();
void set_last_point(const std::array<double, 3> &point);

// Parses a typed point: "x,y", "x,y,z", "@dx,dy[,dz]" (relative to
// last_point), "@d<a" (polar, the angle in current units), with numbers in
// the host's distance formats.  Nothing when the text is not a point.
std::optional<std::array<double, 3>> parse_point(std::string_view text);

// The pending ads_initget setting, taken by the next get function.
struct InitgetSetting {
    int bits = 0;
    std::vector<std::string> keywords;  // as given (may hold the "LType,LT" form)
};
const InitgetSetting &pending_initget();
// Hands the pending setting to a get function and clears it (every reader
// that honours initget, selection's too, takes it once).
InitgetSetting take_initget();
// Matches an answer against a keyword list by the host's abbreviation
// rule; the keyword's full form, or nothing.
std::optional<std::string> match_keyword(const std::vector<std::string> &keywords,
                                         std::string_view answer);

// What ads_getinput hands out: the keyword of the last RTKWORD answer, or
// the text taken under bit value 128.  Cleared when a get function starts.
const std::optional<std::string> &kept_input();
void keep_input(std::string text);

// Which screen ads_textscr/ads_textpage/ads_graphscr last asked for.  The
// stand-in shows one transcript either way; the choice is only recorded.
enum class Screen { Graphics, Text };
Screen current_screen();

// ------------------------------------------------------ answering prompts

// One answer at a prompt.
struct Answer {
    enum Kind {
        Text,    // a typed answer (code page 1256, at most ADS_MAX_INPUT - 1 bytes)
        Null,    // Enter (or a space where spaces end an answer) on nothing
        Point,   // a picked point
        Handle,  // an entity picked by handle (text: the handle), if allowed
        Cancel,  // Esc: the caller writes "*Cancel*" and returns RTCAN
        Failed,  // input has failed (exhausted, unusable event): RTCAN, no message
    } kind = Null;
    std::string text;
    std::array<double, 3> point{};
    bool has_z = false;
};

// Writes the prompt (and remembers it for failure reports).
void show_prompt(const char *prompt);
// Writes a re-prompt message on its own line: "\n" + message, then a line
// feed when the prompt will not start a line itself.
void show_message(const char *message, const char *prompt);
// "*Cancel*" after the prompt.
void show_cancel();

// Reads one answer as the host's command line does; spaces end it unless
// spaces_allowed (or it is an AutoLISP expression).  Keys typed one by one
// are collected into a line.  The answer is echoed.  For every reader of
// typed answers: the get functions, selection's prompts, the command line.
// An entity picked by handle is a Handle answer where handles_allowed, and
// elsewhere an input failure naming its line.
Answer read_answer(bool spaces_allowed, bool handles_allowed = false);

// Back to a fresh session: no source, no pending events, no failure, no
// initget, last point 0,0,0, no kept keyword/arbitrary input.
void reset_input();

}  // namespace cad

#endif
