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
    const std::string converted = drawing("ملاحظة: الأبعاد بالمتر\\Pسطر 2");
    const std::string typed = cad::utf8_to_cp1256("ملاحظة: الأبعاد بالمتر\\Pسطر 2");
    EXPECT_TRUE(sweep_allocations(
        [&] { feed({"0,0", "8,4", "ملاحظة: الأبعاد بالمتر", "سطر 2", ""}); },
        [] { qxmtext_command(); },
        [&] {
            expect_input_used_up();
            ads_name made;
            ASSERT_EQ(ads_entlast(made), RTNORM);
            ASSERT_EQ(stored(made, 1), converted);
        },
        [&] {
            ads_name made;
            if (ads_entlast(made) != RTNORM)
                return;  // the command ended before the editor
            // Converted whole, or as the host's editor left it.
            const std::string left = stored(made, 1);
            EXPECT_TRUE(left == converted || left == typed) << cad::cp1256_to_utf8(left);
        }));
}

}  // namespace
