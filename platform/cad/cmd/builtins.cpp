// Registers every built-in command of the host.
#include "platform/cad/cmd/builtins.h"

#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/undo.h"

namespace cad::cmd {

void register_builtins()
{
    register_text_commands();
    register_style_command();
    register_undo_commands();
    register_mtext_command();
    register_ddedit_command();
    register_ddatte_command();
    register_menu_commands();
    register_list_command();
    register_erase_command();
    register_line_command();
    register_attdef_command();
    register_block_command();
    register_insert_command();
    register_drafting_commands();
    register_plot_command();
}

}  // namespace cad::cmd
