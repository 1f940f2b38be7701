// The dialog arabic_dictionary: the current text and its meanings, and the
// actions of its tiles.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "dictionary/translation.h"
#include "engine/text_helpers.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "platform/win/win32.h"

translation_state_t translation_state;
meaning_list first_meanings;
meaning_list second_meanings;
char meaning_buffer[2 * meaning_limit + 1];
char term_buffer[40];

namespace {

constexpr std::size_t longest_text = 25;

void show_error(ads_hdlg dialog, const char *message, const char *focus)
{
    ads_set_tile(dialog, "error", message);
    if (focus)
        ads_mode_tile(dialog, focus, MODE_SETFOCUS);
}

void upper_case(char *text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

// a followed by b into out, cut to its size.
void join(char *out, std::size_t size, const char *a, const char *b = "")
{
    std::size_t n = strnlen(a, size - 1);
    std::memcpy(out, a, n);
    std::size_t m = strnlen(b, size - 1 - n);
    std::memcpy(out + n, b, m);
    out[n + m] = '\0';
}

void empty_list(ads_hdlg dialog)
{
    ads_start_list(dialog, "arabic_list", LIST_NEW, 0);
    ads_end_list();
}

// The meaning of list item k: with both lists, the second word's meaning
// (k mod m, with its blank) before the first word's (k div m).
void meaning_of_item(long k)
{
    meaning_buffer[0] = '\0';
    const meaning_list &a = first_meanings, &b = second_meanings;
    if (k < 0)
        return;
    if (a.count > 0 && b.count > 0) {
        if (k < long(a.count) * b.count)
            join(meaning_buffer, sizeof meaning_buffer, b.meanings[k % b.count], a.meanings[k / b.count]);
    } else if (a.count > 0 && k < a.count) {
        join(meaning_buffer, sizeof meaning_buffer, a.meanings[k]);
    } else if (b.count > 0 && k < b.count) {
        join(meaning_buffer, sizeof meaning_buffer, b.meanings[k]);
    }
}

void fill_list(ads_hdlg dialog)
{
    meaning_list &a = first_meanings, &b = second_meanings;
    ads_start_list(dialog, "arabic_list", LIST_NEW, 0);
    char item[2 * meaning_size];
    if (a.count > 0 && b.count > 0) {
        for (short j = 0; j < b.count; ++j)
            std::strcat(b.meanings[j], " ");  // a slot has room for it
        for (short i = 0; i < a.count; ++i)
            for (short j = 0; j < b.count; ++j) {
                join(item, sizeof item, b.meanings[j], a.meanings[i]);
                ads_add_list(item);
            }
    } else {
        const meaning_list &only = a.count > 0 ? a : b;
        for (short i = 0; i < only.count; ++i)
            ads_add_list(only.meanings[i]);
    }
    ads_end_list();
    meaning_of_item(0);
}

bool read_tile(ads_hdlg dialog, const char *key, char *out, std::size_t limit)
{
    out[0] = '\0';
    return ads_get_tile(dialog, key, out, static_cast<int>(limit + 1)) == RTNORM;
}

// Replace and append close the dialog on a meaning that holds Arabic.
void close_with_meaning(ads_callback_packet *packet, int status)
{
    if (packet->reason != CBR_SELECT)
        return;
    read_tile(packet->dialog, "meaning", meaning_buffer, meaning_limit);
    if (meaning_buffer[0] == '\0')
        show_error(packet->dialog, "Null entry in edit box.", "meaning");
    else if (!has_non_latin_letter(meaning_buffer))
        show_error(packet->dialog, "The Meaning is not Arabic.", "meaning");
    else
        ads_done_dialog(packet->dialog, status);
}

}  // namespace

bool has_non_latin_letter(const char *text)
{
    for (; *text; ++text)
        if (IsCharAlphaA(*text) && !is_latin_letter(static_cast<unsigned char>(*text)))
            return true;
    return false;
}

int load_current_text(ads_hdlg dialog)
{
    first_meanings.count = second_meanings.count = 0;
    translation_state_t &t = translation_state;
    ListOwner list;
    if (ads_ssname(t.selection, t.index, t.current) == RTNORM)
        list.reset(ads_entget(t.current));
    if (!list) {
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
        return RTERROR;
    }
    resbuf *group = find_group_code(list.get(), 1);
    if (!group || !group->resval.rstring) {
        ads_printf("\nError in entity list.");
        return RTERROR;
    }
    char *text = group->resval.rstring;
    ads_set_tile(dialog, "found", text);
    ads_set_tile(dialog, "meaning", "");
    meaning_buffer[0] = '\0';
    trim_trailing_blanks(text);
    if (std::strlen(text) > longest_text) {
        empty_list(dialog);
        show_error(dialog, "Found text is longer than 25 characters.", "found");
        return RTNORM;
    }
    upper_case(text);
    collect_meanings(text, &first_meanings);
    if (first_meanings.count == 0) {
        // A two-word text: each word on its own.
        char words[2][longest_text + 1];
        int n = 0;
        for (const char *p = text; *p;) {
            while (*p == ' ')
                ++p;
            if (!*p)
                break;
            std::size_t length = std::strcspn(p, " ");
            if (n < 2) {
                std::size_t kept = std::min(length, longest_text);
                std::memcpy(words[n], p, kept);
                words[n][kept] = '\0';
            }
            ++n;
            p += length;
        }
        if (n == 2) {
            collect_meanings(words[0], &first_meanings);
            collect_meanings(words[1], &second_meanings);
        }
        if (first_meanings.count == 0 && second_meanings.count == 0) {
            empty_list(dialog);
            show_error(dialog, "No meaning found in dictionary.", nullptr);
            return RTNORM;
        }
    }
    ads_set_tile(dialog, "error", "");
    fill_list(dialog);
    ads_set_tile(dialog, "meaning", meaning_buffer);
    return RTNORM;
}

void arabic_list_action(ads_callback_packet *packet)
{
    meaning_of_item(packet->value ? std::strtol(packet->value, nullptr, 10) : -1);
    ads_set_tile(packet->dialog, "meaning", meaning_buffer);
}

void replace_action(ads_callback_packet *packet) { close_with_meaning(packet, replace_status); }

void append_action(ads_callback_packet *packet) { close_with_meaning(packet, append_status); }

void add_word_action(ads_callback_packet *packet)
{
    if (packet->reason != CBR_SELECT)
        return;
    ads_hdlg dialog = packet->dialog;
    read_tile(dialog, "meaning", meaning_buffer, term_limit);
    if (meaning_buffer[0] == '\0')
        return show_error(dialog, "Null entry in edit box.", "meaning");
    if (std::strlen(meaning_buffer) > longest_text)
        return show_error(dialog, "Meaning cannot exceed 25 characters.", "meaning");
    if (!has_non_latin_letter(meaning_buffer))
        return show_error(dialog, "The Meaning is not Arabic.", "meaning");
    read_tile(dialog, "found", term_buffer, term_limit);
    if (term_buffer[0] == '\0')
        return show_error(dialog, "Null entry in edit box.", "found");
    if (std::strlen(term_buffer) > longest_text)
        return show_error(dialog, "Found text cannot exceed 25 characters.", "found");
    if (has_non_latin_letter(term_buffer))
        return show_error(dialog, "Found text cannot be Arabic.", "found");
    upper_case(term_buffer);
    trim_trailing_blanks(term_buffer);
    trim_trailing_blanks(meaning_buffer);
    if (term_buffer[0] == '\0')  // blanks only: no term to file it under
        return show_error(dialog, "Null entry in edit box.", "found");

    for (int k = 0; k < static_cast<int>(max_meanings); ++k) {
        char stored[meaning_size];
        if (dictionary_lookup(term_buffer, stored, k) == RTNORM) {
            trim_trailing_blanks(stored);
            if (strcasecmp(stored, meaning_buffer) == 0)
                return show_error(dialog, "Meaning already exists.", "meaning");
            continue;
        }
        if (dictionary_add(term_buffer, meaning_buffer) != RTNORM)
            return show_error(dialog,
                              dictionary_is_open() ? "The dictionary cannot take the term."
                                                   : "The dictionary is not open; nothing was added.",
                              nullptr);
        load_current_text(dialog);
        return;
    }
    show_error(dialog, "Cannot add more than 5 meanings.", nullptr);
}

void next_text_action(ads_callback_packet *packet)
{
    translation_state_t &t = translation_state;
    ++t.index;
    if (t.index >= t.count - 1)
        ads_mode_tile(packet->dialog, "nextext", MODE_DISABLE);
    if (t.index == 1)
        ads_mode_tile(packet->dialog, "prevtext", MODE_ENABLE);
    load_current_text(packet->dialog);
}

void previous_text_action(ads_callback_packet *packet)
{
    translation_state_t &t = translation_state;
    --t.index;
    if (t.index <= 0)
        ads_mode_tile(packet->dialog, "prevtext", MODE_DISABLE);
    if (t.count - t.index == 2)
        ads_mode_tile(packet->dialog, "nextext", MODE_ENABLE);
    load_current_text(packet->dialog);
}
