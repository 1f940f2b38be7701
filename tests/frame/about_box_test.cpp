// The About box: its tiles, the read-me lines, and the temporary dialog
// file, which is created safely and never left behind.
#include "tests/frame/module_fixture.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using cad::DialogAction;
using cad::InputEvent;

constexpr const char about_file[] = "~!~^~^~!.~!~";

class AboutBoxTest : public ModuleTest {
protected:
    // QXABOUT with a snapshot of the box, then OK; the transcript.
    std::string show_about()
    {
        return run_events({InputEvent::line("QXABOUT"), InputEvent::dialog(DialogAction::Snapshot),
                           InputEvent::dialog(DialogAction::Click, "accept")});
    }
    // A value of a snapshot, quotes and escapes undone.
    static std::string unquoted(const std::string &quoted)
    {
        std::string text;
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            if (quoted[i] != '\\' || i + 1 == quoted.size()) {
                text += quoted[i];
                continue;
            }
            char kind = quoted[++i];
            if (kind == 'n')
                text += '\n';
            else if (kind == 't')
                text += '\t';
            else if (kind == 'x' && i + 2 < quoted.size())
                text += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16)), i += 2;
            else
                text += kind;
        }
        return text;
    }
    // The rows of the read-me list in a snapshot.
    static std::vector<std::string> read_me_rows(const std::string &out)
    {
        std::vector<std::string> rows;
        auto at = out.find("\n7 list_box ");
        if (at == std::string::npos)
            return rows;
        std::size_t line = out.find('\n', at + 1);
        while (line != std::string::npos && out.compare(line, 7, "\n  row ") == 0) {
            std::size_t quote = out.find('"', line);
            std::size_t end = out.find('\n', line + 1);
            rows.push_back(unquoted(out.substr(quote + 1, end - quote - 2)));
            line = end;
        }
        return rows;
    }
};

TEST_F(AboutBoxTest, ShowsTheProductTextsAndTheReadMe)
{
    make_product_folder({}, {{"README.QLX", "First line\n" + std::string(100, 'x') + "\n"
                                                + std::string(79, 'y') + "\n\nlast\n"}});
    load();
    std::string out = show_about();
    EXPECT_NE(out.find("[dialog qlmx_about \"Qalamix by VELDRAN\"]"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1 text \"Qalamix for AutoCAD Release 14\""), std::string::npos) << out;
    EXPECT_NE(out.find("\n2 text_part \"Version: 2.0\""), std::string::npos) << out;
    EXPECT_NE(out.find("\n4 text \"Release: December 2026\""), std::string::npos) << out;
    EXPECT_NE(out.find("\n0 image_button"), std::string::npos) << out;
    // A 100-character line makes two entries, of 79 and 21 characters; one
    // of exactly 79 makes one.
    EXPECT_EQ(read_me_rows(out),
              (std::vector<std::string>{"First line", std::string(79, 'x'), std::string(21, 'x'),
                                        std::string(79, 'y'), "", "last"}));
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(current_ / about_file));
}

// The same read-me gives the same entries whatever its line ends; a NUL
// byte is left out of its entry and takes nothing with it.
TEST_F(AboutBoxTest, LineEndsAndNulBytesMakeNoEntriesOfTheirOwn)
{
    const std::vector<std::string> expected = {"a", std::string(79, 'y'), "", std::string(79, 'z'),
                                               "w", "", "b\rc", "end"};
    struct Case {
        const char *name;
        std::string read_me;
        std::vector<std::string> rows;
    };
    const std::string y79(79, 'y'), z80 = std::string(79, 'z') + "w";
    const Case cases[] = {
        {"LF", "a\n" + y79 + "\n\n" + z80 + "\n\nb\rc\nend", expected},
        {"CRLF", "a\r\n" + y79 + "\r\n\r\n" + z80 + "\r\n\r\nb\rc\r\nend", expected},
        {"NUL", "a\0b\n\nc\0\n"s, {"ab", "", "c"}},
        {"NUL at 79", y79 + "\0\n\nlast\n"s, {y79, "", "last"}},
    };
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(product_ / "README.QLX", std::ios::binary) << c.read_me;
        EXPECT_EQ(read_me_rows(show_about()), c.rows);
    }
}

// The product's own read-me is written in lines the box shows whole.
TEST_F(AboutBoxTest, TheProductsReadMeShowsOneEntryPerLine)
{
    std::ifstream in(fs::path(QX_PRODUCT_DIR) / "README.QLX", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    load();
    EXPECT_EQ(read_me_rows(show_about()), lines);
}

TEST_F(AboutBoxTest, MissingReadMeListsOneEntry)
{
    make_product_folder({"README.QLX"});
    load();
    std::string out = show_about();
    EXPECT_EQ(read_me_rows(out), (std::vector<std::string>{"Cannot find README.QLX file!"})) << out;
    EXPECT_FALSE(fs::exists(current_ / about_file));
}

TEST_F(AboutBoxTest, LogoSlideIsDrawn)
{
    load();
    std::string out = show_about();
    auto at = out.find("\n0 image_button");
    ASSERT_NE(at, std::string::npos) << out;
    std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find("vectors"), std::string::npos) << line;
}

// A file of ours left behind is replaced; anything else standing under the
// name is neither overwritten nor followed, and the command says so.
TEST_F(AboutBoxTest, TemporaryFileIsCreatedSafely)
{
    load();
    {
        std::ofstream stale(current_ / about_file);
        stale << "// Qalamix About box, removed after use\nqlmx_about : dialog { }\n";
    }
    std::string out = show_about();
    EXPECT_NE(out.find("[dialog qlmx_about"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(current_ / about_file));

    const std::string foreign = "someone else's file\n";
    std::ofstream(current_ / about_file) << foreign;
    out = run({"QXABOUT"});
    EXPECT_NE(out.find("Cannot create temporary file."), std::string::npos) << out;
    std::ifstream in(current_ / about_file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, foreign);
    fs::remove(current_ / about_file);

    const fs::path target = current_ / "target.txt";
    std::ofstream(target) << "// Qalamix About box, removed after use\n";
    fs::create_symlink(target, current_ / about_file);
    out = run({"QXABOUT"});
    EXPECT_NE(out.find("Cannot create temporary file."), std::string::npos) << out;
    EXPECT_TRUE(fs::is_symlink(current_ / about_file));
    EXPECT_EQ(fs::file_size(target), 40u);

    fs::remove(current_ / about_file);
    fs::create_symlink(current_ / "nowhere.txt", current_ / about_file);
    out = run({"QXABOUT"});
    EXPECT_NE(out.find("Cannot create temporary file."), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(current_ / "nowhere.txt"));
}

// A box closed with Esc removes its file too.
TEST_F(AboutBoxTest, CancelledBoxLeavesNoFileBehind)
{
    load();
    std::string out = run_events({InputEvent::line("QXABOUT"), InputEvent::dialog(DialogAction::Cancel)});
    EXPECT_FALSE(fs::exists(current_ / about_file)) << out;
    EXPECT_EQ(out.find("[alert]"), std::string::npos) << out;
}

}  // namespace
