// The Windows settings file over any bytes: loaded whole or refused with
// its line, and a refused file sets nothing.
#include "fuzz/fuzz_support.h"
#include "platform/win/win_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    win::reset();
    std::string path = qx_fuzz::scratch_file("windows.ini", qx_fuzz::text_of(data, size));
    std::string error;
    if (!win::load_settings(path, &error)) {
        QX_FUZZ_CHECK(error.rfind(path + ":", 0) == 0, "an error without its place: " + error);
        QX_FUZZ_CHECK(!win::registry_value("Control Panel\\International", "NumShape"),
                      "a refused file set a value");
    }
    return 0;
}
