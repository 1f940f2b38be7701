// The script reader over any bytes: a script is read whole or refused with
// its file and line, and a line's events never cost more than a few times
// the line's own size.
#include "fuzz/fuzz_support.h"
#include "platform/cad/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string error;
    auto script = cad::ScriptSource::from_text(qx_fuzz::text_of(data, size), "fuzz.scr", &error);
    if (!script) {
        QX_FUZZ_CHECK(error.rfind("fuzz.scr:", 0) == 0, "an error without its place: " + error);
        return 0;
    }
    QX_FUZZ_CHECK(script->remaining() <= size + 1, "more events than bytes");
    while (script->next(cad::ReadMode::Line, &error))
        script->location();
    return 0;
}
