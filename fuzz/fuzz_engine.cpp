// The text engine's conversions over any bytes, each in a buffer of exactly
// the size it is promised, so that the sanitizers see a write or read past
// it: Windows text to drawing text (plain and with a mask), drawing text
// back, the joining pass, number runs and font base names.  The first byte
// chooses the keyboard and the direction of neutral characters.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "platform/cad/core/host_state.h"
#include "platform/win/win_state.h"

namespace {

HKL layout_handle(std::uint32_t value) { return reinterpret_cast<HKL>(static_cast<std::uintptr_t>(value)); }

// A NUL-terminated copy of text in a buffer of room bytes (room > size).
std::vector<char> buffer(std::string_view text, std::size_t room)
{
    std::vector<char> b(room, '\0');
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    win::reset();
    cad::alloc_reset();
    cad::transcript().clear();
    latin_layout = layout_handle(win::us_english_layout);
    arabic_layout = layout_handle(win::arabic_101_layout);
    const unsigned char choice = data[0];
    win::set_active_layout(win::main_thread_id(), choice & 1 ? win::arabic_101_layout : win::us_english_layout);
    neutral_direction = static_cast<unsigned char>(1 + (choice >> 1) % 3);
    keyboard_switch_suppressed = (choice & 8) != 0;
    std::string_view rest = qx_fuzz::text_of(data + 1, size - 1);
    // The text up to its first NUL; a mask (a drawing text) after it.
    std::string_view text = rest.substr(0, rest.find('\0'));
    std::string_view mask = text.size() < rest.size() ? rest.substr(text.size() + 1) : std::string_view{};
    mask = mask.substr(0, mask.find('\0'));

    std::vector<char> drawing = buffer(text, 2 * text.size() + 1);
    to_drawing_text(drawing.data());
    std::vector<char> masked = buffer(text, 2 * text.size() + 1);
    std::vector<char> mask_copy = buffer(mask, mask.size() + 1);
    to_drawing_text_masked(masked.data(), mask_copy.data());

    std::vector<char> windows = buffer(text, text.size() + 1);
    to_windows_text(windows.data());
    // Drawing text made here goes back to no more than its own length.
    std::size_t made = std::strlen(drawing.data());
    std::vector<char> back = buffer(std::string_view(drawing.data(), made), made + 1);
    to_windows_text(back.data());

    std::vector<char> shaped(text.size() + 1, '\0');
    std::vector<unsigned char> source(text.begin(), text.end());
    source.push_back(0);
    shape_arabic_runs(shaped.data(), source.data());

    std::vector<char> runs = buffer(text, text.size() + 1);
    reverse_number_runs(runs.data());
    std::vector<char> base(text.size() + 1, '\0');
    font_base_name(base.data(), std::string(text).c_str());
    return 0;
}
