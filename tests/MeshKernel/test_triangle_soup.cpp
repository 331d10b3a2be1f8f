// The manifold test of the boolean's triangle lists against CGAL's own test of polygon soups, which it
// stands in for: the same answer on damaged copies of a closed mesh and on random soups.
#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>

#include <array>
#include <random>
#include <vector>

#include "MeshKernel/cgal/triangle_soup.h"
#include "fixtures.h"

namespace {

bool cgalAnswer(const std::vector<std::uint32_t>& triangles) {
    std::vector<std::array<std::size_t, 3>> polygons(triangles.size() / 3);
    for (std::size_t t = 0; t < polygons.size(); ++t)
        polygons[t] = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
    return CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(polygons);
}

TEST(TriangleSoup, AnswersAsCgalDoes) {
    const meshkernel::Mesh sphere = fixtures::makeSphere(1, 1.0f);
    const auto nv = std::uint32_t(sphere.vertices.size());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    int valid = 0, refused = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Damaged copies of a closed mesh: faces dropped (open fans, pinched vertices), turned over,
        // repeated, and vertices merged (fans meeting at a vertex, faces naming a vertex twice).
        const float drop = trial % 3 == 0 ? 0.0f : 0.4f * chance(random);
        const float turn = trial % 4 == 0 ? 0.02f : 0.0f;
        std::vector<std::uint32_t> t;
        for (const meshkernel::Mesh::Face& f : sphere.faces) {
            if (chance(random) < drop) continue;
            if (chance(random) < turn)
                t.insert(t.end(), {std::uint32_t(f[0]), std::uint32_t(f[2]), std::uint32_t(f[1])});
            else
                t.insert(t.end(), {std::uint32_t(f[0]), std::uint32_t(f[1]), std::uint32_t(f[2])});
            if (trial % 7 == 0 && chance(random) < 0.01f) t.insert(t.end(), t.end() - 3, t.end());
        }
        if (trial % 5 == 0) {
            const std::uint32_t from = random() % nv, to = random() % nv;
            for (std::uint32_t& v : t)
                if (v == from) v = to;
        }
        // Random soups over a few vertices.
        if (trial % 2 == 1) {
            t.clear();
            const std::uint32_t few = 4 + random() % 5;
            for (int n = 1 + random() % 8; n > 0; --n)
                t.insert(t.end(), {std::uint32_t(random() % few), std::uint32_t(random() % few),
                                   std::uint32_t(random() % few)});
        }
        const bool expected = cgalAnswer(t);
        ASSERT_EQ(corkkit::isOrientedManifoldSoup(t, nv), expected) << "trial " << trial;
        ++(expected ? valid : refused);
    }
    // Both answers were met often.
    EXPECT_GT(valid, 300);
    EXPECT_GT(refused, 300);
    EXPECT_TRUE(corkkit::isOrientedManifoldSoup({}, 3));
}

}  // namespace
