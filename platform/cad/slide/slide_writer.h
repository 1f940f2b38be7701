// Writing slide files and slide libraries.
#ifndef QX_PLATFORM_CAD_SLIDE_SLIDE_WRITER_H
#define QX_PLATFORM_CAD_SLIDE_SLIDE_WRITER_H

#include <string>
#include <vector>

#include "platform/cad/slide/slide.h"

namespace cad::slide {

struct WriteOptions {
    // Use offset and common-endpoint records where a vector lies within a
    // signed byte of the last point, as the host does to keep slides small;
    // otherwise every vector is written whole.
    bool compact = true;
};

// The most vertices a solid fill of a slide file holds.
inline constexpr std::size_t max_fill_vertices = 10;

struct WriteResult {
    std::string bytes;
    std::string error;     // what the format cannot hold; no bytes then
    bool ok() const { return error.empty(); }
};

// The bytes of a slide file in the slide's byte order (level 2 header).
// Coordinates are kept within 0..32767, the range the format can hold.  A
// fill of more than max_fill_vertices vertices is refused: the format has
// no room for them, and dropping some would draw another shape.
WriteResult write_slide(const Slide &slide, const WriteOptions &options = {});

// A library's bytes, or the error of the first slide or name it refuses
// (a name too long, empty or given twice).
using LibraryResult = WriteResult;

// A slide library holding the slides in order, each under its name.
LibraryResult write_library(const std::vector<NamedSlide> &slides, const WriteOptions &options = {});

}  // namespace cad::slide

#endif
