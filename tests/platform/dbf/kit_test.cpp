// The table kit over real files: order of the tag, seeks, when appends
// reach the files, indexes that disagree with their tables, bad files.
#include <algorithm>
#include <map>
#include <random>

#include "tests/platform/dbf/kit_fixture.h"

namespace {

TEST_F(KitTest, TagOrdersByKeyAndEqualKeysByInsertion)
{
    // Enough keys for a tree of three levels; some terms many times over,
    // in lower case too (the key is UPPER(ENGLISH)).
    std::vector<Pair> pairs;
    for (unsigned i = 0; i < 3000; ++i) {
        std::string term = i % 7 == 0 ? word(i % 35, 6) : word(i * 7919u, 5 + i % 20);
        if (i % 11 == 0)
            std::transform(term.begin(), term.end(), term.begin(), ::tolower);
        pairs.emplace_back(term, "M" + std::to_string(i));
    }
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    append(d, pairs);
    ASSERT_EQ(d4close(d), 0);

    d = d4open(&cb_, path("dict").c_str());  // no extension, and found without regard to case
    ASSERT_NE(d, nullptr) << cb_.errorCode;
    EXPECT_EQ(d4recCount(d), 3000);
    EXPECT_EQ(in_record_order(d), pairs);
    std::vector<Pair> expected = pairs;
    auto key = [](const Pair &p) {
        std::string k = p.first;
        std::transform(k.begin(), k.end(), k.begin(), ::toupper);
        return k;
    };
    std::stable_sort(expected.begin(), expected.end(), [&](const Pair &a, const Pair &b) { return key(a) < key(b); });
    EXPECT_EQ(in_tag_order(d), expected);
    EXPECT_GE(dbf::tag_depth(d4tag(d, "MAIN")), 3);
    EXPECT_EQ(d4check(d), 0);

    // Seek reaches the first record of a term, a skip the next ones; a
    // prefix finds the first key it begins; past the keys is the end.
    FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
    std::string repeated = key({word(0, 6), ""});
    ASSERT_EQ(d4seek(d, repeated.c_str()), r4success);
    std::vector<std::string> meanings;
    do
        meanings.push_back(trim(f4str(arabic)));
    while (d4skip(d, 1) == r4success && trim(f4str(english)).size() == repeated.size()
           && key({trim(f4str(english)), ""}) == repeated);
    std::vector<std::string> wanted;
    for (const auto &p : pairs)
        if (key(p) == repeated)
            wanted.push_back(p.second);
    EXPECT_EQ(meanings, wanted);
    EXPECT_EQ(d4seek(d, repeated.substr(0, 3).c_str()), r4success);
    EXPECT_EQ(d4seek(d, "ZZZZZZZZZZZZZZZZZZZZZZZZZZ"), r4eof);
    EXPECT_TRUE(d4eof(d));
    EXPECT_EQ(d4seek(d, "A{"), r4after);  // '{' sorts after the letters
    EXPECT_EQ(d4skip(d, -1), r4success);
    EXPECT_EQ(d4bottom(d), r4success);
    EXPECT_EQ(d4skip(d, 1), r4eof);
    EXPECT_EQ(d4skip(d, -1), r4success);  // from the end back to the last record
    EXPECT_EQ(trim(f4str(english)), expected.back().first);
    d4close(d);
}

TEST_F(KitTest, AnAppendReachesTheFilesWhenThePointerMoves)
{
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    append(d, {{"DOOR", "باب"}});
    const std::string table = path("DICT.DBF"), index = path("DICT.CDX");
    auto on_disk = [&] { return std::uint32_t(static_cast<unsigned char>(read_file(table)[4])); };
    EXPECT_EQ(on_disk(), 0u);
    std::string index_before = read_file(index);
    d4tagSelect(d, d4tag(d, "MAIN"));
    ASSERT_EQ(d4seek(d, "DOOR"), r4success);
    EXPECT_EQ(on_disk(), 1u);
    EXPECT_NE(read_file(index), index_before);
    std::string record = read_file(table).substr(32 + 2 * 32 + 1);
    EXPECT_EQ(record, std::string(" DOOR") + std::string(21, ' ') + "باب" + std::string(25 - 6, ' ') + "\x1a");

    // A second one, then the close writes it.
    append(d, {{"DOOR", "بوابة"}});
    EXPECT_EQ(on_disk(), 1u);
    ASSERT_EQ(d4close(d), 0);
    EXPECT_EQ(on_disk(), 2u);

    // A table opened for reading refuses appends.
    cb_.readOnly = 1;
    d = d4open(&cb_, table.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4appendBlank(d), e4write);
    EXPECT_EQ(cb_.errorCode, e4write);
    d4close(d);
}

// A record added by a program that did not update the index, an index from
// an older copy, an index without our stamp: each is found out at open.
TEST_F(KitTest, AnIndexThatDisagreesIsRebuiltAtOpen)
{
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    append(d, {{"WALL", "جدار"}, {"DOOR", "باب"}});
    ASSERT_EQ(d4close(d), 0);
    const std::string table = path("DICT.DBF"), index = path("DICT.CDX");
    const std::string old_index = read_file(index);

    auto raw_append = [&](const std::string &english, const std::string &arabic) {
        std::string t = read_file(table);
        std::uint32_t count = static_cast<unsigned char>(t[4]);
        std::string record = " " + english + std::string(25 - english.size(), ' ') + arabic
                             + std::string(25 - arabic.size(), ' ');
        t.resize(32 + 2 * 32 + 1 + count * 51);
        t += record + "\x1a";
        t[4] = static_cast<char>(count + 1);
        write_file(table, t);
    };
    auto meanings = [&](const char *term) {
        std::vector<std::string> out;
        DATA4 *t = d4open(&cb_, table.c_str());
        EXPECT_NE(t, nullptr) << cb_.errorCode;
        if (!t)
            return out;
        d4tagSelect(t, d4tag(t, "MAIN"));
        FIELD4 *english = d4field(t, "ENGLISH"), *arabic = d4field(t, "ARABIC");
        for (int rc = d4seek(t, term); rc == r4success && trim(f4str(english)) == term; rc = d4skip(t, 1))
            out.push_back(trim(f4str(arabic)));
        EXPECT_EQ(d4check(t), 0);
        d4close(t);
        return out;
    };

    raw_append("ROOF", "سقف");
    EXPECT_EQ(meanings("ROOF"), std::vector<std::string>{"سقف"});

    write_file(index, old_index);  // the index of two records for a table of three
    EXPECT_EQ(meanings("ROOF"), std::vector<std::string>{"سقف"});

    std::string unstamped = read_file(index);
    std::fill(unstamped.begin() + 0x180, unstamped.begin() + 0x188, '\0');
    write_file(index, unstamped);
    EXPECT_EQ(meanings("DOOR"), std::vector<std::string>{"باب"});  // verified, and it agrees
    EXPECT_EQ(read_file(index), unstamped);
    raw_append("DOOR", "بوابة");
    EXPECT_EQ(meanings("DOOR"), (std::vector<std::string>{"باب", "بوابة"}));
}

// Mutations of a sound table and index, each of which must be refused.
TEST_F(KitTest, BadFilesAreRefusedWithAnErrorCode)
{
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    append(d, {{"WALL", "جدار"}, {"DOOR", "باب"}, {"ROOF", "سقف"}});
    ASSERT_EQ(d4close(d), 0);
    const std::string table = path("DICT.DBF"), index = path("DICT.CDX");
    const std::string good_table = read_file(table), good_index = read_file(index);

    auto set16 = [](std::string s, std::size_t at, unsigned v) {
        s[at] = static_cast<char>(v);
        s[at + 1] = static_cast<char>(v >> 8);
        return s;
    };
    auto set32 = [](std::string s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    std::string no_terminator = good_table;
    no_terminator[32 + 64] = ' ';
    std::string empty_name = good_table;
    empty_name[32] = '\0';
    std::string zero_width = good_table;
    zero_width[32 + 16] = '\0';
    const struct {
        const char *what;
        std::string table, index;
        int error;
    } cases[] = {
        {"empty table file", "", good_index, e4data},
        {"table cut inside its header", good_table.substr(0, 40), good_index, e4data},
        {"table cut inside a record", good_table.substr(0, 97 + 51 + 10), good_index, e4data},
        {"record count beyond the file", set32(good_table, 4, 4), good_index, e4data},
        {"record count of billions", set32(good_table, 4, 0xFFFFFFF0u), good_index, e4data},
        {"header length beyond the file", set16(good_table, 8, 60000), good_index, e4data},
        {"header length short of its fields", set16(good_table, 8, 65), good_index, e4data},
        {"record length beyond its fields", set16(good_table, 10, 60), good_index, e4data},
        {"record length short of its fields", set16(good_table, 10, 30), good_index, e4data},
        {"fields without a terminator", no_terminator, good_index, e4data},
        {"a field without a name", empty_name, good_index, e4data},
        {"a field of no width", zero_width, good_index, e4data},
        {"empty index", good_table, "", e4index},
        {"index cut after its header", good_table, good_index.substr(0, 1024), e4index},
        {"index cut inside the tag", good_table, good_index.substr(0, 2560), e4index},
        {"directory root off a node boundary", good_table, set32(good_index, 0, 1000), e4index},
        {"directory root past the end", good_table, set32(good_index, 0, 1u << 30), e4index},
        {"directory key length", good_table, set16(good_index, 12, 12), e4index},
        {"tag header past the end", good_table, set32(good_index, 1024 + 24, 0xFFFFF00u), e4index},
        {"tag key length", good_table, set16(good_index, 1536 + 12, 30), e4index},
        {"tag root past the end", good_table, set32(good_index, 1536, 512 * 1000), e4index},
        {"unique tag", good_table, [&] { std::string s = good_index; s[1536 + 14] |= 1; return s; }(), e4index},
        {"tag over a missing field", good_table, [&] { std::string s = good_index; s[1536 + 512] = 'X'; return s; }(), e4index},
        {"tag root is not a node", good_table, [&] { std::string s = good_index; s[2560] = 9; return s; }(), e4index},
    };
    for (const auto &c : cases) {
        write_file(table, c.table);
        if (c.index.empty())
            std::filesystem::remove(index);
        else
            write_file(index, c.index);
        DATA4 *t = d4open(&cb_, table.c_str());
        EXPECT_EQ(t, nullptr) << c.what;
        EXPECT_EQ(cb_.errorCode, c.index.empty() ? e4open : c.error) << c.what;
        if (t)
            d4close(t);
    }
    // The same bytes in memory.
    CODE4 memory{};
    code4init(&memory);
    EXPECT_EQ(dbf::open_bytes(&memory, good_table.substr(0, 50), good_index, false), nullptr);
    EXPECT_EQ(memory.errorCode, e4data);
    DATA4 *t = dbf::open_bytes(&memory, good_table, good_index, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d4close(t), 0);
}

// Random damage anywhere in either file: refused, or read without a read
// past either file (the sanitizer tree watches); never a crash.
TEST_F(KitTest, RandomDamageIsRefusedOrReadSafely)
{
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    std::vector<Pair> pairs;
    for (unsigned i = 0; i < 400; ++i)
        pairs.emplace_back(word(i, 3 + i % 9), word(i + 1000, 4));
    append(d, pairs);
    ASSERT_EQ(d4close(d), 0);
    const std::string good_table = read_file(path("DICT.DBF")), good_index = read_file(path("DICT.CDX"));
    std::mt19937 random(15);
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        std::string table = good_table, index = good_index;
        std::string &victim = round % 4 == 0 ? table : index;
        for (int k = 0; k < 1 + round % 5; ++k) {
            std::size_t at = random() % victim.size();
            victim[at] = static_cast<char>(random());
        }
        CODE4 memory{};
        code4init(&memory);
        DATA4 *t = dbf::open_bytes(&memory, table, index, true);
        if (!t) {
            EXPECT_LT(memory.errorCode, 0);
            continue;
        }
        ++opened;
        d4tagSelect(t, d4tag(t, "MAIN"));
        int steps = 0;
        for (int rc = d4top(t); rc == r4success && steps < 1000; rc = d4skip(t, 1))
            ++steps;
        d4seek(t, "ABC");
        d4check(t);
        d4appendBlank(t);
        f4assign(d4field(t, "ENGLISH"), "NEW");
        d4seek(t, "NEW");
        d4close(t);
    }
    EXPECT_GT(opened, 0);
}

// Stops the writer after every single write call of a run of appends (with
// seeks between them, leaf splits and a new root) and opens what is left:
// the table holds every record whose append was complete, each intact, and
// the index agrees with it.  Then the same for the rebuild such an open
// makes.
TEST_F(KitTest, AStoppedWriterNeverLosesTheTable)
{
    std::vector<Pair> base, more;
    for (unsigned i = 0; i < 150; ++i)
        base.emplace_back(word(i * 31u, 25), word(i, 6));
    for (unsigned i = 0; i < 60; ++i)
        more.emplace_back(i % 9 == 0 ? base[i].first : word(i * 97u + 5, 25), word(i + 500, 6));
    DATA4 *d = create();
    ASSERT_NE(d, nullptr);
    append(d, base);
    ASSERT_EQ(d4close(d), 0);
    const std::string table = path("DICT.DBF"), index = path("DICT.CDX");
    const std::string base_table = read_file(table), base_index = read_file(index);
    std::vector<Pair> all = base;
    all.insert(all.end(), more.begin(), more.end());

    auto run = [&] {
        DATA4 *t = d4open(&cb_, table.c_str());
        if (!t)
            return;
        d4tagSelect(t, d4tag(t, "MAIN"));
        FIELD4 *english = d4field(t, "ENGLISH"), *arabic = d4field(t, "ARABIC");
        for (std::size_t i = 0; i < more.size(); ++i) {
            d4appendBlank(t);
            f4assign(english, more[i].first.c_str());
            f4assign(arabic, more[i].second.c_str());
            if (i % 5 == 4)
                d4seek(t, more[i - 2].first.c_str());
        }
        d4close(t);
    };
    // Opens what a run left and checks it; the number of records.
    auto check = [&](const std::string &when) -> long {
        dbf::set_write_limit(-1);
        DATA4 *t = d4open(&cb_, table.c_str());
        EXPECT_NE(t, nullptr) << when << ": error " << cb_.errorCode;
        if (!t)
            return -1;
        long n = d4recCount(t);
        EXPECT_GE(n, long(base.size())) << when;
        EXPECT_LE(n, long(all.size())) << when;
        std::vector<Pair> have = in_record_order(t);
        EXPECT_TRUE(std::equal(have.begin(), have.end(), all.begin())) << when;
        EXPECT_EQ(d4check(t), 0) << when;
        d4tagSelect(t, d4tag(t, "MAIN"));
        for (long r = 0; r < n; r += 13)
            EXPECT_EQ(d4seek(t, all[std::size_t(r)].first.c_str()), r4success) << when;
        d4close(t);
        return n;
    };

    dbf::set_write_limit(-1);
    run();
    const long total_writes = dbf::write_calls();
    {
        DATA4 *t = d4open(&cb_, table.c_str());
        ASSERT_NE(t, nullptr);
        DATA4 *b = dbf::open_bytes(&cb_, base_table, base_index, false);
        ASSERT_NE(b, nullptr);
        EXPECT_GT(dbf::tag_depth(d4tag(t, "MAIN")), dbf::tag_depth(d4tag(b, "MAIN"))) << "no new root";
        d4close(b);
        d4close(t);
    }
    ASSERT_EQ(check("uninterrupted"), long(all.size()));

    long previous = long(base.size());
    int rebuilds = 0;
    for (long limit = 0; limit < total_writes; ++limit) {
        write_file(table, base_table);
        write_file(index, base_index);
        dbf::set_write_limit(limit);
        run();
        // The open after the stop, itself stopped at each of its writes.
        const std::string left_table = read_file(table), left_index = read_file(index);
        dbf::set_write_limit(-1);
        DATA4 *t = d4open(&cb_, table.c_str());
        const long recovery_writes = dbf::write_calls();
        if (t)
            d4close(t);
        if (recovery_writes > 0 && rebuilds++ % 4 == 0) {
            for (long again = 0; again < recovery_writes; ++again) {
                write_file(table, left_table);
                write_file(index, left_index);
                dbf::set_write_limit(again);
                if (DATA4 *r = d4open(&cb_, table.c_str()))
                    d4close(r);
                check("stopped at write " + std::to_string(limit) + " then " + std::to_string(again));
            }
            write_file(table, left_table);
            write_file(index, left_index);
        }
        long n = check("stopped at write " + std::to_string(limit));
        EXPECT_GE(n, previous) << "a record was lost at write " << limit;
        previous = n;
    }
    EXPECT_GT(rebuilds, 0);
}

}  // namespace
