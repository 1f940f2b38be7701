// Loading and saving a drawing of 100 000 entities as DXF, beside ezdxf's
// load of the same file in the same run (timed by ezdxf's own clock, in a
// Python process started from here); the peak memory of a load against
// the file's size, ours and ezdxf's, each measured in a process of its own;
// and, to hold against one load of that drawing, reading every font of the
// product folder once (target: less time), and drawing every glyph of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <string>
#include <sys/resource.h>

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

// The growth of this process's peak resident memory, in bytes.
long peak_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// The first number a command prints, or -1.
double number_from(const std::string &cmd) {
    FILE *p = ::popen(cmd.c_str(), "r");
    double v = -1;
    if (p) {
        if (std::fscanf(p, "%lf", &v) != 1) v = -1;
        ::pclose(p);
    }
    return v;
}

// Peak memory of a load beyond what the process had before it: this
// program again with --load-peak, and ezdxf; counters in MB and as a
// multiple of the file's size.
void BM_LoadPeakMemory(benchmark::State &state) {
    const std::string &file = drawing_file();
    double size = static_cast<double>(std::filesystem::file_size(file));
    double ours = -1, theirs = -1;
    for (auto _ : state) {
        ours = number_from(std::filesystem::read_symlink("/proc/self/exe").string() + " --load-peak '" + file + "'");
        theirs = number_from("/usr/bin/python3 -c \"import sys, resource, ezdxf; "
                             "base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss; ezdxf.readfile(sys.argv[1]); "
                             "print((resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - base) * 1024)\" '" +
                             file + "' 2>/dev/null");
    }
    if (ours < 0) state.SkipWithError("the load in a process of its own failed");
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_MB"] = ours / 1e6;
    state.counters["peak_x_file"] = ours / size;
    state.counters["ezdxf_peak_MB"] = theirs / 1e6;
    state.counters["ezdxf_x_file"] = theirs / size;
}
BENCHMARK(BM_LoadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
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

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-peak") {
        long before = peak_bytes();
        std::string error;
        if (!cad::load_dxf(argv[2], &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%ld\n", peak_bytes() - before);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
