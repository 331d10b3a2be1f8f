// The shared body steps on small meshes built in code: which band shells enter a union and in which
// order, the grid cell rule, polygonisation outcomes, tube blocks and the tube holes cut into a body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "mesh_checks.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// A union that shows its children in the order they were added.
struct ChildList : meshkernel::SDF_union {
    // The base keeps its children in a member that derived types can reach. The reference stays
    // valid only while the union lives.
    const std::vector<meshkernel::SDF_Base*>& children() const { return children_; }
};

// A flat 4 x 4 patch of 9 x 9 vertices in z = 0 facing +z, centred at x = 10 * slot.
std::unique_ptr<Mesh> flatPatch(int slot) {
    // Points run row by row, x fastest, which is the layout passed on as 9 by 9. With a step of
    // 0.5, column 8 lies at -2 + 4 = 2 from the centre. Slot 1 therefore spans x = 8 to 12,
    // leaving 6 units free between neighbouring patches.
    std::vector<point> points;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            points.emplace_back(10.0f * float(slot) - 2.0f + 0.5f * float(c), -2.0f + 0.5f * float(r), 0.0f);
    return std::unique_ptr<Mesh>(meshkernel::MeshGenerator().grid(points, 9, 9, false));
}

// The slot of the patch a node was made from, by the centre of its box.
int slotOf(const meshkernel::SDF_Base* node) {
    // An offset shell has a larger box than its patch, but rounding to the nearest multiple of 10
    // absorbs any shift of the centre below 5. A centre near x = 20 gives slot 2.
    const meshkernel::SDF_Bounds b = node->getBounds();
    return int(std::lround((b.min[0] + b.size[0] / 2) / 10.0));
}

// Each patch sits in the slot of its list index, so the x position of a shell tells which patch it
// came from. In the second case "selection_10" holds both 0 and 1. Digit 0 stops at the null
// "selection_0", digit 2 gives slot 2 and digit 1 then finds "selection_10" in slot 1, hence {2,
// 1}.
TEST(BodyFrame, BandShellsEnterInBandExtensionOrderAndANullPatchEndsItsDigit) {
    const struct {
        const char* what;
        std::vector<const char*> names;  // patch i lies in slot i; "-" marks a patch without a mesh
        std::vector<bool> hasMesh;
        std::vector<int> order;  // the slots of the shells in the union, in order
    } cases[] = {
        {"band 0, extension 2, band 1, extension 3 whatever the list order",
         {"selection_3", "selection_1", "selection_2", "selection_0"},
         {true, true, true, true},
         {3, 2, 1, 0}},
        {"a null first match for 0 adds no band 0 shell though a later name holds 0",
         {"selection_0", "selection_10", "selection_2"},
         {false, true, true},
         {2, 1}},
        {"the first name holding a digit wins", {"selection_1", "selection_21"}, {true, true}, {1, 0}},
        {"no patches", {}, {}, {}},
    };
    WorkerMakeFramework inputs;
    inputs.bandExtOffset = 0.4f;
    inputs.extensionExtOffset = 0.3f;
    inputs.bandIntOffset = 0.05f;
    inputs.extensionIntOffset = 0.05f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BandPatch> patches;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            patches.push_back({QString::fromLatin1(c.names[i]), c.hasMesh[i] ? flatPatch(int(i)) : nullptr});
        // The collector is declared before the union, so it is destroyed after it and the child
        // pointers outlive their user.
        meshkernel::SDFGarbageCollector nodes;
        ChildList target;
        buildBandShells(patches, inputs, &target, nodes);
        std::vector<int> order;
        for (const meshkernel::SDF_Base* child : target.children()) {
            EXPECT_NE(dynamic_cast<const meshkernel::SDF_OffsetCustom*>(child), nullptr);
            order.push_back(slotOf(child));
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(BodyFrame, CellRule) {
    const struct {
        bool frameworkArms, tadArms;
        double cellSize, cell;
    } cases[] = {
        {true, true, 0.3, 0.12},
        {true, false, 0.3, 0.12},
        {false, true, 0.3, 0.12999999523162842},
        {false, false, 0.149, 0.149},
        {false, false, double(0.25f), double(0.25f)},
    };
    // The comparison is exact. At cell size 0.3 framework arms give 0.12 whatever the second flag
    // says. The second flag alone gives the float 0.13 widened to double, which is why its
    // expected value has so many digits. With neither flag the cell size comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(gridCellRule(c.frameworkArms, c.tadArms, c.cellSize), c.cell)
            << c.frameworkArms << c.tadArms << c.cellSize;
}

TEST(BodyFrame, PolygonisationTellsAnEmptySurfaceFromARefusedGrid) {
    meshkernel::SDFGarbageCollector nodes;
    auto* sphere = new meshkernel::SDF_Sphere(point(0, 0, 0), 1.0f);
    auto* bigger = new meshkernel::SDF_Sphere(point(0, 0, 0), 2.0f);
    // A unit sphere minus a concentric sphere of radius 2 has no inside left, so its grid is valid
    // but yields no surface.
    auto* nothing = new meshkernel::SDF_difference(sphere, bigger);
    // At a cell of 0.01 this sphere's diameter of 20000 needs about two million cells along each
    // axis, far too many to sample.
    auto* huge = new meshkernel::SDF_Sphere(point(0, 0, 0), 1e4f);
    for (meshkernel::SDF_Base* n :
         std::initializer_list<meshkernel::SDF_Base*>{sphere, bigger, nothing, huge})
        nodes.add(n);

    QString error;
    std::unique_ptr<Mesh> ball(polygoniseBody(sphere, 0.1, &error));
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(meshchecks::borderEdges(*ball), 0);

    // Both failures return null, so only the text tells them apart. The same string is reused, so
    // each call must replace the previous message.
    EXPECT_EQ(polygoniseBody(nothing, 0.1, &error), nullptr);
    EXPECT_EQ(error, kEmptyBodyText);
    EXPECT_EQ(polygoniseBody(huge, 0.01, &error), nullptr);
    EXPECT_EQ(error, kGridRefusedText);
}

TEST(BodyFrame, TubesWithEmptyTrimmedPathsAddNothing) {
    meshkernel::SDFGarbageCollector nodes;
    WorkerMakeFramework inputs;
    inputs.supportsRadius = 0.5f;
    // Without bands a support bar loses its last point: one point leaves nothing.
    const Curve3D single({point(0, 0, 0)}, Curve3D::RGB{1, 1, 1}, "bar_0", false, nullptr);
    // The repeated (1, 0, 0) gives the path a segment of length zero. It survives the loss of the
    // last point, so the support tube has to be built from three points with a duplicate among
    // them.
    const Curve3D bar({point(0, 0, 0), point(1, 0, 0), point(1, 0, 0), point(2, 0, 0)}, Curve3D::RGB{1, 1, 1},
                      "bar_1", false, nullptr);
    EXPECT_EQ(buildSupportTube(&single, inputs, nodes), nullptr);
    EXPECT_NE(buildSupportTube(&bar, inputs, nodes), nullptr);
    EXPECT_NE(buildArmTube(&bar, 0.4f, inputs, nodes), nullptr);
    EXPECT_EQ(buildSupportTube(nullptr, inputs, nodes), nullptr);
}

// A body cube of half edge 3 and one tube of width 2 along z through its middle at x = +1.
struct TubeFixture {
    // The identity pose with side 1 puts the tube's middle at half its width, x = 1. A length of
    // 10 passes right through the cube, which is 6 thick. The hole's width and height keep their
    // defaults here, and the tests for round and absent holes rely on those being zero.
    TubeFixture() {
        body = meshkernel::MeshGenerator().cube(4);
        meshkernel::apply_xform(body, xform::scale(3, 3, 3), false, true);
        inputs.tubePoses = {xform()};
        inputs.tubeSides = {1.0f};
        inputs.tubeWidth = 2.0f;
        inputs.tubeHeight = 1.0f;
        inputs.tubeLength = 10.0f;
        inputs.tubeHoleLength = 10.0f;
        inputs.tubeFilletRadius = 0.1f;
    }
    // The fixture owns whatever mesh the pointer holds at the end, including one put there by a
    // cut. It must not be copied, since both copies would delete the same body.
    ~TubeFixture() { delete body; }
    // The largest and smallest value of `measure` over the hole's wall vertices (those off the cube's faces).
    template <class F>
    std::pair<double, double> wallRange(F measure) const {
        double lo = 1e9, hi = -1e9;
        for (const point& p : body->vertices) {
            // The cube's faces lie at 3, so this also skips the rims where the hole meets them and
            // leaves only points along the wall.
            if (std::fabs(p[0]) > 2.99f || std::fabs(p[1]) > 2.99f || std::fabs(p[2]) > 2.99f) continue;
            lo = std::min(lo, measure(p));
            hi = std::max(hi, measure(p));
        }
        return {lo, hi};
    }
    Mesh* body;
    WorkerMakeFramework inputs;
};

TEST(BodyFrame, TubeHolesAreRoundAtHeightZeroAndAbsentAtWidthZero) {
    // The hole runs through the middle of its block, half the tube width off the pose on the tube's side.
    for (const float width : {2.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "round hole of radius hole width / 2, tube width " << width);
        TubeFixture f;
        f.inputs.tubeWidth = width;
        f.inputs.tubeHoleWidth = 1.0f;
        ASSERT_TRUE(cutTubeHoles(f.body, f.inputs));
        // The hole is centred at x = 1 for width 2 and at x = 1.5 for width 3, so the second pass
        // shows that it moves with the tube width while its radius stays 0.5.
        const double centre = width / 2.0;
        const auto [lo, hi] =
            f.wallRange([centre](const point& p) { return std::hypot(p[0] - centre, double(p[1])); });
        EXPECT_GT(lo, 0.49);
        EXPECT_LT(hi, 0.501);
        EXPECT_EQ(meshchecks::borderEdges(*f.body), 0);
    }
    {
        SCOPED_TRACE("rectangular hole");
        TubeFixture f;
        f.inputs.tubeHoleWidth = 1.0f;
        f.inputs.tubeHoleHeight = 0.4f;
        ASSERT_TRUE(cutTubeHoles(f.body, f.inputs));
        const auto [lo, hi] = f.wallRange([](const point& p) {
            // Each offset is divided by the half extent of the hole, 0.5 in x and 0.2 in y, so the
            // larger quotient is exactly 1 anywhere on the rectangle. The point (1.5, 0.1) gives
            // max(1, 0.5) = 1.
            return std::max(std::fabs(p[0] - 1.0) / 0.5, std::fabs(double(p[1])) / 0.2);
        });
        EXPECT_NEAR(lo, 1.0, 1e-3);
        EXPECT_NEAR(hi, 1.0, 1e-3);
    }
    {
        SCOPED_TRACE("width 0: no holes, the blocks stay");
        TubeFixture f;
        f.inputs.tubeHoleHeight = 0.4f;
        Mesh* before = f.body;
        const std::size_t vertices = f.body->vertices.size();
        QString error;
        // Having nothing to cut counts as success: the result is true, the mesh is the same object
        // and no message is set.
        EXPECT_TRUE(cutTubeHoles(f.body, f.inputs, &error));
        EXPECT_EQ(f.body, before);
        EXPECT_EQ(f.body->vertices.size(), vertices);
        EXPECT_TRUE(error.isEmpty());
        meshkernel::SDFGarbageCollector nodes;
        ChildList blocks;
        buildTubeBlocks(f.inputs, &blocks, nodes);
        ASSERT_EQ(blocks.children().size(), 1u);
        // Distances are negative inside. The block is 2 wide about x = 1, so it covers x = 0 to 2
        // and leaves x = -1 outside.
        EXPECT_LT(blocks.children()[0]->distance(meshkernel::dpoint(1, 0, 0)), 0.0);
        EXPECT_GT(blocks.children()[0]->distance(meshkernel::dpoint(-1, 0, 0)), 0.0);
    }
}

TEST(BodyFrame, AFailedHoleBooleanKeepsTheBodyAndSaysSo) {
    TubeFixture f;
    f.inputs.tubeHoleWidth = 1.0f;
    // An open body the exact boolean refuses.
    f.body->faces.pop_back();
    Mesh* before = f.body;
    // The count is taken after the face is removed, so it describes the open body that the failed
    // cut has to leave as it was.
    const std::size_t faces = f.body->faces.size();
    QString error;
    EXPECT_FALSE(cutTubeHoles(f.body, f.inputs, &error));
    EXPECT_EQ(f.body, before);
    EXPECT_EQ(f.body->faces.size(), faces);
    EXPECT_EQ(error, kHolesFailedText);
}

TEST(BodyFrame, ModelClearanceIsPreparedBeforeTheLaunchAndSampledOnlyOverTheBands) {
    std::unique_ptr<Mesh> model(meshkernel::MeshGenerator().cube(2));
    meshkernel::apply_xform(model.get(), xform::scale(20, 20, 20), false, true);
    // The tree is built from the scaled vertices, so the scaling has to come first.
    const meshkernel::KDtree tree(model->vertices);
    WorkerMakeFramework inputs;
    inputs.modelMesh = model.get();
    inputs.modelTree = &tree;
    // Preparation fills the model's vertex-to-face lists and normals, one entry per vertex.
    prepareBody(inputs);
    EXPECT_EQ(model->vertex_faces.size(), model->vertices.size());
    EXPECT_EQ(model->normals.size(), model->vertices.size());

    meshkernel::SDFGarbageCollector nodes;
    auto* bands = new meshkernel::SDF_Sphere(point(1, 2, 3), 1.0f);
    nodes.add(bands);
    const meshkernel::SDF_SurfDist* clearance = buildModelClearance(inputs, bands, 0.05f, nodes);
    ASSERT_NE(clearance, nullptr);
    // The clearance field must report the box of the bands, 2 units wide, and not that of the
    // model, which is 40 wide. That keeps sampling to the region where the bands are.
    const meshkernel::SDF_Bounds a = clearance->getBounds(), b = bands->getBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.min[i], b.min[i]);
        EXPECT_EQ(a.size[i], b.size[i]);
    }
    inputs.modelMesh = nullptr;
    EXPECT_EQ(buildModelClearance(inputs, bands, 0.05f, nodes), nullptr);
}

TEST(BodyFrame, BandSurfaceFieldLayersEveryPatchAndTheBuildReleasesItsParts) {
    BodyBuild build;
    build.patches.push_back({"selection_0", flatPatch(0)});
    build.patches.push_back({"selection_1", nullptr});
    build.patches.push_back({"selection_2", flatPatch(1)});
    WorkerMakeFramework inputs;
    inputs.bandIntOffset = 0.1f;
    meshkernel::SDF_union* field =
        buildBandSurfaceField(build.patches, inputs, 0.05f, build.trees, *build.nodes);
    ASSERT_NE(field, nullptr);
    // The patch without a mesh gets no tree, so three patches leave two.
    EXPECT_EQ(build.trees.size(), 2u);
    // Within the layer of gap + extra gap over either patch, outside it further off.
    for (const float x : {0.0f, 10.0f}) {
        // The layer reaches 0.1 + 0.05 = 0.15 from the patch. The probe at 0.1 would lie on the
        // boundary with the gap alone, so a negative value shows that the extra gap is counted.
        EXPECT_LT(field->distance(meshkernel::dpoint(x, 0, 0.1)), 0.0) << x;
        EXPECT_GT(field->distance(meshkernel::dpoint(x, 0, 0.5)), 0.0) << x;
    }
    // Halfway between the patches the nearest edges, at x = 2 and x = 8, are 3 units away, so the
    // layers do not bridge the space.
    EXPECT_GT(field->distance(meshkernel::dpoint(5, 0, 0.1)), 0.0);
    // The field was built with the build's node collector, so it must not be used after this call.
    build.release();
    EXPECT_EQ(build.nodes, nullptr);
    EXPECT_TRUE(build.patches.empty());
    EXPECT_TRUE(build.trees.empty());
}

}  // namespace
