// qxdict: makes, fills, reads and checks the term dictionary QXDICT.DBF
// (with its index QXDICT.CDX).  Text on the command line, in files and on
// the output is UTF-8; the table holds code page 1256.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/code_page.h"
#include "tools/qxdict/imports.h"
#include "tools/qxdict/term_table.h"

namespace {

using qxdict::ImportCount;
using qxdict::Refusal;
using qxdict::TermTable;

constexpr char usage[] =
    "usage: qxdict create TABLE\n"
    "       qxdict import [--strict] TABLE FILE...   lines \"english<TAB>arabic\" in UTF-8\n"
    "       qxdict import-dictd TABLE INDEX DICT.DZ  a dictd dictionary's English-Arabic pairs\n"
    "       qxdict export TABLE                      every pair, in the order added\n"
    "       qxdict lookup TABLE TERM                 the term's meanings\n"
    "       qxdict add TABLE TERM MEANING\n"
    "       qxdict check TABLE                       the table and its index agree\n";

int fail_open(const TermTable &table, const std::string &path)
{
    std::fprintf(stderr, "qxdict: cannot open %s (error %d)\n", path.c_str(), table.error());
    return 1;
}

std::string from_utf8(const char *text, bool &ok)
{
    std::optional<std::string> bytes = win::utf8_to_cp1256(text);
    ok = bytes.has_value();
    if (!ok)
        std::fprintf(stderr, "qxdict: \"%s\" is not UTF-8 in code page 1256\n", text);
    return bytes.value_or("");
}

// Opens the table, or makes it when it does not exist yet.
bool open_or_create(TermTable &table, const std::string &path)
{
    std::error_code error;
    std::filesystem::path p(path);
    if (!p.has_extension())
        p += ".DBF";
    return std::filesystem::exists(p, error) ? table.open(path, false) : table.create(path);
}

int finish_import(TermTable &table, const std::string &path, const ImportCount &count, bool ok, bool strict)
{
    if (!table.close()) {
        std::fprintf(stderr, "qxdict: cannot write %s (error %d)\n", path.c_str(), table.error());
        return 1;
    }
    std::printf("%s: %ld pairs added, %ld lines skipped\n", path.c_str(), count.added, count.skipped);
    return ok && !(strict && count.skipped > 0) ? 0 : 1;
}

int run(std::vector<std::string> args)
{
    if (args.size() < 2)
        return 2;
    const std::string command = args[0];
    const std::string path = args[1];
    TermTable table;
    if (command == "create" && args.size() == 2) {
        if (!table.create(path)) {
            std::fprintf(stderr, "qxdict: cannot make %s (error %d)\n", path.c_str(), table.error());
            return 1;
        }
        return table.close() ? 0 : 1;
    }
    if (command == "import" && args.size() >= 3) {
        bool strict = false;
        std::vector<std::string> files(args.begin() + 2, args.end());
        std::string target = path;
        if (path == "--strict") {
            strict = true;
            target = files.front();
            files.erase(files.begin());
            if (files.empty())
                return 2;
        }
        if (!open_or_create(table, target))
            return fail_open(table, target);
        ImportCount count;
        bool ok = true;
        for (const std::string &file : files)
            ok = qxdict::import_tsv(table, file, count, stderr) && ok;
        return finish_import(table, target, count, ok, strict);
    }
    if (command == "import-dictd" && args.size() == 4) {
        if (!open_or_create(table, path))
            return fail_open(table, path);
        ImportCount count;
        bool ok = qxdict::import_dictd(table, args[2], args[3], count, stderr);
        return finish_import(table, path, count, ok, false);
    }
    if (command == "export" && args.size() == 2) {
        if (!table.open(path, true, false))
            return fail_open(table, path);
        DATA4 *d = table.data();
        d4tagSelect(d, nullptr);
        FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
        for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1))
            if (!d4deleted(d))
                std::printf("%s\t%s\n", win::cp1256_to_utf8(qxdict::trimmed(f4str(english))).c_str(),
                            win::cp1256_to_utf8(qxdict::trimmed(f4str(arabic))).c_str());
        return 0;
    }
    if (command == "lookup" && args.size() == 3) {
        bool ok = false;
        std::string term = from_utf8(args[2].c_str(), ok);
        if (!ok)
            return 1;
        if (!table.open(path, true))
            return fail_open(table, path);
        for (char &c : term)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        std::vector<std::string> meanings = table.meanings(qxdict::trimmed(term));
        for (const std::string &m : meanings)
            std::printf("%s\n", win::cp1256_to_utf8(m).c_str());
        return meanings.empty() ? 1 : 0;
    }
    if (command == "add" && args.size() == 4) {
        bool ok_term = false, ok_meaning = false;
        std::string term = from_utf8(args[2].c_str(), ok_term);
        std::string meaning = from_utf8(args[3].c_str(), ok_meaning);
        if (!ok_term || !ok_meaning)
            return 1;
        if (!table.open(path, false))
            return fail_open(table, path);
        Refusal r = table.add(term, meaning);
        if (r != Refusal::none) {
            std::fprintf(stderr, "qxdict: %s\n", qxdict::describe(r));
            return 1;
        }
        if (!table.close()) {
            std::fprintf(stderr, "qxdict: cannot write %s (error %d)\n", path.c_str(), table.error());
            return 1;
        }
        return 0;
    }
    if (command == "check" && args.size() == 2) {
        // Read only, so that an index out of date is reported, not rebuilt.
        if (!table.open(path, true)) {
            if (table.error() != e4index)
                return fail_open(table, path);
            TermTable without_index;
            if (!without_index.open(path, true, false))
                return fail_open(without_index, path);
            std::printf("%s: the index does not agree with the table, or is damaged (error %d)\n", path.c_str(),
                        table.error());
            return 1;
        }
        long records = d4recCount(table.data());
        int rc = d4check(table.data());
        if (rc != 0) {
            std::printf("%s: the index does not agree with the table (error %d)\n", path.c_str(), rc);
            return 1;
        }
        std::printf("%s: %ld records, the index agrees\n", path.c_str(), records);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int rc = run(std::vector<std::string>(argv + 1, argv + argc));
    if (rc == 2)
        std::fputs(usage, stderr);
    return rc;
}
