// The clearance of a transfer bite from the teeth: the model is grown by 0.1 before it is taken out of the
// block, so no vertex of the bite lies nearer the model than 0.1, up to the grid's cell; and the bite
// still fits, no farther than 0.1 plus a cell at its closest.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "bite_blocks.h"
#include "builders/workers/transferbite.h"

namespace {

using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;

// The least distance of the vertices to the closed model (negative inside it). The node's offset widens
// only its box, here so that the box reaches well past the clearance.
double nearestToModel(const Mesh& bite, const Mesh& model) {
    const meshkernel::SDF_SurfClosedDist field(&model, nullptr, 1.0f);
    double nearest = 1e9;
    for (const point& p : bite.vertices)
        nearest = std::min(nearest, field.distance(dpoint(p[0], p[1], p[2])));
    return nearest;
}

// The bite of one worker: the arch bite, or the left side of the distalizer's.
std::unique_ptr<Mesh> buildBite(Object3D* model, Object3D* bite, double cell, bool distalizer) {
    std::unique_ptr<Mesh> result;
    if (distalizer) {
        WorkerMakeDigitalDistalizerTransferBite record;
        record.undercutModel = model;
        record.leftBite = bite;
        record.cellSize = cell;
        prepareDistalizerTransferBite(&record);
        workerDigitalDistalizerTransferBite(&record);
        result.reset(record.leftResult);
        record.leftResult = nullptr;
        return result;
    }
    WorkerMakeTransferBite record;
    record.undercutModel = model;
    record.bite = bite;
    record.cellSize = cell;
    prepareTransferBite(&record);
    workerTransferBite(&record);
    result.reset(record.result);
    record.result = nullptr;
    return result;
}

TEST(TransferBiteClearance, NoVertexNearerTheModelThanTheClearanceLessACell) {
    // The cube's upper half sits inside the turned block; a fine cell, so that the clearance shows.
    auto model = bitetest::object(bitetest::box(point(0, 0, 0), point(1, 1, 1)), "upper_undercut");
    auto bite = bitetest::object(bitetest::block(point(0, 1.5f, 0), point(2, 2, 2), 3, 2), "bite_upper");
    const double cell = 0.05;
    for (const bool distalizer : {false, true}) {
        SCOPED_TRACE(distalizer ? "distalizer side bite" : "arch bite");
        const std::unique_ptr<Mesh> result = buildBite(model.get(), bite.get(), cell, distalizer);
        ASSERT_NE(result, nullptr);
        const double nearest = nearestToModel(*result, *model->mesh);
        EXPECT_GT(nearest, 0.1 - cell);
        EXPECT_LT(nearest, 0.1 + cell);
    }
}

}  // namespace
