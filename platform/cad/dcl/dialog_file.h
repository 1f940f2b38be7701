// A loaded dialog file: its definitions and those of the files it includes,
// checked as a whole (every referenced tile defined, no tile defined in
// terms of itself, no subassembly altered), and the dialogs built from them.
#ifndef QX_PLATFORM_CAD_DCL_DIALOG_FILE_H
#define QX_PLATFORM_CAD_DCL_DIALOG_FILE_H

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cad/dcl/definitions.h"
#include "platform/cad/dcl/parser.h"
#include "platform/cad/dcl/tile.h"

namespace cad::dcl {

// Finds a file on the host's support path: its full name, or nothing.
using FileFinder = std::function<std::optional<std::string>(const std::string &name)>;

class DialogFile {
public:
    DialogFile(std::string path, Module module, std::vector<Error> faults = {})
        : path_(std::move(path)), module_(std::move(module)), faults_(std::move(faults))
    {
    }

    const std::string &path() const { return path_; }
    // The faults the file was loaded in spite of (parser.h), in file order.
    const std::vector<Error> &faults() const { return faults_; }
    // The file's own definitions and those of its includes (not the base).
    const Module &module() const { return module_; }
    // A definition of the file, else of the base definitions.
    const Definition *find(std::string_view name) const;
    bool is_dialog(std::string_view name) const;
    // The file's dialogs in the order they were defined.
    std::vector<std::string> dialog_names() const;
    // A fresh tile tree of the named dialog, prototypes resolved; null when
    // the file defines no dialog of that name.
    std::unique_ptr<Tile> instantiate(std::string_view dialog) const;

private:
    std::string path_;
    Module module_;
    std::vector<Error> faults_;
};

using LoadResult = std::variant<std::shared_ptr<const DialogFile>, Error>;

// Reads, parses and checks a dialog file and everything it includes.  An
// @include is looked for relative to the including file, then with finder;
// a name without an extension gets ".dcl".
LoadResult load_dialog_file(const std::string &path, const FileFinder &finder = {});

// Parses and checks text as if it were the file named path; its includes
// are resolved as load_dialog_file does.
LoadResult load_dialog_text(std::string_view text, const std::string &path, const FileFinder &finder = {});

// The report of a failed load, as the host writes it to the transcript and
// to its error file.
std::string format_report(const Error &error);

}  // namespace cad::dcl

#endif
