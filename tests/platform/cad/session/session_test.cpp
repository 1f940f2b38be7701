// The command processor and the session loop: commands answered by
// ads_command across calls, the editors that always read the user, Enter
// and Esc, expressions at prompts, and how a session ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/ads.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"
#include "platform/cad/dxf/atomic_file.h"
#include "platform/cad/dxf/tags.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { cad::session::reset(); }

    void feed(const std::vector<std::string> &lines)
    {
        auto source = std::make_unique<cad::QueueSource>();
        source->push_lines(lines);
        cad::set_input_source(std::move(source));
    }
    std::string last_text()
    {
        cad::Entity *e = cad::database().last();
        if (!e)
            return "<none>";
        const cad::Group *g = cad::find_group(e->groups, 1);
        return g ? g->text : "<no text>";
    }
    int cmdactive() { return cad::var_short("CMDACTIVE"); }
};

TEST_F(SessionTest, CommandStaysActiveAcrossCalls)
{
    ads_point p = {1, 2, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.TEXT", RTPOINT, p, RTREAL, 0.5, 0), RTNORM);
    EXPECT_EQ(cmdactive(), 1);
    EXPECT_EQ(cad::cmd::active_command_name(), "TEXT");
    ASSERT_EQ(ads_command(RTSTR, "0", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 1);
    ASSERT_EQ(ads_command(RTSTR, "abc", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(last_text(), "abc");
    EXPECT_DOUBLE_EQ(cad::var_real("TEXTSIZE"), 0.5);
}

TEST_F(SessionTest, CmdechoDecidesTheEchoOfCommandArgumentsNotOfPrintf)
{
    ads_point p = {1, 2, 0};
    for (int echo : {1, 0}) {
        cad::set_var_short("CMDECHO", static_cast<short>(echo));
        cad::transcript().take();
        ads_command(RTSTR, "_.TEXT", RTPOINT, p, RTREAL, 0.5, RTSTR, "0", RTSTR, "abc", 0);
        ads_printf("\nfrom the application");
        std::string out = cad::transcript().take();
        EXPECT_EQ(out.find("Text: abc") != std::string::npos, echo == 1) << out;
        EXPECT_NE(out.find("from the application"), std::string::npos) << out;
    }
}

TEST_F(SessionTest, RtnoneAloneIsABareEnter)
{
    ads_point p = {0, 0, 0};
    ads_command(RTSTR, "_.TEXT", RTPOINT, p, RTREAL, 1.0, RTSTR, "0", RTSTR, "first", 0);
    // Enter at the first prompt continues below the last text.
    ASSERT_EQ(ads_command(RTSTR, "_.TEXT", 0), RTNORM);
    ASSERT_EQ(ads_command(RTNONE), RTNORM);
    const cad::cmd::Prompt *waiting = cad::cmd::active_prompt();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->text, "\nText: ");
    ads_command(RTSTR, "second", 0);
    cad::Entity *e = cad::database().last();
    ASSERT_NE(e, nullptr);
    EXPECT_LT(cad::find_group(e->groups, 10)->real[1], 0.0);
}

// A call without arguments cancels what an earlier call left waiting, as
// AutoLISP's (command) does; with nothing waiting it changes nothing.
TEST_F(SessionTest, ACallWithoutArgumentsCancelsTheActiveCommand)
{
    for (int by_list : {0, 1}) {
        ASSERT_EQ(ads_command(RTSTR, "_.TEXT", 0), RTNORM);
        ASSERT_EQ(cmdactive(), 1);
        cad::transcript().take();
        EXPECT_EQ(by_list ? ads_cmd(nullptr) : ads_command(0), RTNORM);
        EXPECT_EQ(cmdactive(), 0);
        EXPECT_EQ(cad::transcript().take(), "*Cancel*");
        EXPECT_EQ(by_list ? ads_cmd(nullptr) : ads_command(0), RTNORM);
        EXPECT_EQ(cad::transcript().take(), "");
    }
}

TEST_F(SessionTest, DtextReadsTheUserOnceArgumentsRunOut)
{
    feed({"one", "two", ""});
    ads_point p = {0, 0, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.DTEXT", RTPOINT, p, RTREAL, 1.0, RTSTR, "0", 0), RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(last_text(), "two");
    // The lines come from the user even when arguments are left: the
    // editor never takes them.
    feed({"typed", ""});
    ads_command(RTSTR, "_.DTEXT", RTPOINT, p, RTREAL, 1.0, RTSTR, "0", RTSTR, "given", 0);
    EXPECT_EQ(last_text(), "typed");
}

TEST_F(SessionTest, CancelledDtextReturnsRtcan)
{
    auto source = std::make_unique<cad::QueueSource>();
    source->push(cad::InputEvent::line("kept"));
    source->push(cad::InputEvent::cancel());
    cad::set_input_source(std::move(source));
    ads_point p = {0, 0, 0};
    EXPECT_EQ(ads_command(RTSTR, "_.DTEXT", RTPOINT, p, RTREAL, 1.0, RTSTR, "0", 0), RTCAN);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(last_text(), "kept");
}

TEST_F(SessionTest, UnknownAndUndefinedCommands)
{
    EXPECT_EQ(ads_command(RTSTR, "NOSUCH", 0), RTERROR);
    ASSERT_TRUE(cad::cmd::undefine_builtin("TEXT"));
    EXPECT_EQ(ads_command(RTSTR, "TEXT", 0), RTERROR);
    EXPECT_EQ(ads_command(RTSTR, "_.TEXT", 0), RTNORM);  // "." reaches it all the same
    cad::cmd::cancel_active(false);
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(SessionTest, EnterRepeatsAndSessionEnds)
{
    feed({"TEXT", "0,0", "1", "0", "a", "", "2,2", "", "", "b"});
    EXPECT_EQ(cad::session::run_command_loop(), cad::session::End::InputEnded);
    EXPECT_EQ(last_text(), "b");
    EXPECT_EQ(cad::session::last_command(), "TEXT");
}

TEST_F(SessionTest, EnterRepeatsALongCommandNameWhole)
{
    // A name too long for the string's own buffer, repeated by Enter and by
    // a space: the repeat must not read the name it replaces.
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    feed({name, "", " "});
    cad::session::run_command_loop();
    const std::string unknown = "\nUnknown command \"" + name + "\".  Press F1 for help.";
    const std::string &t = cad::transcript().text();
    std::size_t count = 0;
    for (std::size_t at = t.find(unknown); at != std::string::npos; at = t.find(unknown, at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << t;
    EXPECT_EQ(cad::session::last_command(), name);
}

// The values of a header variable in a saved file.
std::vector<std::string> header_values(const std::string &file, const std::string &name)
{
    std::string text, error;
    EXPECT_TRUE(cad::dxf::read_whole_file(file, text, &error)) << error;
    cad::dxf::TagViews tags;
    EXPECT_TRUE(cad::dxf::read_tags(text, tags, &error)) << error;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].is(9, name))
            for (std::size_t k = i + 1; k < tags.size() && tags[k].code != 9 && tags[k].code != 0; ++k)
                values.emplace_back(tags[k].value());
    return values;
}

TEST_F(SessionTest, SaveasWritesTheFormatAskedForWithTheDrawingsExtents)
{
    std::string dir = ::testing::TempDir() + "qx_session_formats";
    std::filesystem::create_directories(dir);
    const std::string r12 = dir + "/r12.dxf", r14 = dir + "/r14.dxf";
    feed({"LINE", "0,-1", "10,1", "", "TEXT", "1,2", "0.5", "0", "abc", "SAVEAS", "F", "R12", r12, "SAVEAS", r14 + "x",
          "SAVEAS", "Format", "R14", r14});
    cad::session::run_command_loop();
    EXPECT_EQ(header_values(r12, "$ACADVER"), std::vector<std::string>{"AC1009"});
    // The format chosen stays the drawing's, until SAVEAS chooses again.
    EXPECT_EQ(header_values(r14 + "x", "$ACADVER"), std::vector<std::string>{"AC1009"});
    EXPECT_EQ(header_values(r14, "$ACADVER"), std::vector<std::string>{"AC1014"});
    // The box of the line and of the text as the host measures it.
    auto text = cad::entity_extents(*cad::database().last());
    ASSERT_TRUE(text);
    auto str = [](double v) { return cad::dxf::format_real(v); };
    EXPECT_EQ(header_values(r14, "$EXTMIN"), (std::vector<std::string>{"0.0", "-1.0", "0.0"}));
    EXPECT_EQ(header_values(r14, "$EXTMAX"), (std::vector<std::string>{"10.0", str(text->y2), "0.0"}));
    EXPECT_GT(text->y2, 2.0);
    std::filesystem::remove_all(dir);
}

TEST_F(SessionTest, InputEndingWhileACommandWaitsIsAFailure)
{
    feed({"TEXT", "0,0"});
    EXPECT_EQ(cad::session::run_command_loop(), cad::session::End::InputFailed);
    ASSERT_TRUE(cad::input_failure());
    EXPECT_NE(cad::input_failure()->message.find("Height"), std::string::npos);
    EXPECT_EQ(cmdactive(), 0);
}

TEST_F(SessionTest, ExpressionAtAPromptAnswersIt)
{
    feed({"TEXT", "(list 3 4)", "(* 2 0.5)", "0", "(strcat \"a\" \"b\")"});
    cad::session::run_command_loop();
    cad::Entity *e = cad::database().last();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(last_text(), "ab");
    EXPECT_DOUBLE_EQ(cad::find_group(e->groups, 10)->real[0], 3.0);
    EXPECT_DOUBLE_EQ(cad::find_group(e->groups, 40)->real[0], 1.0);
}

TEST_F(SessionTest, QueuedExpressionsRunBeforeTheNextPrompt)
{
    ASSERT_EQ(ads_queueexpr("(setq q1 1)"), RTNORM);
    ASSERT_EQ(ads_queueexpr("(command \"_.UNDEFINE\" \"text\")"), RTNORM);
    feed({"(list q1)"});
    cad::session::run_command_loop();
    EXPECT_TRUE(cad::cmd::builtin_undefined("TEXT"));
    EXPECT_NE(cad::transcript().text().find("(1)"), std::string::npos);
}

}  // namespace
