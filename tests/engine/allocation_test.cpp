// When the host has no memory for a work buffer, each conversion alerts once
// and leaves the text as far as it had got; nothing is left allocated.
#include <functional>

#include "tests/engine/engine_fixture.h"

namespace {

const std::string memory_alert = "\n[alert] QALAMIX: Cannot allocate memory.\n";

struct Failure {
    const char *what;
    std::function<std::string(std::string)> run;
    std::string text;
    long failing;  // which allocation of the operation fails (1 = its first)
    std::string left;
    std::vector<uint32_t> layout_requests;
};

// A mask that puts every character of the three-byte texts below in Arabic direction.
std::string masked_arabic(std::string text) { return drawing_masked(text, bytes({127, 70, 127, 70, 127, 70})); }

class AllocationTest : public EngineTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(AllocationTest, AlertsAndLeavesTheTextAsDocumented)
{
    const Failure &c = GetParam();
    neutral_direction = 2;
    cad::alloc_fail_nth(c.failing);
    std::string left = c.run(c.text);
    EXPECT_EQ(numbers(left), numbers(c.left)) << c.what;
    EXPECT_EQ(cad::transcript().text(), memory_alert) << c.what;
    EXPECT_EQ(win::layout_requests(), c.layout_requests) << c.what;
}

const std::string arabic_number = bytes({127, 50, 127, 49});  // "12", stored

INSTANTIATE_TEST_SUITE_P(
    Paths, AllocationTest,
    ::testing::Values(
        Failure{"to_drawing_text: no work buffer", drawing, " 12", 1, " 12", {}},
        Failure{"to_drawing_text: no buffer for the number runs", drawing, " 12", 2,
                bytes({127, 32, 127, 49, 127, 50}), {}},
        Failure{"to_drawing_text_masked: no work buffer", masked_arabic, " 12", 1, " 12", {}},
        Failure{"to_drawing_text_masked: no buffer for the number runs", masked_arabic, " 12", 2,
                bytes({127, 32, 127, 49, 127, 50}), {}},
        Failure{"reverse_number_runs: no copy", reversed_runs, arabic_number, 1, arabic_number, {}},
        Failure{"to_windows_text: no buffer for the number runs", windows_of, arabic_number, 1,
                arabic_number, {}},
        Failure{"to_windows_text: no work buffer", windows_of, arabic_number, 2,
                bytes({127, 49, 127, 50}), {}}));

// The checked forms tell a failure of either buffer, and success.
TEST_F(EngineTest, CheckedConversionsTellWhetherTheyWereDone)
{
    neutral_direction = 2;
    for (long failing : {0, 1, 2}) {
        SCOPED_TRACE(failing);
        char text[32] = " 12";
        cad::alloc_fail_nth(failing);
        EXPECT_EQ(to_drawing_text_checked(text), failing == 0);
        cad::alloc_fail_nth(failing);
        EXPECT_EQ(to_windows_text_checked(text), failing == 0);
        cad::alloc_reset();
    }
}

TEST_F(EngineTest, ConversionsReleaseTheirBuffers)
{
    long before = cad::alloc_outstanding();
    neutral_direction = 2;
    std::string stored = drawing("\xC8 12.5 abc");
    EXPECT_EQ(windows_of(stored), "\xC8 12,5 abc");
    drawing_masked("\xC8 1", stored);
    reversed_runs(stored);
    EXPECT_EQ(cad::alloc_outstanding(), before);
    EXPECT_EQ(cad::transcript().text(), "");
    // Two buffers for each conversion to drawing text, two for reading, one
    // for the reversal alone.
    EXPECT_EQ(cad::alloc_attempts(), 2 + 2 + 2 + 1);
}

}  // namespace
