// The qxslide commands.
#include "tools/qxslide/qxslide.h"

#include <filesystem>
#include <fstream>

#include "platform/cad/core/host_state.h"
#include "platform/cad/slide/slide_files.h"
#include "platform/cad/slide/slide_reader.h"
#include "platform/cad/slide/slide_writer.h"
#include "tools/qxslide/slide_text.h"

namespace qxslide {

namespace cs = cad::slide;

namespace {

const char usage[] =
    "usage: qxslide build LIB.slb SLIDE.sld...\n"
    "       qxslide list LIB.slb\n"
    "       qxslide make OUT.sld IN.txt\n"
    "       qxslide dump FILE.sld | LIB.slb(NAME)\n";

bool write_file(const std::string &path, const std::string &bytes, std::ostream &err)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        err << "qxslide: cannot write " << path << '\n';
        return false;
    }
    return true;
}

int build(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::vector<cs::NamedSlide> slides;
    for (std::size_t i = 2; i < args.size(); ++i) {
        auto bytes = cad::read_file(args[i]);
        if (!bytes) {
            err << "qxslide: cannot read " << args[i] << '\n';
            return 1;
        }
        cs::ReadResult r = cs::read_slide(*bytes);
        if (!r.slide || !r.error.empty()) {
            err << "qxslide: " << args[i] << ": " << r.error << '\n';
            return 1;
        }
        std::string name = std::filesystem::path(args[i]).stem().string();
        slides.push_back({name, std::move(*r.slide)});
    }
    cs::LibraryResult lib = cs::write_library(slides);
    if (!lib.ok()) {
        err << "qxslide: " << lib.error << '\n';
        return 1;
    }
    if (!write_file(args[1], lib.bytes, err))
        return 1;
    out << args[1] << ": " << slides.size() << " slide" << (slides.size() == 1 ? "" : "s") << '\n';
    return 0;
}

int list(const std::string &path, std::ostream &out, std::ostream &err)
{
    auto bytes = cad::read_file(path);
    if (!bytes) {
        err << "qxslide: cannot read " << path << '\n';
        return 1;
    }
    cs::Directory dir = cs::read_directory(*bytes);
    if (!dir.ok()) {
        err << "qxslide: " << path << ": " << dir.error << '\n';
        return 1;
    }
    for (const auto &e : dir.entries)
        out << e.name << '\n';
    return 0;
}

int make(const std::string &target, const std::string &source, std::ostream &out, std::ostream &err)
{
    auto text = cad::read_file(source);
    if (!text) {
        err << "qxslide: cannot read " << source << '\n';
        return 1;
    }
    TextResult r = slide_from_text(*text);
    if (!r.ok()) {
        err << "qxslide: " << source << ", " << r.error << '\n';
        return 1;
    }
    cs::WriteResult slide = cs::write_slide(r.slide);
    if (!slide.ok()) {
        err << "qxslide: " << source << ": " << slide.error << '\n';
        return 1;
    }
    if (!write_file(target, slide.bytes, err))
        return 1;
    out << target << ": " << r.slide.elements.size() << " elements\n";
    return 0;
}

int dump(const std::string &wanted, std::ostream &out, std::ostream &err)
{
    cs::ReadResult r = cs::load_slide(wanted, {});
    if (!r.slide) {
        err << "qxslide: " << wanted << ": " << r.error << '\n';
        return 1;
    }
    out << slide_to_text(*r.slide);
    if (!r.error.empty()) {
        err << "qxslide: " << wanted << ": " << r.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (args.size() >= 3 && args[0] == "build")
        return build(args, out, err);
    if (args.size() == 2 && args[0] == "list")
        return list(args[1], out, err);
    if (args.size() == 3 && args[0] == "make")
        return make(args[1], args[2], out, err);
    if (args.size() == 2 && args[0] == "dump")
        return dump(args[1], out, err);
    err << usage;
    return 2;
}

}  // namespace qxslide
