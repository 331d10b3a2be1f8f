// The connector cut boxes on connector bars built as boxes in a known rotated frame: the key axis and the
// insets of each extent case, the faces of a thin key swapping, the world-axes box when no minimum-volume
// box exists, and entries that give no box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/cgal/MinVolumeBox.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/connectorboxes.h"
#include "mesh_checks.h"

namespace {

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;

// The connector frame: origin (5, -3, 2), axes d1, d2 and d3 = d1 x d2, turned off the world axes.
const point kD1 = meshkernel::normalized(point(1, 1, 0));
const point kD2 = meshkernel::normalized(point(-1, 1, 1));
const point kD3 = meshkernel::cross(kD1, kD2);
const std::array<point, 3> kFrame = {kD1, kD2, kD3};

// A box connector with the given edge lengths along d1, d2, d3.
std::unique_ptr<Object3D> connector(const point& sizes) {
    const float b[6] = {-sizes[0] / 2, -sizes[1] / 2, -sizes[2] / 2,
                        sizes[0] / 2,  sizes[1] / 2,  sizes[2] / 2};
    Mesh* m = meshkernel::MeshGenerator().box(b);
    meshkernel::apply_xform(m,
                            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0),
                                                          point(5, -3, 2), kD1, kD2),
                            true, true);
    return std::make_unique<Object3D>(m, "con-a", QString(), 1, 1, 1, true);
}

std::unique_ptr<Object3D> pointsConnector(const std::vector<point>& points) {
    auto* m = new Mesh;
    m->vertices = points;
    return std::make_unique<Object3D>(m, "con-a", QString(), 1, 1, 1, true);
}

// The extents of vertices [first, first + 8) along each direction.
point extentsAlong(const Mesh& m, const std::array<point, 3>& axes, std::size_t first = 0) {
    point e;
    for (int a = 0; a < 3; ++a) {
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t v = first; v < first + 8; ++v) {
            const float t = meshkernel::dot(m.vertices[v], axes[std::size_t(a)]);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        e[a] = hi - lo;
    }
    return e;
}

// Which connector axis each axis of the kit's box follows, in the kit's axis order.
std::array<int, 3> boxAxisOrder(const Mesh& m) {
    meshkernel::MinVolumeBox mvb;
    mvb.points.resize(3, Eigen::Index(m.vertices.size()));
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        mvb.setPoint(int(v), m.vertices[v][0], m.vertices[v][1], m.vertices[v][2]);
    EXPECT_TRUE(mvb.compute(0.1, 0.001, 500, 5, 0, 5));
    const Eigen::Matrix3d r = mvb.box.orientation.toRotationMatrix();
    std::array<int, 3> order{};
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) {
            const point d = kFrame[std::size_t(a)];
            if (std::abs(r(0, k) * d[0] + r(1, k) * d[1] + r(2, k) * d[2]) > 0.99) order[std::size_t(k)] = a;
        }
    return order;
}

void expectNear(const point& got, const point& want) {
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(got[a], want[a], 1e-4f) << "axis " << a;
}

TEST(ConnectorBoxes, KeyAxisAndInsetsOfTheExtentCases) {
    const struct {
        point sizes;               // along d1, d2, d3
        std::array<int, 3> order;  // the connector axis of the kit's first, second and third axis
        int code;
        bool flag;
        point expected;  // along d1, d2, d3
        const char* what;
    } cases[] = {
        // The kit orders this connector's axes d3, d1, d2: extents (4, 2, 1) along its box axes.
        {point(2, 1, 4),
         {2, 0, 1},
         5,
         false,
         point(1.96f, 3, 5.3f),
         "(4, 2, 1), false: the middle is the key"},
        {point(2, 1, 4), {2, 0, 1}, 62, false, point(1.96f, 3, 6.7f), "(4, 2, 1), false, code 62"},
        {point(2, 1, 4), {2, 0, 1}, 0, false, point(1.96f, 3, 6.7f), "(4, 2, 1), false, code 0"},
        {point(2, 1, 4), {2, 0, 1}, 5, true, point(4, 3, 3.96f), "(4, 2, 1), true: the first, longest"},
        // Ordered d3, d1, d2 as well: extents (2, 4, 1).
        {point(4, 1, 2), {2, 0, 1}, 5, true, point(3.96f, 3, 3.3f), "(2, 4, 1), true: the second"},
        {point(4, 1, 2), {2, 0, 1}, 0, true, point(3.96f, 3, 4.7f), "(2, 4, 1), true, code 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bar = connector(c.sizes);
        ASSERT_EQ(boxAxisOrder(*bar->mesh), c.order) << "the kit's box axes are not those the case assumes";
        const auto boxes = makeConnectorCutBoxes({bar.get()}, {c.code}, {c.flag}, 0.02f, -1.0f);
        ASSERT_EQ(boxes->vertices.size(), 8u);
        ASSERT_EQ(boxes->faces.size(), 12u);
        expectNear(extentsAlong(*boxes, kFrame), c.expected);
        EXPECT_GT(meshchecks::signedVolume(*boxes), 0.0);
        EXPECT_EQ(meshchecks::borderEdges(*boxes), 0);
    }
}

TEST(ConnectorBoxes, EqualExtentsWithAFalseFlagGiveTheTightBox) {
    for (const point& sizes : {point(2, 2, 1), point(1, 3, 3), point(2, 2, 2)}) {
        const auto bar = connector(sizes);
        const auto boxes = makeConnectorCutBoxes({bar.get()}, {5}, {false}, 0.02f, -1.0f);
        ASSERT_EQ(boxes->vertices.size(), 8u);
        expectNear(extentsAlong(*boxes, kFrame), sizes);
    }
}

TEST(ConnectorBoxes, AThinKeySwapsItsFaces) {
    // Key extent 0.03 (the middle one) with a key inset of 0.02 on each side: 0.01 thick, faces swapped,
    // still a box wound outward.
    const auto bar = connector(point(4, 0.03f, 0.01f));
    const auto boxes = makeConnectorCutBoxes({bar.get()}, {5}, {false}, 0.02f, -1.0f);
    ASSERT_EQ(boxes->vertices.size(), 8u);
    EXPECT_NEAR(extentsAlong(*boxes, kFrame)[1], 0.01f, 1e-4f);
    EXPECT_GT(meshchecks::signedVolume(*boxes), 0.0);
}

TEST(ConnectorBoxes, WorldAxesWhenNoMinimumVolumeBoxExists) {
    const std::array<point, 3> world = {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    const struct {
        std::vector<point> points;
        point expected;
        const char* what;
    } cases[] = {
        // Extents (2, 2, 0), true flag: the key is y (the last of the longest); x grows by 0.65, z by 1.
        {{point(-1, 0, 0), point(1, 0, 0), point(0, 2, 0)}, point(3.3f, 1.96f, 2), "three points"},
        // Extents (3, 0, 0): the key is x; y and z grow by 1.
        {{point(0, 1, 1), point(1, 1, 1), point(2, 1, 1), point(3, 1, 1)}, point(2.96f, 2, 2), "a line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bar = pointsConnector(c.points);
        const auto boxes = makeConnectorCutBoxes({bar.get()}, {5}, {true}, 0.02f, -1.0f);
        ASSERT_EQ(boxes->vertices.size(), 8u);
        expectNear(extentsAlong(*boxes, world), c.expected);
    }
}

TEST(ConnectorBoxes, OneBoxPerConnectorInOrderAndNoneWithoutItsCodeAndFlagOrVertices) {
    const auto first = connector(point(2, 1, 4));
    const auto second = connector(point(4, 1, 2));
    const auto empty = pointsConnector({});
    const struct {
        std::vector<Object3D*> connectors;
        std::vector<int> codes;
        std::vector<bool> flags;
        std::vector<point> boxes;  // extents along d1, d2, d3, in order
        const char* what;
    } cases[] = {
        {{}, {}, {}, {}, "no connectors: an empty mesh"},
        {{first.get(), second.get()},
         {5, 0},
         {true, true},
         {point(4, 3, 3.96f), point(3.96f, 3, 4.7f)},
         "two"},
        {{first.get(), second.get()}, {5}, {true, true}, {point(4, 3, 3.96f)}, "the second has no code"},
        {{first.get(), second.get()}, {5, 0}, {true}, {point(4, 3, 3.96f)}, "the second has no flag"},
        {{nullptr, empty.get(), second.get()},
         {5, 5, 0},
         {true, true, true},
         {point(3.96f, 3, 4.7f)},
         "a null connector and one without vertices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Mesh> boxes =
            makeConnectorCutBoxes(c.connectors, c.codes, c.flags, 0.02f, -1.0f);
        ASSERT_NE(boxes, nullptr);
        ASSERT_EQ(boxes->vertices.size(), 8 * c.boxes.size());
        EXPECT_EQ(boxes->faces.size(), 12 * c.boxes.size());
        for (std::size_t b = 0; b < c.boxes.size(); ++b)
            expectNear(extentsAlong(*boxes, kFrame, 8 * b), c.boxes[b]);
    }
}

}  // namespace
