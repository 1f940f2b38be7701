// QXSTYLE run in the test program over the host: what reaches the host's
// STYLE command (FILEDIA off while it runs, nothing when nothing changed,
// no question left open), the previews drawn into the dialog's picture,
// the checks of names and numbers, and every failed host allocation.
#include <regex>

#include "frame/handlers.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/slide/slide_files.h"
#include "platform/cad/slide/slide_image.h"
#include "styles/style_dialog.h"
#include "tests/styles/styles_fixture.h"

namespace {

// The host's STYLE, wrapped to see what the system looks like while it runs.
cad::cmd::CommandFn host_style = nullptr;
std::vector<short> filedia_during_style;

cad::cmd::Task watched_style(cad::cmd::Context &ctx)
{
    filedia_during_style.push_back(cad::var_short("FILEDIA"));
    cad::cmd::Task style = host_style(ctx);
    cad::cmd::Call call{style};
    int rc = co_await call;
    co_return rc;
}

class StyleCommandTest : public StylesTest {
protected:
    void SetUp() override
    {
        StylesTest::SetUp();
        host_style = cad::cmd::find_builtin("STYLE")->run;
        cad::cmd::register_builtin({"STYLE", watched_style});
        filedia_during_style.clear();
        make_style("ROMANS", "romans");
        filedia_during_style.clear();
        cad::set_var_string("TEXTSTYLE", "ROMANS");
        cad::set_var_short("FILEDIA", 1);
        shown();
    }

    // QXSTYLE with the user's actions; they must be used up exactly.
    void qxstyle(const std::vector<std::string> &script)
    {
        feed(script);
        qxstyle_command();
        EXPECT_FALSE(cad::input_failure().has_value())
            << (cad::input_failure() ? cad::input_failure()->text() : "");
    }

    static std::string style_group(const char *style, short code)
    {
        ListOwner entry(ads_tblsearch("STYLE", style, 0));
        const resbuf *g = entry ? find_group_code(entry.get(), code) : nullptr;
        if (!g)
            return "<none>";
        if (code == 3 || code == 4)
            return g->resval.rstring;
        return code == 70 || code == 71 ? std::to_string(g->resval.rint) : std::to_string(g->resval.rreal);
    }
};

TEST_F(StyleCommandTest, FiledaIsOffOnlyWhileStyleRuns)
{
    qxstyle({"::dialog type style_name NEW1", "::dialog click accept"});
    EXPECT_EQ(filedia_during_style, (std::vector<short>{0}));
    EXPECT_EQ(cad::var_short("FILEDIA"), 1);
    EXPECT_EQ(style_group("NEW1", 3), "romans");
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "NEW1");

    cad::set_var_short("FILEDIA", 0);
    qxstyle({"::dialog type style_name NEW2", "::dialog click accept"});
    EXPECT_EQ(cad::var_short("FILEDIA"), 0);
}

TEST_F(StyleCommandTest, NothingChangedSendsNoCommand)
{
    qxstyle({"::dialog click accept"});
    EXPECT_TRUE(filedia_during_style.empty());
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "ROMANS");
    qxstyle({"::dialog select style_list 0", "::dialog click accept"});
    EXPECT_TRUE(filedia_during_style.empty());
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "STANDARD");
}

// A style made elsewhere whose Arabic font lies in a folder with a long
// name: its font is listed and selected, and OK without a change keeps it.
TEST_F(StyleCommandTest, AFontInALongFolderIsKeptWhenNothingChanged)
{
    const std::filesystem::path folder =
        root_ / "Documents and Settings" / "Draughtsman" / "Application Data" / "Qalamix" / "Extra Arabic Fonts";
    std::filesystem::create_directories(folder);
    const std::string font = (folder / "MYARAB.SHX").string();
    std::filesystem::copy_file(QX_PRODUCT_DIR "/VELOT.SHX", font);
    make_style("DEEP", ("romans," + font).c_str());
    filedia_during_style.clear();
    for (int run = 0; run < 2; ++run)
        qxstyle({"::dialog click accept"});
    EXPECT_TRUE(filedia_during_style.empty());
    EXPECT_EQ(style_group("DEEP", 4), font);
    std::string list = read(ini());
    ASSERT_NE(list.find(font), std::string::npos);
    EXPECT_EQ(list.find(font), list.rfind(font)) << "the font was added more than once";
}

TEST_F(StyleCommandTest, AnAnswerStyleRefusesLeavesNoQuestionOpen)
{
    // A width factor of 0 passes the dialog; STYLE asks for another, and
    // is cancelled: the style stays as it was.
    qxstyle({"::dialog type width_factor 0", "::dialog type height 3", "::dialog click accept"});
    EXPECT_EQ(filedia_during_style.size(), 1u);
    EXPECT_EQ(cad::var_short("CMDACTIVE"), 0);
    EXPECT_EQ(cad::var_short("FILEDIA"), 1);
    EXPECT_NE(shown().find("Value must be positive and nonzero."), std::string::npos);
    EXPECT_EQ(style_group("ROMANS", 41), "1.000000");
    EXPECT_EQ(style_group("ROMANS", 40), "0.000000");
}

TEST_F(StyleCommandTest, NamesAndNumbersTheDialogTakes)
{
    struct Case {
        const char *text;
        int mode, valid;
    } cases[] = {
        {"ROMANS", 0, 1}, {"a$b-c_9", 0, 1}, {"\xC7\xE1\xE1", 0, 1},  // Arabic letters are letters
        {"A B", 0, 0},    {"A.B", 0, 0},     {"", 0, 0},             {"A*", 0, 0},
        {"2.5", 1, 1},    {".5", 1, 1},      {"", 1, 1},             {"10", 1, 1},
        {"2,5", 1, 0},    {"-1", 1, 0},      {"1e3", 1, 0},          {"2.5.1", 1, 0},
        {".", 1, 0},      {" 2", 1, 0},      {"+2", 1, 0},
        {"anything", 7, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(is_valid_text(c.text, c.mode), c.valid) << '"' << c.text << "\" mode " << c.mode;
}

// The line elements inside the image tile of the rendered dialog.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<int, 4>> lines;
    int polygons = 0;
};

Picture picture_of(const std::string &svg, const std::string &key)
{
    Picture p;
    std::size_t at = svg.find("data-key=\"" + key + "\"");
    if (at == std::string::npos)
        return p;
    std::size_t end = svg.find("</svg>", at);
    std::string image = svg.substr(at, end - at);
    std::smatch m;
    if (std::regex_search(image, m, std::regex("<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\""))) {
        p.width = std::stoi(m[1]);
        p.height = std::stoi(m[2]);
    }
    std::regex line("<line x1=\"(-?\\d+)\" y1=\"(-?\\d+)\" x2=\"(-?\\d+)\" y2=\"(-?\\d+)\"");
    for (auto it = std::sregex_iterator(image.begin(), image.end(), line); it != std::sregex_iterator(); ++it)
        p.lines.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    for (std::size_t pos = image.find("<polygon"); pos != std::string::npos; pos = image.find("<polygon", pos + 1))
        ++p.polygons;
    return p;
}

// The vectors a slide gives in a tile of that size, as the host scales it.
std::vector<std::array<int, 4>> slide_vectors(const std::string &spec, int width, int height)
{
    cad::slide::ReadResult read = cad::slide::load_slide_on_support_path(spec);
    EXPECT_TRUE(read.slide) << spec;
    std::vector<std::array<int, 4>> out;
    if (read.slide)
        for (const auto &v : cad::slide::scale_slide(*read.slide, 0, 0, width, height).vectors)
            out.push_back({v.x1, v.y1, v.x2, v.y2});
    return out;
}

TEST_F(StyleCommandTest, ThePreviewTilesHoldTheSlidesVectors)
{
    cad::set_support_folders({QX_PRODUCT_DIR, (root_ / "fonts").string(), QX_TEST_SLIDES_DIR});
    use_font_list("***afonts\nVELOT Outlined, VELOT.SHX, qxtest(arabic)\nNo slide, ZARMEN.SHX\n"
                  "***lfonts\nRoman Simplex, romans, qxtest(latin)\n");
    free_font_lists();
    const std::string svg_file = (root_ / "qxstyle.svg").string();
    qxstyle({"::dialog select arabic_fonts 1", "::dialog render " + svg_file, "::dialog select arabic_fonts 2",
             "::dialog render " + svg_file + ".2", "::dialog cancel"});
    const std::string svg = read(svg_file);

    Picture latin = picture_of(svg, "latin_slide");
    Picture arabic = picture_of(svg, "arabic_slide");
    ASSERT_GT(latin.width, 0);
    EXPECT_EQ(latin.lines, slide_vectors("qxtest(latin)", latin.width, latin.height));
    EXPECT_EQ(latin.lines.size(), 10u);
    EXPECT_EQ(arabic.lines, slide_vectors("qxtest(arabic)", arabic.width, arabic.height));
    EXPECT_EQ(arabic.lines.size(), 2u);
    EXPECT_EQ(arabic.polygons, 1);
    EXPECT_NE(svg.find("fill=\"#000000\""), std::string::npos);  // the tiles are filled with colour 0

    // An entry without a slide: the tile is only filled.
    Picture empty = picture_of(read(svg_file + ".2"), "arabic_slide");
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.polygons, 0);
}

// The product's own previews: the default list's slides in the libraries
// qalamix and qalamix1.
TEST_F(StyleCommandTest, TheDefaultListShowsTheProductsPreviews)
{
    const std::string svg_file = (root_ / "qxstyle.svg").string();
    qxstyle({"::dialog select arabic_fonts 2", "::dialog render " + svg_file, "::dialog cancel"});
    const std::string svg = read(svg_file);
    Picture latin = picture_of(svg, "latin_slide");
    Picture arabic = picture_of(svg, "arabic_slide");
    EXPECT_EQ(latin.lines, slide_vectors("qalamix1(romans)", latin.width, latin.height));
    EXPECT_EQ(arabic.lines, slide_vectors("qalamix(velot)", arabic.width, arabic.height));
    EXPECT_GT(latin.lines.size(), 50u);
    EXPECT_GT(arabic.lines.size(), 50u);
}

// Every allocation QXSTYLE makes from the host, refused in turn: the
// command gives up or goes on as it can, leaves nothing allocated and no
// command asking, and never writes entries into the font list file from
// lists it could not read.  (A refused list of a table walk shortens the
// style list, so the user's actions may not fit the dialog: the script is
// then cut short, which is the dialog's business, not the command's.)
TEST_F(StyleCommandTest, EveryFailedAllocationIsSurvived)
{
    make_style("ARABIC", "romans,velot");
    cad::set_var_string("TEXTSTYLE", "ROMANS");
    const std::vector<std::string> session = {
        "::dialog select style_list 2",    "::dialog type style_name NEW1", "::dialog select latin_fonts 8",
        "::dialog select arabic_fonts 2", "::dialog type height 2.5",      "::dialog click accept",
    };
    for (long failing = 1;; ++failing) {
        cad::set_var_string("TEXTSTYLE", "ROMANS");
        feed(session);
        cad::alloc_reset();
        cad::alloc_fail_nth(failing);
        qxstyle_command();
        bool reached = cad::alloc_attempts() >= failing;
        cad::alloc_reset();
        cad::reset_input();
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << "allocation " << failing;
        EXPECT_EQ(cad::var_short("CMDACTIVE"), 0) << "allocation " << failing;
        EXPECT_EQ(cad::var_short("FILEDIA"), 1) << "allocation " << failing;
        shown();
        if (!reached)
            break;
    }
    EXPECT_EQ(style_group("NEW1", 3), "simplex");
    EXPECT_EQ(style_group("NEW1", 4), "velot");
    EXPECT_EQ(read(ini()), default_list_text()) << "a failure put entries into the font list file";
}

}  // namespace
