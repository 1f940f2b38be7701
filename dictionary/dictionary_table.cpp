// The dictionary table over the table kit (dictionary_table.h).
#include "dictionary/dictionary_table.h"

#include <cstring>
#include <strings.h>

#include "host/ads.h"
#include "platform/dbf/table_kit.h"

namespace {

CODE4 settings;
DATA4 *table = nullptr;
TAG4 *main_tag = nullptr;
FIELD4 *english_field = nullptr;
FIELD4 *arabic_field = nullptr;

constexpr std::size_t english_size = 32;
constexpr std::size_t arabic_size = 30;

// At most size - 1 bytes of the field's value, terminated.
void copy_field(FIELD4 *field, char *out, std::size_t size)
{
    const char *value = f4str(field);
    std::size_t n = strnlen(value, size - 1);
    std::memcpy(out, value, n);
    out[n] = '\0';
}

}  // namespace

void trim_trailing_blanks(char *text)
{
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}

int dictionary_open()
{
    if (table)
        dictionary_close();
    char path[ADS_MAX_PATH];
    if (ads_findfile("qxdict.dbf", path) != RTNORM) {
        ads_printf("\nQALAMIX: could not locate QXDICT.DBF");
        return RTERROR;
    }
    code4init(&settings);
    table = d4open(&settings, path);
    if (!table) {
        ads_printf("\nQALAMIX: could not open QXDICT.DBF, error #%d", settings.errorCode);
        code4initUndo(&settings);
        return RTERROR;
    }
    main_tag = d4tag(table, "MAIN");
    d4tagSelect(table, main_tag);
    d4top(table);
    english_field = d4field(table, "ENGLISH");
    arabic_field = d4field(table, "ARABIC");
    return RTNORM;
}

int dictionary_close()
{
    if (table) {
        d4close(table);
        code4initUndo(&settings);
    }
    table = nullptr;
    main_tag = nullptr;
    english_field = arabic_field = nullptr;
    return RTNORM;
}

bool dictionary_is_open() { return table != nullptr; }

int dictionary_lookup(const char *term, char *out, int n)
{
    // Without a table the kit answers every seek with an error.
    if (d4seek(table, term) != 0)
        return RTERROR;
    if (d4skip(table, n) != 0)
        return RTERROR;
    // A record whose key merely begins with the term, or one past the
    // term's last meaning, is not the term.
    char english[english_size];
    copy_field(english_field, english, sizeof english);
    trim_trailing_blanks(english);
    if (strcasecmp(english, term) != 0)
        return RTERROR;
    copy_field(arabic_field, out, arabic_size);
    return RTNORM;
}

int dictionary_add(const char *term, const char *meaning)
{
    if (!table || !english_field || !arabic_field)
        return RTERROR;
    if (d4appendBlank(table) != 0)
        return RTERROR;
    f4assign(english_field, term);
    f4assign(arabic_field, meaning);
    return RTNORM;
}

int collect_meanings(const char *term, meaning_list *list)
{
    for (int k = list->count; k < static_cast<int>(max_meanings); ++k) {
        if (dictionary_lookup(term, list->meanings[k], k) != RTNORM)
            break;
        trim_trailing_blanks(list->meanings[k]);
        list->count = static_cast<short>(k + 1);
    }
    return list->count > 0 ? RTNORM : RTERROR;
}
