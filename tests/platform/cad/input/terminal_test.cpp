// The terminal's pure parts: UTF-8 <-> code page 1256, raw key decoding and
// the Arabic layout's key map.  Raw mode itself needs a terminal and is not
// exercised here.
#include <fcntl.h>
#include <unistd.h>

#include "input_fixture.h"

using cad::EventKind;
using cad::InputEvent;

namespace {

struct Conversion {
    const char *utf8;
    const char *cp1256;
};

TEST(CodePage, ConvertsBothWays)
{
    const Conversion cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD3\xE1\xC7\xE3"},  // salaam
        {"\xD8\x8C \xD8\x9F", "\xA1 \xBF"},                          // Arabic comma, question mark
    };
    for (const Conversion &c : cases) {
        bool lossy = true;
        EXPECT_EQ(cad::utf8_to_cp1256(c.utf8, &lossy), c.cp1256) << c.utf8;
        EXPECT_FALSE(lossy) << c.utf8;
        EXPECT_EQ(cad::cp1256_to_utf8(c.cp1256), c.utf8);
    }
    // Every byte of the code page is a character and comes back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    bool lossy = true;
    EXPECT_EQ(cad::utf8_to_cp1256(cad::cp1256_to_utf8(all), &lossy), all);
    EXPECT_FALSE(lossy);
}

TEST(CodePage, MarksWhatTheCodePageLacks)
{
    const char *lacking[] = {"\xC4\x85!", "\xE4\xB8\xAD", "\xFF" "a", "a\xC3"};
    for (const char *text : lacking) {
        bool lossy = false;
        std::string got = cad::utf8_to_cp1256(text, &lossy);
        EXPECT_TRUE(lossy) << text;
        EXPECT_NE(got.find('?'), std::string::npos) << text;
    }
}

struct KeyCase {
    std::string bytes;
    bool at_end;
    std::size_t used;
    std::vector<InputEvent> events;
};

TEST(TerminalKeys, DecodesOneKeyPress)
{
    const KeyCase cases[] = {
        {"a", true, 1, {InputEvent::key('a')}},
        {"ab", true, 1, {InputEvent::key('a')}},
        {"\r", true, 1, {InputEvent::key(13)}},
        {"\n", true, 1, {InputEvent::key(13)}},
        {"\x7F", true, 1, {InputEvent::key(8)}},
        {"\x08", true, 1, {InputEvent::key(8)}},
        {"\t", true, 1, {InputEvent::key(9)}},
        {"\x1b", true, 1, {InputEvent::cancel()}},
        {"\x1b", false, 0, {}},                         // maybe the start of a sequence
        {"\x03", true, 1, {InputEvent::cancel()}},
        {"\x1d", true, 1, {InputEvent::switch_layout()}},
        {"\x1b[24~", true, 5, {InputEvent::switch_layout()}},
        {"\x1b[24", false, 0, {}},
        {"\x1b[A", true, 3, {InputEvent::key(cad::key_up)}},
        {"\x1bOB", true, 3, {InputEvent::key(cad::key_down)}},  // application cursor mode
        {"\x1b[1;5D", true, 6, {InputEvent::key(cad::key_left)}},  // with Ctrl
        {"\x1b[C", true, 3, {InputEvent::key(cad::key_right)}},
        {"\x1b[H", true, 3, {InputEvent::key(cad::key_home)}},
        {"\x1b[1~", true, 4, {InputEvent::key(cad::key_home)}},
        {"\x1bOF", true, 3, {InputEvent::key(cad::key_end)}},
        {"\x1b[4~", true, 4, {InputEvent::key(cad::key_end)}},
        {"\x1b[3~", true, 4, {InputEvent::key(cad::key_delete_forward)}},
        {"\x1b[2~", true, 4, {}},                       // Insert types nothing
        {"\x1bOP", true, 3, {InputEvent::key(cad::key_help)}},  // F1
        {"\x1b[11~", true, 5, {InputEvent::key(cad::key_help)}},
        {"\x1bOQ", true, 3, {}},                        // F2 types nothing
        {"\xD8\xB3", true, 2, {InputEvent::key(0xD3)}},
        {"\xD8", false, 0, {}},
        {"\xC4\x85", true, 2, {}},                      // no a-ogonek in the code page
        {"\xFF", true, 1, {}},
    };
    for (const KeyCase &c : cases) {
        cad::DecodedKey d = cad::decode_terminal_key(c.bytes, c.at_end);
        EXPECT_EQ(d.used, c.used) << testing::PrintToString(c.bytes);
        EXPECT_EQ(d.events, c.events) << testing::PrintToString(c.bytes);
        EXPECT_FALSE(d.end_of_input);
    }
    EXPECT_TRUE(cad::decode_terminal_key("\x04", true).end_of_input);
}

class ArabicLayoutKeys : public InputTest {};

TEST_F(ArabicLayoutKeys, UsPositionsGiveTheActiveLayoutsCharacters)
{
    struct Case {
        char key;
        std::string us, arabic;
    } cases[] = {
        {'a', "a", "\xD4"},          // sheen
        {'s', "s", "\xD3"},          // seen
        {'b', "b", "\xE1\xC7"},      // lam-alef: two characters
        {'\t', "\t", "\t"},          // not a character key
    };
    for (const Case &c : cases)
        EXPECT_EQ(cad::map_terminal_key(c.key), c.us) << c.key;
    win::set_active_layout(win::main_thread_id(), win::arabic_101_layout);
    for (const Case &c : cases)
        EXPECT_EQ(cad::map_terminal_key(c.key), c.arabic) << c.key;
    cad::DecodedKey d = cad::decode_terminal_key("b", true);
    EXPECT_EQ(d.events, (std::vector<InputEvent>{InputEvent::key(0xE1), InputEvent::key(0xC7)}));
}

}  // namespace

namespace {

// The terminal source over a pipe: what it reads when standard input is
// not a terminal (raw mode is left out).
class PipedTerminal : public InputTest {
protected:
    void type(const std::string &bytes)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fds[1]);
        out_ = ::open("/dev/null", O_WRONLY);
        cad::set_input_source(std::make_unique<cad::TerminalSource>(fds[0], out_));
        in_ = fds[0];
    }
    void TearDown() override
    {
        cad::reset_input();
        if (in_ >= 0)
            ::close(in_);
        if (out_ >= 0)
            ::close(out_);
    }
    int in_ = -1, out_ = -1;
};

TEST_F(PipedTerminal, LinesInUtf8ReachTheHostInCodePage1256)
{
    type("1,2\n\n::pick 3,4\r\n\xD8\xB3\xD9\x84\n::keys ab\n::bogus\nx\nhelp\n?\nform\nclick accept\n"
         "::cancel\n");
    const std::pair<cad::ReadMode, InputEvent> expected[] = {
        {cad::ReadMode::Line, InputEvent::line("1,2")},
        {cad::ReadMode::Line, InputEvent::enter()},
        {cad::ReadMode::Line, InputEvent::pick(3, 4)},
        {cad::ReadMode::Line, InputEvent::line("\xD3\xE1")},
        {cad::ReadMode::Line, InputEvent::key('a')},
        {cad::ReadMode::Line, InputEvent::key('b')},
        {cad::ReadMode::Line, InputEvent::line("x")},  // after the message for ::bogus
        // "help" lists the actions; "?" and "form" ask for the whole form.
        {cad::ReadMode::Dialog, InputEvent::dialog(cad::DialogAction::Form)},
        {cad::ReadMode::Dialog, InputEvent::dialog(cad::DialogAction::Form)},
        {cad::ReadMode::Dialog, InputEvent::dialog(cad::DialogAction::Click, "accept")},
        {cad::ReadMode::Dialog, InputEvent::cancel()},
    };
    cad::set_current_prompt("\nCommand: ");
    for (const auto &[mode, event] : expected) {
        std::optional<InputEvent> got = cad::read_event(mode);
        ASSERT_TRUE(got) << cad::describe(event);
        EXPECT_EQ(*got, event) << cad::describe(*got);
    }
    // A line not taken as an answer stays in view as it was typed.
    EXPECT_EQ(transcript(), "::bogus\nunknown event \"::bogus\"\nCommand: help\n" +
                                std::string(cad::dialog_actions_help()) + "\nCommand: ");
    EXPECT_FALSE(cad::read_event(cad::ReadMode::Line, false));
    EXPECT_TRUE(cad::input_exhausted());
    EXPECT_FALSE(cad::input_failure());
}

TEST_F(PipedTerminal, KeysFollowTheLayoutSwitchedWithF12)
{
    type("a\x1b[24~ab\x1d" "a\x7f\r");
    const int expected[] = {'a', 0xD4, 0xE1, 0xC7, 'a', 8, 13};
    for (int code : expected) {
        std::optional<InputEvent> got = cad::read_event(cad::ReadMode::Keys);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, InputEvent::key(code)) << cad::describe(*got);
    }
    EXPECT_FALSE(cad::read_event(cad::ReadMode::Keys));
    EXPECT_TRUE(cad::input_failure());
}

}  // namespace

namespace {

class LineEditing : public InputTest {};

TEST_F(LineEditing, EditsShowsAndEndsTheLine)
{
    using Outcome = cad::LineEditor::Outcome;
    struct Step {
        InputEvent key;
        Outcome outcome;
        const char *shown;
    } steps[] = {
        {InputEvent::key('a'), Outcome::Editing, "a"},
        {InputEvent::key(0xD3), Outcome::Editing, "\xD8\xB3"},
        {InputEvent::key(8), Outcome::Editing, "\b \b"},
        {InputEvent::key(8), Outcome::Editing, "\b \b"},
        {InputEvent::key(8), Outcome::Editing, ""},          // nothing left to erase
        {InputEvent::key(9), Outcome::Editing, ""},          // Tab types nothing
        {InputEvent::switch_layout(), Outcome::Editing, ""},
        {InputEvent::key('c'), Outcome::Editing, "c"},
        {InputEvent::key(13), Outcome::Done, ""},
    };
    cad::LineEditor editor;
    for (const Step &s : steps) {
        std::string shown = "stale";
        EXPECT_EQ(editor.feed(s.key, &shown), s.outcome) << cad::describe(s.key);
        EXPECT_EQ(shown, s.shown) << cad::describe(s.key);
    }
    EXPECT_EQ(editor.line(), "c");
    EXPECT_EQ(win::active_layout(win::main_thread_id()), win::arabic_101_layout);

    cad::LineEditor cancelled;
    std::string shown;
    cancelled.feed(InputEvent::key('x'), &shown);
    EXPECT_EQ(cancelled.feed(InputEvent::cancel(), &shown), Outcome::Cancelled);
    EXPECT_EQ(cancelled.feed(InputEvent::key(27), &shown), Outcome::Cancelled);
}

}  // namespace

namespace {

// A small terminal of `columns` columns that interprets what the line
// editor writes: characters (wrapping at the right margin as terminals do,
// with the cursor held at the margin until the next character), \b, \r,
// \n, and the sequences ESC [ n A/B/C/D and ESC [ J.
class Screen {
public:
    Screen(int columns, int column) : w_(columns), col_(column) { rows_.assign(1, std::string(w_, ' ')); }

    void write(std::string_view s)
    {
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
                std::size_t j = i + 2;
                int n = 0;
                bool given = false;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                    n = n * 10 + (s[j++] - '0'), given = true;
                if (!given)
                    n = 1;
                sequence(s[j], n);
                i = j;
            } else if (c == '\b') {
                pending_ = false;
                col_ = std::max(0, col_ - 1);
            } else if (c == '\r') {
                pending_ = false;
                col_ = 0;
            } else if (c == '\n') {
                pending_ = false;
                down(1);
            } else {
                if (pending_) {
                    pending_ = false;
                    col_ = 0;
                    down(1);
                }
                rows_[row_][col_] = c;
                if (col_ + 1 == w_)
                    pending_ = true;
                else
                    ++col_;
            }
        }
    }
    // The text of the rows from `from` on, blanks at the ends dropped.
    std::string text(int from = 0) const
    {
        std::string out;
        for (std::size_t r = from; r < rows_.size(); ++r) {
            std::string row = rows_[r];
            row.erase(row.find_last_not_of(' ') + 1);
            out += (r > static_cast<std::size_t>(from) ? "|" : "") + row;
        }
        while (!out.empty() && out.back() == '|')
            out.pop_back();
        return out;
    }
    int row() const { return row_; }
    int column() const { return col_; }
    bool pending() const { return pending_; }

private:
    void down(int n)
    {
        row_ += n;
        while (static_cast<int>(rows_.size()) <= row_)
            rows_.push_back(std::string(w_, ' '));
    }
    void sequence(char final, int n)
    {
        pending_ = false;
        switch (final) {
        case 'A': row_ = std::max(0, row_ - n); break;
        case 'B': down(n); break;
        case 'C': col_ = std::min(w_ - 1, col_ + n); break;
        case 'D': col_ = std::max(0, col_ - n); break;
        case 'J':
            std::fill(rows_[row_].begin() + col_, rows_[row_].end(), ' ');
            for (std::size_t r = row_ + 1; r < rows_.size(); ++r)
                rows_[r].assign(w_, ' ');
            break;
        default: ADD_FAILURE() << "unexpected sequence " << final;
        }
    }
    int w_;
    std::vector<std::string> rows_;
    int row_ = 0, col_ = 0;
    bool pending_ = false;
};

InputEvent key(int code) { return InputEvent::key(code); }

// Feeds the keys, writing what the editor shows to the screen; the outcome
// of the last.
cad::LineEditor::Outcome press(cad::LineEditor &editor, Screen &screen,
                              const std::vector<InputEvent> &keys)
{
    cad::LineEditor::Outcome last = cad::LineEditor::Outcome::Editing;
    for (const InputEvent &k : keys) {
        std::string shown;
        last = editor.feed(k, &shown);
        screen.write(shown);
    }
    return last;
}

std::vector<InputEvent> typed(std::string_view text)
{
    std::vector<InputEvent> keys;
    for (char c : text)
        keys.push_back(key(static_cast<unsigned char>(c)));
    return keys;
}

TEST_F(LineEditing, CursorKeysEditInTheMiddleAndTheScreenFollows)
{
    // "Cmd: " is on the screen; the line starts in column 5.
    Screen screen(80, 0);
    screen.write("Cmd: ");
    cad::LineEditor editor({nullptr, false, 5, 80});
    press(editor, screen, typed("abc"));
    press(editor, screen, {key(cad::key_left), key(cad::key_left)});
    press(editor, screen, typed("X"));
    EXPECT_EQ(editor.line(), "aXbc");
    EXPECT_EQ(screen.text(), "Cmd: aXbc");
    EXPECT_EQ(screen.column(), 7);
    press(editor, screen, {key(cad::key_home), key(cad::key_delete_forward), key(cad::key_end), key(8)});
    EXPECT_EQ(editor.line(), "Xb");
    EXPECT_EQ(screen.text(), "Cmd: Xb");
    EXPECT_EQ(screen.column(), 7);
    press(editor, screen, {key(cad::key_left), key(cad::key_left), key(cad::key_left), key(8),
                          key(cad::key_right), key(cad::key_right), key(cad::key_right),
                          key(cad::key_delete_forward)});
    EXPECT_EQ(editor.line(), "Xb");  // nothing before the start nor after the end
    screen.write(editor.wipe());
    EXPECT_EQ(screen.text(), "Cmd:");
    EXPECT_EQ(screen.column(), 5);
}

TEST_F(LineEditing, UpAndDownRecallTheHistoryAndKeepTheDraft)
{
    const std::vector<std::string> history = {"LINE", "(setq a 1)"};
    Screen screen(80, 0);
    cad::LineEditor editor({&history, false, 0, 80});
    press(editor, screen, typed("dr"));
    const struct {
        int key;
        const char *line;
    } steps[] = {
        {cad::key_up, "(setq a 1)"}, {cad::key_up, "LINE"}, {cad::key_up, "LINE"},
        {cad::key_down, "(setq a 1)"}, {cad::key_down, "dr"}, {cad::key_down, "dr"},
    };
    for (const auto &s : steps) {
        press(editor, screen, {key(s.key)});
        EXPECT_EQ(editor.line(), s.line);
        EXPECT_EQ(screen.text(), s.line);
        EXPECT_EQ(editor.cursor(), editor.line().size());
    }
    press(editor, screen, {key(cad::key_up)});
    EXPECT_EQ(press(editor, screen, {key(13)}), cad::LineEditor::Outcome::Done);
    EXPECT_EQ(editor.line(), "(setq a 1)");
}

TEST_F(LineEditing, ASpaceEndsACommandNameButNotAnExpression)
{
    using Outcome = cad::LineEditor::Outcome;
    const struct {
        const char *typed;
        Outcome outcome;
    } cases[] = {
        {"LINE ", Outcome::Done},
        {" ", Outcome::Done},           // at once, as Enter: the last command again
        {"(setq a ", Outcome::Editing}, // an expression takes spaces
        {"::pick ", Outcome::Editing},  // so does script syntax
    };
    for (const auto &c : cases) {
        Screen screen(80, 0);
        cad::LineEditor editor({nullptr, true, 0, 80});
        EXPECT_EQ(press(editor, screen, typed(c.typed)), c.outcome) << c.typed;
    }
    Screen screen(80, 0);
    cad::LineEditor text_prompt({nullptr, false, 0, 80});
    EXPECT_EQ(press(text_prompt, screen, typed("a b")), Outcome::Editing);
    EXPECT_EQ(text_prompt.line(), "a b");
}

TEST_F(LineEditing, ALineLongerThanTheTerminalWrapsAndIsEditedAcrossRows)
{
    // A terminal 10 wide, the prompt "Prompt: " before the line.
    Screen screen(10, 0);
    screen.write("Prompt: ");
    cad::LineEditor editor({nullptr, false, 8, 10});
    press(editor, screen, typed("abcdefghijkl"));  // 2 + 10 columns: ends at a margin
    EXPECT_EQ(screen.text(), "Prompt: ab|cdefghijkl");
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_FALSE(screen.pending());
    press(editor, screen, {key(cad::key_home)});
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 8);
    press(editor, screen, typed("Z"));
    EXPECT_EQ(screen.text(), "Prompt: Za|bcdefghijk|l");
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 9);
    press(editor, screen, {key(cad::key_right), key(cad::key_right), key(8)});
    EXPECT_EQ(editor.line(), "Zacdefghijkl");
    EXPECT_EQ(screen.text(), "Prompt: Za|cdefghijkl");
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 0);
    press(editor, screen, {key(cad::key_end), key(8), key(8)});
    EXPECT_EQ(screen.text(), "Prompt: Za|cdefghij");
    screen.write(editor.wipe());
    EXPECT_EQ(screen.text(), "Prompt:");
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 8);
}

TEST_F(LineEditing, VowelMarksTakeNoColumn)
{
    EXPECT_EQ(cad::char_columns('a'), 1);
    EXPECT_EQ(cad::char_columns(0xD3), 1);  // seen
    EXPECT_EQ(cad::char_columns(0xF3), 0);  // fatha
    EXPECT_EQ(cad::char_columns(0xFE), 0);  // right-to-left mark
    EXPECT_EQ(cad::text_columns("ab\ncd\xD8\xB3\xD9\x8E"), 3);  // after the line feed: c d seen+fatha
    EXPECT_TRUE(cad::has_arabic_letter("ab\xD3"));
    EXPECT_FALSE(cad::has_arabic_letter("ab?\xE9"));  // e acute is Latin
}

}  // namespace
