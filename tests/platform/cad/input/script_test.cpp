// The script reader: every kind of line, malformed lines with their file
// and line, and the delivery of a whole script.
#include <gtest/gtest.h>

#include "platform/cad/input/input.h"

using cad::DialogAction;
using cad::InputEvent;

namespace {

struct LineCase {
    const char *line;
    std::vector<InputEvent> events;
};

// Names the case by its line, non-ASCII bytes in hexadecimal.
void print_line(const char *line, std::ostream *os)
{
    *os << '\'';
    for (const char *p = line; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) {
            *os << *p;
        } else {
            const char *hex = "0123456789ABCDEF";
            *os << "\\x" << hex[c >> 4] << hex[c & 15];
        }
    }
    *os << '\'';
}

void PrintTo(const LineCase &c, std::ostream *os)
{
    print_line(c.line, os);
}

class ScriptLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLine, ParsesToItsEvents)
{
    std::string error;
    std::vector<InputEvent> got = cad::parse_script_line(GetParam().line, &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(got.size(), GetParam().events.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], GetParam().events[i]) << cad::describe(got[i]);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScriptLine,
    ::testing::Values(
        LineCase{"1,2", {InputEvent::line("1,2")}},
        LineCase{"(setq a 1)", {InputEvent::line("(setq a 1)")}},
        LineCase{"  two  spaces ", {InputEvent::line("  two  spaces ")}},
        LineCase{"", {InputEvent::enter()}},
        LineCase{"::enter", {InputEvent::enter()}},
        LineCase{":::key A", {InputEvent::line("::key A")}},
        LineCase{"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", {InputEvent::line("\xD3\xE1\xC7\xE3")}},
        LineCase{"::# a comment", {}},
        LineCase{"::#", {}},
        LineCase{"::key X", {InputEvent::key('X')}},
        LineCase{"::key Enter", {InputEvent::key(13)}},
        LineCase{"::key return", {InputEvent::key(13)}},
        LineCase{"::key Backspace", {InputEvent::key(8)}},
        LineCase{"::key Esc", {InputEvent::key(27)}},
        LineCase{"::key Space", {InputEvent::key(32)}},
        LineCase{"::key Tab", {InputEvent::key(9)}},
        LineCase{"::key Delete", {InputEvent::key(127)}},
        LineCase{"::key 0x09", {InputEvent::key(9)}},
        LineCase{"::key 200", {InputEvent::key(200)}},
        LineCase{"::key 7", {InputEvent::key('7')}},
        LineCase{"::key \xD8\xB4", {InputEvent::key(0xD4)}},
        LineCase{"::keys a b", {InputEvent::key('a'), InputEvent::key(' '), InputEvent::key('b')}},
        LineCase{"::pick 1,2", {InputEvent::pick(1, 2)}},
        LineCase{"::pick -1.5,2e1,3", {InputEvent::pick(-1.5, 20, 3)}},
        LineCase{"::pick-handle 2f", {InputEvent::pick_handle("2F")}},
        LineCase{"::switch-layout", {InputEvent::switch_layout()}},
        LineCase{"::cancel  ", {InputEvent::cancel()}},
        LineCase{"::dialog type name A B ", {InputEvent::dialog(DialogAction::Type, "name", "A B ")}},
        LineCase{"::dialog type name", {InputEvent::dialog(DialogAction::Type, "name", "")}},
        LineCase{"::dialog enter height 2.5", {InputEvent::dialog(DialogAction::Enter, "height", "2.5")}},
        LineCase{"::dialog click accept", {InputEvent::dialog(DialogAction::Click, "accept")}},
        LineCase{"::dialog select fonts 0 3", {InputEvent::dialog(DialogAction::Select, "fonts", "", {0, 3})}},
        LineCase{"::dialog double-click fonts 2", {InputEvent::dialog(DialogAction::DoubleClick, "fonts", "", {2})}},
        LineCase{"::dialog cancel", {InputEvent::dialog(DialogAction::Cancel)}},
        LineCase{"::dialog snapshot", {InputEvent::dialog(DialogAction::Snapshot)}},
        LineCase{"::dialog form", {InputEvent::dialog(DialogAction::Form)}},
        LineCase{"::dialog render out/style.svg", {InputEvent::dialog(DialogAction::Render, "", "out/style.svg")}}));

struct BadLine {
    const char *line;
    const char *error;
};

void PrintTo(const BadLine &c, std::ostream *os)
{
    print_line(c.line, os);
}

class MalformedScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScriptLine, IsRefusedWithItsReason)
{
    std::string error;
    EXPECT_TRUE(cad::parse_script_line(GetParam().line, &error).empty());
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedScriptLine,
    ::testing::Values(
        BadLine{"::frobnicate", "unknown event \"::frobnicate\""},
        BadLine{"::key", "\"::key\" needs a key"},
        BadLine{"::key Ctrl", "unknown key \"Ctrl\""},
        BadLine{"::key 0x100", "unknown key \"0x100\""},
        BadLine{"::keys", "\"::keys\" needs the text to type"},
        BadLine{"::pick 1", "\"::pick\" needs x,y or x,y,z"},
        BadLine{"::pick 1,2,3,4", "\"::pick\" needs x,y or x,y,z"},
        BadLine{"::pick 1,y", "\"::pick\" needs x,y or x,y,z"},
        BadLine{"::pick-handle 2G", "\"::pick-handle\" needs a hexadecimal handle"},
        BadLine{"::cancel now", "\"::cancel\" takes nothing more"},
        BadLine{"::dialog", "unknown dialog action \"\""},
        BadLine{"::dialog press ok", "unknown dialog action \"press\""},
        BadLine{"::dialog click", "\"::dialog click\" needs a tile key"},
        BadLine{"::dialog click a b", "\"::dialog click\" takes one tile key"},
        BadLine{"::dialog select list", "\"::dialog select\" needs a row"},
        BadLine{"::dialog select list -1", "a row is a whole number from 0"},
        BadLine{"::dialog double-click list 1 2", "\"::dialog double-click\" takes one row"},
        BadLine{"::dialog snapshot now", "\"::dialog snapshot\" takes nothing more"},
        BadLine{"::dialog form now", "\"::dialog form\" takes nothing more"},
        BadLine{"::dialog render", "\"::dialog render\" needs a file name"},
        BadLine{"\xC4\x85 sign", "text holds a character outside code page 1256"},
        BadLine{"::dialog type name \xE4\xB8\xAD", "text holds a character outside code page 1256"}));

TEST(ScriptSource, DeliversEventsWithTheirLines)
{
    std::string error;
    auto script = cad::ScriptSource::from_text(
        "\xEF\xBB\xBF" "DTEXT\r\n::# start point\n1,2\n\n::keys ab\n::cancel", "run.scr", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->remaining(), 6u);
    struct Expected {
        InputEvent event;
        const char *origin;
    } expected[] = {
        {InputEvent::line("DTEXT"), "run.scr:1"}, {InputEvent::line("1,2"), "run.scr:3"},
        {InputEvent::enter(), "run.scr:4"},       {InputEvent::key('a'), "run.scr:5"},
        {InputEvent::key('b'), "run.scr:5"},      {InputEvent::cancel(), "run.scr:6"},
    };
    for (const Expected &e : expected) {
        std::optional<InputEvent> got = script->next(cad::ReadMode::Line, &error);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, e.event);
        EXPECT_EQ(got->origin, e.origin);
        EXPECT_EQ(script->location(), e.origin);
    }
    EXPECT_FALSE(script->next(cad::ReadMode::Keys, &error));
    EXPECT_EQ(error, "");
}

TEST(ScriptSource, LongLinesUpToTheLimitAndRefusedBeyond)
{
    const std::size_t limit = cad::ScriptSource::max_line_bytes;
    std::string error;
    auto script = cad::ScriptSource::from_text("LINE\n::keys " + std::string(limit - 7, 'k') + "\n::cancel\n",
                                               "keys.scr", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->remaining(), 1 + (limit - 7) + 1);
    std::size_t keys = 0;
    while (std::optional<InputEvent> e = script->next(cad::ReadMode::Keys, &error)) {
        if (e->kind != cad::EventKind::Key)
            continue;
        EXPECT_EQ(e->code, 'k');
        EXPECT_EQ(e->origin, "keys.scr:2");
        ++keys;
    }
    EXPECT_EQ(keys, limit - 7);
    EXPECT_EQ(script->remaining(), 0u);
    // A line past the limit stops the reading there, whatever follows.
    EXPECT_FALSE(cad::ScriptSource::from_text("LINE\n::keys " + std::string(10 << 20, 'k') + "\n::dialgo\n",
                                              "keys.scr", &error));
    EXPECT_EQ(error, "keys.scr:2: the line is longer than 65536 bytes");
}

TEST(ScriptSource, NamesTheFileAndLineOfAnError)
{
    std::string error;
    EXPECT_FALSE(cad::ScriptSource::from_text("QXSTYLE\n::dialog click ok\n::dialgo cancel\n",
                                              "styles.scr", &error));
    EXPECT_EQ(error, "styles.scr:3: unknown event \"::dialgo\"");
}

TEST(ScriptSource, OpenReadsAFileAndReportsAMissingOne)
{
    std::string error;
    EXPECT_FALSE(cad::ScriptSource::open("/nonexistent/dir/none.scr", &error));
    EXPECT_EQ(error, "/nonexistent/dir/none.scr: cannot read the script");

    const std::string path = ::testing::TempDir() + "input_script_test.scr";
    {
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("LINE\n::pick 0,0\n", f);
        std::fclose(f);
    }
    auto script = cad::ScriptSource::open(path, &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->remaining(), 2u);
    EXPECT_EQ(script->location(), path + ":2");
    std::remove(path.c_str());
}

}  // namespace
