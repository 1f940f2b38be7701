// The support path the host searches for files, and the loaded module's
// name.  ads_findfile looks in the current folder, then the product folder
// of the loaded module, then the folders the user configures, then the
// host's own fonts folder (fonts/ beside the folder of the running program,
// as the host installs its shape fonts), matching every
// name without regard to case as the Windows host does; a name with folders
// in it is looked up as given, each folder and the file matched without
// regard to case.  Backslashes separate folders as slashes do.
#ifndef QX_PLATFORM_CAD_DB_FILES_H
#define QX_PLATFORM_CAD_DB_FILES_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// The folder of the loaded module ("" for none).
void set_product_folder(std::string folder);
const std::string &product_folder();
// The user's support folders, searched in order after the product folder.
void set_support_folders(std::vector<std::string> folders);
const std::vector<std::string> &support_folders();

// Where an installation keeps the product: $QALAMIX_PRODUCT when it is set,
// else qalamix/ beside the folder of the running program (build/bin/qxcad
// -> build/qalamix).
std::string installed_product_folder();

// The host's own fonts folder; "" searches none.
void set_host_fonts_folder(std::string folder);
const std::string &host_fonts_folder();
// Counts the changes of the folders above, for caches of what was found.
unsigned long support_path_generation();

// The full path of the loaded module, which ads_getappname returns.
void set_app_name(std::string full_path);

// The full path of a file on the support path, spelt as on disk; nothing
// when it is not found.
std::optional<std::string> find_file(std::string_view name);

}  // namespace cad

#endif
