// The Wexa editor's final model on boxes built here: the side surface minus the internal shapes, in one
// boolean when they lie apart and one after the other when they meet; a shape that cannot be taken out
// gives no model and says which.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"
#include "builders/workers/wexajob.h"

namespace {

using meshkernel::Mesh;

std::unique_ptr<Mesh> box(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float b[6] = {x0, y0, z0, x1, y1, z1};
    return std::unique_ptr<Mesh>(meshkernel::MeshGenerator().box(b));
}

void heights(const Mesh& m, float& lo, float& hi) {
    lo = 1e9f, hi = -1e9f;
    for (const meshkernel::point& p : m.vertices)
        lo = std::min(lo, p[1]), hi = std::max(hi, p[1]);
}

TEST(WexaModel, TheSideSurfaceLosesBothInternalShapes) {
    struct Case {
        const char* name;
        std::unique_ptr<Mesh> (*upper)();
        std::unique_ptr<Mesh> (*lower)();
        float lo, hi;
    };
    const Case cases[] = {
        {"apart", [] { return box(-20, 8, -20, 20, 20, 20); }, [] { return box(-20, -10, -20, 20, 2, 20); },
         2, 8},
        // Two halves over the top that overlap each other: together they are no valid operand.
        {"meeting", [] { return box(-20, 8, -20, 2, 20, 20); }, [] { return box(-2, 8.5f, -20, 20, 20, 20); },
         0, 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerMakeWexa r;
        r.sideSurface = box(-10, 0, -10, 10, 10, 10);
        r.upperInternal = c.upper();
        r.lowerInternal = c.lower();
        ASSERT_EQ(workerWexaModel(&r), &r);
        ASSERT_TRUE(r.wexaMesh) << r.notes.join("; ").toStdString();
        EXPECT_TRUE(r.notes.isEmpty());
        float lo, hi;
        heights(*r.wexaMesh, lo, hi);
        EXPECT_NEAR(lo, c.lo, 1e-4f);
        EXPECT_NEAR(hi, c.hi, 1e-4f);
        EXPECT_EQ(r.wexaMesh->faces.size() > 0, true);
    }
}

TEST(WexaModel, AShapeThatCannotBeTakenOutGivesNoModelAndSaysWhich) {
    WorkerMakeWexa r;
    r.sideSurface = box(-10, 0, -10, 10, 10, 10);
    // Two crossing boxes in one mesh: it intersects itself, which the boolean refuses.
    r.lowerInternal = box(-20, -10, -20, 20, 2, 20);
    std::unique_ptr<Mesh> crossing = box(-1, -5, -30, 1, 5, 30);
    meshkernel::appendMeshes(r.lowerInternal.get(), {crossing.get()}, false);
    workerWexaModel(&r);
    EXPECT_FALSE(r.wexaMesh);
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_TRUE(r.notes.first().contains("lower"));
    WorkerMakeWexa none;
    workerWexaModel(&none);
    EXPECT_FALSE(none.wexaMesh);
    EXPECT_EQ(none.notes.size(), 1) << "no side surface";
}

}  // namespace
