// The tooth numbers that the bracket-system models are kept for, and the facing angles of their bonding
// pads. Shared by the model functions and by the generator of their tables, so that a pad and the
// reference vector of its tooth cannot disagree.
//
//   toothSlot(key)            0 .. 23 for "11" .. "16", "21" .. "26", "31" .. "36", "41" .. "46" (in this
//                             order); -1 for any other string, the empty one and single characters too
//   toothKey(slot)            the key of a slot ("11" for 0); empty outside 0 .. 23
//   kBaseAngleDegrees[system][slot]
//                             the angle a of the pad's facing direction (sin a, cos a, 0) in the model
//                             frame, bracket systems 0 and 1
//
// Keys travel as two-character FDI numbers: quadrant (1 upper right .. 4 lower right), then tooth type
// (1 central incisor .. 6 first molar).
#pragma once

#include <string>

namespace catalogue {

inline constexpr int kToothSlots = 24;
inline constexpr int kTeethPerQuadrant = 6;

inline int toothSlot(const std::string& key) {
    if (key.size() != 2) return -1;
    const int quadrant = key[0] - '0', type = key[1] - '0';
    if (quadrant < 1 || quadrant > 4 || type < 1 || type > kTeethPerQuadrant) return -1;
    return (quadrant - 1) * kTeethPerQuadrant + (type - 1);
}

inline std::string toothKey(int slot) {
    if (slot < 0 || slot >= kToothSlots) return {};
    return {char('1' + slot / kTeethPerQuadrant), char('1' + slot % kTeethPerQuadrant)};
}

// Tooth type 1 .. 6 of a slot; 6 is the first molar.
inline int toothType(int slot) {
    return slot % kTeethPerQuadrant + 1;
}

// clang-format off
inline constexpr double kBaseAngleDegrees[2][kToothSlots] = {
    //  11     12     13     14     15     16     21     22     23     24     25     26
    //  31     32     33     34     35     36     41     42     43     44     45     46
    {-12.95, -9.27,  4.25,  6.37,  7.01,  6.39,-13.17, -8.98,  4.52,  7.02,  7.00,  6.12,
       6.26,  6.00,  4.50, 14.48, 17.00,  5.85,  6.71,  5.99,  4.49, 14.45, 17.00,  5.85},
    {-14.84, -9.12,  4.38,  6.62,  6.82, 12.67,-14.52, -8.96,  4.51,  7.00,  6.99, 12.67,
       0.14,  0.01, 11.02, 16.98, 19.45, 12.65,  0.49, -0.01, 11.02, 16.98, 19.49, 12.65},
};
// clang-format on

}  // namespace catalogue
