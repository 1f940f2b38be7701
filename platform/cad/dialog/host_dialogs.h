// The host's own dialogs that AutoLISP's getfiled and acad_colordlg open:
// the file dialog and the colour dialog, built from the host's dialog text
// and run like any other dialog (a person or a script acts on them).
// Host-internal.
#ifndef QX_PLATFORM_CAD_DIALOG_HOST_DIALOGS_H
#define QX_PLATFORM_CAD_DIALOG_HOST_DIALOGS_H

#include <optional>
#include <string>

namespace cad::dialog {

// getfiled: title, default (a file name, or a folder with flag 16), the
// extension ("" for any), and the flags: 1 a new file (an existing one
// asks to be replaced unless 32), 2 the Type It button, 4 any extension
// may be typed, 8 a name without a folder is looked for on the support
// path, 16 the default is a folder.  The dialog ("host_file_dialog"):
//   pattern      edit box: the files listed ("*.dwg")
//   directory    text: the folder listed
//   directories  list: ".." and the folder's folders (double-click to enter)
//   files        list: the folder's files matching the pattern (select one
//                to take its name)
//   filename     edit box: the file's name
//   type_it      button (flag 2): close the dialog and type the name at
//                the command line
//   default      button: the default name again
//   accept, cancel, error
// The full name chosen, or nothing when the user cancelled.
std::optional<std::string> file_dialog(const std::string &title, const std::string &default_name,
                                       const std::string &extension, int flags);

// acad_colordlg: the colour number chosen (0 BYBLOCK, 256 BYLAYER when
// allowed), or nothing when cancelled.  The dialog ("host_color_dialog"):
//   color        edit box: a number 1-255, a colour's name (red, yellow,
//                green, cyan, blue, magenta, white), BYLAYER, BYBLOCK
//   bylayer, byblock  buttons (disabled unless allowed)
//   swatch       image: the colour
//   accept, cancel, error
std::optional<int> color_dialog(int initial, bool by_layer_and_block);

}  // namespace cad::dialog

#endif
