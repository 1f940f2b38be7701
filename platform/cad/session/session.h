// A session of the CAD host: a fresh host, the command loop that reads
// "Command: " and runs what is typed (a command, an AutoLISP expression, or
// !symbol), the queued expressions, and the end of the session.
#ifndef QX_PLATFORM_CAD_SESSION_SESSION_H
#define QX_PLATFORM_CAD_SESSION_SESSION_H

#include <string>
#include <string_view>

#include "platform/cad/dxf/dxf.h"

namespace cad::session {

// A fresh host: a new drawing, its variables' defaults, no input source, no
// active command, a fresh AutoLISP, an empty transcript.  The Windows
// services and the support path are the machine's and are left alone.
void reset();

// How the command loop ended.
enum class End {
    InputEnded,   // the input ended at the command prompt
    Quit,         // QUIT
    InputFailed,  // the input ended or was unusable while something waited
};

// Reads and runs commands until one of the ends above.
End run_command_loop();

// Runs one line as typed at "Command: " (not echoed here).
void execute_line(std::string_view line);

// QUIT asks the loop to end.
void request_quit();
bool quit_requested();

// The name of the last command started at the command prompt (what Enter
// there repeats).
const std::string &last_command();

// NEW, OPEN, SAVE, SAVEAS and QUIT.
void register_file_commands();
// UNDEFINE, REDEFINE, ARXLOAD, ARXUNLOAD and ARX.
void register_app_commands();
// Gives AutoLISP the command table and the module loader (getcname, arxload...).
void install_lisp_services();
void forget_drawing_path();
// The layout SAVE and SAVEAS write unless SAVEAS's Format says otherwise
// (R14 when not set); NEW and OPEN go back to it.
void set_save_format(DxfVersion version);
// Opens a drawing at start-up (before any application is loaded), and saves
// the drawing under a name; both report as the commands do.
bool open_drawing(const std::string &path, std::string *error);
bool save_drawing(const std::string &path);

}  // namespace cad::session

#endif
