// convert_mtext_contents: the chunks joined into one group 1, each mode's
// conversion, the entity written, and every failure reported with the
// entity left as it was.
#include "edit/mtext_contents.h"
#include "host/owners.h"
#include "platform/cad/core/host_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

using MtextContents = EditTest;

// Runs the conversion on the entity's data list; the list it leaves.
int convert(const ads_name entity, int mode, ListOwner *left = nullptr)
{
    resbuf *list = ads_entget(entity);
    int code = convert_mtext_contents(&list, mode);
    ListOwner owner(list);
    if (left)
        *left = std::move(owner);
    return code;
}

int count_groups(const ListOwner &list, short code)
{
    int n = 0;
    for (const resbuf *g = list.get(); g; g = g->rbnext)
        n += g->restype == code;
    return n;
}

TEST_F(MtextContents, ChunksBecomeOneConvertedGroup)
{
    // Three chunks of 250 and a last one: Arabic words and Latin ones, in
    // code page 1256 as the host's editor leaves them.
    std::string words = cad::utf8_to_cp1256("مكتب Office 12 ");
    std::string windows;
    while (windows.size() < 800)
        windows += words;
    std::vector<std::string> chunks = {windows.substr(0, 250), windows.substr(250, 250),
                                       windows.substr(500, 250)};
    ads_name mtext;
    make_mtext(chunks, windows.substr(750), "ARAB", mtext);

    ListOwner left;
    ASSERT_EQ(convert(mtext, mtext_to_drawing, &left), RTNORM);
    const std::string expected = drawing(cad::cp1256_to_utf8(windows));
    EXPECT_EQ(stored(mtext, 1), expected);
    EXPECT_EQ(count_groups(left, 3), 0);
    EXPECT_EQ(count_groups(left, 1), 1);
    EXPECT_EQ(modifications, 1);

    // The round trip keeps the drawing text; back to Windows text.
    ASSERT_EQ(convert(mtext, mtext_round_trip), RTNORM);
    EXPECT_EQ(stored(mtext, 1), expected);
    ASSERT_EQ(convert(mtext, mtext_to_windows), RTNORM);
    EXPECT_EQ(stored(mtext, 1), windows);
    EXPECT_EQ(shown(), "");
}

TEST_F(MtextContents, AnythingButAnMtextIsLeftAlone)
{
    ads_name text;
    make_text("abc", "ARAB", text);
    EXPECT_EQ(convert(text, mtext_to_drawing), RTNORM);
    resbuf *none = nullptr;
    EXPECT_EQ(convert_mtext_contents(&none, mtext_to_drawing), RTNORM);
    EXPECT_EQ(modifications, 0);
    EXPECT_EQ(shown(), "");
}

TEST_F(MtextContents, FailuresAreReportedAndWriteNothing)
{
    ads_name mtext;
    make_mtext({}, "abc", "ARAB", mtext);
    // No group 1 in the list.
    ListOwner no_text(ads_buildlist(-1, mtext, RTDXF0, "MTEXT", 3, "abc", 0));
    resbuf *list = no_text.release();
    EXPECT_EQ(convert_mtext_contents(&list, mtext_to_drawing), RTERROR);
    no_text.reset(list);
    EXPECT_EQ(shown(), "\nMissing Group code 1");
    // The host refuses the change: the entity was deleted meanwhile.
    ListOwner data(ads_entget(mtext));
    ASSERT_EQ(ads_entdel(mtext), RTNORM);
    list = data.release();
    EXPECT_EQ(convert_mtext_contents(&list, mtext_to_drawing), RTERROR);
    data.reset(list);
    EXPECT_EQ(shown(), "\nQALAMIX: Cannot modify entity. Error #31");
    EXPECT_EQ(modifications, 0);
}

TEST_F(MtextContents, NoMemoryLeavesTheEntityAsItWas)
{
    ads_name mtext;
    ListOwner data;
    int code = RTNORM;
    std::string before, converted;
    EXPECT_TRUE(sweep_allocations(
        [&] {
            make_mtext({std::string(250, 'x')}, cad::utf8_to_cp1256("سلام 12"), "ARAB", mtext);
            before = stored(mtext, 1);
            data.reset(ads_entget(mtext));
        },
        [&] {
            resbuf *list = data.release();
            code = convert_mtext_contents(&list, mtext_to_drawing);
            data.reset(list);
        },
        [&] {
            ASSERT_EQ(code, RTNORM);
            converted = stored(mtext, 1);
            data.reset();
        },
        [&] {
            // Converted whole, or not at all.
            EXPECT_EQ(stored(mtext, 1), code == RTNORM ? converted : before);
            data.reset();
        }));
}

}  // namespace
