// Tables of the dictionary's shape (ENGLISH and ARABIC, 25 characters
// each, the tag MAIN over UPPER(ENGLISH)) in a temporary folder, made and
// read through the kit's own calls.
#ifndef QX_TESTS_PLATFORM_DBF_KIT_FIXTURE_H
#define QX_TESTS_PLATFORM_DBF_KIT_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/dbf/kit_testing.h"
#include "platform/dbf/table_kit.h"

using Pair = std::pair<std::string, std::string>;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path()
               / (std::string("qx_dbf_") + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        code4init(&cb_);
        dbf::set_write_limit(-1);
    }
    void TearDown() override
    {
        dbf::set_write_limit(-1);
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    static std::string read_file(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write_file(const std::string &p, const std::string &bytes)
    {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    DATA4 *create(const std::string &name = "DICT.DBF")
    {
        static const FIELD4INFO fields[] = {{"ENGLISH", 'C', 25, 0}, {"ARABIC", 'C', 25, 0}, {nullptr, 0, 0, 0}};
        static const TAG4INFO tags[] = {{"MAIN", "UPPER(ENGLISH)"}, {nullptr, nullptr}};
        DATA4 *d = d4create(&cb_, path(name).c_str(), fields, tags);
        EXPECT_NE(d, nullptr) << "error " << cb_.errorCode;
        return d;
    }

    // Appends the pairs, each flushed by the next append or the close.
    static void append(DATA4 *d, const std::vector<Pair> &pairs)
    {
        FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
        for (const auto &[e, a] : pairs) {
            ASSERT_EQ(d4appendBlank(d), 0);
            f4assign(english, e.c_str());
            f4assign(arabic, a.c_str());
        }
    }

    // Every record in the order of MAIN, trailing blanks removed.
    static std::vector<Pair> in_tag_order(DATA4 *d)
    {
        std::vector<Pair> out;
        d4tagSelect(d, d4tag(d, "MAIN"));
        FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
        for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1))
            out.emplace_back(trim(f4str(english)), trim(f4str(arabic)));
        return out;
    }

    // Every record in record order.
    static std::vector<Pair> in_record_order(DATA4 *d)
    {
        std::vector<Pair> out;
        FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
        for (long r = 1; r <= d4recCount(d); ++r) {
            if (d4go(d, r) != 0)
                break;
            out.emplace_back(trim(f4str(english)), trim(f4str(arabic)));
        }
        return out;
    }

    static std::string trim(std::string s)
    {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    CODE4 cb_{};
    std::filesystem::path dir_;
};

// Deterministic words: n letters from a small generator.
inline std::string word(unsigned seed, std::size_t letters)
{
    std::string w;
    for (std::size_t i = 0; i < letters; ++i) {
        seed = seed * 1103515245u + 12345u;
        w += static_cast<char>('A' + (seed >> 16) % 26);
    }
    return w;
}

#endif
