// Filling a dictionary table: from lines "english<TAB>arabic" in UTF-8, and
// from a dictionary in the dictd format (an .index of headwords and the
// compressed .dict.dz of their entries).
#ifndef QX_TOOLS_QXDICT_IMPORTS_H
#define QX_TOOLS_QXDICT_IMPORTS_H

#include <cstdio>
#include <string>

#include "tools/qxdict/term_table.h"

namespace qxdict {

struct ImportCount {
    long added = 0;
    long skipped = 0;
};

// Reports every skipped line on `messages` as "FILE:LINE: reason".
// Blank lines and lines starting with '#' are comments.
bool import_tsv(TermTable &table, const std::string &file, ImportCount &count, std::FILE *messages);

// Adds the English-Arabic pairs that fit the table: the index's headwords
// with the meanings of their entries, one a line (numbered or not, synonyms
// split at commas).  False when the files cannot be read.
bool import_dictd(TermTable &table, const std::string &index, const std::string &dict, ImportCount &count,
                  std::FILE *messages);

}  // namespace qxdict

#endif
