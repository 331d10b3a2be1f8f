// The transfer-bite workers: on the synthetic upper arch with a block over its crowns and openings at two
// brackets, and on a small block over a cube for the sides of the distalizer bite and the failures.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "bite_blocks.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/transferbite.h"
#include "mesh_checks.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

using bitetest::block;
using bitetest::box;
using bitetest::object;
using bitetest::SmallBite;

// The count is the length of sizes, which gets one entry per component; the labels in components
// are not used.
int componentCount(Mesh* m) {
    std::vector<int> components, sizes;
    meshkernel::findComponents(m, components, sizes, 1);
    return int(sizes.size());
}

// Negative inside the closed mesh.
double insideness(const Mesh* m, const dpoint& p) {
    // The sign of this field decides the probes below: a point in an opening or in the space left
    // for a tooth is outside the bite's solid and gives a positive value, a point in the material
    // a negative one.
    const meshkernel::SDF_SurfClosedDist field(m, nullptr, 0.0f);
    return field.distance(p);
}

// Runs the whole path on the arch: the block and the undercut model go into the record with two
// opening columns, the worker cuts them, and the result is checked for being one closed piece, for
// material or air at three brackets, and for its distance from the teeth.
TEST(TransferBite, ArchBiteIsOneClosedPieceWithOpeningsOnlyAtTheUsedBrackets) {
    const synthetic::ArchParams params;
    const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);

    const bitetest::ArchBlock over = bitetest::archBlock(*arch);
    const point centre = over.centre, half = over.half;
    const float bottom = over.bottom;
    auto undercut = object(new Mesh(*arch), "upper_undercut");
    auto bite = object(block(centre, half, 1.5f, 1.0f), "bite_upper");

    // Columns through the block at the brackets of 11 and 23; 13 has none.
    const auto toothAt = [&](const char* number) {
        for (const synthetic::Tooth& t : teeth)
            if (t.number == number) return t.origin;
        // The lambda returns a value, so a fatal ASSERT cannot be used in it. An unknown number is
        // recorded as a failure and the test goes on with a default point.
        ADD_FAILURE() << number;
        return point();
    };
    auto* record = new WorkerMakeTransferBite;
    record->undercutModel = undercut.get();
    record->bite = bite.get();
    for (const char* used : {"11", "23"}) {
        const point o = toothAt(used);
        // The column sits at the bracket in x and z but at the block's centre in y. Its half
        // height is 2 more than the block's, so it sticks out above and below and leaves no skin
        // over the opening.
        record->cutMeshes.push_back(box(point(o[0], centre[1], o[2]), point(1.0f, half[1] + 2, 1.0f)));
    }
    prepareTransferBite(record);
    ASSERT_EQ(workerTransferBite(record), record);
    ASSERT_NE(record->result, nullptr) << record->error.toStdString();
    EXPECT_TRUE(record->error.isEmpty());
    EXPECT_EQ(componentCount(record->result), 1);
    EXPECT_EQ(meshchecks::borderEdges(*record->result), 0);

    // Between the crown tips and the block's bottom face: material at 13, none at the openings.
    const float probeY = bottom + 2.0f;
    // 13 is the control: no column was added for it, so the same probe has to find material there.
    // Without it a bite that was hollow everywhere would pass.
    for (const auto& [number, open] :
         {std::pair{"11", true}, std::pair{"23", true}, std::pair{"13", false}}) {
        const point o = toothAt(number);
        const double d = insideness(record->result, dpoint(o[0], probeY, o[2]));
        EXPECT_EQ(d > 0, open) << number << " " << d;
    }
    // The teeth keep their clearance, up to one cell of the grid.
    const meshkernel::SDF_SurfClosedDist model(undercut->mesh, nullptr, 0.0f);
    double nearest = 1e9;
    for (const point& p : record->result->vertices)
        nearest = std::min(nearest, model.distance(dpoint(p[0], p[1], p[2])));
    // The bound depends on the cell: with a cell of 0.4 it is 0.1 - 0.4 = -0.3, so a vertex may
    // then even lie a little inside the model. A finer cell makes the check stricter.
    EXPECT_GT(nearest, 0.1 - record->cellSize);
    delete record;
}

TEST(TransferBite, DistalizerBitesAreBuiltPerPresentSide) {
    SmallBite f;
    const struct {
        const char* what;
        bool left, right;
    } cases[] = {{"left only", true, false}, {"right only", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_unique<WorkerMakeDigitalDistalizerTransferBite>();
        record->undercutModel = f.undercut.get();
        // A missing side is a null pointer, not an error: the other side is still built and the
        // error text stays empty. Only a record with neither side is refused, as the last test of
        // this file checks.
        record->leftBite = c.left ? f.left.get() : nullptr;
        record->rightBite = c.right ? f.right.get() : nullptr;
        // One column serves both sides. It spans y from 1 to 7 and 0.5 to each side of the axis,
        // so (0, 4, 0) lies in it and (2, 4, 2) well outside.
        record->cutMeshes.push_back(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
        prepareDistalizerTransferBite(record.get());
        workerDigitalDistalizerTransferBite(record.get());
        EXPECT_TRUE(record->error.isEmpty()) << record->error.toStdString();
        EXPECT_EQ(record->leftResult != nullptr, c.left);
        EXPECT_EQ(record->rightResult != nullptr, c.right);
        for (Mesh* result : {record->leftResult, record->rightResult}) {
            if (!result) continue;
            EXPECT_EQ(componentCount(result), 1);
            EXPECT_GT(insideness(result, dpoint(0, 4, 0)), 0.0);  // the opening
            EXPECT_LT(insideness(result, dpoint(2, 4, 2)), 0.0);  // the block
            EXPECT_GT(insideness(result, dpoint(0, 0, 0)), 0.0);  // the tooth
        }
    }
}

TEST(TransferBite, ABiteWithoutOpeningsOrWhoseOpeningsFailed) {
    SmallBite f;
    {
        // With cutMeshes empty the point (0, 4, 0), which is open in the other tests, has to stay
        // material, while the room for the tooth at the origin is still taken out.
        SCOPED_TRACE("no bracket used: the rounded difference alone");
        WorkerMakeTransferBite record;
        record.undercutModel = f.undercut.get();
        record.bite = f.left.get();
        workerTransferBite(&record);
        ASSERT_NE(record.result, nullptr);
        EXPECT_LT(insideness(record.result, dpoint(0, 4, 0)), 0.0);
        EXPECT_GT(insideness(record.result, dpoint(0, 0, 0)), 0.0);
    }
    {
        SCOPED_TRACE("an opening the boolean refuses: no bite is passed on");
        WorkerMakeTransferBite record;
        record.undercutModel = f.undercut.get();
        record.bite = f.left.get();
        Mesh* open = box(point(0, 4, 0), point(0.5f, 3, 0.5f));
        // Dropping one triangle leaves a hole in the box, so it no longer bounds a solid. The
        // worker must then return no mesh at all rather than the block without its openings.
        open->faces.pop_back();
        record.cutMeshes.push_back(open);
        workerTransferBite(&record);
        EXPECT_EQ(record.result, nullptr);
        EXPECT_EQ(record.error, kTransferBiteOpeningsFailedText);
    }
    {
        SCOPED_TRACE("a grid the polygoniser refuses");
        WorkerMakeTransferBite record;
        record.undercutModel = f.undercut.get();
        record.bite = f.left.get();
        // At this cell one unit of length takes 10,000 cells, so a single cubic unit would need
        // 10^12. The refusal has to come back as an error text with a null result.
        record.cellSize = 1e-4;
        workerTransferBite(&record);
        EXPECT_EQ(record.result, nullptr);
        EXPECT_EQ(record.error, frameworkconstructors::kGridRefusedText);
    }
}

// Compares two ways to the same solid: the cut made only near the openings and the boolean over
// the whole bite. The near cut may decline by returning null, and the stage that uses them has to
// give the whole boolean's faces in both cases.
TEST(TransferBite, OpeningsCutNearThemGiveTheWholeBitesDifference) {
    SmallBite f;
    QString error;
    const std::unique_ptr<Mesh> bite(transferBiteBlock(f.left.get(), f.undercut.get(), 0.4, error, nullptr));
    ASSERT_NE(bite, nullptr) << error.toStdString();
    // The vector is a copy but its pointers are the case's own, and the boxes are deleted here
    // once joined. A case's boxes must therefore not be touched after this call.
    const auto joined = [](std::vector<Mesh*> boxes) {
        std::unique_ptr<Mesh> openings = joinTransferBiteOpenings(boxes, nullptr);
        for (Mesh* m : boxes)
            delete m;
        return openings;
    };
    // Boxes are given as centre and half size. The overlapping pair spans x up to 0.5 and from
    // 0.1; the pair too near each other ends at 0.5 and starts again at 0.505, a gap of 0.005 that
    // the near cut has to decline. The pair apart leaves 2.1 between them in x.
    const struct {
        const char* what;
        std::vector<Mesh*> boxes;
        bool near;  // whether the cut near the openings vouches for itself
    } cases[] = {
        {"one through the top", {box(point(0, 4, 0), point(0.5f, 3, 0.5f))}, true},
        {"two apart",
         {box(point(-1.5f, 4, 0), point(0.5f, 3, 0.5f)), box(point(1.5f, 4, 1), point(0.4f, 3, 0.6f))},
         true},
        {"over an edge of the block", {box(point(2.9f, 5.4f, 0), point(0.6f, 0.6f, 0.6f))}, true},
        {"two overlapping, joined into one",
         {box(point(0, 4, 0), point(0.5f, 3, 0.5f)), box(point(0.6f, 4, 0), point(0.5f, 3, 0.5f))},
         true},
        {"boxes too near each other",
         {box(point(0, 4, 0), point(0.5f, 3, 0.5f)), box(point(1.005f, 4, 0), point(0.5f, 3, 0.5f))},
         false},
        {"wholly outside the block", {box(point(0, 12, 0), point(0.5f, 0.5f, 0.5f))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Mesh> openings = joined(c.boxes);
        ASSERT_NE(openings, nullptr);
        std::unique_ptr<Mesh> whole =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, bite.get(), openings.get());
        ASSERT_NE(whole, nullptr);
        // Both results are reduced to their largest piece before they are compared, so that loose
        // scraps of a cut do not count as a difference.
        meshkernel::keepLargestComponent(whole.get());
        std::unique_ptr<Mesh> near = cutOpeningsNearThem(*bite, *openings);
        // Null is a valid answer here, not a failure: it means that the whole boolean has to do
        // the work.
        EXPECT_EQ(near != nullptr, c.near);
        if (near) {
            meshkernel::keepLargestComponent(near.get());
            EXPECT_EQ(meshchecks::borderEdges(*near), 0);
            EXPECT_EQ(componentCount(near.get()), componentCount(whole.get()));
            const double v = meshchecks::signedVolume(*near), w = meshchecks::signedVolume(*whole);
            // The tolerance is relative: for a volume of 100 the two may differ by 1e-7.
            EXPECT_NEAR(v, w, 1e-9 * std::abs(w));
            EXPECT_TRUE(meshchecks::faceSet(*near) == meshchecks::faceSet(*whole));
        }
        // The stage gives the same solid either way.
        Mesh* staged = new Mesh(*bite);
        cutTransferBiteOpenings(staged, openings.get(), error, nullptr);
        ASSERT_NE(staged, nullptr);
        EXPECT_TRUE(meshchecks::faceSet(*staged) == meshchecks::faceSet(*whole));
        delete staged;
    }

    // Openings that are no solids go to the whole bite's boolean, which refuses them.
    const std::unique_ptr<Mesh> open(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
    open->faces.pop_back();
    EXPECT_EQ(cutOpeningsNearThem(*bite, *open), nullptr);
    std::unique_ptr<Mesh> inverted(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
    // Swapping two corners turns each triangle over. The box stays closed but is inside out: its
    // signed volume becomes -6 instead of 6, so a check for open borders alone would not notice
    // it.
    for (Mesh::Face& t : inverted->faces)
        std::swap(t[1], t[2]);
    EXPECT_EQ(cutOpeningsNearThem(*bite, *inverted), nullptr);
}

TEST(TransferBite, TheSameBiteOnAnyThreadCountAndNoneWithoutItsInputs) {
    SmallBite f;
    const auto build = [&](int threads) {
        omp_set_num_threads(threads);
        WorkerMakeTransferBite record;
        record.undercutModel = f.undercut.get();
        record.bite = f.left.get();
        record.cutMeshes.push_back(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
        workerTransferBite(&record);
        Mesh out;
        // The mesh is copied out because the record ends with this call. A failed build gives an
        // empty mesh.
        if (record.result) out = *record.result;
        return out;
    };
    // Read before the first build, since omp_set_num_threads changes what omp_get_max_threads
    // returns. The setting is restored before the assertions, which may leave the test early, so
    // later tests do not inherit it.
    const int threads = omp_get_max_threads();
    const Mesh one = build(1), many = build(4);
    omp_set_num_threads(threads);
    // Two failed builds would both be empty and compare equal, so the result has to be shown to
    // hold faces first.
    ASSERT_FALSE(one.faces.empty());
    // Vertices and faces are compared exactly and in order, without a tolerance: a change in the
    // order in which threads deliver their parts would fail here.
    EXPECT_EQ(one.vertices, many.vertices);
    EXPECT_EQ(one.faces, many.faces);

    // The distalizer's two sides are cut at once: each side is the same as on one thread, and the left
    // one the same as the single bite of the same block.
    const auto sides = [&](int threads) {
        omp_set_num_threads(threads);
        WorkerMakeDigitalDistalizerTransferBite record;
        record.undercutModel = f.undercut.get();
        record.leftBite = f.left.get();
        record.rightBite = f.right.get();
        record.cutMeshes.push_back(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
        prepareDistalizerTransferBite(&record);
        workerDigitalDistalizerTransferBite(&record);
        std::pair<Mesh, Mesh> out;
        if (record.leftResult) out.first = *record.leftResult;
        if (record.rightResult) out.second = *record.rightResult;
        return out;
    };
    const auto sidesOne = sides(1), sidesMany = sides(4);
    omp_set_num_threads(threads);
    ASSERT_FALSE(sidesOne.first.faces.empty());
    ASSERT_FALSE(sidesOne.second.faces.empty());
    EXPECT_EQ(sidesOne.first.faces, sidesMany.first.faces);
    EXPECT_EQ(sidesOne.second.faces, sidesMany.second.faces);
    EXPECT_EQ(sidesOne.second.vertices, sidesMany.second.vertices);
    // The single bite was built without its prepare call and this one with it, so the equality
    // also shows that preparing does not change the result.
    EXPECT_EQ(sidesOne.first.vertices, one.vertices);

    WorkerMakeTransferBite noBite;
    noBite.undercutModel = f.undercut.get();
    workerTransferBite(&noBite);
    EXPECT_EQ(noBite.result, nullptr);
    EXPECT_EQ(noBite.error, kTransferBiteInputsMissingText);
    // Unlike a single missing side, two missing sides are an error, with the same text as for the
    // arch bite without its block.
    WorkerMakeDigitalDistalizerTransferBite noSide;
    noSide.undercutModel = f.undercut.get();
    workerDigitalDistalizerTransferBite(&noSide);
    EXPECT_EQ(noSide.leftResult, nullptr);
    EXPECT_EQ(noSide.rightResult, nullptr);
    EXPECT_EQ(noSide.error, kTransferBiteInputsMissingText);
}

}  // namespace
