// QXDICT: English TEXT entities translated into Arabic from the term
// dictionary, one text at a time in the dialog arabic_dictionary.
#ifndef QX_DICTIONARY_TRANSLATION_H
#define QX_DICTIONARY_TRANSLATION_H

#include <cstddef>

#include "dictionary/dictionary_table.h"
#include "host/ads.h"
#include "host/adsdlg.h"

// The texts still to be translated, and the one shown.
struct translation_state_t {
    ads_name selection;
    long count;
    long index;
    ads_name current;
};
extern translation_state_t translation_state;

// The meanings of the whole text or its first word, and of its second word.
extern meaning_list first_meanings;
extern meaning_list second_meanings;

// The meaning chosen or typed (code page 1256), read with a limit of 80
// characters, with room for its drawing-text form.
constexpr std::size_t meaning_limit = 80;
extern char meaning_buffer[2 * meaning_limit + 1];
// The term add_word reads from `found`, limit 30.
constexpr std::size_t term_limit = 30;
extern char term_buffer[40];

// Closing statuses of the dialog besides accept (1) and cancel (0).
constexpr int replace_status = 10;
constexpr int append_status = 11;

// Shows the text at translation_state.index and its meanings.
int load_current_text(ads_hdlg dialog);

// Puts the drawing-text meaning into group 1 of the text's list and moves
// its insertion point (and alignment point where it counts) for a replace
// (10) or an append (11); false when the meaning cannot be copied.
bool place_translation(struct resbuf *list, const char *meaning, int status);

// A character that Windows calls a letter and that is not a to z or A to Z.
bool has_non_latin_letter(const char *text);

// The dialog's actions.
void arabic_list_action(ads_callback_packet *packet);
void replace_action(ads_callback_packet *packet);
void append_action(ads_callback_packet *packet);
void add_word_action(ads_callback_packet *packet);
void next_text_action(ads_callback_packet *packet);
void previous_text_action(ads_callback_packet *packet);

#endif
