// The dictionary table: lookups by index, the end of a term's run, the
// five-meaning limit, additions, and what happens without a table.
#include <fstream>
#include <sstream>

#include "tests/dictionary/dictionary_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(DictionaryTest, LookupsFollowTheTagUpToTheTermsLastMeaning)
{
    make_dictionary({{"DOORWAY", "مدخل"}, {"DOOR", "باب"}, {"DOOR", "بوابة"},
                     {"DOOR", "مصراع"}, {"door frame", "حلق الباب"}});
    ASSERT_EQ(dictionary_open(), RTNORM) << shown();
    char out[30];
    ASSERT_EQ(dictionary_lookup("DOOR", out, 0), RTNORM);
    EXPECT_EQ(std::string(out), win::utf8_to_cp1256("باب").value() + std::string(22, ' '))
        << "the field as stored, blanks and all";
    ASSERT_EQ(dictionary_lookup("DOOR", out, 2), RTNORM);
    EXPECT_EQ(utf8(out), "مصراع" + std::string(20, ' '));
    EXPECT_EQ(dictionary_lookup("DOOR", out, 3), RTERROR);
    EXPECT_EQ(dictionary_lookup("DOO", out, 0), RTERROR) << "only the beginning of stored terms";
    EXPECT_EQ(dictionary_lookup("DOOR FRAME", out, 0), RTNORM) << "stored in lower case";

    meaning_list list{};
    EXPECT_EQ(collect_meanings("DOOR", &list), RTNORM);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(utf8(list.meanings[0]), "باب");
    EXPECT_EQ(utf8(list.meanings[1]), "بوابة");
    EXPECT_EQ(utf8(list.meanings[2]), "مصراع");
    meaning_list none{};
    EXPECT_EQ(collect_meanings("WINDOW", &none), RTERROR);
    EXPECT_EQ(none.count, 0);
}

TEST_F(DictionaryTest, OnlyFiveMeaningsAreCollectedAndAnAdditionComesLast)
{
    Pairs pairs;
    for (const char *m : {"أ", "ب", "ت", "ث", "ج", "ح", "خ"})
        pairs.emplace_back("SEVEN", m);
    make_dictionary(pairs);
    ASSERT_EQ(dictionary_open(), RTNORM);
    meaning_list list{};
    EXPECT_EQ(collect_meanings("SEVEN", &list), RTNORM);
    EXPECT_EQ(list.count, 5);
    EXPECT_EQ(utf8(list.meanings[4]), "ج");

    ASSERT_EQ(dictionary_add("WALL", win::utf8_to_cp1256("جدار").value().c_str()), RTNORM);
    ASSERT_EQ(dictionary_add("WALL", win::utf8_to_cp1256("حائط").value().c_str()), RTNORM);
    meaning_list wall{};
    EXPECT_EQ(collect_meanings("WALL", &wall), RTNORM);
    ASSERT_EQ(wall.count, 2);
    EXPECT_EQ(utf8(wall.meanings[1]), "حائط");
    dictionary_close();
    ASSERT_EQ(dictionary_open(), RTNORM);
    meaning_list again{};
    EXPECT_EQ(collect_meanings("WALL", &again), RTNORM);
    EXPECT_EQ(again.count, 2) << "the additions stay";
}

TEST_F(DictionaryTest, WithoutATableNothingIsFoundAndNothingTouched)
{
    EXPECT_EQ(dictionary_open(), RTERROR);
    EXPECT_EQ(shown(), "\nQALAMIX: could not locate QXDICT.DBF");
    char out[30];
    EXPECT_EQ(dictionary_lookup("DOOR", out, 0), RTERROR);
    EXPECT_EQ(dictionary_add("DOOR", "x"), RTERROR);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "QXDICT.DBF"));

    // A table the kit refuses: its error code, and the file left as it was.
    const std::string bad = "not a table, only some bytes of text that are long enough.....";
    std::ofstream(dir_ / "QXDICT.DBF", std::ios::binary) << bad;
    EXPECT_EQ(dictionary_open(), RTERROR);
    EXPECT_EQ(shown(), "\nQALAMIX: could not open QXDICT.DBF, error #" + std::to_string(e4data));
    EXPECT_FALSE(dictionary_is_open());
    EXPECT_EQ(dictionary_add("DOOR", "x"), RTERROR);
    std::ostringstream after;
    after << std::ifstream(dir_ / "QXDICT.DBF", std::ios::binary).rdbuf();
    EXPECT_EQ(after.str(), bad);
}

}  // namespace
