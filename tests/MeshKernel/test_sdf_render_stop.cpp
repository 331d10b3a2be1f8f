// The polygoniser's stop flag: a flag set before or while a grid is sampled or marched ends the call with
// no mesh; a flag that stays clear changes nothing.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/SDF/sdf_render.h"
#include "stopping_field.h"

namespace {

using namespace meshkernel;
using MeshPtr = std::unique_ptr<Mesh>;

constexpr double kCell[3] = {0.05, 0.05, 0.05};

TEST(SdfRenderStop, AStopBeforeOrDuringTheBuildGivesNoMesh) {
    const struct {
        const char* what;
        bool setBefore;
        long raiseAt;  // evaluation that raises the flag; 0: never
    } cases[] = {{"set before the call", true, 0},
                 {"raised at the first sample", false, 1},
                 {"raised part way through the sampling", false, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::atomic<bool> stop{c.setBefore};
            const StoppingSphere root(stop, c.raiseAt);
            EXPECT_EQ(SDF_Render().toMesh(&root, kCell, 0.0, &stop), nullptr);
        }
        std::atomic<bool> stop{c.setBefore};
        const StoppingSphere root(stop, c.raiseAt);
        SDF_Grid grid;
        EXPECT_FALSE(SDF_Render::sampleGrid(&root, kCell, grid, &stop));
        EXPECT_EQ(grid.values, nullptr);
    }
}

TEST(SdfRenderStop, TheSlicesAfterTheStopAreNotSampled) {
    std::atomic<bool> stop{false};
    const StoppingSphere root(stop, 1);
    SDF_Grid grid;
    EXPECT_FALSE(SDF_Render::sampleGrid(&root, kCell, grid, &stop));
    ASSERT_GT(grid.nx, 8);
    // Each thread finishes the slice it is in when the flag rises and starts no other.
    const long perSlice = long(grid.ny * grid.nz);
    const long threads = std::min<long>(omp_get_max_threads(), long(grid.nx));
    EXPECT_LE(root.calls(), threads * perSlice);
}

TEST(SdfRenderStop, AStopBeforeTheCubeLoopGivesNoSoup) {
    const SDF_Sphere sphere(point(0, 0, 0), 1.0f);
    SDF_Grid grid;
    ASSERT_TRUE(SDF_Render::sampleGrid(&sphere, kCell, grid));
    const std::atomic<bool> stop{true};
    EXPECT_EQ(SDF_Render::marchGrid(grid, 0.0, &stop), nullptr);
    MeshPtr soup(SDF_Render::marchGrid(grid, 0.0));
    EXPECT_NE(soup, nullptr);
}

TEST(SdfRenderStop, AFlagThatStaysClearChangesNothing) {
    const SDF_Sphere sphere(point(0, 0, 0), 1.0f);
    const std::atomic<bool> stop{false};
    MeshPtr plain(SDF_Render().toMesh(&sphere, kCell, 0.0));
    MeshPtr watched(SDF_Render().toMesh(&sphere, kCell, 0.0, &stop));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(plain->vertices, watched->vertices);
    EXPECT_EQ(plain->faces, watched->faces);
}

}  // namespace
