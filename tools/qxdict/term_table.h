// The dictionary table as qxdict keeps it: ENGLISH and ARABIC, 25
// characters each, the tag MAIN over UPPER(ENGLISH); terms in upper case,
// meanings in code page 1256, at most five meanings a term, each once.
#ifndef QX_TOOLS_QXDICT_TERM_TABLE_H
#define QX_TOOLS_QXDICT_TERM_TABLE_H

#include <string>
#include <vector>

#include "platform/dbf/table_kit.h"

namespace qxdict {

constexpr int term_width = 25;
constexpr int meaning_width = 25;
constexpr int max_meanings = 5;

// Why a pair was not added.
enum class Refusal {
    none,
    empty_term,
    long_term,
    arabic_term,
    empty_meaning,
    long_meaning,
    latin_meaning,
    known_meaning,
    five_meanings,
    write_failed,
};
const char *describe(Refusal refusal);

class TermTable {
public:
    ~TermTable();
    // False with the kit's error code in error().
    bool create(const std::string &path);
    // Without `indexed` the index is left closed and need not be there or
    // agree with the table (for reading in record order).
    bool open(const std::string &path, bool read_only, bool indexed = true);
    bool close();
    int error() const { return settings_.errorCode; }

    // The term's meanings in the order they were added (code page 1256).
    std::vector<std::string> meanings(const std::string &term);
    // Checks the pair (code page 1256; the term is put in upper case and
    // both are trimmed) and appends it.
    Refusal add(std::string term, std::string meaning);
    DATA4 *data() { return data_; }

private:
    CODE4 settings_{};
    DATA4 *data_ = nullptr;
    FIELD4 *english_ = nullptr;
    FIELD4 *arabic_ = nullptr;
    bool bind(bool indexed);
};

std::string trimmed(const std::string &text);
// A letter for Windows that is not a to z or A to Z.
bool has_non_latin_letter(const std::string &text);

}  // namespace qxdict

#endif
