// The slide reader over any bytes: a slide it reads is written and read
// back to the same elements (or refused by the writer with a reason, when
// it holds what the format cannot).
#include "fuzz/fuzz_support.h"
#include "platform/cad/slide/slide_reader.h"
#include "platform/cad/slide/slide_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace cad::slide;
    ReadResult r = read_slide(qx_fuzz::text_of(data, size));
    if (!r.slide)
        return 0;
    for (bool compact : {true, false}) {
        WriteResult w = write_slide(*r.slide, {compact});
        if (!w.ok())
            continue;
        ReadResult back = read_slide(w.bytes);
        QX_FUZZ_CHECK(back.slide && back.error.empty(), "the slide written does not read: " + back.error);
        QX_FUZZ_CHECK(back.slide->elements == r.slide->elements, "the elements differ after a write");
    }
    return 0;
}
