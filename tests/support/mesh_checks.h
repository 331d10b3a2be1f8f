// Surface checks that tests of generated and built meshes share: how edges are used, the border, the
// enclosed volume.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/components.h"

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

// The faces as their corners' coordinates from the least corner on, sorted: the same for two meshes of
// the same faces in another order or numbering.
inline std::vector<std::array<float, 9>> faceSet(const meshkernel::Mesh& m) {
    std::vector<std::array<float, 9>> out;
    for (const auto& t : m.faces) {
        std::array<std::array<float, 3>, 3> c;
        for (int k = 0; k < 3; ++k)
            c[k] = {m.vertices[t[k]][0], m.vertices[t[k]][1], m.vertices[t[k]][2]};
        const int first = int(std::min_element(c.begin(), c.end()) - c.begin());
        std::array<float, 9> key;
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                key[3 * k + a] = c[(first + k) % 3][a];
        out.push_back(key);
    }
    std::sort(out.begin(), out.end());
    return out;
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

// Every component closed, at finite positions and wound outward (a positive volume of its own).
inline void expectClosedOutward(const meshkernel::Mesh& m, const char* what = "") {
    SCOPED_TRACE(what);
    ASSERT_FALSE(m.faces.empty());
    EXPECT_EQ(borderEdges(m), 0);
    for (const meshkernel::point& p : m.vertices)
        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    meshkernel::Mesh copy(m);
    std::vector<int> components, sizes;
    meshkernel::findComponents(&copy, components, sizes, 1);
    std::vector<double> volumes(sizes.size(), 0.0);
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const meshkernel::dpoint a(m.vertices[m.faces[f][0]]), b(m.vertices[m.faces[f][1]]),
            c(m.vertices[m.faces[f][2]]);
        volumes[std::size_t(components[f])] += dot(a, cross(b, c)) / 6.0;
    }
    for (std::size_t i = 0; i < volumes.size(); ++i)
        EXPECT_GT(volumes[i], 0.0) << "component " << i << " of " << sizes[i] << " faces";
}

// The signed distance to a closed mesh: negative inside.
inline double insideness(const meshkernel::Mesh& m, const meshkernel::point& p) {
    const meshkernel::SDF_SurfClosedDist field(&m, nullptr, 0.0f);
    return field.distance(meshkernel::dpoint(p[0], p[1], p[2]));
}

}  // namespace meshchecks
