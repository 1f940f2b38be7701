// The font list file over any bytes: the two lists read from the bytes and
// from the file alike, every field within its buffer; then a style's fonts
// added to the file, after which the lists read from the new file name
// both fonts and keep every entry they had, in their order.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/cad/core/host_state.h"
#include "styles/font_lines.h"
#include "styles/font_list.h"

namespace {

struct Entry {
    std::string description, file, slide;
    bool operator==(const Entry &) const = default;
};

// A list as strings, each field checked to end inside its buffer.
std::vector<Entry> entries(const font_list_entry *list, short count)
{
    std::vector<Entry> out;
    for (short i = 0; i < count; ++i) {
        const font_list_entry &e = list[i];
        QX_FUZZ_CHECK(strnlen(e.description, sizeof e.description) <= static_cast<std::size_t>(max_description),
                      "a description longer than the dialog shows");
        QX_FUZZ_CHECK(strnlen(e.file, sizeof e.file) < sizeof e.file, "a file name without its end");
        QX_FUZZ_CHECK(strnlen(e.slide, sizeof e.slide) < sizeof e.slide, "a slide spec without its end");
        out.push_back({e.description, e.file, e.slide});
    }
    return out;
}

// Whether every entry of before stands in after, in the same order.
bool kept_in_order(const std::vector<Entry> &before, const std::vector<Entry> &after)
{
    std::size_t at = 0;
    for (const Entry &e : after)
        if (at < before.size() && e == before[at])
            ++at;
    return at == before.size();
}

// The fonts a style may name: a big font by its file name or with a folder,
// a primary font by its base name, none at all.
const char *const kBigFonts[] = {"FZARAB.SHX", "C:\\ACAD\\FONTS\\FZBIG.SHX", "", "fonts/fzsub.shx"};
const char *const kPrimaryFonts[] = {"fzlatin", "FZLATIN.SHX", "", "D:FZMAIN"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    cad::alloc_reset();
    cad::transcript().clear();
    const char *bytes = reinterpret_cast<const char *>(data);
    // From the bytes.
    QX_FUZZ_CHECK(read_font_lists_from(bytes, size) == RTNORM, "the lists found no memory");
    const std::vector<Entry> arabic = entries(arabic_font_list, arabic_list_count);
    const std::vector<Entry> latin = entries(latin_font_list, latin_list_count);
    QX_FUZZ_CHECK(arabic.size() + latin.size() <= size / 2 + 1, "more entries than lines");

    // From the file, the same.
    std::string path = qx_fuzz::scratch_file("QALAMIX.INI", qx_fuzz::text_of(data, size));
    std::snprintf(font_list_path, sizeof font_list_path, "%s", path.c_str());
    QX_FUZZ_CHECK(read_font_lists() == RTNORM, "the file did not read");
    QX_FUZZ_CHECK(entries(arabic_font_list, arabic_list_count) == arabic, "the file reads another Arabic list");
    QX_FUZZ_CHECK(entries(latin_font_list, latin_list_count) == latin, "the file reads another Latin list");

    // A style's fonts added to the file.
    const unsigned choice = size > 0 ? data[0] : 0;
    std::snprintf(style_big_font, sizeof style_big_font, "%s", kBigFonts[choice % 4]);
    std::snprintf(style_primary_font, sizeof style_primary_font, "%s", kPrimaryFonts[choice / 4 % 4]);
    match_style_fonts();
    QX_FUZZ_CHECK(arabic_selection >= 0 && arabic_selection <= arabic_list_count, "an Arabic selection outside the list");
    QX_FUZZ_CHECK(latin_selection >= 0 && latin_selection <= latin_list_count, "a Latin selection outside the list");
    QX_FUZZ_CHECK(add_style_fonts_to_list() == RTNORM, "the fonts could not be added: " + cad::transcript().text());
    QX_FUZZ_CHECK(read_font_lists() == RTNORM, "the new file did not read");
    QX_FUZZ_CHECK(font_listed(style_big_font, arabic_section), "the big font is not listed after it was added");
    QX_FUZZ_CHECK(font_listed(style_primary_font, latin_section), "the primary font is not listed after it was added");
    const std::vector<Entry> arabic_after = entries(arabic_font_list, arabic_list_count);
    const std::vector<Entry> latin_after = entries(latin_font_list, latin_list_count);
    QX_FUZZ_CHECK(arabic.size() == max_font_list_entries || kept_in_order(arabic, arabic_after),
                  "an Arabic entry lost in the rewrite");
    QX_FUZZ_CHECK(latin.size() == max_font_list_entries || kept_in_order(latin, latin_after),
                  "a Latin entry lost in the rewrite");
    QX_FUZZ_CHECK(arabic_after.size() <= arabic.size() + 1 && latin_after.size() <= latin.size() + 1,
                  "more than one entry added to a list");
    free_font_lists();
    return 0;
}
