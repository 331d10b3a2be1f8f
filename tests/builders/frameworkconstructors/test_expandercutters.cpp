// The expander seats and bores cut from a framework body's distance tree, read as tables of points inside
// or outside the returned root, for handle points laid out in a known rectangle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "MeshKernel/XForm.h"
#include "builders/frameworkconstructors/expandercutters.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;

// Handle points in z = 0: the first pair along y = 2, the second along y = -2, 6 apart in x. The seat's
// plane normal is then +z: the arm cylinders run along x at y = +-0.8, z = 0.3, radius 1.1, and the box
// spans x -5.1 to 5.1, y -1.9 to 1.9, z 0 to 2.75.
const std::array<point, 4> kHandle = {point(-3, 2, 0), point(3, 2, 0), point(-3, -2, 0), point(3, -2, 0)};

std::unique_ptr<Mesh> handleMesh(const std::vector<int>& order, std::size_t count = 4) {
    auto m = std::make_unique<Mesh>();
    for (std::size_t i = 0; i < count; ++i)
        m->vertices.push_back(kHandle[std::size_t(order[i % 4])]);
    return m;
}

// A body that holds every test point: a cube of edge 30 about the origin.
meshkernel::SDF_Base* solidBody(meshkernel::SDFGarbageCollector& nodes) {
    auto* body = new meshkernel::SDF_Box_Oriented(point(0, 0, 0), point(30, 30, 30), meshkernel::xform());
    nodes.add(body);
    return body;
}

bool inside(const meshkernel::SDF_Base* root, const point& p) {
    const double d = root->distance(meshkernel::dpoint(p[0], p[1], p[2]));
    EXPECT_TRUE(std::isfinite(d));
    return d < 0;
}

struct PointCase {
    point p;
    bool cut;  // removed from the body
    const char* what;
};

void expectCuts(const meshkernel::SDF_Base* root, const std::vector<PointCase>& points) {
    for (const PointCase& c : points)
        EXPECT_EQ(inside(root, c.p), !c.cut) << c.what;
}

// The seat above the handle plane, and the body untouched on its far side and beyond its ends.
const std::vector<PointCase> kSeatUp = {
    {point(0, 0, 1.375f), true, "box centre"},
    {point(4.6f, 1.5f, 2.4f), true, "box corner region"},
    {point(0, 0.8f, -0.6f), true, "arm cylinder below the plane"},
    {point(-5.6f, -0.8f, 0.3f), false, "beyond the cylinder's end"},
    {point(0, 0, -1.0f), false, "below, between the cylinders"},
    {point(0, 0, 3.1f), false, "above the box"},
    {point(0, 2.5f, 1.0f), false, "beside the box"},
};

std::vector<PointCase> mirroredInZ(const std::vector<PointCase>& cases) {
    std::vector<PointCase> m = cases;
    for (PointCase& c : m)
        c.p[2] = -c.p[2];
    return m;
}

TEST(ExpanderSeats, SeatsOnlyForTheListedCodes) {
    const struct {
        int code;
        bool seat;
    } cases[] = {{0, true},   {2, true},   {3, true},   {4, true},   {5, true},  {6, true},  {7, true},
                 {8, true},   {9, true},   {19, true},  {62, true},  {63, true}, {1, false}, {27, false},
                 {10, false}, {43, false}, {18, false}, {64, false}, {-1, false}};
    const auto handle = handleMesh({0, 1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        meshkernel::SDFGarbageCollector nodes;
        WorkerMakeFramework record;
        record.expanderCodes = {c.code};
        record.handlerMeshes = {handle.get()};
        meshkernel::SDF_Base* root = cutExpanderSeats(record, solidBody(nodes), nodes);
        ASSERT_NE(dynamic_cast<meshkernel::SDF_difference_rounded*>(root), nullptr);
        if (c.seat)
            expectCuts(root, kSeatUp);
        else
            for (const PointCase& p : kSeatUp)
                EXPECT_TRUE(inside(root, p.p)) << p.what;
    }
}

TEST(ExpanderSeats, HandleOrderChoosesTheSideOfTheSeat) {
    const struct {
        std::vector<int> order;
        bool up;
        const char* what;
    } cases[] = {
        {{0, 1, 2, 3}, true, "as laid out"},
        {{2, 3, 0, 1}, false, "second pair first"},
        {{1, 0, 3, 2}, false, "each pair reversed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto handle = handleMesh(c.order);
        meshkernel::SDFGarbageCollector nodes;
        WorkerMakeFramework record;
        record.expanderCodes = {5};
        record.handlerMeshes = {handle.get()};
        const meshkernel::SDF_Base* root = cutExpanderSeats(record, solidBody(nodes), nodes);
        expectCuts(root, c.up ? kSeatUp : mirroredInZ(kSeatUp));
    }
}

TEST(ExpanderSeats, EntriesWithoutFourHandlePointsAddNothing) {
    const auto four = handleMesh({0, 1, 2, 3});
    const auto three = handleMesh({0, 1, 2, 3}, 3);
    const struct {
        std::vector<int> codes;
        std::vector<Mesh*> handles;
        const char* what;
    } cases[] = {
        {{5}, {three.get()}, "three handle points"},
        {{5}, {nullptr}, "no handle mesh"},
        {{5, 5}, {three.get()}, "fewer handle meshes than codes"},
        {{}, {four.get()}, "no codes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        meshkernel::SDFGarbageCollector nodes;
        WorkerMakeFramework record;
        record.expanderCodes = c.codes;
        record.handlerMeshes = c.handles;
        const meshkernel::SDF_Base* root = cutExpanderSeats(record, solidBody(nodes), nodes);
        ASSERT_NE(root, nullptr);
        for (const PointCase& p : kSeatUp)
            EXPECT_TRUE(inside(root, p.p)) << p.what;
    }
}

TEST(ExpanderSeats, SecondExpanderTakesItsOwnHandle) {
    // The second entry's handle lies 20 along x; the first entry (code 1) gets no seat.
    auto moved = handleMesh({0, 1, 2, 3});
    for (point& v : moved->vertices)
        v[0] += 20.0f;
    const auto first = handleMesh({0, 1, 2, 3});
    meshkernel::SDFGarbageCollector nodes;
    WorkerMakeFramework record;
    record.expanderCodes = {1, 62};
    record.handlerMeshes = {first.get(), moved.get()};
    auto* body = new meshkernel::SDF_Box_Oriented(point(10, 0, 0), point(60, 30, 30), meshkernel::xform());
    nodes.add(body);
    const meshkernel::SDF_Base* root = cutExpanderSeats(record, body, nodes);
    EXPECT_TRUE(inside(root, point(0, 0, 1.375f)));
    EXPECT_FALSE(inside(root, point(20, 0, 1.375f)));
}

TEST(ExpanderSeats, CoincidentHandlePointsGiveFiniteDistances) {
    auto handle = std::make_unique<Mesh>();
    handle->vertices.assign(4, point(1, 1, 1));
    meshkernel::SDFGarbageCollector nodes;
    WorkerMakeFramework record;
    record.expanderCodes = {0};
    record.handlerMeshes = {handle.get()};
    const meshkernel::SDF_Base* root = cutExpanderSeats(record, solidBody(nodes), nodes);
    for (float x = -6; x <= 6; x += 0.5f)
        for (float y = -6; y <= 6; y += 1.5f)
            EXPECT_TRUE(std::isfinite(root->distance(meshkernel::dpoint(x, y, 0.5))));
    // Every direction falls back to (1, 0, 0): both arm cylinders shrink to a point (2.2 and 4.6 along
    // x) and the seat has no box, so the body keeps its volume there.
    for (const point& p : {point(2.2f, 1, 1), point(4.6f, 1, 1), point(1, 1, 2.4f)})
        EXPECT_TRUE(inside(root, p));
}

TEST(ExpanderBore, PairsTheFirstWithTheThirdPointAndTheSecondWithTheFourth) {
    // Bore from the middle of P0 and P2 (-3, 0, 0) to that of P1 and P3 (3, 0, 0), 1.5 longer each way,
    // radius 4.
    const std::vector<PointCase> bore = {
        {point(4.3f, 0, 0), true, "inside the far end"},
        {point(-4.3f, 0, 0), true, "inside the near end"},
        {point(0, 3.8f, 0), true, "inside the radius"},
        {point(0, 0, -3.8f), true, "inside the radius below"},
        {point(4.7f, 0, 0), false, "beyond the far end"},
        {point(0, 4.2f, 0), false, "outside the radius"},
    };
    const auto handle = handleMesh({0, 1, 2, 3});
    for (int scheme : {43, 46, 49}) {
        SCOPED_TRACE(scheme);
        meshkernel::SDFGarbageCollector nodes;
        WorkerMakeFramework record;
        record.scheme = scheme;
        record.expanderCodes = {scheme};
        record.handlerMeshes = {handle.get()};
        const meshkernel::SDF_Base* root = cutExpanderBore(record, solidBody(nodes), nodes);
        const auto* difference = dynamic_cast<const meshkernel::SDF_difference*>(root);
        ASSERT_NE(difference, nullptr);
        EXPECT_EQ(dynamic_cast<const meshkernel::SDF_difference_rounded*>(root), nullptr);
        expectCuts(root, bore);
    }
}

TEST(ExpanderBore, NothingOutsideTheBoreSchemesOrWithoutFourHandlePoints) {
    const auto four = handleMesh({0, 1, 2, 3});
    const auto three = handleMesh({0, 1, 2, 3}, 3);
    const struct {
        int scheme;
        Mesh* handle;
        const char* what;
    } cases[] = {{42, four.get(), "scheme 42"},
                 {50, four.get(), "scheme 50"},
                 {45, three.get(), "three points"},
                 {45, nullptr, "no handle mesh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        meshkernel::SDFGarbageCollector nodes;
        WorkerMakeFramework record;
        record.scheme = c.scheme;
        record.expanderCodes = {0};
        record.handlerMeshes = {c.handle};
        const meshkernel::SDF_Base* root = cutExpanderBore(record, solidBody(nodes), nodes);
        EXPECT_TRUE(inside(root, point(0, 0, 0)));
        EXPECT_TRUE(inside(root, point(4.3f, 0, 0)));
    }
}

TEST(ExpanderCutters, NullBodyGivesNull) {
    meshkernel::SDFGarbageCollector nodes;
    WorkerMakeFramework record;
    record.scheme = 45;
    EXPECT_EQ(cutExpanderSeats(record, nullptr, nodes), nullptr);
    EXPECT_EQ(cutExpanderBore(record, nullptr, nodes), nullptr);
}

}  // namespace
