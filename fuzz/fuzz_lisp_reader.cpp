// The AutoLISP reader over any text: every expression it reads prints as
// text that reads back to a value printing the same (print, read is an
// identity on what the printer writes).
#include "fuzz/fuzz_support.h"
#include "platform/cad/lisp/interp.h"
#include "platform/cad/lisp/lisp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace cad::lisp;
    static bool ready = (reset(), true);
    (void)ready;
    try {
        Reader reader(qx_fuzz::text_of(data, size));
        while (std::optional<Ref> v = reader.next()) {
            std::string printed = print_value(*v);
            std::string back;
            try {
                Reader again(printed);
                std::optional<Ref> w = again.next();
                QX_FUZZ_CHECK(w, "nothing read back from " + printed);
                back = print_value(*w);
                QX_FUZZ_CHECK(!again.next(), "more than one value read back from " + printed);
            } catch (const Error &e) {
                QX_FUZZ_CHECK(false, "the printed form " + printed + " does not read: " + e.message);
            }
            QX_FUZZ_CHECK(back == printed, printed + " reads back as " + back);
        }
    } catch (const Error &) {
        // malformed text: refused with an AutoLISP error, as it should be
    }
    return 0;
}
