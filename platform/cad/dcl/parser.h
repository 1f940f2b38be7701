// The DCL parser: reads the tokens of one file into a Module, handing each
// @include to the caller, which parses the included file into the same
// Module.  Stops at the first error.
#ifndef QX_PLATFORM_CAD_DCL_PARSER_H
#define QX_PLATFORM_CAD_DCL_PARSER_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dcl/definitions.h"

namespace cad::dcl {

struct Error {
    std::string file;
    int line = 0;
    std::string message;
};

// Called for "@include "name"" at a line of the file being parsed.
using IncludeHandler = std::function<std::optional<Error>(const std::string &name, int line)>;

// Parses text (the contents of file) into module.  Without a handler an
// @include is an error.  With faults, an attribute value that is neither a
// string, a number nor a reserved word ("key = fillColor;") is no error:
// it is taken as the string it spells and the fault noted there, as the
// host reports such faults and loads the rest.
std::optional<Error> parse(std::string_view text, const std::string &file, Module &module,
                           const IncludeHandler &include = {}, std::vector<Error> *faults = nullptr);

// The reserved words an attribute value may be.
bool is_reserved_word(std::string_view word);

}  // namespace cad::dcl

#endif
