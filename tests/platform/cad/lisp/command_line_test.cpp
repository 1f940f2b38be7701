// The interpreter as the command processor drives it: echoed values, error
// lines and *error*, !name, complete input, the expression queue, C:
// commands, and the (command) and (initdia) hooks.
#include <vector>

#include "fixture.h"
#include "host/ads.h"

namespace {

using namespace cad::lisp;

class CommandLine : public LispTest {};

TEST_F(CommandLine, EchoesValuesAsTheHostPrintsThem)
{
    struct Case {
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        {"(+ 1 2)", "\n3"},
        {"(setq s \"x\\ny\")", "\n\"x\\ny\""},
        {"(princ \"hi\")", "hi\n\"hi\""},
        {"(prin1 \"hi\")", "\"hi\"\n\"hi\""},
        {"(print 5)", "\n5 \n5"},
        {"(progn (princ \"a\") (terpri) (princ))", "a\n"},
        {"(princ)", ""},
        {"!s", "\n\"x\\ny\""},
        {"  !s  ", "\n\"x\\ny\""},
        {"!unset_name", "\nnil"},
        {"(setq r 3.14159265)", "\n3.14159"},
        {"(list 1 2.0 \"a\")", "\n(1 2.0 \"a\")"},
        {"(setq a 1) (setq b 2)", "\n2"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(evaluate_command_line(c.typed)) << c.typed;
        EXPECT_EQ(printed(), c.shown) << "for " << c.typed;
    }
}

TEST_F(CommandLine, ErrorsPrintTheirLineAndKeepTheSession)
{
    ASSERT_TRUE(evaluate_command_line("(setq keep '(1 2))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(car 1)"));
    EXPECT_EQ(printed(), "\nerror: bad argument type");
    EXPECT_FALSE(evaluate_command_line("(undefined_fn 1)"));
    EXPECT_EQ(printed(), "\nerror: no function definition: UNDEFINED_FN");
    // Output made before the error stays; the variable survives.
    EXPECT_FALSE(evaluate_command_line("(progn (princ \"part\") (/ 1 0))"));
    EXPECT_EQ(printed(), "part\nerror: divide by zero");
    EXPECT_EQ(variable_text("keep"), "(1 2)");
}

TEST_F(CommandLine, UserErrorHandlerReplacesTheErrorLine)
{
    ASSERT_TRUE(evaluate_command_line(
        "(defun *error* (msg) (princ (strcat \"\\noops: \" msg)) (princ))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(car 1)"));
    EXPECT_EQ(printed(), "\noops: bad argument type");
    // A handler that fails itself falls back to the host's line.
    ASSERT_TRUE(evaluate_command_line("(defun *error* (msg) (car msg))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(/ 1 0)"));
    EXPECT_EQ(printed(), "\nerror: bad argument type");
}

// The handler runs where the error happened: it sees the failing function's
// locals (a routine restores the settings it saved in them) and a handler
// the routine made local to itself; once it has run, nothing more is shown.
TEST_F(CommandLine, ErrorHandlerRunsInsideTheFailingCall)
{
    ASSERT_TRUE(evaluate_command_line(
        "(defun *error* (msg) (princ (list msg saved)) (princ))"
        "(defun outer (/ saved) (setq saved 42) (inner 0))"
        "(defun inner (n / saved) (car n))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(outer)"));
    EXPECT_EQ(printed(), "(bad argument type nil)");  // the innermost binding of saved
    ASSERT_TRUE(evaluate_command_line("(defun inner (n) (car n))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(outer)"));
    EXPECT_EQ(printed(), "(bad argument type 42)");
    EXPECT_EQ(variable_text("saved"), std::nullopt);  // unbound again afterwards

    ASSERT_TRUE(evaluate_command_line(
        "(defun own (/ *error*) (defun *error* (m) (princ (strcat \"\\nown: \" m)) (princ)) (exit))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(own)"));
    EXPECT_EQ(printed(), "\nown: quit / exit abort");
    EXPECT_FALSE(evaluate_command_line("(car 1)"));  // the global handler again
    EXPECT_EQ(printed(), "(bad argument type nil)");

    // A handler failing inside a call shows its own error once.
    ASSERT_TRUE(evaluate_command_line("(defun *error* (msg) (setvar \"CMDECHO\" (+ saved 0.5)))"));
    printed();
    EXPECT_FALSE(evaluate_command_line("(outer)"));
    EXPECT_EQ(printed(), "\nerror: AutoCAD variable setting rejected: \"CMDECHO\" 42.5");
}

TEST_F(CommandLine, InputIsCompleteWhenParenthesesClose)
{
    struct Case {
        const char *text;
        bool complete;
    };
    const Case cases[] = {
        {"(+ 1 2)", true},     {"(+ 1", false},           {"(princ \")\"", false},
        {"(princ \"(\")", true}, {"(a ; )\n)", true},      {"(a ;| ) |; b", false},
        {"\"open", false},     {"(princ \"\\\"\")", true}, {"!name", true},
        {"(a))", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(input_complete(c.text), c.complete) << c.text;
}

TEST_F(CommandLine, QueuedExpressionsRunInOrderWhenAsked)
{
    ASSERT_EQ(ads_queueexpr("(setq order (cons 'a order))"), RTNORM);
    ASSERT_EQ(ads_queueexpr("(setq order (cons 'b order))"), RTNORM);
    ASSERT_EQ(ads_queueexpr("(setq order (cons 'c order))"), RTNORM);
    EXPECT_EQ(ads_queueexpr(nullptr), RTERROR);
    // Nothing runs before the command processor reads its queue.
    EXPECT_EQ(variable_text("order"), std::nullopt);
    EXPECT_TRUE(has_queued_expressions());
    run_queued_expressions();
    EXPECT_FALSE(has_queued_expressions());
    EXPECT_EQ(variable_text("order"), "(C B A)");

    ads_queueexpr("(princ \"one\")");
    ads_queueexpr("(princ \"two\")");
    EXPECT_EQ(take_queued_expressions(),
              (std::vector<std::string>{"(princ \"one\")", "(princ \"two\")"}));
    EXPECT_TRUE(take_queued_expressions().empty());
}

TEST_F(CommandLine, VariableTable)
{
    ASSERT_TRUE(set_variable("e$k$o", "1"));
    ASSERT_TRUE(set_variable("pt", "(1.0 2.0)"));
    EXPECT_FALSE(set_variable("t", "1"));
    EXPECT_FALSE(set_variable("bad", "(1"));
    EXPECT_EQ(run("e$k$o"), "1");
    EXPECT_EQ(variable_text("E$K$O"), "1");
    EXPECT_EQ(variable_text("nothing_here"), std::nullopt);
    auto vars = variables();
    auto has = [&](const std::string &name, const std::string &value) {
        for (auto &[n, v] : vars)
            if (n == name)
                return v == value;
        return false;
    };
    EXPECT_TRUE(has("E$K$O", "1"));
    EXPECT_TRUE(has("PT", "(1.0 2.0)"));
    EXPECT_TRUE(has("PI", "3.14159"));
    for (auto &[n, v] : vars)
        EXPECT_NE(n, "CAR") << "built-in functions are not variables";
}

TEST_F(CommandLine, LispCommandsAnswerByName)
{
    ASSERT_TRUE(evaluate_command_line("(defun c:hello () (princ \"hi\") (princ))"));
    printed();
    EXPECT_TRUE(has_command("hello"));
    EXPECT_TRUE(has_command("HELLO"));
    EXPECT_FALSE(has_command("goodbye"));
    EXPECT_TRUE(run_command("Hello"));
    EXPECT_EQ(printed(), "hi");
    EXPECT_FALSE(run_command("goodbye"));
    ASSERT_TRUE(evaluate_command_line("(defun c:broken () (car 1))"));
    printed();
    EXPECT_FALSE(run_command("broken"));
    EXPECT_EQ(printed(), "\nerror: bad argument type");
}

TEST_F(CommandLine, CommandPassesItsArgumentsThroughTheHook)
{
    EXPECT_EQ(run("(command \"_.line\")"), "error: command processor not available");
    std::vector<std::vector<int>> calls;
    std::vector<std::string> strings;
    set_command_hook([&](const resbuf *args) {
        std::vector<int> types;
        for (const resbuf *rb = args; rb; rb = rb->rbnext) {
            types.push_back(rb->restype);
            if (rb->restype == RTSTR)
                strings.push_back(rb->resval.rstring);
        }
        calls.push_back(types);
        return RTNORM;
    });
    EXPECT_EQ(run("(command \"_.line\" '(1 2) '(1.0 2.0 3.0) 5 70000 2.5 nil \"\")"), "nil");
    EXPECT_EQ(run("(command)"), "nil");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<int>{RTSTR, RTPOINT, RT3DPOINT, RTSHORT, RTLONG, RTREAL, RTSTR}));
    EXPECT_TRUE(calls[1].empty());
    EXPECT_EQ(strings, (std::vector<std::string>{"_.line", ""}));
    EXPECT_EQ(run("(command \"x\" '(1 2 3 4))"), "error: bad argument type");
    EXPECT_EQ(run("pause"), "\"\\\\\"");

    set_command_hook([](const resbuf *) { return RTCAN; });
    EXPECT_EQ(run("(progn (command \"_.line\") 'after)"), "error: Function cancelled");
}

TEST_F(CommandLine, InitdiaGoesThroughItsHook)
{
    EXPECT_EQ(run("(initdia)"), "error: command processor not available");
    std::vector<bool> flags;
    set_initdia_hook([&](bool dialog) { flags.push_back(dialog); });
    EXPECT_EQ(run("(initdia)"), "nil");
    EXPECT_EQ(run("(initdia 0)"), "nil");
    EXPECT_EQ(run("(initdia 1)"), "nil");
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
}

TEST_F(CommandLine, ResetForgetsUserDefinitions)
{
    ASSERT_TRUE(evaluate_command_line("(setq gone 1) (defun car (x) 'mine)"));
    reset();
    EXPECT_EQ(run("gone"), "nil");
    EXPECT_EQ(run("(car '(1 2))"), "1");
}

}  // namespace
