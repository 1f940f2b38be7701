// The DXF reader over any bytes: a file it accepts is saved in every layout
// the host writes, and what was saved opens again; in R14 and R2000 a
// second save is the same text (load, save, load is a fixed point: nothing
// is lost, nothing grows from save to save).
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/vars/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    cad::reset_variables(true);
    for (cad::DxfVersion version : {cad::DxfVersion::R14, cad::DxfVersion::R2000, cad::DxfVersion::R12}) {
        std::unique_ptr<cad::Database> db;
        std::string error;
        if (!cad::dxf::read_drawing(qx_fuzz::text_of(data, size), db, &error))
            return 0;
        std::string saved = cad::dxf::write_drawing(*db, version);
        std::unique_ptr<cad::Database> again;
        QX_FUZZ_CHECK(cad::dxf::read_drawing(saved, again, &error),
                      std::string("the drawing saved as ") + cad::version_name(version) + " does not open: " + error);
        if (version == cad::DxfVersion::R12)
            continue;  // R12 gives handles to the vertices it makes only as they are read
        std::string resaved = cad::dxf::write_drawing(*again, version);
        QX_FUZZ_CHECK(resaved == saved, std::string("a second save as ") + cad::version_name(version) + " differs");
    }
    return 0;
}
