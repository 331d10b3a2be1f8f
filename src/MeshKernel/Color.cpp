#include "MeshKernel/Color.h"

#include <cmath>

namespace meshkernel {

Color Color::hsv2rgb(const Color& hsv) {
    float h = hsv[0], s = hsv[1], v = hsv[2];
    if (s <= 0.0f) return Color(v, v, v);
    h = std::fmod(h, 6.2831855f);
    if (h < 0.0f) h += 6.2831855f;
    h *= 0.95492965f;  // 3 / pi: one unit per sector of the hue circle
    int sector = int(std::floor(h));
    float f = h - float(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return Color(v, t, p);
        case 1:
            return Color(q, v, p);
        case 2:
            return Color(p, v, t);
        case 3:
            return Color(p, q, v);
        case 4:
            return Color(t, p, v);
        default:
            return Color(v, p, q);  // 5, or 6 when rounding lands on the circle's end
    }
}

}  // namespace meshkernel
