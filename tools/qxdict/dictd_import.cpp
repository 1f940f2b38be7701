// Import of a dictd dictionary (imports.h).  The index holds one line per
// headword: the word, then the entry's offset and length in the
// uncompressed dictionary, both in dictd's base 64 (digits A-Z a-z 0-9 + /,
// most significant first).  An entry starts with the headword line (the
// word and its pronunciation between slashes) and gives one meaning a line,
// numbered "1. " and so on when there are several.
#include <fstream>
#include <zlib.h>

#include "platform/win/code_page.h"
#include "tools/qxdict/imports.h"

namespace qxdict {

namespace {

bool decode_b64(const std::string &text, std::uint64_t &value)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    value = 0;
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        std::size_t d = digits.find(c);
        if (d == std::string::npos)
            return false;
        value = value * 64 + d;
    }
    return true;
}

bool read_compressed(const std::string &path, std::string &out)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    bool ok = n == 0;
    gzclose(file);
    return ok;
}

// The meanings on an entry's lines after the headword line.
std::vector<std::string> meanings_of(const std::string &entry)
{
    std::vector<std::string> out;
    std::size_t at = entry.find('\n');
    while (at != std::string::npos && at + 1 < entry.size()) {
        std::size_t end = entry.find('\n', at + 1);
        std::string line = entry.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end;
        std::size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        if (digits > 0 && line.compare(digits, 2, ". ") == 0)
            line.erase(0, digits + 2);
        // Synonyms: split at the Arabic comma, commas and semicolons.
        std::size_t start = 0;
        for (std::size_t i = 0; i <= line.size();) {
            bool arabic_comma = line.compare(i, 2, "\xd8\x8c") == 0;
            if (i == line.size() || line[i] == ',' || line[i] == ';' || arabic_comma) {
                std::string part = trimmed(line.substr(start, i - start));
                if (!part.empty())
                    out.push_back(part);
                i += arabic_comma ? 2 : 1;
                start = i;
            } else {
                ++i;
            }
        }
    }
    return out;
}

bool plain_headword(const std::string &word)
{
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
              || c == '-' || c == '\'' || c == '.'))
            return false;
    return !word.empty();
}

}  // namespace

bool import_dictd(TermTable &table, const std::string &index_path, const std::string &dict_path,
                  ImportCount &count, std::FILE *messages)
{
    std::ifstream index(index_path, std::ios::binary);
    std::string dict;
    if (!index || !read_compressed(dict_path, dict)) {
        std::fprintf(messages, "qxdict: cannot read %s or %s\n", index_path.c_str(), dict_path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(index, line)) {
        std::size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        std::uint64_t offset = 0, length = 0;
        if (t2 == std::string::npos || !decode_b64(line.substr(t1 + 1, t2 - t1 - 1), offset)
            || !decode_b64(line.substr(t2 + 1), length) || offset > dict.size() || length > dict.size() - offset) {
            ++count.skipped;
            continue;
        }
        std::string word = line.substr(0, t1);
        if (word.rfind("00database", 0) == 0 || word.rfind("00-database", 0) == 0)
            continue;
        if (!plain_headword(word) || word.size() > term_width) {
            ++count.skipped;
            continue;
        }
        for (const std::string &meaning : meanings_of(dict.substr(offset, length))) {
            std::optional<std::string> bytes = win::utf8_to_cp1256(meaning);
            Refusal r = bytes ? table.add(word, *bytes) : Refusal::latin_meaning;
            if (r == Refusal::write_failed) {
                std::fprintf(messages, "qxdict: %s (error %d)\n", describe(r), table.error());
                return false;
            }
            if (r == Refusal::none)
                ++count.added;
            else
                ++count.skipped;
        }
    }
    return true;
}

}  // namespace qxdict
