// DXF files of the CAD host: what OPEN, SAVE and SAVEAS call.  ASCII DXF
// with $DWGCODEPAGE ANSI_1256, written in Release 14's layout (AC1014) unless
// Release 12's (AC1009) or 2000's (AC1015) is asked for; those three and
// other ASCII files are read.  Every string of the drawing is kept byte for
// byte (control bytes travel in the format's caret notation).  Entities,
// groups, tables and sections the host does not model are carried from a
// load to the next save untouched, as far as the layout written holds them.
//
//   load_dxf  reads a file into a fresh drawing and puts it in place of the
//             current one only when the whole file was read; a malformed file
//             leaves the current drawing as it was and *error says
//             "line N: what was wrong".
//   save_dxf  writes the current drawing atomically: the old file stays whole
//             until the new one is complete on the disk.
// Both return true on success; *error (when not null) gets the reason of a
// failure.
#ifndef QX_PLATFORM_CAD_DXF_DXF_H
#define QX_PLATFORM_CAD_DXF_DXF_H

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/db/database.h"

namespace cad {

// The layouts the host writes.
enum class DxfVersion { R12, R14, R2000 };
// "AC1009", "AC1014", "AC1015".
const char *acadver(DxfVersion version);
// "R12", "R14", "R2000" without regard to case (or the AC number).
std::optional<DxfVersion> parse_dxf_version(std::string_view name);
const char *version_name(DxfVersion version);

// before_install, when given, runs once the whole file has been read, while
// the drawing it replaces is still current (OPEN tells the loaded
// applications that drawing is closing).
bool load_dxf(const std::string &path, std::string *error,
              const std::function<void()> &before_install = {});
// *left_out, when given, gets the number of entities the layout cannot hold
// (R12 has no place for the later releases' types).
bool save_dxf(const std::string &path, std::string *error, DxfVersion version = DxfVersion::R14,
              std::size_t *left_out = nullptr);

namespace dxf {

// The same without files, for the host's other uses and for tests: the
// text of a DXF file into a new database (header variables are set only by
// install), and a database as DXF text (completing it for the format first).
bool read_drawing(std::string_view text, std::unique_ptr<Database> &db, std::string *error,
                  bool install = false);
std::string write_drawing(Database &db, DxfVersion version = DxfVersion::R14, std::size_t *left_out = nullptr);

}  // namespace dxf
}  // namespace cad

#endif
