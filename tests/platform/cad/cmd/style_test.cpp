// STYLE driven by an application through ads_command, as QXSTYLE and
// QXBOLDEN drive it: the font answer "main,big", values as text or as
// numbers, an empty answer keeping the value, and the vertical question
// only for a shape font that can be written vertically, without big font.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/cad/db/files.h"
#include "tests/platform/cad/shape/shape_bytes.h"
#include "tests/platform/cad/cmd/command_session.h"

namespace fs = std::filesystem;

namespace {

class StyleCommand : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        dir_ = fs::temp_directory_path() / ("qx_style_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "upright.shx", std::ios::binary) << shape_bytes::shapes_file({}, 10, 2, 2);
        std::ofstream(dir_ / "flat.shx", std::ios::binary) << shape_bytes::shapes_file({}, 10, 2, 0);
        std::ofstream(dir_ / "big.shx", std::ios::binary) << shape_bytes::big_font({});
        std::ofstream(dir_ / "arial.ttf", std::ios::binary) << std::string("\0\1\0\0", 4);
        cad::set_support_folders({dir_.string()});
    }
    void TearDown() override
    {
        cad::set_support_folders({});
        fs::remove_all(dir_);
        CommandSession::TearDown();
    }
    static std::string group_text(const char *style, short code)
    {
        resbuf *entry = ads_tblsearch("STYLE", style, 0);
        std::string out = "<none>";
        for (resbuf *g = entry; g; g = g->rbnext)
            if (g->restype == code)
                out = code == 3 || code == 4 ? std::string(g->resval.rstring)
                      : code >= 70         ? std::to_string(g->resval.rint)
                                           : std::to_string(g->resval.rreal);
        ads_relrb(entry);
        return out;
    }
    fs::path dir_;
};

TEST_F(StyleCommand, TheVerticalQuestionOnlyForAnUprightShapeFontAlone)
{
    struct Case {
        const char *font;
        bool asks;
    } cases[] = {
        {"upright", true}, {"flat", false}, {"arial", false}, {"upright,big", false}, {"txt", true},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(ads_command(RTSTR, "_.STYLE", RTSTR, "S", RTSTR, c.font, RTSTR, "", RTSTR, "", RTSTR, "",
                              RTSTR, "N", RTSTR, "N", RTNONE),
                  RTNORM)
            << c.font;
        EXPECT_EQ(cmdactive() != 0, c.asks) << c.font;
        if (cmdactive())
            ads_command(RTSTR, "Y", RTNONE);
        EXPECT_EQ(cmdactive(), 0) << c.font;
        EXPECT_EQ(group_text("S", 70), c.asks ? "4" : "0") << c.font;
    }
}

TEST_F(StyleCommand, AnswersAsTextOrAsNumbers)
{
    // As QXSTYLE sends them: every answer a string, an empty one keeps the value.
    ASSERT_EQ(ads_command(RTSTR, "_.STYLE", RTSTR, "ARABIC", RTSTR, "upright,big", RTSTR, "2.5", RTSTR,
                          "0.8", RTSTR, "15", RTSTR, "Y", RTSTR, "N", RTNONE),
              RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(group_text("ARABIC", 3), "upright");
    EXPECT_EQ(group_text("ARABIC", 4), "big");
    EXPECT_EQ(group_text("ARABIC", 40), "2.500000");
    EXPECT_EQ(group_text("ARABIC", 41), "0.800000");
    EXPECT_EQ(group_text("ARABIC", 50), std::to_string(15 * M_PI / 180));
    EXPECT_EQ(group_text("ARABIC", 71), "2");
    ASSERT_EQ(ads_command(RTSTR, "_.STYLE", RTSTR, "ARABIC", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "",
                          RTSTR, "", RTSTR, "", RTNONE),
              RTNORM);
    EXPECT_EQ(group_text("ARABIC", 40), "2.500000");
    EXPECT_EQ(group_text("ARABIC", 4), "big");

    // As QXBOLDEN sends them: numbers, the angle in radians, a big font by its path.
    const std::string fonts = "upright," + (dir_ / "big.shx").string();
    ASSERT_EQ(ads_command(RTSTR, "_.STYLE", RTSTR, "B1ARABIC", RTSTR, fonts.c_str(), RTREAL, 0.0, RTREAL, 1.5,
                          RTANG, 0.2, RTSTR, "N", RTSTR, "Y", RTNONE),
              RTNORM);
    EXPECT_EQ(cmdactive(), 0);
    EXPECT_EQ(group_text("B1ARABIC", 4), (dir_ / "big.shx").string());
    EXPECT_EQ(group_text("B1ARABIC", 41), "1.500000");
    EXPECT_EQ(group_text("B1ARABIC", 50), "0.200000");
    EXPECT_EQ(group_text("B1ARABIC", 71), "4");
    EXPECT_EQ(cad::var_string("TEXTSTYLE"), "B1ARABIC");
}

}  // namespace
