// QXBOLDEN's list surgery and its failures, called in the test program over
// the host: records removed after the head, the style group set or added,
// and every failed host allocation of a boldening survived.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/arabic_style.h"
#include "entry/bolden_command.h"
#include "frame/handlers.h"
#include "host/ads.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"
#include "tests/script_events.h"

namespace {

std::vector<short> codes(const resbuf *list)
{
    std::vector<short> out;
    for (; list; list = list->rbnext)
        out.push_back(list->restype);
    return out;
}

class BoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::reset();
        cad::session::reset();
        cad::alloc_reset();
        win::set_output([](std::string_view bytes) { cad::transcript().write(bytes); });
        cad::set_product_folder(QX_PRODUCT_DIR);  // the fonts and their bold companions
        cad::set_support_folders({});
        ads_command(RTSTR, "_.STYLE", RTSTR, "ARABIC", RTSTR, "txt,velot", RTSTR, "0", RTSTR, "1",
                    RTSTR, "0", RTSTR, "N", RTSTR, "N", 0);
        ASSERT_EQ(style_exists("ARABIC"), 1);
        cad::set_var_string("TEXTSTYLE", "STANDARD");
        ads_point at = {2, 10, 0};
        {
            ListOwner text(ads_buildlist(RTDXF0, "TEXT", 10, at, 40, 0.5, 7, "ARABIC", 1, "\x7f\x41", 0));
            ASSERT_EQ(ads_entmake(text.get()), RTNORM);
        }
        ads_entlast(text_);
        bolden_level = 'C';
        cad::set_var_short("CMDECHO", 0);
        cad::transcript().clear();
        outstanding_ = cad::alloc_outstanding();
    }
    void TearDown() override
    {
        cad::reset_input();
        win::set_output({});
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << "host memory left unreleased";
    }

    static void feed(const std::vector<std::string> &script) { feed_script(script); }

    std::string handle() const
    {
        ListOwner data(ads_entget(text_));
        return find_group_code(data.get(), 5)->resval.rstring;
    }

    // The styles of the drawing's texts, in order.
    static std::vector<std::string> text_styles()
    {
        std::vector<std::string> out;
        ads_name at = {0, 0}, next;
        while (ads_entnext(at, next) == RTNORM) {
            at[0] = next[0];
            at[1] = next[1];
            ListOwner data(ads_entget(next));
            out.push_back(find_group_code(data.get(), 7)->resval.rstring);
        }
        return out;
    }

    ads_name text_ = {0, 0};
    long outstanding_ = 0;
};

TEST_F(BoldenTest, RemoveGroupCodeTakesTheFirstMatchAfterTheHead)
{
    ListOwner list(ads_buildlist(RTDXF0, "ATTRIB", 2, "TAG", 70, 0, 2, "AGAIN", 0));
    remove_group_code(list.get(), -1);  // no such code: nothing happens
    remove_group_code(list.get(), 0);  // the head itself stays
    EXPECT_EQ(codes(list.get()), (std::vector<short>{0, 2, 70, 2}));
    remove_group_code(list.get(), 2);
    EXPECT_EQ(codes(list.get()), (std::vector<short>{0, 70, 2}));
    EXPECT_STREQ(list.get()->rbnext->rbnext->resval.rstring, "AGAIN");
    remove_group_code(nullptr, 2);
}

TEST_F(BoldenTest, ATextWithoutAStyleGroupGetsOneAtTheEnd)
{
    ads_point at = {0, 0, 0};
    ListOwner without(ads_buildlist(RTDXF0, "TEXT", 10, at, 40, 1.0, 1, "x", 0));
    ASSERT_TRUE(set_style_group(without.get(), "B1STANDARD"));
    EXPECT_EQ(codes(without.get()), (std::vector<short>{0, 10, 40, 1, 7}));
    EXPECT_STREQ(find_group_code(without.get(), 7)->resval.rstring, "B1STANDARD");

    ListOwner with(ads_buildlist(RTDXF0, "TEXT", 7, "ARABIC", 1, "x", 0));
    ASSERT_TRUE(set_style_group(with.get(), "B2ARABIC"));
    EXPECT_EQ(codes(with.get()), (std::vector<short>{0, 7, 1}));
    EXPECT_STREQ(find_group_code(with.get(), 7)->resval.rstring, "B2ARABIC");

    cad::alloc_fail_always(true);
    EXPECT_FALSE(set_style_group(without.get(), "B2STANDARD"));
    EXPECT_FALSE(set_style_group(ListOwner(ads_buildlist(RTDXF0, "TEXT", 0)).get(), "B2STANDARD"));
    cad::alloc_fail_always(false);
    EXPECT_STREQ(find_group_code(without.get(), 7)->resval.rstring, "B1STANDARD");
}

TEST_F(BoldenTest, EveryFailedAllocationIsSurvived)
{
    const std::vector<std::string> session = {"C", "::pick-handle " + handle(), "::enter"};
    for (long failing = 1;; ++failing) {
        cad::set_var_string("TEXTSTYLE", "STANDARD");
        feed(session);
        cad::alloc_reset();
        cad::alloc_fail_nth(failing);
        qxbolden_command();
        bool reached = cad::alloc_attempts() >= failing;
        cad::alloc_reset();
        cad::reset_input();
        const std::string what = "allocation " + std::to_string(failing);
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << what;
        EXPECT_EQ(cad::var_short("CMDACTIVE"), 0) << what;
        // The current style is given back, unless that is what found no
        // memory, and then the user is told.
        const std::string shown = cad::transcript().take();
        if (shown.find("[alert] QALAMIX: Cannot allocate memory.") == std::string::npos) {
            EXPECT_EQ(cad::var_string("TEXTSTYLE"), "STANDARD") << what;
        }
        if (!reached)
            break;
    }
    // The last run, with memory enough, made both copies.
    std::vector<std::string> styles = text_styles();
    ASSERT_GE(styles.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(styles.end() - 2, styles.end()),
              (std::vector<std::string>{"B1ARABIC", "B2ARABIC"}));
}

}  // namespace
