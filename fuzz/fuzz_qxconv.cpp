// qxconv's line converter over any bytes, in each direction with and
// without UTF-8; the first byte chooses the options.
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "platform/win/win_state.h"
#include "tools/qxconv/convert_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static std::FILE *sink = std::fopen("/dev/null", "w");
    win::reset();
    qxconv::Options options;
    const unsigned char choice = data[0];
    options.direction = choice & 1 ? qxconv::Direction::ToWindows : qxconv::Direction::ToDrawing;
    options.utf8 = (choice & 2) != 0;
    options.arabic_keyboard = (choice & 4) != 0;
    options.neutral = static_cast<unsigned char>(1 + (choice >> 3) % 3);
    std::istringstream in(std::string(qx_fuzz::text_of(data + 1, size - 1)));
    int status = qxconv::convert_lines(options, in, sink, sink);
    QX_FUZZ_CHECK(status == 0 || status == 1, "exit status " + std::to_string(status));
    return 0;
}
