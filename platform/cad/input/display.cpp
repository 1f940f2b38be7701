// The transcript as a terminal shows it.  The host works in code page 1256
// and writes its transcript in logical order; a terminal gets UTF-8.  A
// terminal without bidirectional display shows Arabic as it comes, left to
// right and unjoined, so the visual display does what such a terminal
// does not: each line's Arabic is shaped into its contextual forms
// (u_shapeArabic) and the line is put in display order (ubidi), left to
// right.  Each write is taken line by line as it comes; at a terminal, a
// write that goes on with a line holding Arabic (DTEXT echoes each key
// alone) writes the whole line again, so that it is shaped and ordered as
// one.
#include <cstdio>
#include <memory>
#include <sys/ioctl.h>
#include <unicode/ubidi.h>
#include <unistd.h>
#include <unicode/ushape.h>

#include "platform/cad/input/input.h"
#include "platform/cad/input/utf16.h"

namespace cad {

namespace {

Display current = Display::Logical;
int column = 0;
// The line the output ends in, as the transcript holds it (the visual
// display at a terminal writes it whole again when it goes on).
std::string line_so_far;

bool redraws_lines()
{
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return current == Display::Visual && terminal;
}

// From where the output ends back to the start of its line, the rows the
// line wrapped onto included.  The cursor of a line that fills its last
// row waits at the margin, on that row.
std::string back_to_line_start()
{
    winsize size{};
    const int width = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
    const int rows = width > 0 && column > 0 ? (column - 1) / width : 0;
    return (rows > 0 ? "\x1b[" + std::to_string(rows) + "A" : std::string()) + "\r";
}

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

namespace {

// The column the output ends in after `shown` is written.
void advance_column(std::string_view shown)
{
    const std::size_t line_start = shown.find_last_of("\r\n");
    if (line_start == std::string_view::npos)
        column += text_columns(shown);
    else
        column = text_columns(shown.substr(line_start + 1));
}

// The text to write for transcript bytes at a terminal of the visual
// display: when they go on with a line that holds Arabic, that whole line
// again from its start, then the rest as it comes.
std::string redrawn(std::string_view cp1256)
{
    const std::size_t line_end = cp1256.find_first_of("\r\n");
    const std::string_view more = cp1256.substr(0, line_end);
    const std::string line = std::string(line_so_far).append(more);
    if (line_end == std::string_view::npos)
        line_so_far = line;
    else
        line_so_far.assign(cp1256.substr(cp1256.find_last_of("\r\n") + 1));
    if (line.size() == more.size() || more.empty() || !has_arabic_letter(line)) {
        std::string text = displayed_text(cp1256);
        advance_column(text);
        return text;
    }
    std::string text = back_to_line_start() + "\x1b[J";
    const std::string shown = visual_line(line);
    column = 0;
    advance_column(shown);
    text += shown;
    if (line_end != std::string_view::npos) {
        const std::string after = displayed_text(cp1256.substr(line_end));
        advance_column(after);
        text += after;
    }
    return text;
}

}  // namespace

void show_transcript(std::string_view cp1256)
{
    std::string text;
    if (redraws_lines()) {
        text = redrawn(cp1256);
    } else {
        text = displayed_text(cp1256);
        advance_column(text);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The terminal source writes out what is shown before it waits for a
    // key; every other reader does not wait, so what is shown goes at once.
    if (!dynamic_cast<TerminalSource *>(input_source()))
        std::fflush(stdout);
}

int shown_column() { return column; }

void replace_shown_line(std::string_view cp1256)
{
    line_so_far.assign(cp1256);
    column = 0;
    advance_column(displayed_text(cp1256));
}

}  // namespace cad
