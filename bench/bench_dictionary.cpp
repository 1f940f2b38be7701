// The dictionary's costs, in one run:
//   - dictionary_open and one collect_meanings on a table of 1 000 000
//     records against the same on 1 000 (target: within 2x; the index
//     is walked, the table never scanned);
//   - importing 100 000 pairs as qxdict import does (index kept, each pair
//     checked against the meanings already there) against appending the
//     same records to a table without an index (target: within 5x);
//   - reading the 1 000 000-record table whole with the kit against
//     Debian's dbfread doing the same (the ratio is reported).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "dictionary/dictionary_table.h"
#include "platform/cad/db/files.h"
#include "platform/cad/session/session.h"
#include "platform/dbf/table_kit.h"
#include "tools/qxdict/imports.h"
#include "tools/qxdict/term_table.h"

namespace fs = std::filesystem;

namespace {

const fs::path root = fs::temp_directory_path() / "qx_bench_dictionary";

// Term i: a word from its number; three meanings each.
std::string term(long i)
{
    std::string t = "T";
    for (long n = i; n > 0 || t.size() == 1; n /= 26)
        t += static_cast<char>('A' + n % 26);
    return t;
}

std::string meaning(long i) { return std::string("\xe3\xda\xe4\xec ") + std::to_string(i); }

// A dictionary of n records in its own folder, made once: the records are
// written straight into the table and the index rebuilt when it opens.
fs::path dictionary_of(long n)
{
    fs::path dir = root / ("table_" + std::to_string(n));
    fs::path table = dir / "QXDICT.DBF";
    if (fs::exists(dir / "done"))
        return dir;
    fs::remove_all(dir);
    fs::create_directories(dir);
    qxdict::TermTable t;
    if (!t.create(table.string()))
        std::abort();
    t.close();
    std::string bytes;
    std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0, std::ios::end);
    long size = static_cast<long>(f.tellp());
    for (long r = 0; r < n; ++r) {
        std::string e = term(r / 3), a = meaning(r);
        e.resize(25, ' ');
        a.resize(25, ' ');
        bytes += " " + e + a;
    }
    bytes += '\x1a';
    f.seekp(size - 1);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.seekp(4);
    char count[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    f.write(count, 4);
    f.close();
    CODE4 cb;
    code4init(&cb);
    DATA4 *d = d4open(&cb, table.string().c_str());  // rebuilds the index
    if (!d || d4check(d) != 0)
        std::abort();
    d4close(d);
    std::ofstream(dir / "done") << "";
    return dir;
}

void BM_OpenAndCollect(benchmark::State &state)
{
    const long n = state.range(0);
    fs::path dir = dictionary_of(n);
    cad::session::reset();
    cad::set_product_folder(dir.string());
    long i = 0;
    for (auto _ : state) {
        dictionary_open();
        meaning_list list{};
        collect_meanings(term((i++ * 7919) % (n / 3)).c_str(), &list);
        if (list.count != 3)
            state.SkipWithError("meanings not found");
        dictionary_close();
    }
}
BENCHMARK(BM_OpenAndCollect)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

fs::path pairs_file()
{
    fs::path file = root / "pairs.tsv";
    if (!fs::exists(file)) {
        fs::create_directories(root);
        std::ofstream out(file);
        for (long r = 0; r < 100000; ++r)
            out << term((r * 7919) % 40000) << "\t\xd9\x85\xd8\xb9\xd9\x86\xd9\x89 " << r << "\n";
    }
    return file;
}

void BM_Import100k(benchmark::State &state)
{
    fs::path file = pairs_file();
    for (auto _ : state) {
        fs::path table = root / "import" / "QXDICT.DBF";
        fs::remove_all(table.parent_path());
        fs::create_directories(table.parent_path());
        qxdict::TermTable t;
        qxdict::ImportCount count;
        if (!t.create(table.string()) || !qxdict::import_tsv(t, file.string(), count, stderr) || !t.close())
            state.SkipWithError("import failed");
        state.counters["added"] = static_cast<double>(count.added);
    }
}
BENCHMARK(BM_Import100k)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Append100kWithoutIndex(benchmark::State &state)
{
    static const FIELD4INFO fields[] = {{"ENGLISH", 'C', 25, 0}, {"ARABIC", 'C', 25, 0}, {nullptr, 0, 0, 0}};
    for (auto _ : state) {
        fs::path table = root / "plain" / "PLAIN.DBF";
        fs::remove_all(table.parent_path());
        fs::create_directories(table.parent_path());
        CODE4 cb;
        code4init(&cb);
        DATA4 *d = d4create(&cb, table.string().c_str(), fields, nullptr);
        FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
        for (long r = 0; r < 100000; ++r) {
            d4appendBlank(d);
            f4assign(english, term((r * 7919) % 40000).c_str());
            f4assign(arabic, meaning(r).c_str());
        }
        if (d4close(d) != 0)
            state.SkipWithError("append failed");
    }
}
BENCHMARK(BM_Append100kWithoutIndex)->Iterations(2)->Unit(benchmark::kMillisecond);

double read_with_kit(const fs::path &table)
{
    auto start = std::chrono::steady_clock::now();
    CODE4 cb;
    code4init(&cb);
    cb.autoOpen = 0;
    DATA4 *d = d4open(&cb, table.string().c_str());
    FIELD4 *english = d4field(d, "ENGLISH"), *arabic = d4field(d, "ARABIC");
    std::size_t bytes = 0;
    for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1))
        bytes += std::string(f4str(english)).size() + std::string(f4str(arabic)).size();
    d4close(d);
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadWhole1M(benchmark::State &state)
{
    fs::path table = dictionary_of(1000000) / "QXDICT.DBF";
    for (auto _ : state) {
        double kit = read_with_kit(table);
        std::string command = "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1]); "
                              "print(sum(1 for r in t))\" " + table.string() + " > /dev/null";
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("dbfread failed");
        double python = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(kit);
        state.counters["kit_s"] = kit;
        state.counters["dbfread_s"] = python;
        state.counters["dbfread/kit"] = python / kit;
    }
}
BENCHMARK(BM_ReadWhole1M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Prints what the console reporter prints, then the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char *a, const char *b) {
            return times_.count(a) && times_.count(b) ? times_[a] / times_[b] : 0.0;
        };
        std::printf("\nopen + collect, 1 000 000 / 1 000 records (target <= 2): %.2f\n",
                    ratio("BM_OpenAndCollect/1000000", "BM_OpenAndCollect/1000") * 1.0);
        std::printf("import / append without index, 100 000 pairs (target <= 5): %.2f\n",
                    ratio("BM_Import100k/iterations:2", "BM_Append100kWithoutIndex/iterations:2"));
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
