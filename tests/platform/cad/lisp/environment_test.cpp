// Built-ins over the interpreter and its surroundings: set and the symbol
// list, bits, units, environment and configuration, memory, tracing,
// modules and the autoload stubs; the zero-argument forms.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/cad/db/files.h"
#include "platform/cad/units/unit_conversion.h"
#include <unistd.h>

namespace {

using Environment = HostLispTest;

TEST_F(Environment, ZeroArgumentFormsFollowTheReference)
{
    check({
        {"(max)", "0"},
        {"(min)", "0"},
        {"(rem)", "0"},
        {"(rem 7)", "7"},
        {"(max 2 7.0)", "7.0"},
        {"(setq)", "error: too few arguments"},
        {"(setq a)", "error: too few arguments"},
        {"(boundp 1)", "error: bad argument type"},
        {"(< nil nil)", "error: bad argument type"},
        {"(< 1)", "T"},
        {"(vl-load-com)", "error: no function definition: VL-LOAD-COM"},
        {"(vlax-get-acad-object)", "error: no function definition: VLAX-GET-ACAD-OBJECT"},
    });
}

TEST_F(Environment, SetAndTheSymbolList)
{
    check({
        {"(set 'a 5.0)", "5.0"},
        {"a", "5.0"},
        {"(set (read \"b\") \"x\") b", "\"x\""},
        {"(set \"a\" 1)", "error: bad argument type"},
        {"(set 't 1)", "error: bad argument type"},
        {"(atoms-family 1 '(\"CAR\" \"NO-SUCH-SYMBOL-HERE\" \"A\"))", "(\"CAR\" nil \"A\")"},
        {"(atoms-family 0 '(\"CDR\"))", "(CDR)"},
        {"(atoms-family 1 '(\"NO-SUCH-SYMBOL-HERE\")) (boundp 'no-such-symbol-here)"
         " (atoms-family 1 '(\"NO-SUCH-SYMBOL-HERE\"))",
         "(\"NO-SUCH-SYMBOL-HERE\")"},
        {"(numberp (length (atoms-family 0)))", "T"},
        {"(atoms-family 2)", "error: bad argument type"},
    });
}

TEST_F(Environment, BitOperations)
{
    check({
        {"(~ 5)", "-6"},
        {"(~ -1)", "0"},
        {"(lsh 2 1)", "4"},
        {"(lsh 2 -1)", "1"},
        {"(lsh 16384 1)", "32768"},
        {"(lsh -1 -31)", "1"},
        {"(lsh 1 31)", "-2147483648"},
        {"(lsh 1 40)", "0"},
        {"(lsh)", "0"},
        {"(boole 1 12 5)", "4"},    // and
        {"(boole 6 6 5)", "3"},     // xor
        {"(boole 7 6 5)", "7"},     // or
        {"(boole 8 6 5)", "-8"},    // nor
        {"(boole 1 15 7 3)", "3"},
        {"(boole 1 1.0 2)", "error: bad argument type"},
        {"(~ 1.5)", "error: bad argument type"},
    });
}

TEST_F(Environment, UnitConversion)
{
    EXPECT_EQ(cad::check_units_text(cad::units_file_text()), "");
    EXPECT_EQ(cad::check_units_text("inch = 2 furlong"), "line 1: unknown unit \"furlong\"");
    EXPECT_EQ(cad::check_units_text("; c\nm = [length]\nm = 2 m"), "line 3: \"m\" is defined twice");
    check({
        {"(cvunit 1 \"inch\" \"cm\")", "2.54"},
        {"(cvunit 1 \"minute\" \"second\")", "60.0"},
        {"(cvunit 1 \"gallon\" \"furlong\")", "nil"},
        {"(cvunit 1.0 \"acre\" \"sq yard\")", "4840.0"},
        {"(cvunit 1 \"cubic foot\" \"Gallons\")", "7.48052"},
        {"(cvunit 100 \"celsius\" \"fahrenheit\")", "212.0"},
        {"(cvunit 32 \"fahrenheit\" \"celsius\")", "0.0"},
        {"(cvunit 180 \"degree\" \"radian\")", "3.14159"},
        {"(cvunit '(1 2.0) \"foot\" \"inch\")", "(12.0 24.0)"},
        {"(cvunit '(1 2 3) \"m\" \"mm\")", "(1000.0 2000.0 3000.0)"},
        {"(cvunit 1 \"no such unit\" \"m\")", "nil"},
        {"(cvunit 1 \"lbf\" \"newton\")", "4.44822"},
        {"(cvunit \"1\" \"m\" \"mm\")", "error: bad argument type"},
    });
}

TEST_F(Environment, AUnitsFileOnTheSupportPathReplacesTheHostsOwn)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string("qx_lisp_units_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "ACAD.UNT") << "; tiny\nspan = [length]\nhand, hands = 1/9 span\n";
    cad::set_support_folders({dir.string()});
    EXPECT_EQ(run("(cvunit 18 \"hands\" \"span\")"), "2.0");
    EXPECT_EQ(run("(cvunit 1 \"inch\" \"mm\")"), "nil");
    cad::set_support_folders({});
    EXPECT_EQ(run("(cvunit 1 \"inch\" \"mm\")"), "25.4");
    fs::remove_all(dir);
}

TEST_F(Environment, EnvironmentAndConfiguration)
{
    ::setenv("QX_LISP_TEST_VALUE", "here", 1);
    check({
        {"(getenv \"QX_LISP_TEST_VALUE\")", "\"here\""},
        {"(getenv \"QX_LISP_NO_SUCH_VARIABLE\")", "nil"},
        {"(getenv 1)", "error: bad argument type"},
        {"(getcfg \"AppData/Demo/Size\")", "\"\""},
        {"(setcfg \"AppData/Demo/Size\" \"12\")", "\"12\""},
        {"(getcfg \"appdata/demo/SIZE\")", "\"12\""},
        {"(setcfg \"General/Size\" \"1\")", "nil"},
        {"(getcfg \"Size\")", "nil"},
        {"(setcfg \"AppData/Demo/Size\" 12)", "error: bad argument type"},
        {"(ver)", "\"AutoLISP Release 14.0 (en)\""},
        {"(startapp \"notepad\" \"readme.txt\")", "33"},
    });
    EXPECT_EQ(printed(), "\n[startapp] notepad readme.txt\n");
}

TEST_F(Environment, CommandNames)
{
    EXPECT_EQ(run("(getcname \"LINE\")"), "nil");  // no command table in a bare interpreter
    cad::lisp::HostServices services;
    services.is_command = [](std::string_view n) { return n == "LINE" || n == "ERASE"; };
    cad::lisp::set_host_services(services);
    check({
        {"(getcname \"line\")", "\"_LINE\""},
        {"(getcname \"_erase\")", "\"ERASE\""},
        {"(getcname \"nosuch\")", "nil"},
        {"(getcname \"_\")", "nil"},
    });
}

TEST_F(Environment, MemoryFunctions)
{
    check({
        {"(alloc 100)", "514"},
        {"(alloc 200)", "100"},
        {"(expand 4)", "4"},
        {"(gc)", "nil"},
    });
    printed();
    EXPECT_EQ(run("(mem)"), "nil");
    std::string shown = printed();
    EXPECT_NE(shown.find("\nSegments: 20\nAllocate: 200\nCollections: 1"), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("\nNodes: 4000\nFree nodes: ", 0), 0u) << shown;
}

TEST_F(Environment, TraceShowsEntryAndResult)
{
    run("(defun down (x) (if (> x 0) (down (1- x)) 'bottom))");
    EXPECT_EQ(run("(trace down)"), "DOWN");
    printed();
    EXPECT_EQ(run("(down 2)"), "BOTTOM");
    EXPECT_EQ(printed(),
              "\nEntering (DOWN 2)\n  Entering (DOWN 1)\n    Entering (DOWN 0)\n    Result: BOTTOM"
              "\n  Result: BOTTOM\nResult: BOTTOM");
    EXPECT_EQ(run("(untrace down)"), "DOWN");
    EXPECT_EQ(run("(down 1)"), "BOTTOM");
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(run("(trace)"), "nil");
    // An error inside a traced call leaves the indentation as it was.
    run("(defun bad () (car 1)) (trace bad down)");
    EXPECT_EQ(run("(bad)"), "error: bad argument type");
    printed();
    run("(down 0)");
    EXPECT_EQ(printed(), "\nEntering (DOWN 0)\nResult: BOTTOM");
}

TEST_F(Environment, ModulesThroughTheHost)
{
    check({
        {"(arxload \"nothing\")", "error: ARXLOAD failed"},
        {"(arxload \"nothing\" 'no)", "NO"},
        {"(xunload \"nothing\")", "error: XUNLOAD failed"},
        {"(arx)", "nil"},
    });
    std::vector<std::string> loaded;
    cad::lisp::HostServices services;
    services.load_module = [&](const std::string &path, std::string *) {
        loaded.push_back(path);
        return path != "bad.arx";
    };
    services.unload_module = [&](const std::string &name, std::string *) {
        for (auto it = loaded.begin(); it != loaded.end(); ++it)
            if (*it == name) {
                loaded.erase(it);
                return true;
            }
        return false;
    };
    services.loaded_modules = [&] { return loaded; };
    cad::lisp::set_host_services(services);
    check({
        {"(arxload \"tools\")", "\"tools\""},
        {"(xload \"old\")", "\"old\""},
        {"(arx)", "(\"tools.arx\")"},
        {"(ads)", "(\"old.exe\")"},
        {"(xunload \"old\")", "\"old\""},
        {"(ads)", "nil"},
        {"(arxunload \"tools.arx\")", "\"tools.arx\""},
        {"(arxload \"bad.arx\" \"failed\")", "\"failed\""},
    });
}

TEST_F(Environment, AutoloadStubsLoadTheFileAtTheFirstCall)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string("qx_lisp_autoload_test" "_") + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "later.lsp") << "(defun c:hello () (setq said \"hello\"))\n";
    std::ofstream(dir / "empty.lsp") << "(setq nothing 1)\n";
    cad::set_support_folders({dir.string()});
    check({
        {"(autoload \"later\" '(\"hello\"))", "nil"},
        {"(listp c:hello)", "T"},
        {"(c:hello)", "\"hello\""},
        {"(c:hello)", "\"hello\""},
        {"(autoload \"empty\" '(\"missing\"))", "nil"},
        {"(autoload \"gone\" '(\"gone\"))", "nil"},
        {"(c:gone)", "error: LOAD failed: \"gone\""},
        {"(autoarxload \"nomodule\" '(\"mod\"))", "nil"},
        {"(c:mod)", "error: ARXLOAD failed"},
        {"(autoload \"later\" \"hello\")", "error: bad argument type"},
    });
    printed();
    EXPECT_EQ(run("(c:missing)"), "");
    EXPECT_EQ(printed(), "\nThe command MISSING is not defined in empty.");
    cad::set_support_folders({});
    fs::remove_all(dir);
}

}  // namespace
