// The help file reader over any bytes: every topic the file names, and a
// few it does not, asked for as WinHelp requests.
#include <cctype>

#include "fuzz/fuzz_support.h"
#include "platform/win/win32.h"
#include "platform/win/win_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    win::reset();
    win::set_output([](std::string_view) {});
    std::string_view text = qx_fuzz::text_of(data, size);
    std::string path = qx_fuzz::scratch_file("FUZZ.HLP", text);
    std::vector<ULONG_PTR> contexts = {0, 1, 11, ~ULONG_PTR(0)};
    for (std::size_t at = text.find("#topic"); at != std::string_view::npos && contexts.size() < 64;
         at = text.find("#topic", at + 1)) {
        std::size_t i = at + 6;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        ULONG_PTR n = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            n = n * 10 + static_cast<ULONG_PTR>(text[i] - '0');
        contexts.push_back(n);
    }
    for (ULONG_PTR n : contexts)
        WinHelpA(win::main_window(), path.c_str(), HELP_CONTEXT, n);
    WinHelpA(win::main_window(), path.c_str(), HELP_QUIT, 0);
    return 0;
}
