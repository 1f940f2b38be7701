// UTF-8 <-> UTF-16 for the input unit's users of ICU (the code page, the
// terminal's columns, the visual display).  Malformed UTF-8 becomes U+FFFD.
#ifndef QX_PLATFORM_CAD_INPUT_UTF16_H
#define QX_PLATFORM_CAD_INPUT_UTF16_H

#include <string>
#include <string_view>

namespace cad {

std::u16string to_utf16(std::string_view utf8);
std::string to_utf8(std::u16string_view utf16);

}  // namespace cad

#endif
