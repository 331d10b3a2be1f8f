// Colour: three floats r, g, b, nominally 0..1 and never clamped.
// Built from ints or bytes by multiplication with the single-precision 1/255 (not by division), so that
// colours read from files and stored in projects reproduce bit for bit.
#pragma once

#include <cstdint>

#include "MeshKernel/Vec.h"

namespace meshkernel {

class Color : public Vec<3, float> {
public:
    static constexpr float kByteScale = 1.0f / 255.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b) : Vec<3, float>(r, g, b) {}
    Color(const Vec<3, float>& v) : Vec<3, float>(v) {}
    Color(int r, int g, int b)
        : Vec<3, float>(float(r) * kByteScale, float(g) * kByteScale, float(b) * kByteScale) {}
    explicit Color(const std::uint8_t* rgb)
        : Vec<3, float>(float(rgb[0]) * kByteScale, float(rgb[1]) * kByteScale, float(rgb[2]) * kByteScale) {}

    // Hue in radians, saturation and value; saturation <= 0 gives grey (v, v, v).
    static Color hsv(float h, float s, float v) { return hsv2rgb(Color(h, s, v)); }
    static Color hsv2rgb(const Color& hsv);
};

}  // namespace meshkernel
