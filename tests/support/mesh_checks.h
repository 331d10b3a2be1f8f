// Surface checks that tests of generated and built meshes share: how edges are used, the border, the
// enclosed volume.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "MeshKernel/Mesh.h"

namespace meshchecks {

// Directed edge counts: a closed, consistently wound surface has every directed edge once and its
// reverse once.
inline std::map<std::pair<int, int>, int> directedEdges(const meshkernel::Mesh& m) {
    std::map<std::pair<int, int>, int> e;
    for (const auto& f : m.faces)
        for (int i = 0; i < 3; ++i)
            ++e[{f[i], f[(i + 1) % 3]}];
    return e;
}

// The edges with a face on one side only. A directed edge used twice (an edge of more than two faces, or
// two faces wound against each other) fails the test.
inline int borderEdges(const meshkernel::Mesh& m) {
    const auto e = directedEdges(m);
    int n = 0;
    for (const auto& [k, c] : e) {
        EXPECT_EQ(c, 1) << "edge " << k.first << "-" << k.second << " used twice in one direction";
        if (!e.count({k.second, k.first})) ++n;
    }
    return n;
}

// Positive for a closed surface wound outward.
inline double signedVolume(const meshkernel::Mesh& m) {
    double v = 0;
    for (const auto& f : m.faces) {
        const meshkernel::dpoint a(m.vertices[f[0]]), b(m.vertices[f[1]]), c(m.vertices[f[2]]);
        v += dot(a, cross(b, c)) / 6.0;
    }
    return v;
}

}  // namespace meshchecks
