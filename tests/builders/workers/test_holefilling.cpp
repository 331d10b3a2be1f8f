// The editor's hole jobs on a tube with an open base (40 border edges) and two square holes in its wall
// (4 each): the identification lists the holes, the filling closes exactly the selected ones with new
// vertices faired into the wall, and nothing is done without a mesh, a finder or a selection, or after a
// stop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MeshKernel/holefiller.h"
#include "builders/workers/holefilling.h"
#include "healing_fixtures.h"
#include "mesh_checks.h"

namespace {

using meshchecks::borderEdges;
using meshkernel::Mesh;

Mesh holedTube() {
    return healing::tube({40, 6, true, false, 2});
}

TEST(HoleFilling, FindingListsEveryHole) {
    Mesh m = holedTube();
    WorkerFillerData record;
    record.mesh = &m;
    ASSERT_EQ(findHoles(&record), &record);
    ASSERT_NE(record.holeFinder, nullptr);
    EXPECT_EQ(record.holeFinder->holeCount(), 3);
    EXPECT_EQ(record.holeFinder->largestHoleSize(), 40);

    WorkerFillerData none;
    EXPECT_EQ(findHoles(&none), &none);
    EXPECT_EQ(none.holeFinder, nullptr);
    EXPECT_EQ(findHoles(nullptr), nullptr);
}

TEST(HoleFilling, FillsExactlyTheSelectedHoles) {
    const struct {
        const char* what;
        bool selectWalls, selectBase;
        bool withFinder, stop;
        int borderAfter;
        bool newVertices;
    } cases[] = {
        {"the wall holes", true, false, true, false, 40, true},
        {"the base", false, true, true, false, 8, true},
        {"every hole", true, true, true, false, 0, true},
        {"no hole selected", false, false, true, false, 48, false},
        {"no finder", true, true, false, false, 48, false},
        {"stopped", true, true, true, true, 48, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = holedTube();
        const std::size_t vertices = m.vertices.size();
        WorkerFillerData found;
        found.mesh = &m;
        findHoles(&found);
        ASSERT_NE(found.holeFinder, nullptr);
        WorkerFillHolesData record;
        record.mesh = &m;
        record.holeFinder = c.withFinder ? found.holeFinder.get() : nullptr;
        record.selection = meshkernel::BitList(std::size_t(found.holeFinder->holeCount()));
        for (int i = 0; i < found.holeFinder->holeCount(); ++i) {
            const bool base = found.holeFinder->holeSize(i) == 40;
            if (base ? c.selectBase : c.selectWalls) record.selection.set(std::size_t(i));
        }
        record.stop = c.stop;
        EXPECT_EQ(fillSelectedHoles(&record), &record);
        EXPECT_EQ(borderEdges(m), c.borderAfter);
        EXPECT_EQ(m.vertices.size() > vertices, c.newVertices);
        EXPECT_EQ(record.stopped, c.stop);
        for (const meshkernel::point& p : m.vertices)
            EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    }
    EXPECT_EQ(fillSelectedHoles(nullptr), nullptr);
}

}  // namespace
