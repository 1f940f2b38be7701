// ads_load_dialog and ads_unload_dialog over the support path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/adsdlg.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/dcl/dialog_files.h"
#include "sample_dialogs.h"
#include "temp_folder.h"

namespace cad::dcl {
namespace {

class AdsDialogFiles : public testing::TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        unload_all_dialogs();
        transcript().clear();
        set_product_folder("");
        set_support_folders({(dir_ / "support").string()});
    }
    void TearDown() override
    {
        set_support_folders({});
        TempFolder::TearDown();
    }
};

TEST_F(AdsDialogFiles, LoadsFromTheSupportPathWithoutRegardToCase)
{
    write("support/QALAMIX.DCL", testing::layer_control_dcl);
    int id = 0;
    ASSERT_EQ(ads_load_dialog("qalamix", &id), RTNORM);
    EXPECT_GT(id, 0);
    auto file = loaded_dialog_file(id);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->is_dialog("layer_control"));
    EXPECT_EQ(ads_unload_dialog(id), RTNORM);
    EXPECT_EQ(ads_unload_dialog(id), RTERROR);
    EXPECT_EQ(transcript().text(), "");
}

// Faults that do not stop a load are written to the error file and shown,
// and the file loads; the next clean load takes the error file away.
TEST_F(AdsDialogFiles, FaultyValuesAreReportedAndTheFileLoads)
{
    write("support/faulty.dcl", "faulty : dialog {\n  : image { key = fillColor; }\n  : toggle { key = \"t\"; "
                                "fixed_height = ture; }\n  ok_cancel_err;\n}\n");
    int id = 0;
    ASSERT_EQ(ads_load_dialog("faulty", &id), RTNORM);
    std::unique_ptr<Tile> d = loaded_dialog_file(id)->instantiate("faulty");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->find("fillColor"));
    EXPECT_TRUE(d->find("error"));
    std::string shown = transcript().text();
    EXPECT_NE(shown.find(", line 2:\nvalue \"fillColor\" of attribute \"key\" is not a string, a number or a "
                         "reserved word; it is taken as \"fillColor\"."),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(", line 3:\nvalue \"ture\""), std::string::npos) << shown;
    std::optional<std::string> dce = read_file(error_file_name);
    ASSERT_TRUE(dce);
    EXPECT_NE(dce->find("fillColor"), std::string::npos);
    EXPECT_NE(dce->find("ture"), std::string::npos);
    write("support/clean.dcl", "clean : dialog { : edit12_box { key = \"e\"; } : std_rq_color { } ok_only; }");
    ASSERT_EQ(ads_load_dialog("clean", &id), RTNORM);
    EXPECT_FALSE(read_file(error_file_name));
    d = loaded_dialog_file(id)->instantiate("clean");
    EXPECT_EQ(d->find("e")->integer("edit_width"), 12);
    EXPECT_TRUE(d->find("color"));
    EXPECT_EQ(d->find("show_image")->type, TileType::ImageButton);
}

TEST_F(AdsDialogFiles, TheAboutBoxFileInTheCurrentFolder)
{
    // A name with an extension of its own is taken as it is.
    write("~!~^~^~!.~!~", testing::about_dcl);
    int id = 0;
    ASSERT_EQ(ads_load_dialog("~!~^~^~!.~!~", &id), RTNORM);
    ASSERT_TRUE(loaded_dialog_file(id)->instantiate("qlmx_about"));
    EXPECT_EQ(ads_unload_dialog(id), RTNORM);
}

TEST_F(AdsDialogFiles, FailuresReturnAnErrorAndLoadNothing)
{
    int id = 7;
    EXPECT_EQ(ads_load_dialog("missing", &id), RTERROR);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(std::filesystem::exists(error_file_name));
    EXPECT_EQ(ads_load_dialog(nullptr, &id), RTERROR);
    EXPECT_EQ(ads_load_dialog("missing", nullptr), RTERROR);
    EXPECT_EQ(transcript().text(), "");

    std::string bad = write("support/bad.dcl", "good : dialog { }\nbad : dialog { : buttn { } }\n");
    id = 7;
    EXPECT_EQ(ads_load_dialog("bad", &id), RTERROR);
    EXPECT_EQ(id, -1);
    const std::string report = "Error in dialog file \"" + bad + "\", line 2:\ntile \"buttn\" is not defined.\n";
    EXPECT_EQ(transcript().text(), "\n" + report);
    EXPECT_EQ(read((dir_ / error_file_name).string()), report);
    EXPECT_EQ(ads_unload_dialog(1), RTERROR);
    EXPECT_EQ(ads_unload_dialog(0), RTERROR);
}

}  // namespace
}  // namespace cad::dcl
