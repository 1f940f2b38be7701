// The slide library reader over any bytes: its directory, and every slide
// it names read by name.
#include "fuzz/fuzz_support.h"
#include "platform/cad/slide/slide_reader.h"
#include "platform/cad/slide/slide_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace cad::slide;
    std::string_view bytes = qx_fuzz::text_of(data, size);
    Directory dir = read_directory(bytes);
    std::vector<NamedSlide> slides;
    for (const DirectoryEntry &entry : dir.entries) {
        ReadResult r = read_library_slide(bytes, entry.name);
        if (r.slide && r.error.empty() && !entry.name.empty() && entry.name.size() <= max_slide_name)
            slides.push_back({entry.name, *r.slide});
    }
    read_library_slide(bytes, "no such slide");
    // What was read makes a library again whose slides read back the same.
    LibraryResult lib = write_library(slides);
    if (!lib.ok())
        return 0;
    for (const NamedSlide &s : slides) {
        ReadResult back = read_library_slide(lib.bytes, s.name);
        QX_FUZZ_CHECK(back.slide, "slide " + s.name + " of the library written does not read: " + back.error);
        QX_FUZZ_CHECK(back.slide->elements == s.slide.elements, "slide " + s.name + " differs");
    }
    return 0;
}
