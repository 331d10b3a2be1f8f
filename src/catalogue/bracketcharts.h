// The bracket height charts: how far below the occlusal end of the crown, along the tooth axis, a bracket
// is seated, in millimetres, by arch, size class (row 0..4, shown as A..E) and tooth position (column
// position - 1, central incisor to second molar). Rows step by 0.5 mm down to the 2.0 mm floor.
//
// The placer, the bracket command's form and its positions table all read this one table.
#pragma once

namespace bracketcharts {

inline constexpr int kSizeClasses = 5;
inline constexpr int kPositions = 7;

// [0] the upper arch, [1] the lower arch.
inline constexpr float kHeights[2][kSizeClasses][kPositions] = {
    {
        {6.0f, 5.5f, 6.0f, 5.5f, 5.0f, 4.0f, 2.0f},
        {5.5f, 5.0f, 5.5f, 5.0f, 4.5f, 3.5f, 2.0f},
        {5.0f, 4.5f, 5.0f, 4.5f, 4.0f, 3.0f, 2.0f},
        {4.5f, 4.0f, 4.5f, 4.0f, 3.5f, 2.5f, 2.0f},
        {4.0f, 3.5f, 4.0f, 3.5f, 3.0f, 2.0f, 2.0f},
    },
    {
        {5.0f, 5.0f, 5.5f, 5.0f, 4.5f, 3.5f, 3.5f},
        {4.5f, 4.5f, 5.0f, 4.5f, 4.0f, 3.0f, 3.0f},
        {4.0f, 4.0f, 4.5f, 4.0f, 3.5f, 2.5f, 2.5f},
        {3.5f, 3.5f, 4.0f, 3.5f, 3.0f, 2.0f, 2.0f},
        {3.0f, 3.0f, 3.5f, 3.0f, 2.5f, 2.0f, 2.0f},
    },
};

}  // namespace bracketcharts
