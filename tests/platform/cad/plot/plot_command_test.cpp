// PLOTOUT: the file name (the drawing's name as PNG by default), then the
// objects, Enter for all; what it says of empty pictures and of files it
// cannot write, typed and driven by ads_command.
#include "plot_fixture.h"

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/vars/variables.h"

namespace qx_test {
namespace {

class PlotCommand : public PlotTest {
protected:
    void SetUp() override
    {
        PlotTest::SetUp();
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        PlotTest::TearDown();
    }
    std::filesystem::path home_;
};

TEST_F(PlotCommand, AsksTheFileThenTheObjectsEnterForAll)
{
    std::string out = run({"LINE", "0,0", "10,5", "", "LINE", "100,100", "90,100", "", "PLOTOUT", "", ""});
    EXPECT_TRUE(contains(out, "Command: PLOTOUT\nEnter file name <Drawing.png>: \nSelect objects or <all objects>: \n"
                         "Picture saved as Drawing.png.\nCommand: "))
        << out;
    Pixels all = read_png(path("Drawing.png"));
    EXPECT_EQ(all.width, 1600);
    EXPECT_EQ(all.height, 1600);  // both lines: 100 by 100

    // Objects chosen: the picture of the first line alone, 10 by 5.
    out = run({"PLOTOUT", "first", "W", "-1,-1", "11,6", "", "PLOTOUT", "none.svg", "R", ""});
    EXPECT_TRUE(contains(out, "Enter file name <Drawing.png>: first\nSelect objects or <all objects>: W\n"
                         "First corner: -1,-1\nOther corner: 11,6\n1 found\nSelect objects: \n"))
        << out;
    Pixels first = read_png(path("first.png"));
    EXPECT_EQ(first.width, 1600);
    EXPECT_EQ(first.height, 832);
    // Objects asked for and none chosen: an empty picture, and it says so.
    EXPECT_TRUE(contains(out, "Remove objects: \nThe picture none.svg is empty: nothing to draw.")) << out;
    EXPECT_TRUE(std::filesystem::exists(path("none.svg")));

    // From an application: the name and the Enter for all objects as arguments.
    cad::transcript().take();
    EXPECT_EQ(ads_command(RTSTR, "_.PLOTOUT", RTSTR, "app.pdf", RTSTR, "", 0), RTNORM);
    EXPECT_EQ(cad::var_short("CMDACTIVE"), 0);
    EXPECT_TRUE(std::filesystem::exists(path("app.pdf")));
}

TEST_F(PlotCommand, SaysWhyAFileIsNotWritten)
{
    std::string out = run({"LINE", "0,0", "1,1", "", "PLOTOUT", "picture.gif", "PLOTOUT", "no/such/x.png", ""});
    EXPECT_TRUE(contains(out, "Enter file name <Drawing.png>: picture.gif\n"
                         "Cannot write picture.gif: a picture is a .png, .svg or .pdf file.\nCommand: "))
        << out;
    EXPECT_TRUE(contains(out, "Select objects or <all objects>: \nCannot write no/such/x.png: cannot write a "
                         "temporary file in no/such: No such file or directory.\n"))
        << out;
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir_))
        files.push_back(entry.path().filename().string());
    EXPECT_TRUE(files.empty());

    // A drawing with nothing in it.
    out = run({"ERASE", "ALL", "", "PLOTOUT", "blank.png", ""});
    EXPECT_TRUE(contains(out, "The picture blank.png is empty: nothing to draw.")) << out;
    Pixels px = read_png(path("blank.png"));
    EXPECT_EQ(px.width, cad::plot::empty_width);
    EXPECT_EQ(px.height, cad::plot::empty_height);
}

}  // namespace
}  // namespace qx_test
