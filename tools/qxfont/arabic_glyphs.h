// What each glyph code of the Qalamix Arabic fonts stands for, taken from
// the engine's glyph tables: the letter rows give the letters' and lam-alef
// ligatures' four codes; the other codes read back, through their base code,
// as a character of code page 1256.  The joining form a code is drawn in is
// the form it takes in a run: the initial slot of a letter that joins only
// the letter before it stands where nothing joins it, so it is drawn
// isolated, and its medial slot as its final form.
#ifndef QX_TOOLS_QXFONT_ARABIC_GLYPHS_H
#define QX_TOOLS_QXFONT_ARABIC_GLYPHS_H

#include <optional>
#include <string>

namespace qxfont {

enum class Form { isolated, initial, medial, final };

struct GlyphMeaning {
    std::u32string chars;  // one character, or lam and alef of a ligature
    Form form = Form::isolated;
    enum Kind { letter, mark, other, blank } kind = other;
};

// Nothing for codes that stand for no character.
std::optional<GlyphMeaning> arabic_glyph_meaning(unsigned char code);

// The character a base code reads back as, in code page 1256.
unsigned char glyph_character_byte(unsigned char code);

}  // namespace qxfont

#endif
