// The signed area of a polygon ring, counter-clockwise positive: what a triangulation of it must cover.
#pragma once

#include <cstddef>

#include "MeshKernel/earclip.h"

inline double ringArea(const meshkernel::PolygonRing& r) {
    double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const meshkernel::PolygonPoint& a = r[i];
        const meshkernel::PolygonPoint& b = r[(i + 1) % r.size()];
        s += a.first * b.second - b.first * a.second;
    }
    return s / 2;
}
