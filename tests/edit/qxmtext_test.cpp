// QXMTEXT over the host: every failed allocation is survived, the new
// multiline text converted whole or left as the host's editor made it.  The
// command as a user sees it is in the scripts beside this file.
#include "frame/handlers.h"
#include "platform/cad/core/host_state.h"
#include "tests/edit/edit_fixture.h"

namespace {

using Qxmtext = EditTest;

TEST_F(Qxmtext, EveryFailedAllocationIsSurvived)
{
    const std::vector<std::string> script = {"0,0", "8,4", "ملاحظة: الأبعاد بالمتر", "سطر 2", ""};
    feed(script);
    cad::alloc_reset();
    qxmtext_command();
    expect_input_used_up();
    const long attempts = cad::alloc_attempts();
    ads_name made;
    ASSERT_EQ(ads_entlast(made), RTNORM);
    const std::string converted = stored(made, 1);
    const std::string typed = cad::utf8_to_cp1256("ملاحظة: الأبعاد بالمتر\\Pسطر 2");
    ASSERT_EQ(converted, drawing("ملاحظة: الأبعاد بالمتر\\Pسطر 2"));
    bool alerted = false;
    for (long n = 1; n <= attempts; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        feed(script);
        cad::alloc_fail_nth(n);
        qxmtext_command();
        cad::alloc_reset();
        alerted = alerted || contains(shown(), "[alert] QALAMIX: Cannot allocate memory.");
        if (ads_entlast(made) != RTNORM)
            continue;  // the command ended before the editor
        const std::string left = stored(made, 1);
        EXPECT_TRUE(left == converted || left == typed) << cad::cp1256_to_utf8(left);
    }
    EXPECT_TRUE(alerted);
}

}  // namespace
