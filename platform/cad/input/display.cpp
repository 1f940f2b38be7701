// The transcript as a terminal shows it.  The host works in code page 1256
// and writes its transcript in logical order; a terminal gets UTF-8.  A
// terminal without bidirectional display shows Arabic as it comes, left to
// right and unjoined, so the visual display does what such a terminal
// does not: each line's Arabic is shaped into its contextual forms
// (u_shapeArabic) and the line is put in display order (ubidi), left to
// right.  Each write is taken line by line as it comes.
#include <cstdio>
#include <memory>
#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include "platform/cad/input/input.h"
#include "platform/cad/input/utf16.h"

namespace cad {

namespace {

Display current = Display::Logical;
int column = 0;

struct BidiCloser {
    void operator()(UBiDi *b) const { ubidi_close(b); }
};

// One line (no line feed) shaped and in display order; the logical text
// when ICU cannot do it.
std::string visual_line(std::string_view cp1256)
{
    const std::string logical = cp1256_to_utf8(cp1256);
    if (!has_arabic_letter(cp1256))
        return logical;
    const std::u16string text = to_utf16(logical);
    const int32_t n = static_cast<int32_t>(text.size());
    // Shaping never makes a text longer; lam-alef pairs become one
    // ligature.
    std::u16string shaped(text.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t shaped_length =
        u_shapeArabic(reinterpret_cast<const UChar *>(text.data()), n,
                      reinterpret_cast<UChar *>(shaped.data()), static_cast<int32_t>(shaped.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK |
                          U_SHAPE_TEXT_DIRECTION_LOGICAL,
                      &status);
    if (U_FAILURE(status))
        return logical;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(shaped_length, 0, &status));
    if (U_FAILURE(status))
        return logical;
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar *>(shaped.data()), shaped_length,
                  UBIDI_LTR, nullptr, &status);
    std::u16string ordered(static_cast<std::size_t>(shaped_length) + 1, u'\0');
    int32_t ordered_length = ubidi_writeReordered(
        bidi.get(), reinterpret_cast<UChar *>(ordered.data()),
        static_cast<int32_t>(ordered.size()), UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS,
        &status);
    if (U_FAILURE(status))
        return logical;
    ordered.resize(static_cast<std::size_t>(ordered_length));
    return to_utf8(ordered);
}

}  // namespace

void set_display(Display display) { current = display; }

Display display() { return current; }

std::string displayed_text(std::string_view cp1256)
{
    if (current == Display::Logical)
        return cp1256_to_utf8(cp1256);
    std::string out;
    while (!cp1256.empty()) {
        const std::size_t end = cp1256.find_first_of("\r\n");
        out += visual_line(cp1256.substr(0, end));
        if (end == std::string_view::npos)
            break;
        out += cp1256[end];
        cp1256.remove_prefix(end + 1);
    }
    return out;
}

void show_transcript(std::string_view cp1256)
{
    const std::string text = displayed_text(cp1256);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The terminal source writes out what is shown before it waits for a
    // key; every other reader does not wait, so what is shown goes at once.
    if (!dynamic_cast<TerminalSource *>(input_source()))
        std::fflush(stdout);
    const std::size_t line_start = text.find_last_of("\r\n");
    if (line_start == std::string::npos)
        column += text_columns(text);
    else
        column = text_columns(std::string_view(text).substr(line_start + 1));
}

int shown_column() { return column; }

}  // namespace cad
