// Built-ins over text files: descriptors, lines and characters, the Windows
// line ends, the support path for reading, and the keyboard and command
// line when no file is given.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"

namespace {

namespace fs = std::filesystem;

class Files : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        cad::reset_input();
        // A folder of its own: the cases run side by side.
        std::string pattern = (fs::temp_directory_path() / "qx_lisp_files_testXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        cad::reset_input();
        LispTest::TearDown();  // closes what a case left open
        fs::remove_all(dir_);
    }
    std::string path(const char *name) const { return (dir_ / name).string(); }
    std::string quoted(const char *name) const { return "\"" + path(name) + "\""; }
    static std::string bytes(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(Files, WriteThenReadBack)
{
    EXPECT_EQ(run("(setq f (open " + quoted("out.txt") + " \"w\"))"), "<File: #1>");
    EXPECT_EQ(run("(type f)"), "FILE");
    EXPECT_EQ(run("(write-line \"first line\" f)"), "\"first line\"");
    EXPECT_EQ(run("(write-char 65 f)"), "65");
    EXPECT_EQ(run("(write-char 10 f)"), "10");
    EXPECT_EQ(run("(princ \"p\" f) (prin1 \"q\" f) (print 42 f)"), "42");
    EXPECT_EQ(run("(close f)"), "nil");
    EXPECT_EQ(bytes(path("out.txt")), "first line\r\nA\r\np\"q\"\r\n42 ");
    EXPECT_EQ(run("(write-line \"late\" f)"), "error: bad argument type");
    EXPECT_EQ(run("(close f)"), "error: bad argument type");

    EXPECT_EQ(run("(setq f (open " + quoted("out.txt") + " \"a\")) (write-line \"more\" f) (close f)"),
              "nil");
    EXPECT_EQ(run("(setq f (open " + quoted("out.txt") + " \"r\"))"), "<File: #3>");
    EXPECT_EQ(run("(read-line f)"), "\"first line\"");
    EXPECT_EQ(run("(read-char f)"), "65");
    EXPECT_EQ(run("(read-char f)"), "10");
    EXPECT_EQ(run("(read-line f)"), "\"p\\\"q\\\"\"");
    EXPECT_EQ(run("(read-line f)"), "\"42 more\"");
    EXPECT_EQ(run("(read-line f)"), "nil");
    EXPECT_EQ(run("(read-char f)"), "nil");
    EXPECT_EQ(run("(write-line \"x\" f)"), "error: bad argument type");  // opened for reading
    EXPECT_EQ(run("(close f)"), "nil");
}

TEST_F(Files, TextModeLineEnds)
{
    std::ofstream(path("mixed.txt"), std::ios::binary) << "unix\nwindows\r\nlone\rcr\r\n\x1a" "after";
    run("(setq f (open " + quoted("mixed.txt") + " \"r\"))");
    EXPECT_EQ(run("(read-line f)"), "\"unix\"");
    EXPECT_EQ(run("(read-line f)"), "\"windows\"");
    EXPECT_EQ(run("(read-line f)"), "\"lone\\rcr\"");
    EXPECT_EQ(run("(read-line f)"), "nil");  // Ctrl+Z ends the file
    std::ofstream(path("empty.txt"), std::ios::binary) << "";
    EXPECT_EQ(run("(read-line (open " + quoted("empty.txt") + " \"r\"))"), "nil");
}

TEST_F(Files, OpenChecksItsArguments)
{
    std::ofstream(path("Data.TXT")) << "found\n";
    cad::set_support_folders({dir_.string()});
    EXPECT_EQ(run("(read-line (open \"data.txt\" \"r\"))"), "\"found\"");
    EXPECT_EQ(run("(open \"no-such-file.txt\" \"r\")"), "nil");
    EXPECT_EQ(run("(open " + quoted("no-such-folder/x.txt") + " \"w\")"), "nil");
    EXPECT_EQ(run("(open \"data.txt\" \"x\")"), "error: bad argument type");
    EXPECT_EQ(run("(open \"data.txt\" \"R\")"), "error: bad argument type");
    EXPECT_EQ(run("(open \"data.txt\")"), "error: too few arguments");
    EXPECT_EQ(run("(open 'data \"r\")"), "error: bad argument type");
    EXPECT_EQ(run("(read-line \"data.txt\")"), "error: bad argument type");
    EXPECT_EQ(run("(princ 1 2)"), "error: bad argument type");
    EXPECT_EQ(run("(equal (open \"data.txt\" \"r\") (open \"data.txt\" \"r\"))"), "nil");
}

TEST_F(Files, KeyboardAndCommandLine)
{
    cad::push_pending(cad::InputEvent::line("typed with spaces"));
    EXPECT_EQ(run("(read-line)"), "\"typed with spaces\"");
    cad::push_pending(cad::InputEvent::line("ab"));
    EXPECT_EQ(run("(list (read-char) (read-char) (read-char))"), "(97 98 10)");
    cad::push_pending(cad::InputEvent::cancel());
    EXPECT_EQ(run("(read-line)"), "error: Function cancelled");
    printed();
    EXPECT_EQ(run("(write-line \"shown\")"), "\"shown\"");
    EXPECT_EQ(run("(write-char 66)"), "66");
    EXPECT_EQ(printed(), "\nshownB");
}

}  // namespace
