// Dialog files and the tile trees they give; malformed files and their
// reports.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/cad/dcl/base_definitions.h"
#include "platform/cad/dcl/dialog_file.h"
#include "platform/cad/dcl/lexer.h"

namespace cad::dcl {
namespace {

std::shared_ptr<const DialogFile> load_ok(const std::string &text)
{
    LoadResult r = load_dialog_text(text, "test.dcl");
    if (auto *e = std::get_if<Error>(&r)) {
        ADD_FAILURE() << "line " << e->line << ": " << e->message << "\n" << text;
        return nullptr;
    }
    return std::get<std::shared_ptr<const DialogFile>>(r);
}

std::string outline_of(const std::string &text, const std::string &dialog = "d", bool attrs = false)
{
    auto file = load_ok(text);
    if (!file)
        return "<error>";
    auto tile = file->instantiate(dialog);
    return tile ? outline(*tile, attrs) : "<no dialog>";
}

struct TreeCase {
    const char *what;
    const char *text;
    const char *outline;
};

TEST(DclTree, WellFormedFilesGiveTheirTrees)
{
    const TreeCase cases[] = {
        {"empty dialog", "d : dialog { }", "dialog"},
        {"anonymous tiles and a plain reference",
         "d : dialog { label = \"Hi\"; : text { key = \"t\"; } : edit_box { key = \"e\"; } ok_only; }",
         "dialog{text#t edit_box#e column{button#accept}}"},
        {"nested clusters",
         "d : dialog { : row { : column { : toggle { key = \"a\"; } } : boxed_column { : button { key = \"b\"; } } } }",
         "dialog{row{column{toggle#a} boxed_column{button#b}}}"},
        {"every cluster type",
         "d : dialog { : radio_row { : radio_button { key = \"r1\"; } } : radio_column { } : boxed_radio_row { }"
         " : boxed_radio_column { } : boxed_row { } : concatenation { : text_part { key = \"p\"; } }"
         " : paragraph { : text_part { } } }",
         "dialog{radio_row{radio_button#r1} radio_column boxed_radio_row boxed_radio_column boxed_row "
         "concatenation{text_part#p} paragraph{text_part}}"},
        {"every other tile type",
         "d : dialog { : list_box { key = \"l\"; } : popup_list { key = \"p\"; } : image { key = \"i\"; }"
         " : image_button { key = \"ib\"; } : slider { key = \"s\"; } spacer; errtile; }",
         "dialog{list_box#l popup_list#p image#i image_button#ib slider#s spacer errtile#error}"},
        {"a subassembly of the file, used before it is defined",
         "d : dialog { pair; } pair : row { : button { key = \"a\"; } : button { key = \"b\"; } }",
         "dialog{row{button#a button#b}}"},
        {"a prototype of a prototype",
         "wide : button { width = 20; } wider : wide { key = \"w\"; } d : dialog { wider; : wider { key = \"v\"; } }",
         "dialog{button#w button#v}"},
        {"the standard button rows",
         "d : dialog { ok_cancel; ok_cancel_help; ok_cancel_help_info; ok_cancel_help_errtile; }",
         "dialog{column{row{button#accept spacer button#cancel}} "
         "column{row{button#accept spacer button#cancel spacer button#help}} "
         "column{row{button#accept spacer button#cancel spacer button#help spacer button#info}} "
         "column{column{row{button#accept spacer button#cancel spacer button#help}} errtile#error}}"},
        {"a definition that takes a subassembly whole",
         "buttons : ok_cancel { } d : dialog { buttons; }",
         "dialog{column{row{button#accept spacer button#cancel}}}"},
        {"comments, stray semicolons and an anonymous tile without braces",
         "// line comment\n/* block\n comment */ d : dialog { ; : spacer_1; /* inside */ default_button; } ;",
         "dialog{spacer button}"},
        {"a DOS end-of-file mark ends the text", "d : dialog { }\r\n\x1a garbage {", "dialog"},
        {"a dialog derived from another dialog prototype",
         "base_dlg : dialog { label = \"B\"; } d : base_dlg { : button { key = \"x\"; } }", "dialog{button#x}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(outline_of(c.text), c.outline) << c.what;
}

TEST(DclTree, AttributesMergeFromPrototypesLeftmostFirst)
{
    const TreeCase cases[] = {
        {"a reference changes and adds attributes",
         "big : button { width = 20; label = \"Big\"; } d : dialog { : big { key = \"b\"; label = \"Bigger\"; } }",
         "dialog{button#b(fixed_height=true,is_tab_stop=true,key=\"b\",label=\"Bigger\",width=20)}"},
        {"the leftmost prototype wins",
         "p1 : button { width = 1; } p2 : button { width = 2; height = 2; } d : dialog { : p1 : p2 { key = \"k\"; } }",
         "dialog{button#k(fixed_height=true,height=2,is_tab_stop=true,key=\"k\",width=1)}"},
        {"the last assignment in one tile wins; value kinds as written",
         "d : dialog { : slider { key = \"s\"; min_value = -5; max_value = 2.5; max_value = 7;"
         " layout = vertical; label = \"a \\\"q\\\" \\\\ b\"; } }",
         "dialog{slider#s(fixed_height=true,is_tab_stop=true,key=\"s\",label=\"a \\\"q\\\" \\\\ b\","
         "layout=vertical,max_value=7,min_value=-5)}"},
        {"the retirement buttons of the base",
         "d : dialog { ok_button; cancel_button; }",
         "dialog{button#accept(alignment=centered,fixed_height=true,fixed_width=true,is_default=true,"
         "is_tab_stop=true,key=\"accept\",label=\"OK\",width=8) button#cancel(alignment=centered,"
         "fixed_height=true,fixed_width=true,is_cancel=true,is_tab_stop=true,key=\"cancel\",label=\"Cancel\","
         "width=8)}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(outline_of(c.text, "d", true), c.outline) << c.what;
}

TEST(DclTree, RunTimeStateComesFromTheAttributes)
{
    auto file = load_ok(
        "d : dialog { label = \"Title\";"
        " : edit_box { key = \"e\"; value = \"abc\"; is_enabled = false; }"
        " : list_box { key = \"l\"; list = \"one\\ntwo\\nthree\"; }"
        " : text { key = \"t\"; label = \"Shown\"; }"
        " errtile; }");
    ASSERT_TRUE(file);
    auto d = file->instantiate("d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->label(), "Title");
    Tile *e = d->find("e");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value, "abc");
    EXPECT_FALSE(e->enabled);
    EXPECT_EQ(e->integer("edit_limit"), 132);
    EXPECT_EQ(e->parent, d.get());
    Tile *l = d->find("l");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->list, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(l->enabled);
    EXPECT_EQ(d->find("t")->value, "Shown");
    EXPECT_TRUE(d->find("error")->flag("is_error_tile"));
    EXPECT_EQ(d->find("nothing"), nullptr);
    // Every instantiation is a fresh tree.
    auto again = file->instantiate("d");
    again->find("e")->value = "changed";
    EXPECT_EQ(d->find("e")->value, "abc");
}

TEST(DclTree, OnlyDialogsAreInstantiated)
{
    auto file = load_ok("proto : button { } one : dialog { } two : dialog { }");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->dialog_names(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(file->instantiate("proto"), nullptr);
    EXPECT_EQ(file->instantiate("three"), nullptr);
    EXPECT_EQ(file->instantiate("ok_cancel"), nullptr);  // the base holds no dialogs
    EXPECT_TRUE(file->find("ok_cancel"));                 // but is in scope
}

TEST(DclTree, ReservedWordsAreValuesAndCaseMatters)
{
    for (const char *word : {"true", "false", "left", "right", "top", "bottom", "centered", "horizontal",
                             "vertical", "dialog_line", "dialog_foreground", "dialog_background",
                             "graphics_background", "graphics_foreground", "black", "red", "yellow", "green",
                             "cyan", "blue", "magenta", "white"}) {
        auto file = load_ok(std::string("d : dialog { color = ") + word + "; }");
        ASSERT_TRUE(file) << word;
        EXPECT_EQ(file->instantiate("d")->text("color"), word);
    }
    // Another word is a fault the file loads in spite of: the word is taken
    // as a string.
    for (const char *word : {"True", "LEFT", "Centered", "centred"}) {
        auto file = load_ok(std::string("d : dialog { alignment = ") + word + "; }");
        ASSERT_TRUE(file) << word;
        ASSERT_EQ(file->faults().size(), 1u) << word;
        EXPECT_EQ(file->faults()[0].message, std::string("value \"") + word +
                                                  "\" of attribute \"alignment\" is not a string, a number or a "
                                                  "reserved word; it is taken as \"" + word + "\"");
        EXPECT_EQ(file->instantiate("d")->text("alignment"), word);
    }
}

TEST(DclTree, FaultyValuesAreReportedAndTheRestLoads)
{
    auto file = load_ok("d : dialog {\n : image { key = fillColor; width = 4; }\n : toggle { key = \"t\";\n"
                        " fixed_height = ture; }\n ok_cancel;\n}");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->faults().size(), 2u);
    EXPECT_EQ(file->faults()[0].line, 2);
    EXPECT_EQ(file->faults()[1].line, 4);
    auto d = file->instantiate("d");
    EXPECT_TRUE(d->find("fillColor"));  // the key works as the word spelt it
    EXPECT_FALSE(d->find("t")->flag("fixed_height", false));
    EXPECT_TRUE(d->find("accept"));
    EXPECT_TRUE(load_ok("d : dialog { ok_cancel; }")->faults().empty());
}

TEST(DclTree, AttributeAccessorsConvertAndFallBack)
{
    auto file = load_ok("d : dialog { width = 12.7; height = 3; aspect_ratio = \"x\"; fixed_width = true;"
                        " alignment = left; }");
    ASSERT_TRUE(file);
    auto d = file->instantiate("d");
    EXPECT_EQ(d->integer("width"), 12);
    EXPECT_DOUBLE_EQ(d->real("width"), 12.7);
    EXPECT_EQ(d->integer("height"), 3);
    EXPECT_EQ(d->integer("aspect_ratio", -1), -1);
    EXPECT_EQ(d->integer("missing", 42), 42);
    EXPECT_TRUE(d->flag("fixed_width"));
    EXPECT_TRUE(d->flag("alignment", true));  // not a flag: the fallback
    EXPECT_EQ(d->text("alignment"), "left");
    EXPECT_EQ(d->attribute("alignment")->kind, ValueKind::Word);
}

struct ErrorCase {
    const char *what;
    const char *text;
    int line;
    const char *message;
};

TEST(DclErrors, MalformedFilesReportLineAndError)
{
    const ErrorCase cases[] = {
        {"semicolon missing", "d : dialog {\n  label = \"x\"\n}\n", 3,
         "syntax error: expected \";\" after the value, found \"}\""},
        {"brace missing at the end", "d : dialog {\n  : button {\n  }\n", 4,
         "syntax error: \"}\" missing at end of file"},
        {"string not closed", "d : dialog {\n label = \"abc;\n}\n", 2, "string not closed"},
        {"comment not closed", "d : dialog { }\n\n/* never\nclosed", 3, "comment not closed"},
        {"colon missing", "d dialog { }", 1, "syntax error: expected \":\" after a tile name, found \"dialog\""},
        {"attribute at the top", "\nwidth = 3;", 2,
         "syntax error: expected \":\" after a tile name, found \"=\""},
        {"a stray character", "d : dialog {\n\n $ }", 3, "syntax error: unexpected \"$\""},
        {"a control byte", "d : dialog { \x01 }", 1, "syntax error: unexpected character 0x01"},
        {"a bad number", "d : dialog { width = 12abc; }", 1, "syntax error: bad number \"12a\""},
        {"a value missing", "d : dialog { width = ; }", 1,
         "syntax error: expected a value for \"width\", found \";\""},
        {"a named tile inside a dialog", "d : dialog {\n x : button { }\n}", 2,
         "syntax error: expected \"=\" or \";\" after \"x\", found \":\""},
        {"an undefined tile", "d : dialog {\n\n : buton { }\n}", 3, "tile \"buton\" is not defined"},
        {"an undefined plain reference", "d : dialog {\n ok_cancle;\n}", 2, "tile \"ok_cancle\" is not defined"},
        {"an undefined prototype", "p : nothing { }", 1, "tile \"nothing\" is not defined"},
        {"two definitions defined by each other", "a : b { }\nb : a { }", 2,
         "tile \"a\" is defined in terms of itself"},
        {"a tile holding itself", "d : dialog { }\nloop : column {\n loop;\n}", 3,
         "tile \"loop\" is defined in terms of itself"},
        {"a subassembly changed", "d : dialog {\n : ok_cancel { width = 3; }\n}", 2,
         "\"ok_cancel\" holds other tiles; a reference to it cannot change it"},
        {"a subassembly given children", "d : dialog {\n : ok_only { : button { } }\n}", 2,
         "\"ok_only\" holds other tiles; a reference to it cannot change it"},
        {"a definition defined twice", "p : button { }\nd : dialog { }\np : text { }", 3,
         "tile \"p\" is already defined in \"test.dcl\" at line 1"},
        {"an include without a file", "@include\nd : dialog { }", 2, "syntax error: unexpected \"d\""},
        {"tiles nested too deeply", nullptr, 1, "tiles nested too deeply"},
    };
    for (const auto &c : cases) {
        std::string text;
        if (c.text) {
            text = c.text;
        } else {
            text = "d : dialog {";
            for (int i = 0; i < 100; ++i)
                text += " : row {";
        }
        LoadResult r = load_dialog_text(text, "test.dcl");
        const Error *e = std::get_if<Error>(&r);
        ASSERT_TRUE(e) << c.what;
        EXPECT_EQ(e->file, "test.dcl") << c.what;
        EXPECT_EQ(e->line, c.line) << c.what;
        EXPECT_EQ(e->message, c.message) << c.what;
    }
}

// Files that would make the host build without end are refused at load.
TEST(DclErrors, RunawayDefinitionsAreRefused)
{
    struct Case {
        const char *what;
        std::string text;
        const char *message;
    };
    std::string chain = "p0 : button { }\n";  // p1 : p0, p2 : p1, ... far past any real file
    for (int i = 1; i <= 5000; ++i)
        chain += "p" + std::to_string(i) + " : p" + std::to_string(i - 1) + " { }\n";
    std::string nested;                        // n1 holds n0 holds ... each one deep
    for (int i = 0; i <= 300; ++i)
        nested += "n" + std::to_string(i) + " : column { " + (i ? "n" + std::to_string(i - 1) + ";" : "") + " }\n";
    std::string doubling = "w0 : column { : button { } }\n";  // each holds the one before twice
    for (int i = 1; i <= 40; ++i)
        doubling += "w" + std::to_string(i) + " : column { w" + std::to_string(i - 1) + "; w" +
                    std::to_string(i - 1) + "; }\n";
    std::string diamond = "q0 : button { width = 1; }\n";  // every level names the one before twice
    for (int i = 1; i <= 60; ++i)
        diamond += "q" + std::to_string(i) + " : q" + std::to_string(i - 1) + " : q" + std::to_string(i - 1) + " { }\n";
    const Case cases[] = {
        {"a long chain of prototypes", chain, "tiles nested too deeply"},
        {"a deep chain of subassemblies", nested, "tiles nested too deeply"},
        {"a subassembly doubling at each step", doubling, "holds more than 10000 tiles"},
    };
    for (const auto &c : cases) {
        LoadResult r = load_dialog_text(c.text, "big.dcl");
        const Error *e = std::get_if<Error>(&r);
        ASSERT_TRUE(e) << c.what;
        EXPECT_NE(e->message.find(c.message), std::string::npos) << c.what << ": " << e->message;
    }
    // Shared prototypes along many paths are fine and cheap.
    diamond += "d : dialog { : q60 { key = \"k\"; } }";
    EXPECT_EQ(outline_of(diamond, "d", true),
              "dialog{button#k(fixed_height=true,is_tab_stop=true,key=\"k\",width=1)}");
}

TEST(DclErrors, ReportNamesFileLineAndError)
{
    EXPECT_EQ(format_report({"dlg/x.dcl", 12, "tile \"a\" is not defined"}),
              "Error in dialog file \"dlg/x.dcl\", line 12:\ntile \"a\" is not defined.\n");
    EXPECT_EQ(format_report({"x.dcl", 0, "cannot read the file"}),
              "Error in dialog file \"x.dcl\":\ncannot read the file.\n");
}

TEST(DclLexer, TokensStringsAndNumbers)
{
    Lexer lex("name_1 \"a\\tb\\\\c\\d\" -12 3.5 .25 -0.5 +7 : ; = { } @include @includes");
    struct Want {
        TokenKind kind;
        const char *text;
    };
    const Want wants[] = {
        {TokenKind::Name, "name_1"}, {TokenKind::String, "a\tb\\c\\d"}, {TokenKind::Integer, "-12"},
        {TokenKind::Real, "3.5"},    {TokenKind::Real, ".25"},          {TokenKind::Real, "-0.5"},
        {TokenKind::Integer, "+7"},  {TokenKind::Colon, ":"},           {TokenKind::Semicolon, ";"},
        {TokenKind::Equals, "="},    {TokenKind::LeftBrace, "{"},       {TokenKind::RightBrace, "}"},
        {TokenKind::Include, "@include"}, {TokenKind::Error, "syntax error: unexpected \"@\""},
    };
    for (const auto &w : wants) {
        Token t = lex.next();
        EXPECT_EQ(t.kind, w.kind) << w.text;
        EXPECT_EQ(t.text, w.text);
    }
}

TEST(DclLexer, LinesCountAcrossCommentsAndContinuedStrings)
{
    Lexer lex("a\n/* x\ny */ b // c\n\"one\\\ntwo\" d");
    EXPECT_EQ(lex.next().line, 1);
    EXPECT_EQ(lex.next().line, 3);
    Token s = lex.next();
    EXPECT_EQ(s.line, 4);
    EXPECT_EQ(s.text, "onetwo");
    Token d = lex.next();
    EXPECT_EQ(d.text, "d");
    EXPECT_EQ(d.line, 5);
    EXPECT_EQ(lex.next().kind, TokenKind::End);
    EXPECT_EQ(lex.next().kind, TokenKind::End);
}

TEST(DclBase, BaseDefinitionsCheckCleanly)
{
    // The base passes the checks a dialog file gets (its names shadow the
    // base's own when it is read as a file).
    LoadResult r = load_dialog_text(base_definitions_text(), "copy.dcl");
    const Error *e = std::get_if<Error>(&r);
    EXPECT_EQ(e, nullptr) << (e ? e->message : "");
    const Module &base = base_module();
    for (const char *name : {"ok_only", "ok_cancel", "ok_cancel_help", "ok_cancel_help_errtile",
                             "ok_cancel_help_info", "errtile", "ok_button", "cancel_button", "help_button",
                             "info_button", "default_button", "retirement_button", "spacer", "spacer_0",
                             "spacer_1", "image_block", "default_dcl_settings"})
        EXPECT_TRUE(base.definitions.count(name)) << name;
}

}  // namespace
}  // namespace cad::dcl
