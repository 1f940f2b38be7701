// The font list file with 30 000 entries in one section: reading both
// lists (two passes over the file) beside reading the same bytes line by
// line once, and adding a style's font to it (a copy with one line more,
// the backup and the lists read again) beside copying the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bench/ratio_reporter.h"
#include "styles/font_list.h"

namespace {

namespace fs = std::filesystem;

constexpr int entries = 30000;

struct ListFile {
    fs::path folder, path, copy;
    std::string bytes;

    ListFile()
    {
        folder = fs::temp_directory_path() / ("qx_bench_fonts_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = folder / "QALAMIX.INI";
        copy = folder / "COPY.INI";
        bytes = "// Latin font files.\n***lfonts\n";
        for (int i = 0; i < entries; ++i) {
            std::string n = std::to_string(i);
            bytes += "Latin font number " + n + ", C:\\FONTS\\F" + n + ".SHX, qalamix1(f" + n + ")\n";
        }
        bytes += "***afonts\nVELOT Outlined, VELOT.SHX, qalamix(velot)\n";
        restore();
        std::snprintf(font_list_path, sizeof font_list_path, "%s", path.c_str());
    }
    ~ListFile() { fs::remove_all(folder); }
    void restore() const { std::ofstream(path, std::ios::binary) << bytes; }
};

ListFile &list_file()
{
    static ListFile file;
    return file;
}

void BM_ReadFontLists(benchmark::State &state)
{
    list_file();
    for (auto _ : state) {
        if (read_font_lists() != RTNORM)
            state.SkipWithError("read_font_lists failed");
        benchmark::DoNotOptimize(latin_font_list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list_file().bytes.size()));
    free_font_lists();
}
BENCHMARK(BM_ReadFontLists)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The least a reader of the file does: every line read once.
void BM_ReadLinesOnce(benchmark::State &state)
{
    const ListFile &file = list_file();
    for (auto _ : state) {
        std::FILE *in = std::fopen(file.path.c_str(), "r");
        char line[font_list_line_size];
        long lines = 0;
        while (std::fgets(line, sizeof line, in))
            ++lines;
        std::fclose(in);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_ReadLinesOnce)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AddStyleFontsToList(benchmark::State &state)
{
    const ListFile &file = list_file();
    std::snprintf(style_primary_font, sizeof style_primary_font, "%s", "C:\\FONTS\\NEWFONT.SHX");
    style_big_font[0] = '\0';
    for (auto _ : state) {
        state.PauseTiming();
        file.restore();
        read_font_lists();
        state.ResumeTiming();
        if (add_style_fonts_to_list() != RTNORM)
            state.SkipWithError("add_style_fonts_to_list failed");
    }
    if (latin_list_count != entries + 1)
        state.SkipWithError("the font was not added");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
    free_font_lists();
}
BENCHMARK(BM_AddStyleFontsToList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Copying the file, in blocks.
void BM_CopyFile(benchmark::State &state)
{
    const ListFile &file = list_file();
    for (auto _ : state) {
        std::FILE *in = std::fopen(file.path.c_str(), "rb");
        std::FILE *out = std::fopen(file.copy.c_str(), "wb");
        char block[1 << 16];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
            std::fwrite(block, 1, n, out);
        std::fclose(in);
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    return run_with_ratios(argc, argv,
                           {{"read_font_lists / the lines read once", "BM_ReadFontLists", "BM_ReadLinesOnce", 3},
                            {"add_style_fonts_to_list / a copy of the file", "BM_AddStyleFontsToList",
                             "BM_CopyFile", 3}});
}
