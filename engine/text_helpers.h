// Small byte-string helpers shared by the whole application.
#ifndef QX_ENGINE_TEXT_HELPERS_H
#define QX_ENGINE_TEXT_HELPERS_H

#include <cstddef>

// The base name of a font file name: no folder (after the last backslash, or
// slash, or colon), no extension (the first run without a dot, leading dots
// skipped).  dst may be src; it needs strlen(src) + 1 bytes.
void font_base_name(char *dst, const char *src);

// Copies src into dst of size bytes (size > 0), cut to size - 1 bytes.
void copy_text(char *dst, std::size_t size, const char *src);

// 1 for A-Z and a-z, else 0.
int is_latin_letter(unsigned char ch);

// Whether two names are the same, Latin letters compared without regard to
// case ("mtext" is "MTEXT"; other bytes must be equal).
bool same_name_ignoring_case(const char *a, const char *b);

#endif
