// qxcad as a person uses it at a terminal, and as a script ends: no work
// is lost (Ctrl+D, Cancel at the save question, the terminal going away,
// SIGTERM and SIGINT, a script that ends inside a command), and the
// command line reads keys: a space ends a command name at once, the
// editing keys and the history, the layout in the prompt, the visual
// display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "terminal.h"

namespace qxtest {
namespace {

const char *const recovered = "/qxcad-recovered.dxf";

// Types a text and its Enter.
std::string line(std::string_view text) { return std::string(text) + "\r"; }

TEST(PersonAtTheTerminal, CtrlDCancelsWhatWaitsAndCancelAtTheQuestionGoesBackToThePrompt)
{
    const std::string dir = fresh_folder("ctrl_d");
    Terminal t({"--no-app"}, dir);
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type(line("TEXT 1,1 0.5 0 kept words"));
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    // Ctrl+D at a command's prompt cancels it, then asks about the changes.
    t.type("DTEXT 2,2 ");
    ASSERT_TRUE(t.await("Height <0.5000>: ")) << t.output();
    t.type("\x04");
    ASSERT_TRUE(t.await("*Cancel*")) << t.output();
    ASSERT_TRUE(t.await("Save changes? <Y>/N/Cancel: ")) << t.output();
    // Cancel: the session goes on.
    t.type(line("C"));
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    // Ctrl+C at a prompt cancels as Esc does; it ends nothing.
    t.type("TEXT ");
    ASSERT_TRUE(t.await("<Start point>: ")) << t.output();
    t.type("\x03");
    ASSERT_TRUE(t.await("*Cancel*")) << t.output();
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    // Ctrl+D at the question gives no answer: the drawing is kept.
    t.type("\x04");
    ASSERT_TRUE(t.await("Save changes? <Y>/N/Cancel: ")) << t.output();
    t.type("\x04");
    ASSERT_TRUE(t.await("kept in qxcad-recovered.dxf")) << t.output();
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(read_text(dir + recovered).find("kept words"), std::string::npos);
}

TEST(PersonAtTheTerminal, CtrlDWhileTypingArabicThenYesSavesUnderTheNameOffered)
{
    const std::string dir = fresh_folder("ctrl_d_dtext");
    Terminal t({}, dir);  // with the application
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type("STYLE ARABIC txt,velot 0 1 0 N N ");
    ASSERT_TRUE(t.await("ARABIC is now the current text style.")) << t.output();
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type(line("TEXT 1,1 0.5 0 first line"));
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type("DTEXT 2,5 0.5 0 ");
    ASSERT_TRUE(t.await("Use Alt-Right-Shift")) << t.output();
    t.type("\x1b[24~jhg");  // F12, then three Arabic letters
    t.type("\x04");
    ASSERT_TRUE(t.await("Save changes? <Y>/N/Cancel: ")) << t.output();
    t.type(line("Y"));
    ASSERT_TRUE(t.await("Save drawing as <Drawing.dxf>: ")) << t.output();
    t.type("\r");
    ASSERT_TRUE(t.await("Drawing saved as Drawing.dxf.")) << t.output();
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(read_text(dir + "/Drawing.dxf").find("first line"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + recovered));
}

TEST(PersonAtTheTerminal, TheTerminalGoingAwaySigtermAndSigintKeepTheDrawing)
{
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string dir = fresh_folder("signal_" + std::to_string(signal));
        Terminal t({"--no-app"}, dir);
        ASSERT_TRUE(t.await("Command: ")) << t.output();
        t.type(line("TEXT 1,1 0.5 0 before the signal"));
        ASSERT_TRUE(t.await("Command: ")) << t.output();
        if (signal == SIGHUP) {
            t.hang_up();
        } else {
            t.send_signal(signal);
            EXPECT_TRUE(t.await("kept in qxcad-recovered.dxf")) << t.output();
        }
        int status = t.wait_exit();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_NE(read_text(dir + recovered).find("before the signal"), std::string::npos);
    }
}

TEST(PersonAtTheTerminal, TheCommandLineReadsKeys)
{
    const std::string dir = fresh_folder("command_line");
    Terminal t({"--no-app"}, dir);
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    // A space ends the command name at once: no Enter is needed.
    t.type("LINE ");
    ASSERT_TRUE(t.await("From point: ")) << t.output();
    t.type("\x1b");  // Esc alone
    ASSERT_TRUE(t.await("*Cancel*")) << t.output();
    // What the host echoes of a line, and its value (the terminal makes
    // the line feed a CR LF).
    t.type(line("(setq a 41)"));
    ASSERT_TRUE(t.await("(setq a 41)\r\n41")) << t.output();
    // Up recalls the line; Left, Home, Delete and End edit one.
    t.type("\x1b[A\r");
    ASSERT_TRUE(t.await("(setq a 41)\r\n41")) << t.output();
    t.type("(setq b 1)\x1b[D" "2\x1b[H\x1b[3~(\x1b[F\r");
    ASSERT_TRUE(t.await("(setq b 12)\r\n12")) << t.output();
    // F12 switches to the Arabic layout, and the waiting prompt says so at
    // once; the US key j types an Arabic letter, and the host says how to
    // switch back.
    t.type("\x1b[24~");
    ASSERT_TRUE(t.await("[\xD8\xB9] Command: ")) << t.output();
    t.type("j\r");
    ASSERT_TRUE(t.await("Press F1 for help.")) << t.output();
    ASSERT_TRUE(t.await("F12 (Alt + right Shift) switches")) << t.output();
    ASSERT_TRUE(t.await("[\xD8\xB9] Command: ")) << t.output();
    // And F1 does.
    t.type("\x1bOP");
    ASSERT_TRUE(t.await("HELP\r\nAt the command prompt")) << t.output();
    ASSERT_TRUE(t.await("Commands of the host:")) << t.output();
    // In a dialog's terminal form an action typed in Arabic letters stays
    // on its line as typed, followed by the same hint; so do a line in
    // Latin letters that is no action and "help".
    t.type("\x1b[24~");
    ASSERT_TRUE(t.await("[EN] Command: ")) << t.output();
    t.type(line("(acad_colordlg 1)"));
    ASSERT_TRUE(t.await("Dialog: ")) << t.output();
    t.type("\x1b[24~j\r");
    ASSERT_TRUE(t.await("\xD8\xAA\r\nunknown dialog action \"\xD8\xAA\"\r\nThe action is in Arabic "
                        "letters: F12"))
        << t.output();
    t.type("\x1b[24~");
    t.type("xyz abc\r");
    ASSERT_TRUE(t.await("Dialog: xyz abc\r\nunknown dialog action \"xyz\"")) << t.output();
    t.type("help\r");
    ASSERT_TRUE(t.await("Dialog: help\r\n")) << t.output();
    t.type("cancel\r");
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.hang_up();
    t.wait_exit();
}

TEST(PersonAtTheTerminal, TheSettingsFileCanAskForTheVisualDisplay)
{
    const std::string dir = fresh_folder("visual");
    const std::string settings = dir + "/windows.ini";
    std::ofstream(settings) << "[HKEY_CURRENT_USER\\Software\\Qalamix\\qxcad]\nDisplay=visual\n";
    Terminal t({"--no-app"}, dir, {"QALAMIX_WIN_SETTINGS=" + settings});
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type(line("(princ \"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\")"));  // salaam
    // Shaped and in display order: meem, lam-alef, seen.
    EXPECT_TRUE(t.await("\xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3")) << t.output();
    t.hang_up();
    t.wait_exit();
}

// DTEXT shows each key alone; the visual display shows the line it goes on
// with whole again, shaped and in display order.
TEST(PersonAtTheTerminal, TheVisualDisplayShowsALineTypedKeyByKeyWhole)
{
    const std::string dir = fresh_folder("visual_dtext");
    Terminal t({"--display", "visual"}, dir);
    ASSERT_TRUE(t.await("Command: ")) << t.output();
    t.type("STYLE ARABIC txt,velot 0 1 0 N N ");
    ASSERT_TRUE(t.await("ARABIC is now the current text style.")) << t.output();
    t.type("DTEXT 2,5 0.5 0 ");
    ASSERT_TRUE(t.await("Use Alt-Right-Shift")) << t.output();
    t.type("\x1b[24~sghl");  // F12, then salaam from the US keys
    // Seen initial, lam-alef final, meem: read from the right.
    EXPECT_TRUE(t.await("Text: \xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3")) << t.output();
    t.hang_up();
    t.wait_exit();
}

// qxcad run on a script, its standard output and error in files.
int run_script(const std::string &dir, const std::string &script, const std::string &args = "--no-app")
{
    std::ofstream(dir + "/run.scr") << script;
    const std::string command = "cd '" + dir + "' && '" + qxcad_path() + "' " + args +
                                " --script run.scr > out.txt 2> err.txt";
    return std::system(command.c_str());
}

TEST(ScriptRun, AScriptThatEndsInsideACommandKeepsTheDrawing)
{
    const std::string dir = fresh_folder("script_end");
    int status = run_script(dir, "TEXT 1,1 0.5 0 from the script\nTEXT\n2,2\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = read_text(dir + "/err.txt");
    EXPECT_NE(err.find("run.scr:3: input ended while the host still waits at \"Height <0.5000>: \""),
              std::string::npos) << err;
    EXPECT_NE(err.find("kept in " + dir + recovered), std::string::npos) << err;
    EXPECT_NE(read_text(dir + "/out.txt").find("kept in qxcad-recovered.dxf."), std::string::npos);
    EXPECT_NE(read_text(dir + recovered).find("from the script"), std::string::npos);

    // A script that changes nothing leaves no file behind.
    const std::string clean = fresh_folder("script_end_clean");
    run_script(clean, "TEXT\n2,2\n");
    EXPECT_FALSE(std::filesystem::exists(clean + recovered));
}

TEST(ScriptRun, OpenSaysWhichDrawingItOpened)
{
    const std::string dir = fresh_folder("open");
    ASSERT_EQ(run_script(dir, "TEXT 1,1 0.5 0 saved\nSAVEAS\nkept.dxf\n"), 0);
    ASSERT_EQ(run_script(dir, "(cdr (assoc 1 (entget (entlast))))\n", "--no-app --open kept.dxf"), 0);
    const std::string out = read_text(dir + "/out.txt");
    EXPECT_NE(out.find("Drawing opened from kept.dxf.\nCommand: "), std::string::npos) << out;
    EXPECT_NE(out.find("\n\"saved\""), std::string::npos) << out;
}

}  // namespace
}  // namespace qxtest

namespace qxtest {
namespace {

TEST(ScriptRun, HelpListsTheHostsAndTheApplicationsCommands)
{
    const std::string dir = fresh_folder("help");
    ASSERT_EQ(run_script(dir, "(defun c:mine () (princ))\n?\n", ""), 0);
    const std::string out = read_text(dir + "/out.txt");
    const char *expected[] = {
        "\nCommands of the host:\n  -LAYER  -OSNAP  ARC  AREA  ARX  ARXLOAD  ARXUNLOAD  ATTDEF  BLOCK  CHANGE",
        "\nUndefined (\".NAME\" runs the host's own):\n  DDATTE  DDEDIT  DTEXT\n",
        "\nCommands of the loaded applications (QALAMIX.ARX):\n  DDATTE  DDEDIT  DTEXT  QXABOUT",
        "\nCommands defined in AutoLISP:\n  MINE\n",
    };
    for (const char *part : expected)
        EXPECT_NE(out.find(part), std::string::npos) << part << "\nin\n" << out;
}

}  // namespace
}  // namespace qxtest
