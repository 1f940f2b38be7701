// A whole session of the bare host from any script: the script read, then
// every command, expression and dialog action it holds run at the command
// line until the script ends, in a scratch folder of its own.
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool in_scratch = ::chdir(qx_fuzz::scratch_folder().c_str()) == 0;
    if (!in_scratch)
        std::abort();
    std::string_view text = qx_fuzz::text_of(data, size);
    // Files stay in the scratch folder (no path may leave it), no module is
    // loaded and nothing is loaded from a device.
    if (text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos ||
        qx_fuzz::holds(text, "arx") || qx_fuzz::holds(text, "load"))
        return 0;
    cad::session::reset();
    std::string error;
    auto script = cad::ScriptSource::from_text(text, "fuzz.scr", &error);
    if (!script)
        return 0;
    cad::set_input_source(std::move(script));
    cad::lisp::set_step_limit(20000);
    cad::session::run_command_loop();
    cad::lisp::set_step_limit(0);
    cad::set_input_source(nullptr);
    return 0;
}
