// The term dictionary QXDICT.DBF: one record per meaning, the English term
// (upper case) in ENGLISH and one Arabic meaning (code page 1256) in
// ARABIC, ordered by the tag MAIN so that the meanings of a term follow one
// another in the order they were added.  The table is open between
// dictionary_open and dictionary_close.
#ifndef QX_DICTIONARY_DICTIONARY_TABLE_H
#define QX_DICTIONARY_DICTIONARY_TABLE_H

#include <cstddef>

constexpr std::size_t max_meanings = 5;
// A meaning as stored (the field is at most 29 characters wide), with room
// for the blank a two-word meaning puts after it.
constexpr std::size_t meaning_size = 31;

struct meaning_list {
    char meanings[max_meanings][meaning_size];  // trailing blanks removed
    short count;
};

int dictionary_open();
int dictionary_close();
bool dictionary_is_open();

// The n-th meaning (0 to 4) of a term (upper case, no trailing blanks) into
// out (at least 30 bytes), the ARABIC field as stored; RTERROR when the term
// has no n-th meaning.
int dictionary_lookup(const char *term, char *out, int n);
// Appends a record of the pair; RTERROR, touching nothing, when no table is
// open or the table takes no record.
int dictionary_add(const char *term, const char *meaning);
// Adds the term's meanings from index list->count up to index 4; RTNORM
// when the list then holds at least one.
int collect_meanings(const char *term, meaning_list *list);

void trim_trailing_blanks(char *text);

#endif
