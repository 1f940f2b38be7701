// The terminal's keys: what the bytes of a raw terminal mean as one key,
// and the character a US key position gives under the active layout.
// F12 and Ctrl+] stand for Alt + right Shift, which a terminal cannot send.
#include "platform/cad/input/input.h"

#include "platform/win/win_state.h"

namespace cad {

std::string map_terminal_key(char us_key)
{
    const unsigned char c = static_cast<unsigned char>(us_key);
    if (c < 0x20 || c > 0x7E)
        return std::string(1, us_key);
    const uint32_t layout = win::active_layout(win::main_thread_id());
    if (layout == win::us_english_layout)
        return std::string(1, us_key);
    return win::layout_key_text(layout, us_key);
}

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char ctrl_c = 0x03;
constexpr unsigned char ctrl_d = 0x04;
constexpr unsigned char ctrl_close_bracket = 0x1D;

DecodedKey key(InputEvent e, std::size_t used)
{
    DecodedKey k;
    k.events.push_back(std::move(e));
    k.used = used;
    return k;
}

DecodedKey skip(std::size_t used)
{
    DecodedKey k;
    k.used = used;
    return k;
}

// The editing key a cursor key sequence names by its final byte (any
// parameters, such as a modifier, aside), or 0.
int cursor_key(char final)
{
    switch (final) {
    case 'A': return key_up;
    case 'B': return key_down;
    case 'C': return key_right;
    case 'D': return key_left;
    case 'H': return key_home;
    case 'F': return key_end;
    default: return 0;
    }
}

// The key of a "ESC [ N ~" sequence, or 0.
int tilde_key(std::string_view number)
{
    if (number == "1" || number == "7")
        return key_home;
    if (number == "4" || number == "8")
        return key_end;
    if (number == "3")
        return key_delete_forward;
    if (number == "11")
        return key_help;
    return 0;
}

// An escape sequence: CSI ("ESC [" parameters, final byte) or SS3
// ("ESC O" and one byte).  F12, F1 and the editing keys mean something
// here; other sequences (Insert, F2, ...) type nothing.
DecodedKey escape_sequence(std::string_view b, bool at_end)
{
    if (b.size() == 1)
        return at_end ? key(InputEvent::cancel(), 1) : skip(0);
    if (b[1] == 'O') {
        if (b.size() < 3)
            return at_end ? skip(b.size()) : skip(0);
        if (int k = b[2] == 'P' ? key_help : cursor_key(b[2]))
            return key(InputEvent::key(k), 3);
        return skip(3);
    }
    if (b[1] != '[')
        return key(InputEvent::cancel(), 1);  // Esc, then another key
    std::size_t i = 2;
    while (i < b.size() && !(static_cast<unsigned char>(b[i]) >= 0x40 &&
                             static_cast<unsigned char>(b[i]) <= 0x7E))
        ++i;
    if (i == b.size())
        return at_end ? skip(b.size()) : skip(0);
    const std::string_view parameters = b.substr(2, i - 2);
    if (b[i] == '~') {
        if (parameters == "24")
            return key(InputEvent::switch_layout(), i + 1);
        if (int k = tilde_key(parameters.substr(0, parameters.find(';'))))
            return key(InputEvent::key(k), i + 1);
    } else if (int k = cursor_key(b[i])) {
        return key(InputEvent::key(k), i + 1);
    }
    return skip(i + 1);
}

std::size_t utf8_length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 0;
    if (lead >= 0xC2)
        return 2;
    return 0;
}

}  // namespace

DecodedKey decode_terminal_key(std::string_view b, bool at_end)
{
    if (b.empty())
        return skip(0);
    const unsigned char c = static_cast<unsigned char>(b[0]);
    if (c == esc)
        return escape_sequence(b, at_end);
    if (c == ctrl_close_bracket)
        return key(InputEvent::switch_layout(), 1);
    if (c == ctrl_c)
        return key(InputEvent::cancel(), 1);
    if (c == ctrl_d) {
        DecodedKey k = skip(1);
        k.end_of_input = true;
        return k;
    }
    if (c == '\r' || c == '\n')
        return key(InputEvent::key(key_enter), 1);
    if (c == 0x7F || c == 0x08)
        return key(InputEvent::key(key_backspace), 1);
    if (c < 0x20)
        return key(InputEvent::key(c), 1);
    if (c < 0x80) {
        DecodedKey k = skip(1);
        for (char typed : map_terminal_key(static_cast<char>(c)))
            k.events.push_back(InputEvent::key(static_cast<unsigned char>(typed)));
        return k;
    }
    const std::size_t n = utf8_length(c);
    if (n == 0)
        return skip(1);  // not a UTF-8 lead byte
    if (b.size() < n)
        return at_end ? skip(b.size()) : skip(0);
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80)
            return skip(i);
    bool lossy = false;
    std::string byte = utf8_to_cp1256(b.substr(0, n), &lossy);
    if (lossy || byte.size() != 1)
        return skip(n);  // a character code page 1256 lacks types nothing
    return key(InputEvent::key(static_cast<unsigned char>(byte[0])), n);
}

}  // namespace cad
