// The dialog files the host has loaded, by the id ads_load_dialog gave
// them, and the load itself with its error report.
#ifndef QX_PLATFORM_CAD_DCL_DIALOG_FILES_H
#define QX_PLATFORM_CAD_DCL_DIALOG_FILES_H

#include <memory>
#include <string>

#include "platform/cad/dcl/dialog_file.h"

namespace cad::dcl {

// Name of the error file a failed load writes into the current folder; a
// successful load removes it.
inline constexpr const char *error_file_name = "acad.dce";

// Loads a dialog file as ads_load_dialog does: ".dcl" added to a name
// without an extension, the file found with finder (or taken as given when
// there is none), every error reported to the transcript and to the error
// file.  A file that cannot be found is no error: nothing is reported.
// Returns the new id (1, 2, ...), or 0 when nothing was loaded.
int load_dialog(const std::string &name, const FileFinder &finder);
// Loads a dialog file the host carries in itself (text named as a file);
// its id, or 0 when the text does not load (reported as a file's errors).
int load_dialog_text_file(std::string_view text, const std::string &name);
// Forgets a loaded file; false for an id that is not loaded.  A dialog
// built from it keeps its own tiles.
bool unload_dialog(int id);
// The file loaded under id, or null.
std::shared_ptr<const DialogFile> loaded_dialog_file(int id);
// Forgets every loaded file (between test cases).
void unload_all_dialogs();

}  // namespace cad::dcl

#endif
