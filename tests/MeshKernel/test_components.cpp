// Face-connected components: finding, keeping and dropping them; appending meshes.
#include <gtest/gtest.h>

#include <algorithm>

#include "components.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Ints = std::vector<int>;

// Appends an open strip of n consistently oriented triangles, shifted along y so that strips never touch.
void addStrip(Mesh& m, int n) {
    const int base = int(m.vertices.size());
    const float y = 10.0f * float(m.faces.size());
    for (int k = 0; k < n + 2; ++k)
        m.vertices.emplace_back(float(k / 2), y + float(k % 2), 0.0f);
    for (int i = 0; i < n; ++i)
        m.faces.push_back(i % 2 == 0 ? Mesh::Face(base + i, base + i + 1, base + i + 2)
                                     : Mesh::Face(base + i + 1, base + i, base + i + 2));
}

Mesh strips(const Ints& sizes) {
    Mesh m;
    for (int n : sizes)
        addStrip(m, n);
    return m;
}

}  // namespace

// --- findComponents ---

TEST(FindComponents, JoinsByModeRule) {
    Mesh reversed = fixtures::makeTwoTriangles();
    std::swap(reversed.faces[1][1], reversed.faces[1][2]);
    const Mesh bowTie =
        makeMesh({{0, 0, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
    struct Case {
        const char* name;
        Mesh mesh;
        int mode;
        Ints comps, sizes;
    } cases[] = {
        {"shared edge", fixtures::makeTwoTriangles(), 0, {0, 0}, {2}},
        {"shared edge, one reversed", reversed, 0, {0, 1}, {1, 1}},
        {"shared edge, one reversed, vertex mode", reversed, 1, {0, 0}, {2}},
        {"bow-tie", bowTie, 0, {0, 1}, {1, 1}},
        {"bow-tie, vertex mode", bowTie, 1, {0, 0}, {2}},
        {"closed sphere", fixtures::makeSphere(1), 0, Ints(80, 0), {80}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ints comps, sizes;
        findComponents(&c.mesh, comps, sizes, c.mode);
        EXPECT_EQ(comps, c.comps);
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(FindComponents, NumbersBySize) {
    Mesh m = strips({10, 50, 30});
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 0);
    EXPECT_EQ(sizes, (Ints{50, 30, 10}));
    Ints expected(10, 2);
    expected.insert(expected.end(), 50, 0);
    expected.insert(expected.end(), 30, 1);
    EXPECT_EQ(comps, expected);
}

TEST(FindComponents, NothingToFindLeavesVectorsAlone) {
    Mesh points = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    Mesh empty;
    for (Mesh* m : {&points, &empty, static_cast<Mesh*>(nullptr)}) {
        Ints comps{7}, sizes{8};
        findComponents(m, comps, sizes, 0);
        EXPECT_EQ(comps, Ints{7});
        EXPECT_EQ(sizes, Ints{8});
    }
}

TEST(FindComponents, SurvivesFacesAndMapsThatDoNotMatch) {
    Mesh m = fixtures::makeTwoTriangles();
    m.faces.push_back(Mesh::Face(0, 9, 2));
    m.vertex_faces = {{0, 7}, {0, 1}, {0, 1, 2}, {1}};  // names a face that does not exist
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 1);
    EXPECT_EQ(comps, (Ints{0, 0, 1}));
    EXPECT_EQ(sizes, (Ints{2, 1}));
}
