// A picture of a drawing of 10 000 texts (Latin, numbers and Arabic in the
// product's fonts): from the DXF file to the PNG, and ezdxf's drawing add-on
// with matplotlib making a PNG of the same size from the same file in the
// same run (timed by its own clock, in a Python process started from here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/plot/picture.h"
#include "platform/cad/plot/sketch.h"
#include "platform/cad/vars/variables.h"

namespace {

constexpr int kTexts = 10000;

struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qxbenchXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string folder()
{
    static ScratchFolder dir;
    return dir.path;
}

// "Room N مكتب" in a style of the txt font with the VELOT big font, on a
// grid of 100 by 100.
const std::string &drawing_file()
{
    static std::string file = [] {
        cad::set_product_folder(QX_PRODUCT);
        cad::reset_variables(true);
        cad::install_database(std::make_unique<cad::Database>());
        cad::TextStyle style;
        style.name = "ARABIC";
        style.bigfont = "velot";
        cad::put_style(style);
        cad::Database &db = cad::database();
        for (int i = 0; i < kTexts; ++i) {
            cad::Entity e;
            e.type = "TEXT";
            e.groups = {cad::Group::pt(10, i % 100 * 40.0, i / 100 * 5.0, 0), cad::Group::num(40, 2.5),
                        cad::Group::str(1, "Room " + std::to_string(i) + " \x7f\xa4\x7f\xe5\x7f\x9d\x7f\x93"),
                        cad::Group::str(7, "ARABIC")};
            db.add_entity(e);
        }
        std::string path = folder() + "/texts.dxf", error;
        if (!cad::save_dxf(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return path;
    }();
    return file;
}

double qx_seconds = 0;
int picture_height = 0;

void BM_PlotPng(benchmark::State &state)
{
    const std::string &file = drawing_file();
    const std::string out = folder() + "/texts.png";
    std::string error;
    std::size_t runs = 0;
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!cad::load_dxf(file, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        cad::plot::Sketch sketch = cad::plot::sketch_drawing();
        cad::plot::PictureResult r = cad::plot::write_picture(out, sketch, {});
        if (!r.written) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        runs = sketch.runs.size();
        picture_height = r.view.height;
    }
    qx_seconds = total / static_cast<double>(state.iterations());
    state.counters["strokes"] = static_cast<double>(runs);
    state.counters["height"] = picture_height;
}
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMillisecond);

// ezdxf's drawing add-on over matplotlib: read the file, draw the model
// space, save a PNG 1600 pixels wide and as high as ours.
void BM_EzdxfPlotPng(benchmark::State &state)
{
    const std::string out = folder() + "/ezdxf.png";
    const std::string cmd =
        "/usr/bin/python3 -c \""
        "import sys, time\n"
        "import matplotlib\n"
        "matplotlib.use('Agg')\n"
        "import matplotlib.pyplot as plt\n"
        "import ezdxf\n"
        "from ezdxf.addons.drawing import RenderContext, Frontend\n"
        "from ezdxf.addons.drawing.matplotlib import MatplotlibBackend\n"
        "t = time.perf_counter()\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "fig = plt.figure(figsize=(16, int(sys.argv[3]) / 100), dpi=100)\n"
        "ax = fig.add_axes([0, 0, 1, 1])\n"
        "Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)\n"
        "fig.savefig(sys.argv[2], dpi=100)\n"
        "print(time.perf_counter() - t)\n"
        "\" '" + drawing_file() + "' '" + out + "' " + std::to_string(picture_height > 0 ? picture_height : 1000) +
        " 2>/dev/null";
    for (auto _ : state) {
        FILE *p = ::popen(cmd.c_str(), "r");
        double seconds = -1;
        if (p) {
            if (std::fscanf(p, "%lf", &seconds) != 1)
                seconds = -1;
            ::pclose(p);
        }
        if (seconds < 0) {
            state.SkipWithError("/usr/bin/python3 cannot draw the file with ezdxf and matplotlib");
            break;
        }
        state.SetIterationTime(seconds);
        if (qx_seconds > 0)
            state.counters["times_qxplot"] = seconds / qx_seconds;
    }
}
BENCHMARK(BM_EzdxfPlotPng)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
