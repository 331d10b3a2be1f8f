// What the face-mask editor relies on in the catalogue's face-mask models: the identity frame, the same
// vertices on every call (its pad rims are vertex indices kept across rebuilds), and pads flat at
// z = -6 whose first boundary loop is the outer rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/holefiller.h"
#include "catalogue/facemaskmodels.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

TEST(FaceMaskEditorModels, IdentityFrameAndTheSameVerticesOnEveryCall) {
    for (const auto& build :
         {faceMaskBarMesh, faceMaskBarOuterMesh, faceMaskFrontConnectorMesh, faceMaskFrontSupportMesh,
          faceMaskFrontShapeMesh, faceMaskChinConnectorMesh, faceMaskChinSupportMesh, faceMaskChinShapeMesh,
          faceMaskChinHolderMesh, faceMaskFrontSensorMesh, faceMaskFrontHolderMesh}) {
        MeshPtr a(build()), b(build());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->vertices, b->vertices);
        EXPECT_EQ(a->faces, b->faces);
        EXPECT_EQ(a->getFrameOrigin(), point(0, 0, 0));
        EXPECT_EQ(a->getFrameAxisX(), point(1, 0, 0));
        EXPECT_EQ(a->getFrameAxisY(), point(0, 1, 0));
        EXPECT_EQ(a->getFrameAxisZ(), point(0, 0, 1));
    }
}

TEST(FaceMaskEditorModels, PadsAreFlatAndTheirFirstLoopIsTheRim) {
    for (const auto& build : {faceMaskFrontShapeMesh, faceMaskChinShapeMesh}) {
        MeshPtr m(build());
        for (const point& p : m->vertices)
            ASSERT_EQ(p[2], -6.0f);
        meshkernel::HoleFiller holes(m.get());
        std::vector<int> rim;
        ASSERT_TRUE(holes.holeVertices(0, rim));
        ASSERT_GE(rim.size(), 3u);
        // The rim reaches the outline's extremes in x and y.
        m->need_bounding_box(true);
        point lo(1e9f, 1e9f, 0), hi(-1e9f, -1e9f, 0);
        for (int v : rim)
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], m->vertices[std::size_t(v)][k]);
                hi[k] = std::max(hi[k], m->vertices[std::size_t(v)][k]);
            }
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(lo[k], m->bounding_box.min[k]);
            EXPECT_EQ(hi[k], m->bounding_box.max[k]);
        }
    }
}

}  // namespace
