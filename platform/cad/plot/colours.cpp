// The ACI palette (colours.h).
#include "platform/cad/plot/colours.h"

#include <cmath>

namespace cad::plot {

namespace {

constexpr Rgb first_nine[10] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0},
                                {0, 255, 0},     {0, 255, 255}, {0, 0, 255},
                                {255, 0, 255},   {255, 255, 255}, {128, 128, 128},
                                {192, 192, 192}};
constexpr Rgb greys[6] = {{51, 51, 51},    {91, 91, 91},    {132, 132, 132},
                          {173, 173, 173}, {214, 214, 214}, {255, 255, 255}};
constexpr int values[5] = {255, 165, 127, 76, 38};

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::floor(v + 1e-9)); }

}  // namespace

Rgb aci_colour(int index)
{
    if (index < 0 || index > 255)
        return {};
    if (index < 10)
        return first_nine[index];
    if (index >= 250)
        return greys[index - 250];
    const int hue = (index / 10 - 1) * 15;  // 0, 15, ... 345 degrees
    const int top = values[index % 10 / 2];
    const int low = index % 2 ? top / 2 : 0;  // half saturation: the floor at half the value
    const int sector = hue / 60;
    const double f = (hue % 60) / 60.0;
    const std::uint8_t v = static_cast<std::uint8_t>(top), m = static_cast<std::uint8_t>(low);
    const std::uint8_t rise = byte(low + (top - low) * f), fall = byte(top - (top - low) * f);
    switch (sector) {
    case 0: return {v, rise, m};
    case 1: return {fall, v, m};
    case 2: return {m, v, rise};
    case 3: return {m, fall, v};
    case 4: return {rise, m, v};
    default: return {v, m, fall};
    }
}

Rgb true_colour(long value)
{
    return {static_cast<std::uint8_t>(value >> 16 & 0xFF), static_cast<std::uint8_t>(value >> 8 & 0xFF),
            static_cast<std::uint8_t>(value & 0xFF)};
}

Rgb on_paper(Rgb c)
{
    return c == Rgb{255, 255, 255} ? Rgb{0, 0, 0} : c;
}

}  // namespace cad::plot
