// Small byte-string helpers: the base name of a font file, cut copies, the
// Latin letter test and names compared without regard to case.
#include "engine/text_helpers.h"

#include <cstring>

void font_base_name(char *dst, const char *src)
{
    // The folder ends at the last backslash; failing that the last slash;
    // failing that the drive's colon.
    const char *name = std::strrchr(src, '\\');
    if (!name)
        name = std::strrchr(src, '/');
    if (!name)
        name = std::strrchr(src, ':');
    name = name ? name + 1 : src;
    while (*name == '.')
        ++name;
    // Copying forwards is safe when dst is src: name never lies before dst.
    while (*name && *name != '.')
        *dst++ = *name++;
    *dst = '\0';
}

void copy_text(char *dst, std::size_t size, const char *src)
{
    std::size_t n = 0;
    while (n + 1 < size && src[n])
        ++n;
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

int is_latin_letter(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

namespace {
unsigned char upper_latin(unsigned char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }
}  // namespace

bool same_name_ignoring_case(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        unsigned char x = upper_latin(static_cast<unsigned char>(*a));
        if (x != upper_latin(static_cast<unsigned char>(*b)))
            return false;
        if (x == 0)
            return true;
    }
}
