// The host's built-in commands, registered in groups by the files that hold
// them.
#ifndef QX_PLATFORM_CAD_CMD_BUILTINS_H
#define QX_PLATFORM_CAD_CMD_BUILTINS_H

namespace cad::cmd {

// Registers every built-in command.
void register_builtins();

void register_text_commands();
void register_style_command();
void register_mtext_command();
void register_ddedit_command();
void register_ddatte_command();
void register_menu_commands();
void register_list_command();
void register_erase_command();
void register_line_command();
void register_attdef_command();
void register_block_command();
void register_insert_command();
void register_plot_command();
// A new drawing has no text to continue below.
void forget_last_text();

}  // namespace cad::cmd

#endif
