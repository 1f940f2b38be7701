// The dictionary table over the table kit (term_table.h).
#include "tools/qxdict/term_table.h"

#include <strings.h>

#include "platform/win/win32.h"

namespace qxdict {

const char *describe(Refusal r)
{
    switch (r) {
    case Refusal::none: return "added";
    case Refusal::empty_term: return "no English term";
    case Refusal::long_term: return "the English term is longer than 25 characters";
    case Refusal::arabic_term: return "the English term holds Arabic";
    case Refusal::empty_meaning: return "no Arabic meaning";
    case Refusal::long_meaning: return "the Arabic meaning is longer than 25 characters";
    case Refusal::latin_meaning: return "the meaning holds no Arabic";
    case Refusal::known_meaning: return "the meaning is in the dictionary already";
    case Refusal::five_meanings: return "the term has five meanings already";
    case Refusal::write_failed: return "the table could not be written";
    }
    return "";
}

std::string trimmed(const std::string &text)
{
    std::size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return text.substr(b, text.find_last_not_of(" \t\r") - b + 1);
}

bool has_non_latin_letter(const std::string &text)
{
    for (char c : text) {
        bool latin = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (IsCharAlphaA(c) && !latin)
            return true;
    }
    return false;
}

TermTable::~TermTable() { close(); }

bool TermTable::bind(bool indexed)
{
    english_ = d4field(data_, "ENGLISH");
    arabic_ = d4field(data_, "ARABIC");
    TAG4 *main = indexed ? d4tag(data_, "MAIN") : nullptr;
    if (!english_ || !arabic_ || (indexed && !main)) {
        settings_.errorCode = e4fieldName;
        d4close(data_);
        data_ = nullptr;
        return false;
    }
    d4tagSelect(data_, main);
    return true;
}

bool TermTable::create(const std::string &path)
{
    static const FIELD4INFO fields[] = {
        {"ENGLISH", 'C', term_width, 0}, {"ARABIC", 'C', meaning_width, 0}, {nullptr, 0, 0, 0}};
    static const TAG4INFO tags[] = {{"MAIN", "UPPER(ENGLISH)"}, {nullptr, nullptr}};
    code4init(&settings_);
    data_ = d4create(&settings_, path.c_str(), fields, tags);
    return data_ && bind(true);
}

bool TermTable::open(const std::string &path, bool read_only, bool indexed)
{
    code4init(&settings_);
    settings_.readOnly = read_only;
    settings_.autoOpen = indexed;  // record order needs no index
    data_ = d4open(&settings_, path.c_str());
    return data_ && bind(indexed);
}

bool TermTable::close()
{
    int rc = data_ ? d4close(data_) : 0;
    data_ = nullptr;
    return rc == 0;
}

std::vector<std::string> TermTable::meanings(const std::string &term)
{
    std::vector<std::string> out;
    for (int rc = d4seek(data_, term.c_str()); rc == r4success; rc = d4skip(data_, 1)) {
        std::string english = trimmed(f4str(english_));
        if (strcasecmp(english.c_str(), term.c_str()) != 0)
            break;
        out.push_back(trimmed(f4str(arabic_)));
    }
    return out;
}

Refusal TermTable::add(std::string term, std::string meaning)
{
    term = trimmed(term);
    meaning = trimmed(meaning);
    for (char &c : term)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (term.empty())
        return Refusal::empty_term;
    if (term.size() > term_width)
        return Refusal::long_term;
    if (has_non_latin_letter(term))
        return Refusal::arabic_term;
    if (meaning.empty())
        return Refusal::empty_meaning;
    if (meaning.size() > meaning_width)
        return Refusal::long_meaning;
    if (!has_non_latin_letter(meaning))
        return Refusal::latin_meaning;
    std::vector<std::string> known = meanings(term);
    for (const std::string &m : known)
        if (strcasecmp(m.c_str(), meaning.c_str()) == 0)
            return Refusal::known_meaning;
    if (known.size() >= max_meanings)
        return Refusal::five_meanings;
    if (d4appendBlank(data_) != 0)
        return Refusal::write_failed;
    f4assign(english_, term.c_str());
    f4assign(arabic_, meaning.c_str());
    return Refusal::none;
}

}  // namespace qxdict
