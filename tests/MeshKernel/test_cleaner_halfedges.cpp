// The unpaired half-edges on inputs where face order decides the result: edges used more than twice,
// loop edges of faces that repeat an index, and a vertex with many edges.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MeshKernel/cleaner.h"
#include "fixtures.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

// The rule stated directly: in face order, a half-edge cancels its held opposite, otherwise it is held.
std::vector<HalfEdge> byToggling(const Mesh& m) {
    std::set<HalfEdge> held;
    const int nv = int(m.vertices.size());
    for (const Mesh::Face& f : m.faces) {
        if (f[0] < 0 || f[1] < 0 || f[2] < 0 || f[0] >= nv || f[1] >= nv || f[2] >= nv) continue;
        for (int j = 0; j < 3; ++j) {
            const HalfEdge e{f[j], f[(j + 1) % 3]};
            auto opposite = held.find(HalfEdge{e.to, e.from});
            if (opposite != held.end())
                held.erase(opposite);
            else
                held.insert(e);
        }
    }
    return {held.begin(), held.end()};
}

// A closed fan of n triangles around vertex 0 (rim 1..n), then the extra faces.
std::vector<Mesh::Face> fan(int n, std::vector<Mesh::Face> extra) {
    std::vector<Mesh::Face> faces;
    for (int i = 0; i < n; ++i)
        faces.emplace_back(0, 1 + i, 1 + (i + 1) % n);
    faces.insert(faces.end(), extra.begin(), extra.end());
    return faces;
}

struct Case {
    std::string name;
    std::vector<Mesh::Face> faces;
};

TEST(UnpairedHalfEdges, FollowFaceOrderOnEveryEdgeUse) {
    const std::vector<Case> cases = {
        {"same way twice, then reversed", {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}}},
        {"reversed first", {{1, 0, 4}, {0, 1, 2}, {0, 1, 3}}},
        {"there, back, there", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}},
        {"four uses pairing off", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}}},
        {"repeated indices", {{0, 0, 1}, {0, 0, 1}, {0, 1, 1}, {2, 2, 2}}},
        {"corner outside the mesh", {{0, 1, 2}, {1, 0, 99}, {-1, 0, 1}}},
        {"many edges at one vertex", fan(40, {})},
        {"many edges, some used again",
         fan(40, {{0, 2, 1}, {0, 5, 6}, {0, 7, 8}, {0, 8, 7}, {3, 0, 4}, {0, 0, 9}})},
        {"open fan reversed", {{0, 3, 2}, {0, 2, 1}, {0, 4, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<point> vertices;
        for (int i = 0; i < 45; ++i)
            vertices.push_back(point(float(i), float(i % 7), float(i % 3)));
        const Mesh m = makeMesh(vertices, c.faces);
        const std::unique_ptr<HalfEdgeSet> got = unpairedHalfEdges(m);
        EXPECT_EQ(std::vector<HalfEdge>(got->begin(), got->end()), byToggling(m)) << c.name;
    }
}

}  // namespace
