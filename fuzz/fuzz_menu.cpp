// The menu file reader over any bytes: a group with its toolbars, or a
// refusal with a reason.
#include "fuzz/fuzz_support.h"
#include "platform/cad/cmd/menu_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string error;
    std::optional<cad::cmd::MenuGroup> group = cad::cmd::parse_menu(qx_fuzz::text_of(data, size), "FUZZ", &error);
    if (!group) {
        QX_FUZZ_CHECK(!error.empty(), "a menu refused without a reason");
        return 0;
    }
    QX_FUZZ_CHECK(!group->name.empty(), "a menu group without a name");
    return 0;
}
