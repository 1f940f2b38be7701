// The compiled shape file reader over any bytes (shapes, big fonts and
// unifonts): a font it reads has every shape drawn, upright and vertical,
// and lines of text laid out with it as primary and as big font.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/cad/shape/shape_file.h"
#include "platform/cad/shape/shape_program.h"
#include "platform/cad/shape/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace cad::shape;
    std::string_view bytes = qx_fuzz::text_of(data, size);
    ReadResult r = read_shape_file(std::string(bytes), "fuzz.shx");
    if (!r.ok()) {
        QX_FUZZ_CHECK(r.error.rfind("fuzz.shx", 0) == 0, "an error without the file's name: " + r.error);
        return 0;
    }
    const ShapeFile &file = *r.file;
    for (std::uint32_t number : file.numbers()) {
        file.shape_name(number);
        for (bool vertical : {false, true}) {
            Glyph g = run_shape(file, number, vertical);
            for (const Polyline &stroke : g.strokes)
                for (const Point &p : stroke)
                    QX_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "a stroke point that is not a number");
        }
    }
    run_shape(file, 0x10000, false);
    Font font(r.file);
    // Text of every byte, escape pairs and control codes among them.
    std::string text;
    for (int b = 1; b < 256; ++b)
        text += static_cast<char>(b);
    text += "%%d%%p%%c%%%%%065%%o%%u\x7f";
    for (bool vertical : {false, true}) {
        TextShape shape;
        shape.vertical = vertical;
        shape.oblique = 0.25;
        lay_out_line(text, FontPair{&font, nullptr}, shape);
        lay_out_line(text, FontPair{&font, &font}, shape, false);
    }
    return 0;
}
