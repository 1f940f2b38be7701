// The ARX protocol over the host session: load, drawing messages across
// NEW and OPEN, invocations of registered functions, unload.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/arx.h"
#include "platform/cad/arx/loader.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/session/session.h"
#include <unistd.h>

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::session::reset();
        cad::arx::clear_message_log();
    }
    void TearDown() override { cad::arx::unload_all(); }

    // Runs lines at the command prompt; the transcript they wrote.
    std::string run(const std::vector<std::string> &lines)
    {
        auto source = std::make_unique<cad::QueueSource>();
        source->push_lines(lines);
        cad::set_input_source(std::move(source));
        cad::transcript().take();
        cad::session::run_command_loop();
        return cad::transcript().take();
    }
};

TEST_F(LoaderTest, MessagesInOrderAcrossNewOpenAndExit)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    std::string dxf = (std::filesystem::temp_directory_path() / ("qx_loader_test_" + std::to_string(::getpid()) + ".dxf")).string();
    run({"SAVEAS", dxf, "NEW", "OPEN", dxf});
    cad::arx::exit_host();
    std::vector<std::string> expected = {
        "qx_test_module.arx init",       "qx_test_module.arx load-dwg",
        "qx_test_module.arx unload-dwg", "qx_test_module.arx load-dwg",
        "qx_test_module.arx unload-dwg", "qx_test_module.arx load-dwg",
        "qx_test_module.arx unload-dwg", "qx_test_module.arx unload-app",
    };
    EXPECT_EQ(cad::arx::message_log(), expected);
    std::filesystem::remove(dxf);
}

TEST_F(LoaderTest, RegisteredCommandAndFunctionsAnswer)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    std::string out = run({"HELLO", "(TM_ADD 1 2 40000)", "(TM_ECHO \"a\" '(1 \"b\" 2.5) '(3 . 4))",
                           "(TM_ADD \"x\")"});
    EXPECT_NE(out.find("Hello from the test module."), std::string::npos) << out;
    EXPECT_NE(out.find("40003"), std::string::npos) << out;
    EXPECT_NE(out.find("(\"a\" (1 \"b\" 2.5) (3 . 4))"), std::string::npos) << out;
    EXPECT_NE(out.find("(TM_ADD \"x\")\nnil"), std::string::npos) << out;
}

TEST_F(LoaderTest, FunctionsGoAwayWithTheModule)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    ASSERT_TRUE(cad::lisp::has_command("HELLO"));
    ASSERT_TRUE(cad::arx::unload_application("qx_test_module", &error)) << error;
    EXPECT_FALSE(cad::lisp::has_command("HELLO"));
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
}

// An unload takes the module out of memory: loaded again, it starts from
// its initial state.
TEST_F(LoaderTest, ReloadedModuleStartsAfresh)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    EXPECT_NE(run({"(TM_COUNT)", "(TM_COUNT)"}).find("\n2\n"), std::string::npos);
    ASSERT_TRUE(cad::arx::unload_application("qx_test_module", &error)) << error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    std::string out = run({"(TM_COUNT)"});
    EXPECT_NE(out.find("(TM_COUNT)\n1\n"), std::string::npos) << out;
}

// A module the dynamic loader keeps in memory would come back with its old
// state: the unload says so, and the host will not load it again.
TEST_F(LoaderTest, AModuleThatStaysInMemoryIsNotLoadedAgain)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(STICKY_MODULE, &error)) << error;
    run({"(TM_COUNT)"});
    EXPECT_FALSE(cad::arx::unload_application("qx_sticky_module", &error));
    EXPECT_EQ(error, "qx_sticky_module.arx was unloaded but stays in memory; restart the host to "
                     "load it again.");
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
    EXPECT_FALSE(cad::lisp::has_command("HELLO"));
    std::string out = run({"ARXLOAD", STICKY_MODULE});
    EXPECT_NE(out.find("\nCannot load qx_sticky_module.arx: it stayed in memory after its "
                       "unload; restart the host to load it again."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("[module] init"), std::string::npos) << out;
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
}

// A module cannot be unloaded from inside one of its own functions: its
// code is on the stack.
TEST_F(LoaderTest, NoUnloadWhileOneOfItsFunctionsRuns)
{
    std::string error;
    ASSERT_TRUE(cad::arx::load_application(TEST_MODULE, &error)) << error;
    std::string out = run({"TM_UNLOAD"});
    EXPECT_NE(out.find("\nCannot unload qx_test_module.arx while one of its functions is "
                       "running.\n[module] still running."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("unload-app"), std::string::npos) << out;
    EXPECT_EQ(cad::arx::loaded_applications(), std::vector<std::string>{"qx_test_module.arx"});
    // Once the function has returned, the same request goes through.
    out = run({"(command \"_.ARXUNLOAD\" \"qx_test_module\")"});
    EXPECT_NE(out.find("successfully unloaded."), std::string::npos) << out;
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
}

TEST_F(LoaderTest, RefusesAnotherVersionAndAMissingFile)
{
    std::string error;
    EXPECT_FALSE(cad::arx::load_application(WRONG_VERSION_MODULE, &error));
    EXPECT_NE(error.find("0xF0000"), std::string::npos) << error;
    EXPECT_FALSE(cad::arx::load_application("/nonexistent/none.arx", &error));
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
}

TEST(AcrxAbort, EndsTheHostWithItsMessageAndAFailingStatus)
{
    EXPECT_EXIT(
        {
            cad::transcript().set_sink([](std::string_view b) {
                std::fwrite(b.data(), 1, b.size(), stderr);
            });
            acrx_abort("\nfatal: %s", "no dialog file");
        },
        ::testing::ExitedWithCode(3), "fatal: no dialog file");
}

TEST_F(LoaderTest, ArxloadArxAndArxunloadCommands)
{
    std::string out = run({"ARXLOAD", TEST_MODULE, "ARXLOAD", TEST_MODULE, "ARX", "?", "",
                           "ARXUNLOAD", "QX_TEST_MODULE", "ARXUNLOAD", "qx_test_module", "ARX", "?",
                           "", "ARXLOAD", WRONG_VERSION_MODULE});
    // What each command says, in the order it must say it.
    const std::vector<std::string> said = {
        "Application file name: ",
        "[module] init\n[module] load-dwg",
        "qx_test_module.arx is already loaded.",
        "?/Load/Unload/Commands/Options: ?\nLoaded ARX applications:\n  qx_test_module.arx\n",
        "Unload ARX application: QX_TEST_MODULE\n[module] unload-app\n"
        "QX_TEST_MODULE successfully unloaded.",
        "qx_test_module is not loaded.",
        "Loaded ARX applications:\n?/Load/Unload/Commands/Options: ",
        "speaks ARX version 0xF0000; this host speaks 0xE0000.",
    };
    std::size_t at = 0;
    for (const std::string &s : said) {
        std::size_t found = out.find(s, at);
        ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << s << "\n" << out;
        at = found + s.size();
    }
    EXPECT_TRUE(cad::arx::loaded_applications().empty());
}

}  // namespace
