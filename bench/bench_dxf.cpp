// Loading and saving a drawing of 100 000 entities as DXF, beside ezdxf's
// load of the same file in the same run (timed by ezdxf's own clock, in a
// Python process started from here); and, to hold against one load of that
// drawing, reading every font of the product folder once (target: less
// time), and drawing every glyph of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <string>

#include "platform/cad/db/database.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/shape_program.h"
#include "platform/cad/vars/variables.h"

namespace {

constexpr int kEntities = 100000;

// A scratch folder for the run, removed at exit.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qxbenchXXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string folder() {
    static ScratchFolder dir;
    return dir.path;
}

// A drawing of texts (Arabic escape pairs among Latin letters), lines,
// circles and block references with an attribute, saved once.
const std::string &drawing_file() {
    static std::string file = [] {
        cad::install_database(std::make_unique<cad::Database>());
        cad::Database &db = cad::database();
        cad::Block b;
        b.name = "MARK";
        db.add_block(b);
        for (int i = 0; i < kEntities; ++i) {
            cad::Entity e;
            double x = i % 1000, y = i / 1000;
            switch (i % 4) {
            case 0:
                e.type = "TEXT";
                e.groups = {cad::Group::pt(10, x, y, 0), cad::Group::num(40, 2.5),
                            cad::Group::str(1, "Room \x7f\x10\x7f\x11\x7f\x12 " + std::to_string(i)),
                            cad::Group::num(50, 0), cad::Group::str(7, "STANDARD")};
                break;
            case 1:
                e.type = "LINE";
                e.groups = {cad::Group::pt(10, x, y, 0), cad::Group::pt(11, x + 1, y + 1, 0)};
                break;
            case 2:
                e.type = "CIRCLE";
                e.groups = {cad::Group::pt(10, x, y, 0), cad::Group::num(40, 0.5)};
                break;
            default:
                e.type = "LWPOLYLINE";
                e.groups = {cad::Group::whole(90, 3), cad::Group::whole(70, 0), cad::Group::pt(10, x, y),
                            cad::Group::pt(10, x + 1, y), cad::Group::pt(10, x + 1, y + 1)};
                break;
            }
            db.add_entity(e);
        }
        std::string path = folder() + "/big.dxf", error;
        if (!cad::save_dxf(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return path;
    }();
    return file;
}

void BM_LoadDxf(benchmark::State &state) {
    const std::string &file = drawing_file();
    std::string error;
    for (auto _ : state) {
        if (!cad::load_dxf(file, &error)) state.SkipWithError(error.c_str());
    }
    state.counters["entities"] = static_cast<double>(cad::database().drawing().size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond);

void BM_SaveDxf(benchmark::State &state) {
    std::string error;
    if (!cad::load_dxf(drawing_file(), &error)) state.SkipWithError(error.c_str());
    std::string out = folder() + "/saved.dxf";
    for (auto _ : state) {
        if (!cad::save_dxf(out, &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond);

// ezdxf's own time for reading the same file, once.
void BM_EzdxfLoad(benchmark::State &state) {
    std::string cmd = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
                      "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" '" +
                      drawing_file() + "' 2>/dev/null";
    for (auto _ : state) {
        FILE *p = ::popen(cmd.c_str(), "r");
        double seconds = -1;
        if (p) {
            if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
            ::pclose(p);
        }
        if (seconds < 0) {
            state.SkipWithError("/usr/bin/python3 cannot load the file with ezdxf");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EzdxfLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The font files of the product folder, qalamix/ beside the folder of the
// running program.
std::vector<std::string> product_fonts()
{
    std::vector<std::string> fonts;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const auto &entry : std::filesystem::directory_iterator(exe.parent_path().parent_path() / "qalamix", ec))
        if (entry.path().extension() == ".SHX")
            fonts.push_back(entry.path().string());
    return fonts;
}

std::vector<std::shared_ptr<const cad::shape::ShapeFile>> read_fonts(const std::vector<std::string> &paths,
                                                                     benchmark::State &state)
{
    std::vector<std::shared_ptr<const cad::shape::ShapeFile>> fonts;
    for (const std::string &path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cad::shape::ReadResult r = cad::shape::read_shape_file(std::move(bytes), path);
        if (!r.ok())
            state.SkipWithError(r.error.c_str());
        fonts.push_back(r.file);
    }
    return fonts;
}

void BM_ReadProductFonts(benchmark::State &state)
{
    std::vector<std::string> paths = product_fonts();
    if (paths.empty())
        state.SkipWithError("no fonts in the product folder");
    for (auto _ : state)
        benchmark::DoNotOptimize(read_fonts(paths, state));
    state.counters["fonts"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ReadProductFonts)->Unit(benchmark::kMillisecond);

void BM_DrawEveryProductGlyph(benchmark::State &state)
{
    auto fonts = read_fonts(product_fonts(), state);
    long glyphs = 0;
    for (auto _ : state) {
        glyphs = 0;
        for (const auto &font : fonts)
            for (std::uint32_t n : font->numbers()) {
                benchmark::DoNotOptimize(cad::shape::run_shape(*font, n, false));
                ++glyphs;
            }
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_DrawEveryProductGlyph)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
