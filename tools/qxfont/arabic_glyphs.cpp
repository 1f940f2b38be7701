// Glyph codes to characters and joining forms (arabic_glyphs.h).
#include "tools/qxfont/arabic_glyphs.h"

#include "engine/glyph_tables.h"
#include "platform/win/code_page.h"

namespace qxfont {

namespace {

// The form a code in a row's slot is drawn in.
Form visual(Joining joining, Form slot)
{
    if (joining == Joining::dual || joining == Joining::transparent)
        return slot;
    if (joining == Joining::none)
        return Form::isolated;
    // Joins the letter before only: nothing follows it joined.
    return slot == Form::medial || slot == Form::final ? Form::final : Form::isolated;
}

template <class Row>
std::optional<Form> slot_of(const Row &row, unsigned char code)
{
    if (code == row.base)
        return Form::isolated;
    if (code == row.initial_form)
        return Form::initial;
    if (code == row.medial_form)
        return Form::medial;
    if (code == row.final_form)
        return Form::final;
    // The third code of a triple that the row does not write.
    if (code >= 130 && code < 244 && base_glyph_table[code] == row.base)
        return (code - 130) % 3 == 0 ? Form::medial : (code - 130) % 3 == 1 ? Form::initial : Form::final;
    return std::nullopt;
}

}  // namespace

unsigned char glyph_character_byte(unsigned char code)
{
    unsigned char base = base_glyph_table[code];
    return base < base_code_count ? glyph_char_table[base] : 0;
}

std::optional<GlyphMeaning> arabic_glyph_meaning(unsigned char code)
{
    for (const LigatureRow &row : ligature_rows)
        if (auto slot = slot_of(row, code))
            return GlyphMeaning{{win::cp1256_to_unicode(row.lam), win::cp1256_to_unicode(row.alef)},
                                visual(row.joining, *slot), GlyphMeaning::letter};
    // ALEF follows ALEF WITH HAMZA BELOW in the rows and shares its codes:
    // a code belongs to the row its base code reads back as.
    for (const LetterRow &row : letter_rows)
        if (auto slot = slot_of(row, code))
            if (glyph_char_table[base_glyph_table[code]] == row.code || row.joining == Joining::transparent)
                return GlyphMeaning{{win::cp1256_to_unicode(row.code)}, visual(row.joining, *slot),
                                    row.joining == Joining::transparent ? GlyphMeaning::mark
                                                                        : GlyphMeaning::letter};
    unsigned char base = base_glyph_table[code];
    if (base == 0 && code != 0)
        return std::nullopt;
    unsigned char byte = glyph_character_byte(code);
    char32_t ch = win::cp1256_to_unicode(byte);
    if (byte < 0x20)
        return GlyphMeaning{{ch}, Form::isolated, GlyphMeaning::blank};
    for (const LetterRow &row : letter_rows)
        if (row.code == byte)
            return GlyphMeaning{{ch}, Form::isolated,
                                row.joining == Joining::transparent ? GlyphMeaning::mark : GlyphMeaning::letter};
    if (byte == ' ')
        return GlyphMeaning{{ch}, Form::isolated, GlyphMeaning::blank};
    return GlyphMeaning{{ch}, Form::isolated, GlyphMeaning::other};
}

}  // namespace qxfont
