// A fresh host for the style tests: a new drawing, the application's
// module named as if it lay in a temporary product folder (so that the
// font list file is the test's own), the built product's dialog file,
// slides and Arabic fonts on the support path with the test fonts of
// make_test_fonts.sh (also as fonts/ in the current folder), and input
// given in the script syntax.
#ifndef QX_TESTS_STYLES_STYLES_FIXTURE_H
#define QX_TESTS_STYLES_STYLES_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/ads.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"
#include "styles/font_list.h"
#include "tests/styles/file_faults.h"
#include "tests/script_events.h"

class StylesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // Parameterised tests have a '/' in their names: one folder each all the same.
        std::string name = "qx_styles_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        fs::create_directories(root_ / "product");
        std::string fonts = (root_ / "fonts").string();
        ASSERT_EQ(std::system(("sh " QX_TEST_FONTS_SCRIPT " '" + fonts + "'").c_str()), 0);
        saved_cwd_ = fs::current_path();
        fs::current_path(root_);  // where fonts/ and relative names are found

        file_faults::reset();
        win::reset();
        cad::session::reset();
        cad::alloc_reset();
        win::set_output([](std::string_view bytes) { cad::transcript().write(bytes); });
        cad::set_product_folder((root_ / "product").string());
        cad::set_support_folders({QX_PRODUCT_DIR, fonts});
        cad::set_app_name((root_ / "product" / "QALAMIX.ARX").string());
        ASSERT_EQ(ads_load_dialog(QX_PRODUCT_DIR "/QALAMIX.DCL", &dcl_id), RTNORM);
        free_font_lists();
        cad::set_var_short("CMDECHO", 0);
        cad::transcript().clear();
        outstanding_ = cad::alloc_outstanding();
    }
    void TearDown() override
    {
        file_faults::reset();
        free_font_lists();
        ads_unload_dialog(dcl_id);
        cad::reset_input();
        win::set_output({});
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << "host memory left unreleased";
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path ini() const { return root_ / "product" / "QALAMIX.INI"; }
    std::filesystem::path old() const { return root_ / "product" / "QALAMIX.OLD"; }
    std::filesystem::path tmp() const { return root_ / "product" / "QALAMIX.TMP"; }

    static std::string read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string default_list_text()
    {
        std::string text;
        for (const char *line : default_font_list)
            text += std::string(line) + "\n";
        return text;
    }

    // The font list file given, read as QXSTYLE reads it.
    void use_font_list(const std::string &text)
    {
        write(ini(), text);
        ASSERT_EQ(ensure_font_list_file(), RTNORM);
        ASSERT_EQ(read_font_lists(), RTNORM);
    }

    // The input: one script line per entry ("::dialog click accept", ...).
    static void feed(const std::vector<std::string> &script) { feed_script(script); }

    // What the host showed since the last call, in UTF-8.
    static std::string shown() { return cad::cp1256_to_utf8(cad::transcript().take()); }

    // A style made with the host's STYLE command.
    static void make_style(const char *name, const char *fonts)
    {
        bool big_font = std::string(fonts).find(',') != std::string::npos;
        if (big_font)
            ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts, RTSTR, "0", RTSTR, "1", RTSTR,
                        "0", RTSTR, "N", RTSTR, "N", 0);
        else
            ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts, RTSTR, "0", RTSTR, "1", RTSTR,
                        "0", RTSTR, "N", RTSTR, "N", RTSTR, "N", 0);
        ASSERT_EQ(cad::var_short("CMDACTIVE"), 0) << "STYLE " << name << " still asks";
    }

    std::filesystem::path root_, saved_cwd_;
    long outstanding_ = 0;
};

#endif
