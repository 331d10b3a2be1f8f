// The model editor's healing on small meshes: which holes automatic healing fills by the model's kind and
// the largest hole's size, the fragments it drops, what plain healing leaves alone, self-intersections,
// smooth boundaries, a stop, and the same result on one thread and on eight.
#include <gtest/gtest.h>
#include <omp.h>

#include <memory>
#include <vector>

#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/components.h"
#include "builders/workers/modelhealing.h"
#include "fixtures.h"
#include "healing_fixtures.h"
#include "mesh_checks.h"

namespace {

using healing::TubeShape;
using meshchecks::borderEdges;
using meshkernel::Mesh;
using meshkernel::point;

// The mesh is taken by value because findComponents gets a mutable pointer. Working on a copy
// keeps the healed mesh as the healing left it, which matters where a test goes on to check its
// connectivity arrays. One size is stored per component, so the number of sizes is the number of
// pieces.
int componentCount(Mesh m) {
    std::vector<int> components, sizes;
    meshkernel::findComponents(&m, components, sizes, 0);
    return int(sizes.size());
}

// Runs the healing directly on the caller's mesh and returns the record for its counts and flags.
// The modes used below are 0 for plain healing, 4 for automatic healing and 6 for smooth
// boundaries.
std::unique_ptr<WorkerEditorDataDef> heal(Mesh& m, int kind, int mode) {
    auto record = std::make_unique<WorkerEditorDataDef>();
    record->kind = kind;
    record->mode = mode;
    runHealing(*record, &m);
    return record;
}

// Automatic healing fills every hole up to the kind's limit, and spares the largest holes when one exceeds
// it; fragments go in every case.
TEST(ModelHealing, AutomaticHealingFillsByKindAndLargestHole) {
    // The rows sit on both sides of each limit: an arch closes a ring of 300 but not one of 301, a
    // face one of 8 but not one of 11. A ring has as many border edges as vertices and a wall hole
    // has 4, so 301 left over means that the base stayed open and both wall holes were filled.
    // With two rings of 320 the remainder is 640.
    const struct {
        const char* what;
        int kind;
        TubeShape shape;
        int borderLeft;
    } cases[] = {
        {"face whose largest hole has 8 vertices: all closed", 2, {8, 6, true, false, 1}, 0},
        {"face whose largest hole has 11 vertices: it stays", 2, {11, 6, true, false, 1}, 11},
        {"arch whose largest hole has 300 vertices: all closed", 0, {300, 6, true, false, 2}, 0},
        {"arch whose largest hole has 301 vertices: it stays", 0, {301, 6, true, false, 2}, 301},
        {"two equal largest holes above the limit: both stay", 0, {320, 6, true, true, 2}, 640},
        {"reference model, kind 5, like an arch", 5, {301, 6, true, false, 2}, 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = healing::tube(c.shape);
        // The fragment is a separate piece far from the tube, so a single component afterwards
        // shows that it was dropped. It is added before the counts are taken, since its faces and
        // vertices belong to the removed totals.
        healing::addFragment(m, point(0, 0, 50), 1.0f);
        const int faces = int(m.faces.size()), vertices = int(m.vertices.size());
        const auto record = heal(m, c.kind, 4);
        EXPECT_EQ(borderEdges(m), c.borderLeft);
        EXPECT_EQ(componentCount(m), 1);
        // The record holds net differences: faces added by filling are set against those removed,
        // so the value can be negative. The sizes are converted to int first because an unsigned
        // subtraction would wrap around.
        EXPECT_EQ(record->removedFaces, faces - int(m.faces.size()));
        EXPECT_EQ(record->removedVertices, vertices - int(m.vertices.size()));
        EXPECT_TRUE(record->boundaryPoints.empty());
        EXPECT_FALSE(record->stopped);
        EXPECT_TRUE(m.vertex_faces.empty()) << "connectivity left for the old faces";
    }
}

// The result describes the largest hole met, whether or not it gets filled: the second row expects
// 7 although no border is left. With a limit of 10 the rows expect one less than the ring's
// vertices, 7 for 8 and 11 for 12, so the ring of 12 is over the limit and stays open while the
// wall hole beside it is closed.
TEST(ModelHealing, FillSmallHolesReportsTheLargestHoleLeft) {
    const struct {
        const char* what;
        TubeShape shape;
        int limit;
        int result;
        int borderLeft;
    } cases[] = {
        {"no hole", {8, 6, false, false, 0}, 300, 0, 0},
        {"largest below the limit: all filled", {8, 6, true, false, 1}, 10, 7, 0},
        {"largest above the limit: it stays", {12, 6, true, false, 1}, 10, 11, 12},
        {"limit 0 fills every hole", {12, 6, true, true, 1}, 0, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = healing::tube(c.shape);
        EXPECT_EQ(fillSmallHoles(&m, c.limit), c.result);
        EXPECT_EQ(borderEdges(m), c.borderLeft);
    }
}

TEST(ModelHealing, PlainHealingFillsNothingAndKeepsFragments) {
    Mesh m = healing::tube({320, 6, true, true, 2});
    healing::addFragment(m, point(0, 0, 50), 1.0f);
    const int border = borderEdges(m);
    const std::size_t faces = m.faces.size();
    const auto record = heal(m, 0, 0);
    EXPECT_EQ(borderEdges(m), border);
    EXPECT_EQ(m.faces.size(), faces);
    EXPECT_EQ(componentCount(m), 2);
    EXPECT_EQ(record->removedFaces, 0);
}

// Two closed spheres passing through each other (equal parts, so the first component pass keeps both).
Mesh crossingSpheres() {
    Mesh m = fixtures::makeSphere(3);
    Mesh other = fixtures::makeSphere(3);
    // The first sphere's vertex count is taken before anything is appended. The second sphere's
    // faces are shifted by it, otherwise they would index the first sphere's vertices.
    const int base = int(m.vertices.size());
    for (point p : other.vertices)
        m.vertices.push_back(p + point(1.0f, 0.3f, 0.2f));
    for (Mesh::Face f : other.faces)
        m.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
    return m;
}

// The bounding sphere has to be computed before the octree is constructed from its centre and
// radius, and the tree has to be built before faces can be marked. The copy keeps these marks out
// of the caller's mesh.
int crossingFaces(Mesh m) {
    m.need_bounding_sphere();
    meshkernel::FaceOctree tree(&m, m.bounding_sphere.center, m.bounding_sphere.r, m.bounding_sphere.r / 30);
    tree.build();
    return int(tree.markSelfIntersections());
}

TEST(ModelHealing, SelfIntersectionsAreErasedAndTheirHolesFilled) {
    {
        SCOPED_TRACE("a clean closed model is left alone");
        Mesh m = fixtures::makeSphere(3);
        const std::size_t faces = m.faces.size();
        // The return value tells whether anything was erased, so a clean sphere gives false.
        EXPECT_FALSE(removeSelfIntersections(&m, true));
        EXPECT_EQ(m.faces.size(), faces);
    }
    {
        SCOPED_TRACE("plain healing erases the crossing faces and leaves their holes");
        Mesh m = crossingSpheres();
        // Guards the premise: if the spheres did not cross, the checks below would say nothing
        // about erasing.
        ASSERT_GT(crossingFaces(m), 0);
        const auto record = heal(m, 0, 0);
        EXPECT_GT(record->removedFaces, 0);
        EXPECT_GT(borderEdges(m), 0);
    }
    {
        SCOPED_TRACE("automatic healing of a closed model fills every hole the erasing left");
        Mesh m = crossingSpheres();
        const auto record = heal(m, 0, 4);
        // Only a change is required, not its sign, because the count is net of the faces that
        // filled the holes.
        EXPECT_NE(record->removedFaces, 0);
        EXPECT_EQ(borderEdges(m), 0);
    }
}

TEST(ModelHealing, SmoothBoundariesClosesAlongTheLargestHole) {
    {
        SCOPED_TRACE("an open base: its boundary is kept and the wall holes are filled");
        Mesh m = healing::tube({320, 6, true, false, 2});
        healing::addFragment(m, point(0, 0, 50), 1.0f);
        const auto record = heal(m, 0, 6);
        // The ring of 320 is above the arch limit of 300 and lies in z = 0, so one recorded point
        // per ring vertex, all at that height, identifies the base and not a wall hole.
        EXPECT_EQ(record->boundaryPoints.size(), 320u);
        for (const point& p : record->boundaryPoints)
            EXPECT_NEAR(p[2], 0.0f, 1e-5f);
        EXPECT_EQ(componentCount(m), 1);
        EXPECT_FALSE(m.faces.empty());
    }
    {
        SCOPED_TRACE("a closed model has no hole to close along");
        Mesh m = healing::tube({40, 6, false, false, 0});
        const std::size_t faces = m.faces.size();
        const auto record = heal(m, 0, 6);
        EXPECT_TRUE(record->boundaryPoints.empty());
        EXPECT_EQ(m.faces.size(), faces);
    }
}

TEST(ModelHealing, NothingToHealOrAnUnknownModeChangesNothing) {
    Mesh empty;
    const auto none = heal(empty, 0, 4);
    EXPECT_EQ(none->removedFaces, 0);
    EXPECT_EQ(none->removedVertices, 0);
    EXPECT_EQ(healModel(nullptr), nullptr);

    // The tube has an open base and a wall hole, so a mode that fell through to filling would
    // change the face count.
    Mesh m = healing::tube({12, 6, true, false, 1});
    const std::size_t faces = m.faces.size();
    heal(m, 0, 3);
    EXPECT_EQ(m.faces.size(), faces);
}

TEST(ModelHealing, AStoppedRunEndsBeforeFilling) {
    Mesh m = healing::tube({12, 6, true, false, 1});
    const int border = borderEdges(m);
    WorkerEditorDataDef record;
    record.kind = 0;
    record.mode = 4;
    // The stop is requested before the run starts, so the 12 + 4 = 16 border edges must all still
    // be there.
    record.stop = true;
    runHealing(record, &m);
    EXPECT_TRUE(record.stopped);
    EXPECT_EQ(borderEdges(m), border);
}

TEST(ModelHealing, OneAndEightThreadsGiveTheSameMesh) {
    for (int mode : {0, 4, 6}) {
        SCOPED_TRACE(mode);
        std::vector<Mesh> results;
        for (int threads : {1, 8}) {
            // The thread count outlives this test, so the previous one is kept and put back once
            // the healing is done.
            const int before = omp_get_max_threads();
            omp_set_num_threads(threads);
            Mesh m = crossingSpheres();
            // The crossing spheres give the erasing work to do and the tube brings holes on both
            // sides of the limit, so each mode is compared on more than one step.
            Mesh base = healing::tube({320, 6, true, false, 3});
            for (point& p : base.vertices)
                p += point(0, 0, -10);
            const int offset = int(m.vertices.size());
            m.vertices.insert(m.vertices.end(), base.vertices.begin(), base.vertices.end());
            for (Mesh::Face f : base.faces)
                m.faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
            heal(m, 0, mode);
            omp_set_num_threads(before);
            results.push_back(std::move(m));
        }
        // Positions and face order are compared exactly, without a tolerance: index 0 is the run
        // on one thread, index 1 the run on eight.
        EXPECT_EQ(results[0].vertices, results[1].vertices);
        EXPECT_EQ(results[0].faces, results[1].faces);
    }
}

}  // namespace
