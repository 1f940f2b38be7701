// QX_CONV, IsCharArabic and QX_SWITCH called from AutoLISP: the argument
// checks with their messages, the results, and the work buffer's limits.
#include "tests/frame/module_fixture.h"

#include "platform/win/win_state.h"

namespace {

class LispFunctionsTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        load();
    }
    // What evaluating one expression printed after its echo, the value last.
    std::string eval(const std::string &expression)
    {
        std::string out = run({expression});
        std::string echo = "Command: " + expression + "\n";
        auto at = out.find(echo);
        EXPECT_NE(at, std::string::npos) << out;
        out = at == std::string::npos ? out : out.substr(at + echo.size());
        // The command prompt after it (it may name the keyboard layout).
        auto end = out.rfind('\n');
        return end == std::string::npos ? out : out.substr(0, end);
    }
};

struct Call {
    const char *expression;
    const char *printed;  // message and value, as the transcript shows them
};

TEST_F(LispFunctionsTest, ArgumentChecksAndResults)
{
    const Call calls[] = {
        {"(QX_CONV)", "QALAMIX: invalid number of arguments.\nnil"},
        {"(QX_CONV \"a\")", "QALAMIX: invalid number of arguments.\nnil"},
        {"(QX_CONV 1 1)", "QALAMIX: argument #1 is string to be converted.\nnil"},
        {"(QX_CONV \"a\" \"1\")", "QALAMIX: argument #2 is mode (short) of conversion.\nnil"},
        {"(QX_CONV \"a\" 1.0)", "QALAMIX: argument #2 is mode (short) of conversion.\nnil"},
        {"(QX_CONV \"a\" -1)", "QALAMIX: invalid mode value, 0/1 allowed.\nnil"},
        {"(QX_CONV \"a\" 2)", "QALAMIX: invalid mode value, 0/1 allowed.\nnil"},
        {"(QX_CONV \"abc 12\" 1 \"more\")", "\"abc 12\""},
        {"(QX_CONV \"abc\" 0)", "\"abc\""},
        // Seen, lam-alef, meem: three glyphs, each an escape pair.
        {"(strlen (QX_CONV \"\xD3\xE1\xC7\xE3\" 1))", "6"},
        {"(ascii (QX_CONV \"\xD3\xE1\xC7\xE3\" 1))", "127"},
        {"(= (QX_CONV (QX_CONV \"\xD3\xE1\xC7\xE3 abc\" 1) 0) \"\xD3\xE1\xC7\xE3 abc\")", "T"},
        {"(IsCharArabic)", "QALAMIX: invalid number of arguments.\nnil"},
        {"(IsCharArabic 1)", "QALAMIX: argument #1 is string to be checked.\nnil"},
        {"(IsCharArabic \"\")", "nil"},
        {"(IsCharArabic \"1\")", "nil"},
        {"(IsCharArabic \" \xC8\")", "nil"},
        {"(IsCharArabic \"b\xC8\")", "nil"},
        {"(IsCharArabic \"\xC8\")", "T"},
        {"(IsCharArabic \"\xE9t\xE9\")", "T"},  // an accented Latin letter of the code page
        {"(QX_SWITCH)", "QALAMIX: invalid number of arguments.\nnil"},
        {"(QX_SWITCH \"0\")", "QALAMIX: argument #1 switch mode.\nnil"},
        {"(QX_SWITCH 0)", "0"},
        {"(QX_SWITCH 3)", "nil"},
    };
    for (const Call &call : calls)
        EXPECT_EQ(eval(call.expression), call.printed) << call.expression;
    // Only the conversion back to Windows text picks a layout; QX_SWITCH
    // never does, and no function hands back to Latin afterwards.
    auto requests = win::layout_requests().size();
    eval("(QX_SWITCH 0)");
    eval("(QX_SWITCH 1)");
    EXPECT_EQ(win::layout_requests().size(), requests);
}

TEST_F(LispFunctionsTest, ConversionBackPicksTheLayoutOfTheFirstCharacter)
{
    eval("(QX_CONV (strcat (chr 127) (chr 185) \"a\") 0)");
    ASSERT_FALSE(win::layout_requests().empty());
    EXPECT_EQ(win::layout_requests().back(), win::arabic_101_layout);
    eval("(QX_CONV (strcat \"a\" (chr 127) (chr 185)) 0)");
    EXPECT_EQ(win::layout_requests().back(), win::us_english_layout);
}

// The work buffer holds 512 bytes: Windows text of up to 255 bytes (it may
// double) and drawing text of up to 511 convert; longer strings are refused.
TEST_F(LispFunctionsTest, StringsLongerThanTheWorkBufferAreRefused)
{
    run({"(defun rep (n c / s) (setq s \"\") (repeat n (setq s (strcat s c))) s)"});
    const Call calls[] = {
        {"(strlen (QX_CONV (rep 255 \"\xC8\") 1))", "510"},
        {"(QX_CONV (rep 256 \"\xC8\") 1)",
         "QALAMIX: string too long to convert, 255 bytes at most.\nnil"},
        {"(strlen (QX_CONV (rep 511 \"a\") 0))", "511"},
        {"(QX_CONV (rep 512 \"a\") 0)",
         "QALAMIX: string too long to convert, 511 bytes at most.\nnil"},
    };
    for (const Call &call : calls)
        EXPECT_EQ(eval(call.expression), call.printed) << call.expression;
}

}  // namespace
