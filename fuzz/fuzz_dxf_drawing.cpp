// The DXF reader over any bytes: a file it accepts is saved, and what was
// saved opens again and saves to the same text (load, save, load is a fixed
// point: nothing is lost, nothing grows from save to save).
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/vars/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    cad::reset_variables(true);
    std::unique_ptr<cad::Database> db;
    std::string error;
    if (!cad::dxf::read_drawing(qx_fuzz::text_of(data, size), db, &error))
        return 0;
    std::string saved = cad::dxf::write_drawing(*db);
    std::unique_ptr<cad::Database> again;
    QX_FUZZ_CHECK(cad::dxf::read_drawing(saved, again, &error), "the saved drawing does not open: " + error);
    std::string resaved = cad::dxf::write_drawing(*again);
    QX_FUZZ_CHECK(resaved == saved, "a second save differs from the first");
    return 0;
}
