// A fresh host for the dictionary tests: a new drawing with an
// Arabic-capable style (ARAB: txt with the big font VELOT), the product's
// fonts on the support path, and a temporary folder, searched first, for
// the dictionary table the test makes.
#ifndef QX_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H
#define QX_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "dictionary/dictionary_table.h"
#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/dbf/table_kit.h"
#include "platform/win/code_page.h"
#include "platform/win/win_state.h"

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path()
               / (std::string("qx_dict_") + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        win::reset();
        cad::session::reset();
        cad::set_product_folder(dir_.string());
        cad::set_support_folders({QX_FONTS_DIR});
        ads_command(RTSTR, "_.STYLE", RTSTR, "ARAB", RTSTR, "txt,velot", RTSTR, "0", RTSTR, "1", RTSTR, "0",
                    RTSTR, "N", RTSTR, "N", 0);
        cad::transcript().clear();
    }
    void TearDown() override
    {
        dictionary_close();
        cad::reset_input();
        std::filesystem::remove_all(dir_);
    }

    // QXDICT.DBF of these pairs (UTF-8) in the test's folder, through the kit.
    void make_dictionary(const std::vector<std::pair<std::string, std::string>> &pairs)
    {
        static const FIELD4INFO fields[] = {{"ENGLISH", 'C', 25, 0}, {"ARABIC", 'C', 25, 0}, {nullptr, 0, 0, 0}};
        static const TAG4INFO tags[] = {{"MAIN", "UPPER(ENGLISH)"}, {nullptr, nullptr}};
        CODE4 settings;
        code4init(&settings);
        DATA4 *d = d4create(&settings, (dir_ / "QXDICT.DBF").string().c_str(), fields, tags);
        ASSERT_NE(d, nullptr) << settings.errorCode;
        for (const auto &[english, arabic] : pairs) {
            d4appendBlank(d);
            f4assign(d4field(d, "ENGLISH"), english.c_str());
            f4assign(d4field(d, "ARABIC"), win::utf8_to_cp1256(arabic).value().c_str());
        }
        ASSERT_EQ(d4close(d), 0);
    }

    static std::string shown() { return win::cp1256_to_utf8(cad::transcript().take()); }
    static std::string utf8(const char *cp1256) { return win::cp1256_to_utf8(cp1256); }

    std::filesystem::path dir_;
};

#endif
