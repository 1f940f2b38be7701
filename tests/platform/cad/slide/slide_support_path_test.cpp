// Slides found on the host's support path, without regard to case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/cad/db/files.h"
#include "platform/cad/slide/slide_files.h"
#include "platform/cad/slide/slide_writer.h"

namespace cad::slide {
namespace {

TEST(SlideSupportPath, LibrarySlidesAndSlideFiles)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qx_slide_path_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Slide s;
    s.high_x = 10;
    s.high_y = 10;
    s.elements = {{Element::Vector, 2, {{0, 0}, {10, 10}}}};
    std::ofstream(dir / "QALAMIX.SLB", std::ios::binary) << write_library({{"LOGO", s}}).bytes;
    std::ofstream(dir / "Preview.sld", std::ios::binary) << write_slide(s).bytes;
    set_support_folders({dir.string()});

    ReadResult logo = load_slide_on_support_path("qalamix(logo)");
    ASSERT_TRUE(logo.slide) << logo.error;
    EXPECT_EQ(logo.slide->elements, s.elements);
    ReadResult preview = load_slide_on_support_path("preview");
    ASSERT_TRUE(preview.slide) << preview.error;
    EXPECT_FALSE(load_slide_on_support_path("qalamix1(logo)").slide);
    EXPECT_EQ(load_slide_on_support_path("qalamix(other)").error, "no slide other");

    set_support_folders({});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cad::slide
