// Import of "english<TAB>arabic" lines in UTF-8 (imports.h).
#include <fstream>

#include "platform/win/code_page.h"
#include "tools/qxdict/imports.h"

namespace qxdict {

bool import_tsv(TermTable &table, const std::string &file, ImportCount &count, std::FILE *messages)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(messages, "qxdict: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    long number = 0;
    auto skip = [&](const std::string &why) {
        std::fprintf(messages, "%s:%ld: %s; skipped\n", file.c_str(), number, why.c_str());
        ++count.skipped;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        char32_t bad = 0;
        std::optional<std::string> bytes = win::utf8_to_cp1256(line, &bad);
        if (!bytes) {
            char what[80];
            if (bad == 0xFFFD)
                std::snprintf(what, sizeof what, "not UTF-8");
            else
                std::snprintf(what, sizeof what, "U+%04X is not in code page 1256", static_cast<unsigned>(bad));
            skip(what);
            continue;
        }
        std::size_t tab = bytes->find('\t');
        if (tab == std::string::npos || bytes->find('\t', tab + 1) != std::string::npos) {
            skip("expected one tab between the English term and the Arabic meaning");
            continue;
        }
        Refusal r = table.add(bytes->substr(0, tab), bytes->substr(tab + 1));
        if (r == Refusal::write_failed) {
            std::fprintf(messages, "%s:%ld: %s (error %d)\n", file.c_str(), number, describe(r), table.error());
            return false;
        }
        if (r != Refusal::none)
            skip(describe(r));
        else
            ++count.added;
    }
    return true;
}

}  // namespace qxdict
