// The AutoLISP evaluator over any text, on a bare host: every expression
// evaluated (a loop without end is cut by the step limit), whatever the
// outcome, without a fault of memory or of arithmetic.
#include "fuzz/fuzz_support.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/vars/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text = qx_fuzz::text_of(data, size);
    // LOAD reads any file it is given, a device without end among them.
    if (qx_fuzz::holds(text, "load"))
        return 0;
    cad::lisp::reset();
    cad::database().clear();
    cad::reset_variables(true);
    cad::transcript().clear();
    cad::lisp::set_step_limit(20000);
    cad::lisp::evaluate(text);
    cad::lisp::set_step_limit(0);
    return 0;
}
