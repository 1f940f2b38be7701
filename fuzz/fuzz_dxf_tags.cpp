// The DXF tag reader over any bytes: read on one thread and in many small
// stretches on several, it gives the same tags or the same error.
#include "fuzz/fuzz_support.h"
#include "platform/cad/dxf/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text = qx_fuzz::text_of(data, size);
    cad::dxf::TagViews whole, stretches;
    std::string whole_error, stretches_error;
    bool whole_ok = cad::dxf::read_tags(text, whole, &whole_error, std::size_t(1) << 40);
    // Stretches of a few bytes, their size taken from the input itself.
    std::size_t stretch = size == 0 ? 1 : 1 + data[0] % 64;
    bool stretches_ok = cad::dxf::read_tags(text, stretches, &stretches_error, stretch);
    QX_FUZZ_CHECK(whole_ok == stretches_ok, whole_error + " / " + stretches_error);
    QX_FUZZ_CHECK(whole_error == stretches_error, whole_error + " / " + stretches_error);
    QX_FUZZ_CHECK(whole.size() == stretches.size(), "a different number of tags");
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const cad::dxf::TagView &a = whole[i], &b = stretches[i];
        QX_FUZZ_CHECK(a.code == b.code && a.line == b.line && a.value().data() == b.value().data() &&
                          a.value().size() == b.value().size(),
                      "tag " + std::to_string(i) + " differs");
    }
    return 0;
}
