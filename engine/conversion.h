// Conversion between Windows text (code page 1256, as typed and as shown in
// dialogs) and drawing text (Latin bytes and escape pairs of Arabic glyphs),
// with the joining forms, the lam-alef ligatures and the number runs.
// Every operation works in place on a NUL-terminated buffer and takes its
// work buffer from the host allocator; on failure it alerts and returns.
#ifndef QX_ENGINE_CONVERSION_H
#define QX_ENGINE_CONVERSION_H

// While set, to_windows_text leaves the keyboard layout alone.  The DTEXT
// typing loop sets it; the application clears it after every command.
extern bool keyboard_switch_suppressed;

// Windows text to drawing text.  The buffer must hold 2 * strlen(text) + 1.
// A DEL byte in Latin direction is written as "?": as itself it would open
// an escape pair.
void to_drawing_text(char *text);

// As to_drawing_text, but each character takes its direction from the
// matching element of mask, an existing drawing text; characters past the end
// of the mask are decided by their class and the keyboard.  Same buffer rule.
// A lam-alef ligature pair in the mask stands for both its characters.
void to_drawing_text_masked(char *text, const char *mask);

// As to_drawing_text, telling whether the conversion was done whole: false
// when the host had no memory for it (the alert has been shown and the text
// is left as the failure found it), so that a caller writes nothing.
bool to_drawing_text_checked(char *text);

// Drawing text to Windows text; never longer than the input.  Switches the
// keyboard to match the first element unless keyboard_switch_suppressed.
// A lone escape byte at the end is dropped; a glyph without a character
// reads back as "?".
void to_windows_text(char *text);

// As to_windows_text, telling whether the conversion was done whole (false:
// no memory, the alert shown, the text as the failure left it).
bool to_windows_text_checked(char *text);

// Writes src (base glyph codes) to dst with every glyph of an Arabic run
// replaced by its joining form; dst receives at most strlen(src) + 1 bytes
// (a lone escape byte at the end is dropped).  Codes that are already joined
// forms are kept and join nothing.
void shape_arabic_runs(char *dst, const unsigned char *src);

// Reverses every number run inside the Arabic runs of text, in place.
void reverse_number_runs(char *text);

unsigned char base_glyph(unsigned char glyph);
unsigned char direction_class(unsigned char ch);

#endif
