// Windows text to drawing text.  Each character takes a direction; a Latin
// one stays a single byte, an Arabic one becomes an escape pair with its base
// glyph (a lam and the alef after it become one ligature).  Each glyph then
// takes the joining form its neighbours call for, exactly as
// shape_arabic_runs would give it, and number runs are reversed for drawing.
//
// Encoding and joining are done in one pass: a glyph's form depends on the
// glyph after it, so each glyph stays pending until the next element is
// written.  The masked conversion decides every character's direction on its
// own and so runs one loop without a branch on the direction; the plain one
// carries the direction along and runs a tight loop per stretch of one
// direction.
#include <array>
#include <cstring>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "engine/shape_tables.h"
#include "engine/work_buffer.h"

namespace {

constexpr unsigned char lam_glyph = 103;
constexpr unsigned char full_stop = 0x2E;
// Stands for "no glyph pending": breaks on both sides, like the start of a run.
constexpr unsigned char no_glyph = ' ';

// A Latin-direction byte is written as itself, except the escape byte,
// which would open a pair and swallow the character after it.
constexpr std::array<unsigned char, 256> make_latin_bytes()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<unsigned char>(b);
    t[escape_byte] = '?';
    return t;
}
constexpr auto latin_bytes = make_latin_bytes();

// The ligature a LAM pair becomes when this byte follows it, or 0.
constexpr std::array<unsigned char, 256> make_ligature_after_lam()
{
    std::array<unsigned char, 256> t{};
    for (const LigatureRow &row : ligature_rows) {
        t[row.alef] = row.base;
        if (row.other_alef)
            t[row.other_alef] = row.base;
    }
    return t;
}
constexpr auto ligature_after_lam = make_ligature_after_lam();

constexpr bool is_digit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

// The glyph the byte is written as in Arabic direction; a full stop right
// after a digit is a decimal point.
inline unsigned char arabic_glyph(unsigned char ch, bool after_digit)
{
    unsigned char index = (ch == full_stop && after_digit) ? decimal_point_index : ch;
    return cp1256_glyph_table[index];
}

// Writes text[0..n) to out, each character in the direction direction_of(i,
// ch) gives it, joined and terminated.  direction_of is inlined: no call per
// byte.
template <class DirectionOf>
void encode_and_join(const unsigned char *text, std::size_t n, unsigned char *out,
                     DirectionOf direction_of)
{
    const ShapeTables &shape = shape_tables;
    unsigned char sink = 0;              // where a glyph resolved already is rewritten
    unsigned char *pending = &sink;      // the glyph byte whose form is still open
    unsigned char pending_glyph = no_glyph;
    unsigned pending_breaks_after = 1;   // 1: the glyph before the pending one does not join it
    bool after_shadda = false;           // the last element is a shadda
    bool after_lam = false;              // the last element is the pair of a LAM
    bool after_digit = false;

    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ch = text[i];
        bool arabic = direction_of(i, ch) != 1;
        unsigned char glyph = arabic_glyph(ch, after_digit);
        after_digit = is_digit(ch);

        if (arabic && (glyph == shadda_glyph || (after_lam && ligature_after_lam[ch]))) {
            if (glyph != shadda_glyph) {
                // LAM then alef: the pending lam becomes the ligature.
                pending_glyph = ligature_after_lam[ch];
                after_lam = false;
                continue;
            }
            // Joining looks through one shadda; a second one is itself the
            // glyph after the pending one.
            if (after_shadda) {
                *pending = shape.form[shape.breaks_before[shadda_glyph] + 2 * pending_breaks_after]
                                     [pending_glyph];
                pending = &sink;
            }
            out[0] = escape_byte;
            out[1] = shadda_glyph;
            out += 2;
            after_shadda = true;
            after_lam = false;
            continue;
        }

        // This element decides the form of the pending glyph: a Latin byte
        // ends the run, a glyph takes a connection or not.
        unsigned breaks_before = arabic ? shape.breaks_before[glyph] : 1;
        *pending = shape.form[breaks_before + 2 * pending_breaks_after][pending_glyph];

        unsigned next_breaks_after = shape.breaks_after[pending_glyph];
        pending_breaks_after = arabic ? next_breaks_after : 1;
        pending_glyph = arabic ? glyph : no_glyph;
        pending = arabic ? out + 1 : &sink;
        out[0] = arabic ? escape_byte : latin_bytes[ch];
        out[1] = glyph;
        out += arabic ? 2 : 1;
        after_lam = arabic && glyph == lam_glyph;
        after_shadda = false;
    }
    *pending = shape.form[1 + 2 * pending_breaks_after][pending_glyph];
    *out = 0;
}

// The same for to_drawing_text, where a direction lasts from one strong
// character to the next: the text is taken in stretches, a Latin stretch
// (up to the next Arabic letter) copied byte by byte, an Arabic stretch (up
// to the next Latin letter) written as joined pairs.  Each inner loop runs
// without a mispredicted branch until its stretch ends.
constexpr unsigned char continues_latin = 1;   // class 1 or 3: stays in a Latin stretch
constexpr unsigned char continues_arabic = 2;  // class 2 or 3: stays in an Arabic stretch
constexpr unsigned char special_always = 4;    // shadda, full stop
constexpr unsigned char special_alef = 8;      // joins a LAM before it

// The forms as one table: index v * 256 + glyph, v = breaks before (of the
// glyph after) + 2 * breaks after (of the glyph before).
constexpr std::array<unsigned char, 4 * 256> make_flat_forms()
{
    std::array<unsigned char, 4 * 256> t{};
    for (int v = 0; v < 4; ++v)
        for (int g = 0; g < 256; ++g)
            t[v * 256 + g] = shape_tables.form[v][g];
    return t;
}
constexpr auto flat_forms = make_flat_forms();

// Per byte, all a stretch loop needs, with the joining flags already scaled
// to their place in the form index.  The terminator continues no stretch,
// so the loops need no length check.
struct ByteInfo {
    unsigned short breaks_before;  // 256 or 0
    unsigned short after;          // 512 * breaks after, and the special flags of the next byte
    unsigned char glyph, flags;
};
constexpr unsigned breaks_after_bit = 512;

constexpr ByteInfo info_for_glyph(unsigned char g, unsigned char flags)
{
    unsigned special_next = g == lam_glyph ? special_always | special_alef : special_always;
    return {static_cast<unsigned short>(shape_tables.breaks_before[g] * 256),
            static_cast<unsigned short>(shape_tables.breaks_after[g] * breaks_after_bit | special_next), g,
            flags};
}

constexpr std::array<ByteInfo, 256> make_byte_info()
{
    std::array<ByteInfo, 256> t{};
    for (int b = 0; b < 256; ++b) {
        unsigned char g = cp1256_glyph_table[b];
        unsigned char flags = 0;
        if (b != 0) {
            if (direction_class_table[b] != 2)
                flags |= continues_latin;
            if (direction_class_table[b] != 1)
                flags |= continues_arabic;
        }
        if (b == full_stop || g == shadda_glyph)
            flags |= special_always;
        if (ligature_after_lam[b])
            flags |= special_alef;
        t[b] = info_for_glyph(g, flags);
    }
    return t;
}
constexpr auto byte_info = make_byte_info();
constexpr ByteInfo decimal_point_info =
    info_for_glyph(cp1256_glyph_table[decimal_point_index], continues_arabic);

// Returns the end of what it wrote (the terminator).
unsigned char *encode_and_join_carried(const unsigned char *text, unsigned char *out, int direction)
{
    const unsigned char *const begin = text;
    const unsigned char *p = text;
    bool latin = direction == 1;
    while (*p) {
        if (latin) {
            // Latin letters and neutrals, up to the next Arabic letter.
            while (byte_info[*p].flags & continues_latin)
                *out++ = latin_bytes[*p++];
            latin = false;
            continue;
        }
        // The pending glyph's form index lacks only the breaks-before flag
        // of the glyph after it.  state holds the breaks-after flag of the
        // pending glyph, which the glyph after it will see, and the special
        // flags that matter for the next byte.  Until a glyph is written,
        // the pending slot is where the next byte goes, so resolving it is
        // harmless.
        unsigned char *pending = out;
        unsigned pending_index = 2 * 256 + no_glyph;
        unsigned state = breaks_after_bit | special_always;
        for (;;) {
            unsigned char ch = *p;
            ByteInfo info = byte_info[ch];
            if ((info.flags & (continues_arabic | (state & 0xFF))) != continues_arabic) {
                if (!(info.flags & continues_arabic))
                    break;
                if (info.flags & state & special_alef) {  // LAM then alef: the ligature
                    unsigned char ligature = ligature_after_lam[ch];
                    pending_index = (pending_index & ~0xFFu) + ligature;
                    state = shape_tables.breaks_after[ligature] * breaks_after_bit | special_always;
                    ++p;
                    continue;
                }
                if (info.glyph == shadda_glyph) {
                    // Joining looks through the shadda to the glyph after
                    // it, which is known already: the next byte, if it
                    // stays in this stretch.  The shadda itself is always
                    // 124 and leaves the joining state as it was.
                    const ByteInfo &after = byte_info[p[1]];
                    unsigned breaks_before = (after.flags & continues_arabic) ? after.breaks_before : 256;
                    *pending = flat_forms[pending_index + breaks_before];
                    pending = out + 1;
                    pending_index = shadda_glyph;
                    state = (state & breaks_after_bit) | special_always;
                    out[0] = escape_byte;
                    out[1] = shadda_glyph;
                    out += 2;
                    ++p;
                    continue;
                }
                if (p > begin && is_digit(p[-1]))  // a decimal point
                    info = decimal_point_info;
            }
            *pending = flat_forms[pending_index + info.breaks_before];
            pending_index = (state & breaks_after_bit) + info.glyph;
            state = info.after;
            pending = out + 1;
            out[0] = escape_byte;
            out[1] = info.glyph;
            out += 2;
            ++p;
        }
        *pending = flat_forms[pending_index + 256];
        latin = true;
    }
    *out = 0;
    return out;
}

// A mask pair holding a lam-alef ligature stands for two characters.
constexpr std::array<bool, 256> make_ligature_glyphs()
{
    std::array<bool, 256> t{};
    for (int g = 0; g < 256; ++g)
        for (const LigatureRow &row : ligature_rows)
            if (base_glyph_table[g] == row.base)
                t[g] = true;
    return t;
}
constexpr auto is_ligature_glyph = make_ligature_glyphs();

// The joined text goes back into the caller's buffer with its number runs
// in drawing order.
bool finish(char *text, const HostBuffer &work, std::size_t length)
{
    std::memcpy(text, work.get(), length + 1);
    return reverse_number_runs_checked(text, length);
}

}  // namespace

void to_drawing_text(char *text) { to_drawing_text_checked(text); }

bool to_drawing_text_checked(char *text)
{
    std::size_t n = std::strlen(text);
    int direction = neutral_direction == 3 ? current_keyboard_direction() : neutral_direction;
    HostBuffer work(2 * n + 10);
    if (!work_buffer_ready(work))
        return false;
    // A neutral takes the direction of the last strong character before it,
    // or the starting direction when there is none.
    unsigned char *end =
        encode_and_join_carried(reinterpret_cast<const unsigned char *>(text), bytes(work), direction);
    return finish(text, work, static_cast<std::size_t>(end - bytes(work)));
}

void to_drawing_text_masked(char *text, const char *mask)
{
    std::size_t n = std::strlen(text);
    std::size_t m = std::strlen(mask);
    HostBuffer work(2 * n + 10);
    if (!work_buffer_ready(work))
        return;
    const auto *mk = reinterpret_cast<const unsigned char *>(mask);
    std::size_t j = 0;            // position in the mask
    bool second_of_pair = false;  // the alef of a ligature the mask holds as one pair
    int keyboard = 0;             // asked once, when first needed
    encode_and_join(reinterpret_cast<const unsigned char *>(text), n, bytes(work),
                    [&](std::size_t, unsigned char ch) {
                        if (second_of_pair) {
                            second_of_pair = false;
                            return 2;
                        }
                        if (j < m) {
                            if (mk[j] != escape_byte) {
                                j += 1;
                                return 1;
                            }
                            if (mk[j + 1] == 0) {  // a lone escape byte ends the mask
                                j += 1;
                                return 2;
                            }
                            second_of_pair = is_ligature_glyph[mk[j + 1]];
                            j += 2;
                            return 2;
                        }
                        int direction = direction_class_table[ch];
                        if (direction == 3) {
                            if (keyboard == 0)
                                keyboard = current_keyboard_direction();
                            direction = keyboard;
                        }
                        return direction;
                    });
    finish(text, work, std::strlen(work.get()));
}
