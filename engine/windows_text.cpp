// Drawing text back to Windows text, as it is shown for editing: number runs
// return to reading order, every escape pair becomes the character of its
// glyph's letter (a ligature its lam and alef), and the keyboard is switched
// to the direction the text begins with.
#include <array>
#include <cstring>

#include "engine/conversion.h"
#include "engine/glyph_tables.h"
#include "engine/keyboard.h"
#include "engine/work_buffer.h"

bool keyboard_switch_suppressed = false;

namespace {

// What an element reads back as, indexed by 256 * (element is a pair) +
// its byte (a Latin byte, or the pair's glyph): the character, and the alef
// that follows the lam of a ligature or 0.  A glyph without a letter reads
// back as "?", so that it cannot end the text early.
struct Reading {
    std::array<unsigned char, 512> character{};
    std::array<unsigned char, 512> alef{};
};

constexpr Reading make_reading()
{
    Reading t;
    for (int b = 0; b < 256; ++b) {
        t.character[b] = static_cast<unsigned char>(b);
        unsigned char base = base_glyph_table[b];
        t.character[256 + b] = base == 0 ? '?' : glyph_char_table[base];
        for (const LigatureRow &row : ligature_rows)
            if (base == row.base)
                t.alef[256 + b] = row.alef;
    }
    return t;
}
constexpr Reading reading = make_reading();

}  // namespace

void to_windows_text(char *text) { to_windows_text_checked(text); }

bool to_windows_text_checked(char *text)
{
    if (!reverse_number_runs_checked(text))
        return false;
    std::size_t n = std::strlen(text);
    HostBuffer work(n + 1);
    if (!work_buffer_ready(work))
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    if (!keyboard_switch_suppressed)
        switch_keyboard(p[0] == escape_byte && p[1] != 0 ? 2 : 1);
    // Byte by byte, knowing whether the byte before opened a pair: stepping
    // element by element would make every step wait for the byte that says
    // how long the element is.  An escape byte gives no output; the glyph
    // after it gives its character; a Latin byte itself.  A lone escape
    // byte at the end thus gives nothing.
    unsigned char *out = bytes(work);
    unsigned opener = 0;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned c = p[i];
        unsigned glyph = opener;
        opener = (c == escape_byte) & (glyph ^ 1u);
        unsigned index = glyph * 256 + c;
        unsigned char alef = reading.alef[index];
        out[0] = reading.character[index];
        out[1] = alef;
        out += opener ? 0 : 1 + (alef != 0);
    }
    *out++ = 0;
    std::memcpy(text, bytes(work), static_cast<std::size_t>(out - bytes(work)));
    return true;
}
