// UTF-8 <-> code page 1256, through ICU: what a person types in a UTF-8
// terminal or writes in a script reaches the host as the bytes a Windows
// keyboard would have delivered, and what the host shows goes back to UTF-8.
#include "platform/cad/input/input.h"
#include "platform/cad/input/utf16.h"

#include <array>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace cad {

namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_cp1256()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("windows-1256", &status));
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

// Substitutes '?' for a character the code page lacks and notes the loss.
void note_and_substitute(const void *context, UConverterFromUnicodeArgs *args,
                                       const UChar *, int32_t, UChar32,
                                       UConverterCallbackReason reason, UErrorCode *status)
{
    if (reason > UCNV_IRREGULAR)
        return;  // reset, close, clone: nothing to do
    *static_cast<bool *>(const_cast<void *>(context)) = true;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

// The columns a terminal gives a character: none for a combining mark or
// a format character (the Arabic vowel marks, the direction marks, ZWNJ).
int columns_of(UChar32 c)
{
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR ||
        type == U_CONTROL_CHAR)
        return 0;
    return 1;
}

// The first character of a code page 1256 byte.
UChar32 unicode_of(unsigned char byte)
{
    std::u16string wide = to_utf16(cp1256_to_utf8(std::string(1, static_cast<char>(byte))));
    return wide.empty() ? 0xFFFD : wide[0];
}

}  // namespace

// UTF-8 to UTF-16 with U+FFFD for malformed bytes (which then cannot be
// converted to the code page and so count as lost).
std::u16string to_utf16(std::string_view utf8)
{
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()),
                         &len, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<std::size_t>(len));
    return out;
}

std::string to_utf8(std::u16string_view utf16)
{
    std::string out(utf16.size() * 3 + 1, '\0');
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
                       reinterpret_cast<const UChar *>(utf16.data()),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<std::size_t>(len));
    return out;
}

bool has_arabic_letter(std::string_view cp1256)
{
    static const std::array<bool, 256> arabic = [] {
        std::array<bool, 256> t{};
        for (int b = 0x80; b < 256; ++b) {
            UChar32 c = unicode_of(static_cast<unsigned char>(b));
            t[b] = u_isalpha(c) && ublock_getCode(c) == UBLOCK_ARABIC;
        }
        return t;
    }();
    for (char c : cp1256)
        if (arabic[static_cast<unsigned char>(c)])
            return true;
    return false;
}

int char_columns(unsigned char cp1256)
{
    static const std::array<int, 256> columns = [] {
        std::array<int, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = columns_of(unicode_of(static_cast<unsigned char>(b)));
        return t;
    }();
    return columns[cp1256];
}

int text_columns(std::string_view utf8)
{
    std::size_t nl = utf8.rfind('\n');
    if (nl != std::string_view::npos)
        utf8.remove_prefix(nl + 1);
    int n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        UChar32 c = 0;
        int32_t at = static_cast<int32_t>(i);
        U8_NEXT(reinterpret_cast<const uint8_t *>(utf8.data()), at,
                static_cast<int32_t>(utf8.size()), c);
        i = static_cast<std::size_t>(at);
        if (c == '\r')
            n = 0;
        else if (c >= 0)
            n += columns_of(c);
    }
    return n;
}

std::string utf8_to_cp1256(std::string_view utf8, bool *lossy)
{
    bool lost = false;
    std::string out;
    Converter cnv = open_cp1256();
    std::u16string wide = to_utf16(utf8);
    if (cnv && (!wide.empty() || utf8.empty())) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(cnv.get(), note_and_substitute, &lost, nullptr, nullptr, &status);
        out.resize(wide.size() * 2 + 1);
        int32_t n = ucnv_fromUChars(cnv.get(), out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar *>(wide.data()),
                                    static_cast<int32_t>(wide.size()), &status);
        if (U_SUCCESS(status)) {
            out.resize(static_cast<std::size_t>(n));
        } else {
            out.assign(utf8.size(), '?');
            lost = true;
        }
    } else if (!utf8.empty()) {
        out.assign(utf8.size(), '?');
        lost = true;
    }
    if (lossy)
        *lossy = lost;
    return out;
}

std::string cp1256_to_utf8(std::string_view cp1256)
{
    if (cp1256.empty())
        return {};
    Converter cnv = open_cp1256();
    if (!cnv)
        return std::string(cp1256.size(), '?');
    UErrorCode status = U_ZERO_ERROR;
    std::u16string wide(cp1256.size() + 1, u'\0');
    int32_t n = ucnv_toUChars(cnv.get(), reinterpret_cast<UChar *>(wide.data()),
                              static_cast<int32_t>(wide.size()), cp1256.data(),
                              static_cast<int32_t>(cp1256.size()), &status);
    if (U_FAILURE(status))
        return std::string(cp1256.size(), '?');
    std::string out = to_utf8(std::u16string_view(wide).substr(0, static_cast<std::size_t>(n)));
    return out.empty() ? std::string(cp1256.size(), '?') : out;
}

}  // namespace cad
