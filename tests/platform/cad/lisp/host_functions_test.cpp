// Built-ins over the rest of the host: variables, formatting, prompts,
// entities, selection sets and tables, run over the real host units.
#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"
#include <unistd.h>

namespace {

class HostFunctions : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        cad::reset_variables();
        cad::reset_input();
        cad::database().clear();
    }
    void TearDown() override
    {
        cad::reset_input();
        cad::database().clear();
        LispTest::TearDown();
    }
};

TEST_F(HostFunctions, Variables)
{
    EXPECT_EQ(run("(setvar \"cmdecho\" 0)"), "0");
    EXPECT_EQ(run("(getvar \"CMDECHO\")"), "0");
    EXPECT_EQ(run("(getvar \"acadver\")"), "\"14.01\"");
    EXPECT_EQ(run("(getvar \"no_such_variable\")"), "nil");
    EXPECT_EQ(run("(setvar \"cmdecho\" \"x\")"),
              "error: AutoCAD variable setting rejected: \"cmdecho\" \"x\"");
    EXPECT_EQ(run("(setvar \"cmdecho\" '(1 2 3 4))"), "error: bad argument type");
    EXPECT_EQ(run("(getvar)"), "error: too few arguments");
}

TEST_F(HostFunctions, Formatting)
{
    EXPECT_EQ(run("(rtos 1.5 2 2)"), "\"1.50\"");
    EXPECT_EQ(run("(distof \"1.25\" 2)"), "1.25");
    EXPECT_EQ(run("(distof \"abc\" 2)"), "nil");
    EXPECT_EQ(run("(angtos 0.0 0 0)"), "\"0\"");
    EXPECT_EQ(run("(wcmatch \"QXSTYLE\" \"QX*\")"), "T");
    EXPECT_EQ(run("(wcmatch \"DTEXT\" \"QX*\")"), "nil");
}

TEST_F(HostFunctions, PromptsReadTheUser)
{
    cad::push_pending(cad::InputEvent::line("42"));
    EXPECT_EQ(run("(getint \"Number: \")"), "42");
    cad::push_pending(cad::InputEvent::line("hello"));
    EXPECT_EQ(run("(getstring \"Name: \")"), "\"hello\"");
    cad::push_pending(cad::InputEvent::line("3,4"));
    EXPECT_EQ(run("(getpoint \"Point: \")"), "(3.0 4.0 0.0)");
    cad::push_pending(cad::InputEvent::enter());
    EXPECT_EQ(run("(getreal \"Real: \")"), "nil");
    cad::push_pending(cad::InputEvent::line("st"));
    EXPECT_EQ(run("(progn (initget \"Justify Style\") (getkword \"Option: \"))"), "\"Style\"");
    cad::push_pending(cad::InputEvent::cancel());
    EXPECT_EQ(run("(progn (getint \"N: \") 'not_reached)"), "error: Function cancelled");
    EXPECT_EQ(run("(getint 5)"), "error: bad argument type");
}

TEST_F(HostFunctions, EntitiesAndSelectionSets)
{
    EXPECT_EQ(run("(entlast)"), "nil");
    EXPECT_EQ(run("(setq made (entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 2.0 0.0)))) 'ok"),
              "OK");
    EXPECT_EQ(run("(cdr (assoc 0 (entget (entlast))))"), "\"LINE\"");
    EXPECT_EQ(run("(cdr (assoc 11 (entget (entlast))))"), "(1.0 2.0 0.0)");
    EXPECT_EQ(run("(type (cdr (assoc -1 (entget (entlast)))))"), "ENAME");
    EXPECT_EQ(run("(equal (entnext) (entlast))"), "T");
    EXPECT_EQ(run("(entnext (entlast))"), "nil");
    EXPECT_EQ(run("(setq e (entget (entlast))) (entmod (subst '(11 5.0 5.0 0.0) (assoc 11 e) e)) "
                  "(cdr (assoc 11 (entget (entlast))))"),
              "(5.0 5.0 0.0)");
    EXPECT_EQ(run("(entmod '((0 . \"LINE\")))"), "nil");
    EXPECT_EQ(run("(setq ss (ssget \"X\" '((0 . \"LINE\")))) (sslength ss)"), "1");
    EXPECT_EQ(run("(equal (ssname ss 0) (entlast))"), "T");
    EXPECT_EQ(run("(ssname ss 5)"), "nil");
    EXPECT_EQ(run("(ssget \"X\" '((0 . \"CIRCLE\")))"), "nil");
    EXPECT_EQ(run("(setq s2 (ssadd)) (ssadd (entlast) s2) (sslength s2)"), "1");
    EXPECT_EQ(run("(equal (ssmemb (entlast) s2) (entlast))"), "T");
    EXPECT_EQ(run("(ssdel (entlast) s2) (list (sslength s2) (ssmemb (entlast) s2))"), "(0 nil)");
    EXPECT_EQ(run("(type (entdel (entlast)))"), "ENAME");
    EXPECT_EQ(run("(entlast)"), "nil");
    EXPECT_EQ(run("(entget \"x\")"), "error: bad argument type");
}

TEST_F(HostFunctions, TablesAndFiles)
{
    EXPECT_EQ(run("(cdr (assoc 2 (tblsearch \"STYLE\" \"standard\")))"), "\"STANDARD\"");
    EXPECT_EQ(run("(tblsearch \"STYLE\" \"NO_SUCH_STYLE\")"), "nil");
    EXPECT_EQ(run("(cdr (assoc 2 (tblnext \"LAYER\" T)))"), "\"0\"");
    EXPECT_EQ(run("(findfile \"no-such-file.lsp\")"), "nil");
    printed();
    EXPECT_EQ(run("(alert \"Careful\")"), "nil");
    EXPECT_EQ(printed(), "\n[alert] Careful\n");
    EXPECT_EQ(run("(load \"no-such-file\")"), "error: LOAD failed: \"no-such-file\"");
    EXPECT_EQ(run("(load \"no-such-file\" 'fallback)"), "FALLBACK");
}

TEST_F(HostFunctions, LoadEvaluatesAFile)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string("qx_lisp_load_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "tools.lsp") << "; helpers\n(setq loaded 1)\n"
                                        "(defun lf (x) (strcat \"from file \" x))\n(+ 40 2)\n";
    std::ofstream(dir / "broken.lsp") << "(setq before 1)\n(car 1)\n(setq after 1)\n";
    std::string base = (dir / "tools").string();
    EXPECT_EQ(run("(load \"" + base + "\")"), "42");
    EXPECT_EQ(run("(lf \"x\")"), "\"from file x\"");
    EXPECT_TRUE(cad::lisp::load_file((dir / "tools.lsp").string()));
    EXPECT_EQ(run("(load \"" + (dir / "broken.lsp").string() + "\")"), "error: bad argument type");
    EXPECT_EQ(run("(list before after)"), "(1 nil)");
    EXPECT_FALSE(cad::lisp::load_file((dir / "missing").string()));
    EXPECT_EQ(printed(), "\nerror: LOAD failed: \"" + (dir / "missing").string() + "\"");
    fs::remove_all(dir);
}

TEST_F(HostFunctions, Picking)
{
    ASSERT_EQ(run("(setq line (entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 4.0 0.0 0.0)))) "
                  "(setq h (cdr (assoc 5 (entget (entlast))))) (type h)"),
              "STR");
    std::string handle = cad::lisp::variable_text("h").value();
    handle = handle.substr(1, handle.size() - 2);
    cad::push_pending(cad::InputEvent::pick_handle(handle));
    EXPECT_EQ(run("(setq picked (entsel \"Select: \")) (equal (car picked) (entlast))"), "T");
    EXPECT_EQ(run("(length (cadr picked))"), "3");
    cad::push_pending(cad::InputEvent::pick_handle(handle));
    EXPECT_EQ(run("(setq nested (nentselp \"Select: \")) (list (equal (car nested) (entlast)) (length nested))"),
              "(T 2)");
    cad::push_pending(cad::InputEvent::enter());
    EXPECT_EQ(run("(entsel \"Select: \")"), "nil");
    cad::push_pending(cad::InputEvent::cancel());
    EXPECT_EQ(run("(entsel)"), "error: Function cancelled");

    // The pick functions take initget's keywords, and use the setting up.
    for (const char *pick : {"entsel", "nentsel", "nentselp"}) {
        cad::push_pending(cad::InputEvent::line("u"));
        EXPECT_EQ(run(std::string("(initget \"Undo eXit\") (") + pick + " \"Select or [Undo/eXit]: \")"),
                  "\"Undo\"") << pick;
    }
    cad::push_pending(cad::InputEvent::line("x"));
    cad::push_pending(cad::InputEvent::enter());
    EXPECT_EQ(run("(initget \"Undo\") (entsel)"), "nil");  // not a keyword: asked again
    EXPECT_TRUE(printed().find("*Invalid selection*") != std::string::npos);
    cad::push_pending(cad::InputEvent::enter());
    cad::push_pending(cad::InputEvent::enter());
    EXPECT_EQ(run("(initget 1 \"Undo\") (list (entsel) (getint))"), "(nil nil)");
}

}  // namespace
