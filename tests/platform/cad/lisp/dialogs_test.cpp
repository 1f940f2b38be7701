// Dialogs from AutoLISP: a program's own dialog file, its tiles set and
// read, actions as expressions with $key, $value, $reason, $data, $x and $y
// bound, nested dialogs, an error inside an action; and the host's file and
// colour dialogs behind getfiled and acad_colordlg.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/dcl/dialog_files.h"
#include "platform/cad/dialog/dialog.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"

namespace {

namespace fs = std::filesystem;
using cad::DialogAction;
using cad::InputEvent;

class Dialogs : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        cad::reset_variables(true);
        cad::reset_input();
        cad::dialog::reset_dialogs();
        // A folder of its own: the cases run side by side.
        std::string pattern = (fs::temp_directory_path() / "qx_lisp_dialogs_testXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ / "greet.dcl") << R"DCL(
greet : dialog {
    label = "Greeting";
    : edit_box { key = "name"; label = "&Name:"; edit_width = 12; }
    : toggle { key = "loud"; label = "Loud"; }
    : popup_list { key = "size"; label = "Size:"; }
    : image_button { key = "swatch"; width = 8; height = 2; }
    : text { key = "message"; }
    : button { key = "more"; label = "More..."; }
    ok_cancel;
}
inner : dialog { label = "Inner"; : text { key = "t"; label = "inside"; } ok_only; }
)DCL";
        cad::set_support_folders({dir_.string()});
        run("(setq id (load_dialog \"greet\"))");
    }
    void TearDown() override
    {
        cad::dialog::reset_dialogs();
        cad::dcl::unload_all_dialogs();
        cad::set_support_folders({});
        cad::reset_input();
        LispTest::TearDown();
        fs::remove_all(dir_);
    }
    static void act(DialogAction action, std::string key = {}, std::string value = {},
                    std::vector<int> rows = {})
    {
        cad::push_pending(InputEvent::dialog(action, std::move(key), std::move(value), std::move(rows)));
    }
    fs::path dir_;
};

constexpr const char *program = R"LSP(
(defun run-greet (/ st)
  (if (not (new_dialog "greet" id)) (exit))
  (set_tile "name" "Ann")
  (start_list "size") (mapcar 'add_list '("small" "large")) (end_list)
  (client_data_tile "size" "sizes")
  (action_tile "name" "(setq typed $value reason $reason)")
  (action_tile "loud" "(setq loud $value)")
  (action_tile "size" "(setq picked $value data $data)")
  (action_tile "swatch" "(setq at (list $x $y $reason))")
  (action_tile "more" "(setq inner-status (progn (new_dialog \"inner\" id) (start_dialog)))")
  (action_tile "accept" "(setq result (get_tile \"name\")) (done_dialog)")
  (setq st (start_dialog))
  (list st result))
)LSP";

TEST_F(Dialogs, AProgramDrivesItsOwnDialog)
{
    EXPECT_EQ(run("(> id 0)"), "T");
    EXPECT_EQ(run(program), "RUN-GREET");
    act(DialogAction::Type, "name", "Zed");
    act(DialogAction::Click, "loud");
    act(DialogAction::Select, "size", "", {1});
    act(DialogAction::Click, "more");
    act(DialogAction::Click, "accept");  // the inner dialog's OK
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(run-greet)"), "(1 \"Zed\")");
    EXPECT_EQ(run("(list typed reason loud picked data inner-status)"),
              "(\"Zed\" 2 \"1\" \"1\" \"sizes\" 1)");
    EXPECT_EQ(run("(boundp '$key)"), "nil");  // bound only while an action runs

    // Cancelled: the cancel button closes with 0 without an action.
    act(DialogAction::Cancel);
    EXPECT_EQ(run("(setq result nil) (run-greet)"), "(0 nil)");
}

TEST_F(Dialogs, TilesSetReadAndMeasured)
{
    EXPECT_EQ(run("(new_dialog \"greet\" id)"), "T");
    EXPECT_EQ(run("(set_tile \"message\" \"hello\")"), "\"hello\"");
    EXPECT_EQ(run("(get_tile \"message\")"), "\"hello\"");
    EXPECT_EQ(run("(set_tile \"nosuch\" \"x\")"), "nil");
    EXPECT_EQ(run("(get_tile \"nosuch\")"), "nil");
    EXPECT_EQ(run("(get_attr \"name\" \"label\")"), "\"&Name:\"");
    EXPECT_EQ(run("(get_attr \"name\" \"edit_width\")"), "\"12\"");
    EXPECT_EQ(run("(list (dimx_tile \"swatch\") (dimy_tile \"swatch\"))"), "(64 32)");
    EXPECT_EQ(run("(start_image \"swatch\")"), "\"swatch\"");
    EXPECT_EQ(run("(fill_image 0 0 64 32 5)"), "5");
    EXPECT_EQ(run("(vector_image 0 0 63 31 1)"), "1");
    EXPECT_EQ(run("(slide_image 0 0 64 32 \"no-such-slide\")"), "\"no-such-slide\"");
    EXPECT_EQ(run("(end_image)"), "nil");
    EXPECT_EQ(run("(start_image \"message\")"), "nil");  // not an image
    EXPECT_EQ(run("(start_list \"message\")"), "nil");
    EXPECT_EQ(run("(add_list \"x\")"), "nil");
    EXPECT_EQ(run("(mode_tile \"loud\" 1)"), "nil");
    EXPECT_EQ(run("(start_list \"size\" 3) (add_list \"a\") (end_list) (start_list \"size\" 2) (add_list \"b\")"),
              "\"b\"");
    EXPECT_EQ(run("(end_list)"), "nil");
    // A new popup list shows its first row, as the host's does.
    EXPECT_EQ(run("(start_list \"size\") (add_list \"a\") (end_list) (get_tile \"size\")"), "\"0\"");
    act(DialogAction::Snapshot);
    act(DialogAction::Click, "accept");
    printed();
    EXPECT_EQ(run("(start_dialog)"), "1");
    std::string snapshot = printed();
    EXPECT_NE(snapshot.find("\"hello\""), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("loud"), std::string::npos) << snapshot;
    EXPECT_EQ(run("(start_dialog)"), "nil");  // no dialog open
    EXPECT_EQ(run("(new_dialog \"nosuch\" id)"), "nil");
    EXPECT_EQ(run("(new_dialog \"greet\" 99)"), "nil");
    EXPECT_EQ(run("(load_dialog \"no-such-file\")"), "-1");
    EXPECT_EQ(run("(new_dialog \"greet\")"), "error: too few arguments");
}

TEST_F(Dialogs, DefaultActionsPositionsAndTheEnd)
{
    // A default action answers for every tile without one of its own.
    EXPECT_EQ(run("(new_dialog \"greet\" id \"(setq last-key $key)\" '(40 30))"), "T");
    EXPECT_EQ(run("(action_tile \"accept\" \"(setq where (done_dialog 7))\")"), "T");
    act(DialogAction::Click, "loud");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(list (start_dialog) last-key where)"), "(7 \"loud\" (40 30))");
    // term_dialog ends every dialog, the one running included.
    EXPECT_EQ(run("(new_dialog \"greet\" id) (action_tile \"loud\" \"(term_dialog)\")"), "T");
    act(DialogAction::Click, "loud");
    EXPECT_EQ(run("(start_dialog)"), "-1");
    // A dialog ended before it was shown is gone.
    EXPECT_EQ(run("(new_dialog \"greet\" id) (done_dialog 0) (start_dialog)"), "nil");
}

TEST_F(Dialogs, AnErrorInAnActionStopsTheProgram)
{
    EXPECT_EQ(run("(new_dialog \"greet\" id) (action_tile \"loud\" \"(car 1)\")"), "T");
    act(DialogAction::Click, "loud");
    EXPECT_EQ(run("(progn (start_dialog) 'not-reached)"), "error: bad argument type");
    // The same from a dialog inside the first: both end.
    run(program);
    run("(defun inner-fails () (new_dialog \"inner\" id) (action_tile \"accept\" \"(car 1)\") (start_dialog))");
    EXPECT_EQ(run("(new_dialog \"greet\" id) (action_tile \"more\" \"(inner-fails)\")"), "T");
    act(DialogAction::Click, "more");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(start_dialog)"), "error: bad argument type");
    EXPECT_TRUE(cad::dialog::open_dialogs().empty());
}

TEST_F(Dialogs, AnActionCannotAskAtTheCommandLine)
{
    // While a dialog is shown, a function that reads the command line or
    // runs a command is refused: every dialog ends and the program stops.
    for (const char *expr : {"(command \"_.LINE\" '(0 0) '(1 1) \"\")", "(getpoint \"Where: \")",
                             "(getcorner '(0 0))", "(getdist)", "(getangle)", "(getorient)",
                             "(getint)", "(getreal)", "(getstring T)", "(getkword)", "(entsel)",
                             "(nentsel)", "(nentselp)", "(ssget)", "(ssget '((0 . \"LINE\")))",
                             "(grread)"}) {
        run(std::string("(setq got 'untouched) (defun try-it () (setq got ") + expr + "))");
        EXPECT_EQ(run("(new_dialog \"greet\" id) (action_tile \"loud\" \"(try-it)\")"), "T") << expr;
        act(DialogAction::Click, "loud");
        EXPECT_EQ(run("(progn (start_dialog) 'not-reached)"), "error: AutoCAD rejected function") << expr;
        EXPECT_EQ(run("got"), "UNTOUCHED") << expr;
        EXPECT_TRUE(cad::dialog::open_dialogs().empty()) << expr;
    }
    // What asks nothing at the command line is allowed.
    run("(defun try-it () (setq got (list (ssget \"X\") (ssget '(0 0)) (nentselp '(0 0)) (getvar \"CLAYER\"))))");
    EXPECT_EQ(run("(new_dialog \"greet\" id) (action_tile \"loud\" \"(try-it)\")"), "T");
    act(DialogAction::Click, "loud");
    act(DialogAction::Cancel);
    EXPECT_EQ(run("(list (start_dialog) got)"), "(0 (nil nil nil \"0\"))");
    // Once the dialog has ended, the program asks as it likes.
    cad::push_pending(InputEvent::line("3"));
    EXPECT_EQ(run("(getint)"), "3");
}

TEST_F(Dialogs, GetfiledOpensTheHostsFileDialog)
{
    std::ofstream(dir_ / "plan.dwg") << "x";
    std::ofstream(dir_ / "notes.txt") << "x";
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "deep.dwg") << "x";
    std::string start = "\"" + (dir_ / "plan.dwg").string() + "\"";
    // The folder of the default is listed; a file taken from the list.
    act(DialogAction::Select, "files", "", {0});
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(getfiled \"Open a plan\" " + start + " \"dwg\" 0)"), "\"" + (dir_ / "plan.dwg").string() + "\"");
    // Into a folder, then a name typed without its extension.
    act(DialogAction::DoubleClick, "directories", "", {1});
    act(DialogAction::Type, "filename", "deep");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(getfiled \"Open\" " + start + " \"dwg\" 0)"), "\"" + (dir_ / "sub" / "deep.dwg").string() + "\"");
    // A file that is not there is refused for opening, taken for a new one.
    act(DialogAction::Type, "filename", "missing");
    act(DialogAction::Click, "accept");
    act(DialogAction::Snapshot);
    act(DialogAction::Cancel);
    printed();
    EXPECT_EQ(run("(getfiled \"Open\" " + start + " \"dwg\" 0)"), "nil");
    EXPECT_NE(printed().find("Cannot find missing."), std::string::npos);
    act(DialogAction::Type, "filename", "fresh");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(getfiled \"Save\" " + start + " \"dwg\" 1)"), "\"" + (dir_ / "fresh.dwg").string() + "\"");
    // Type It: the name at the command line.
    act(DialogAction::Click, "type_it");
    cad::push_pending(InputEvent::line("typed.txt"));
    EXPECT_EQ(run("(getfiled \"Save\" " + start + " \"txt\" 3)"), "\"" + (dir_ / "typed.txt").string() + "\"");
    EXPECT_EQ(run("(getfiled \"x\" \"\" \"dwg\")"), "error: too few arguments");
}

TEST_F(Dialogs, AcadColordlgOpensTheHostsColourDialog)
{
    act(DialogAction::Type, "color", "blue");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(acad_colordlg 1)"), "5");
    act(DialogAction::Click, "bylayer");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(acad_colordlg 1 T)"), "256");
    act(DialogAction::Type, "color", "300");
    act(DialogAction::Click, "accept");
    act(DialogAction::Type, "color", "42");
    act(DialogAction::Click, "accept");
    EXPECT_EQ(run("(acad_colordlg 7 nil)"), "42");
    act(DialogAction::Click, "byblock");  // disabled without the flag: refused
    EXPECT_EQ(run("(acad_colordlg 7 nil)"), "nil");
    EXPECT_TRUE(cad::input_failure());
    cad::clear_input_failure();
    act(DialogAction::Cancel);
    EXPECT_EQ(run("(acad_colordlg 3)"), "nil");
    EXPECT_EQ(run("(acad_colordlg 300)"), "error: bad argument type");
}

}  // namespace
