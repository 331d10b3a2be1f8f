// Point comparisons of the tests, coordinate by coordinate, with the coordinate named on failure.
#pragma once

#include <gtest/gtest.h>

#include "MeshKernel/Vec.h"

inline void expectNear(const meshkernel::point& got, const meshkernel::point& want, float tolerance,
                       const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
}
