// The tooth template crowns' counts and landmarks, shared by the library that places the crowns and by
// the generator that makes their tables, so that a landmark and the crown it lies on cannot disagree.
//
//   kToothTemplateCounts[jaw][type - 1]   vertices and faces of a crown; jaw 0 upper, 1 lower
//   kToothLandmarks                       every landmark constant: jaw, type, kind, point
//   toothLandmark(jaw, type, kind)        the constant, or null when that jaw and type have no such kind
//
// The crowns are stored for quadrants 1 (upper) and 3 (lower), margin in z = 0, pointing -z (upper) or
// +z (lower): open surfaces whose only border is the margin, so of 2V - F - 2 border vertices. The
// landmark constants are in the mirrored frame (quadrants 2 and 4): on a stored crown a landmark sits at
// its constant with y negated. Kinds 1 and 2 lie on either side of the crown along y, kinds 3 to 10 near
// its occlusal or incisal end. The crowns and the landmarks that are not the maker's few published ones
// are a generated approximation, not the maker's model.
#pragma once

#include <array>

namespace catalogue {

struct ToothTemplateCounts {
    int vertices;
    int faces;
};

inline constexpr int kToothTypes = 8;

inline constexpr ToothTemplateCounts kToothTemplateCounts[2][kToothTypes] = {
    {{483, 826}, {485, 831}, {946, 1711}, {786, 1395}, {1423, 2670}, {967, 1743}, {1298, 2352}, {1313, 2373}},
    {{399, 680}, {403, 692}, {535, 843}, {617, 1089}, {753, 1370}, {1560, 2833}, {835, 1459}, {837, 1465}},
};

struct ToothLandmark {
    int jaw;
    int type;
    int kind;
    std::array<float, 3> point;
};

// clang-format off
inline constexpr ToothLandmark kToothLandmarks[] = {
    {0, 1, 1, {-0.214794f, 3.22907f, -5.36366f}},
    {0, 1, 2, {-0.214794f, -3.07278f, -5.66443f}},
    {0, 1, 3, {-0.214794f, 0.0247346f, -5.7586f}},
    {0, 2, 1, {-0.186f, 2.65173f, -4.836f}},
    {0, 2, 2, {-0.186f, -2.8346f, -4.836f}},
    {0, 2, 3, {0.13664f, 0.0f, -5.1896f}},
    {0, 3, 1, {-0.28f, 2.62314f, -4.55f}},
    {0, 3, 2, {-0.28f, -2.9411f, -4.55f}},
    {0, 3, 3, {-0.13993f, 0.0f, -6.487f}},
    {0, 4, 1, {0.082f, 2.68649f, -4.1f}},
    {0, 4, 2, {0.082f, -2.84452f, -4.1f}},
    {0, 4, 4, {2.99015f, 0.0f, -4.5f}},
    {0, 4, 5, {-2.98331f, 0.0f, -4.4f}},
    {0, 5, 1, {0.082f, 2.60747f, -3.936f}},
    {0, 5, 2, {0.082f, -2.7655f, -3.936f}},
    {0, 5, 4, {2.99015f, 0.0f, -4.32f}},
    {0, 5, 5, {-2.98331f, 0.0f, -4.224f}},
    {0, 6, 1, {-0.082f, 3.8717f, -4.1f}},
    {0, 6, 2, {-0.082f, -4.10875f, -4.1f}},
    {0, 6, 6, {-2.49571f, 2.07912f, -4.73478f}},
    {0, 6, 7, {2.56588f, 2.1464f, -4.65f}},
    {0, 6, 8, {2.56588f, -2.27781f, -4.65f}},
    {0, 6, 9, {-2.75188f, -2.27781f, -4.65f}},
    {0, 6, 10, {2.49244f, -1.72758f, -4.75f}},
    {0, 7, 1, {-0.082f, 3.63466f, -4.018f}},
    {0, 7, 2, {-0.082f, -3.8717f, -4.018f}},
    {0, 7, 5, {-3.71773f, 0.0f, -4.312f}},
    {0, 7, 6, {-2.6534f, 2.01498f, -4.557f}},
    {0, 7, 7, {2.4674f, 2.01498f, -4.557f}},
    {0, 7, 10, {2.39661f, -1.62792f, -4.655f}},
    {0, 8, 1, {-0.082f, 3.3186f, -3.772f}},
    {0, 8, 2, {-0.082f, -3.47663f, -3.772f}},
    {0, 8, 6, {-2.55493f, 1.83977f, -4.278f}},
    {0, 8, 7, {2.36893f, 1.83977f, -4.278f}},
    {0, 8, 8, {2.36893f, -1.92738f, -4.278f}},
    {0, 8, 9, {-2.55493f, -1.92738f, -4.278f}},
    {1, 1, 1, {0.0349843f, -1.72542f, 5.14987f}},
    {1, 1, 2, {0.0349843f, 2.07456f, 5.04393f}},
    {1, 1, 3, {0.38316f, 0.0f, 5.2894f}},
    {1, 2, 1, {0.0465f, -2.10309f, 5.022f}},
    {1, 2, 2, {0.0465f, 2.28597f, 5.022f}},
    {1, 2, 3, {0.41016f, 0.0f, 5.3892f}},
    {1, 3, 1, {0.245f, -2.38467f, 4.34f}},
    {1, 3, 2, {0.245f, 2.78212f, 4.34f}},
    {1, 3, 3, {0.60225f, 0.0f, 6.1876f}},
    {1, 4, 1, {-0.082f, -2.68649f, 3.936f}},
    {1, 4, 2, {-0.082f, 2.84452f, 3.936f}},
    {1, 4, 4, {2.48059f, 0.0f, 4.32f}},
    {1, 4, 5, {-2.8103f, 0.0f, 4.224f}},
    {1, 5, 1, {-0.082f, -2.7655f, 3.854f}},
    {1, 5, 2, {-0.082f, 2.92353f, 3.854f}},
    {1, 5, 4, {2.61242f, 0.0f, 4.23f}},
    {1, 5, 5, {-2.9499f, 0.0f, 4.136f}},
    {1, 6, 1, {0.082f, -4.26678f, 4.018f}},
    {1, 6, 2, {0.082f, 4.50382f, 4.018f}},
    {1, 6, 6, {-2.36893f, 2.49683f, 4.557f}},
    {1, 6, 7, {2.55493f, 2.49683f, 4.557f}},
    {1, 6, 8, {2.55493f, -2.36542f, 4.557f}},
    {1, 6, 9, {-2.36893f, -2.36542f, 4.557f}},
    {1, 6, 10, {2.49078f, -1.79403f, 4.655f}},
    {1, 7, 1, {0.082f, -3.95072f, 3.936f}},
    {1, 7, 2, {0.082f, 4.18776f, 3.936f}},
    {1, 7, 6, {-2.27045f, 2.32161f, 4.464f}},
    {1, 7, 7, {2.45645f, 2.32161f, 4.464f}},
    {1, 7, 8, {2.45645f, -2.1902f, 4.464f}},
    {1, 7, 9, {-2.27045f, -2.1902f, 4.464f}},
    {1, 7, 10, {2.39495f, -1.66114f, 4.56f}},
    {1, 8, 1, {0.082f, -3.95072f, 3.69f}},
    {1, 8, 2, {0.082f, 4.10875f, 3.69f}},
    {1, 8, 6, {-2.17197f, 2.27781f, 4.185f}},
    {1, 8, 7, {2.35797f, 2.27781f, 4.185f}},
    {1, 8, 8, {2.35797f, -2.1902f, 4.185f}},
    {1, 8, 9, {-2.17197f, -2.1902f, 4.185f}},
};
// clang-format on

inline constexpr const std::array<float, 3>* toothLandmark(int jaw, int type, int kind) {
    for (const ToothLandmark& l : kToothLandmarks)
        if (l.jaw == jaw && l.type == type && l.kind == kind) return &l.point;
    return nullptr;
}

}  // namespace catalogue
