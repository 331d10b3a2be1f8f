// The face-mask supports' stages on small meshes built here and on the synthetic face (synthetic, not
// clinical): the inner face laid onto the offset face, a missed ray, the chin's raised patch, the face
// support's bottom, and the elements the job cannot do without.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/workers/facemasksupports.h"
#include "synthetic_face.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// A flat n x n grid of the given spacing in the plane through centre normal to d (d one of +y, +z),
// its frame axis Z along d.
std::unique_ptr<Mesh> grid(int n, float spacing, const point& centre, const point& d) {
    auto m = std::make_unique<Mesh>();
    const point u = d[2] != 0 ? point(1, 0, 0) : point(1, 0, 0);
    const point v = d[2] != 0 ? point(0, 1, 0) : point(0, 0, 1);
    const float h = spacing * float(n - 1) / 2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m->vertices.push_back(centre + (spacing * float(i) - h) * u + (spacing * float(j) - h) * v);
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int a = i * n + j, b = a + n;
            m->faces.push_back({a, b, a + 1});
            m->faces.push_back({a + 1, b, b + 1});
        }
    m->setFrame(centre, centre, u, meshkernel::cross(d, u), d);
    m->need_normals(true);
    return m;
}

std::unique_ptr<Mesh> smallFace() {
    return std::unique_ptr<Mesh>(syntheticface::faceMesh(64, 80));
}

TEST(FaceMaskSupports, TheInnerFaceLiesOnTheOffsetFaceAndAMissedRayLeavesItsVertex) {
    std::unique_ptr<Mesh> face = smallFace();
    std::unique_ptr<Mesh> offsetFace = makeOffsetFace(face.get(), 0.5f);
    ASSERT_TRUE(offsetFace);
    ASSERT_FALSE(offsetFace->faces.empty());
    meshkernel::rtCore rays(offsetFace.get());
    // A template in front of the brow, some of it beyond the offset face and some behind it.
    const point brow = syntheticface::browPoint();
    std::unique_ptr<Mesh> shape = grid(7, 3.0f, brow + point(0, 6, 0), point(0, 1, 0));
    // One vertex far to the side: its ray meets nothing.
    const point far(400, brow[1], brow[2]);
    shape->vertices.push_back(far);
    int missed = 0;
    std::unique_ptr<Mesh> inner = innerFace(shape.get(), &rays, missed);
    ASSERT_TRUE(inner);
    EXPECT_EQ(missed, 1);
    EXPECT_EQ(inner->vertices.back(), far) << "a missed ray leaves its vertex where it was";
    for (std::size_t i = 0; i + 1 < inner->vertices.size(); ++i) {
        // On the offset face: a ray from 1 mm out along d meets it at 1 mm.
        const point from = inner->vertices[i] + point(0, 1, 0);
        const point down(0, -1, 0);
        ASSERT_TRUE(rays.intersect(from.data(), down.data(), 0.000001f, 1e30f, true)) << i;
        EXPECT_NEAR(rays.hitDistance(), 1.0f, 1e-3f) << i;
        EXPECT_FLOAT_EQ(inner->vertices[i][0], shape->vertices[i][0]) << "moved along d only";
    }
}

TEST(FaceMaskSupports, TheChinHandlesEndOnThePlaneThroughTheSupportOriginAndTheBorderStays) {
    struct Case {
        const char* name;
        float spacing;
        bool shaped;
    };
    // With 20 mm between vertices no vertex lies within 6.25 mm of the axis: no handle, no shaping.
    for (const Case& c : {Case{"fine", 1.0f, true}, Case{"no handle near the axis", 20.0f, false}}) {
        SCOPED_TRACE(c.name);
        const int n = c.spacing < 2 ? 41 : 3;
        std::unique_ptr<Mesh> outer = grid(n, c.spacing, point(0, 0, 0), point(0, 0, 1));
        // A dome, so that flattening the handles is visible.
        for (point& v : outer->vertices)
            v[2] = 2.0f - 0.001f * (v[0] * v[0] + v[1] * v[1]);
        const std::unique_ptr<Mesh> before = std::make_unique<Mesh>(*outer);
        const point o(0.5f, 0.5f, 5.0f), d(0, 0, 1);
        EXPECT_EQ(raiseChinOuterFace(*outer, o, d), c.shaped);
        for (std::size_t i = 0; i < outer->vertices.size(); ++i) {
            const point& was = before->vertices[i];
            const bool border =
                std::abs(std::abs(was[0]) - 20.0f) < 1e-3f || std::abs(std::abs(was[1]) - 20.0f) < 1e-3f;
            const point p0(0.5f, 0.5f, 2.0f - 0.001f * 0.5f);
            const bool handle = meshkernel::dist(was, p0) < 6.25f;
            if (!c.shaped) {
                EXPECT_EQ(outer->vertices[i], was) << i;
            } else if (handle) {
                EXPECT_NEAR(outer->vertices[i][2], o[2], 1e-3f) << i;
                EXPECT_NEAR(outer->vertices[i][0], was[0], 1e-3f) << i;
            } else if (border) {
                EXPECT_NEAR(meshkernel::dist(outer->vertices[i], was), 0.0f, 1e-4f) << i;
            }
        }
    }
}

TEST(FaceMaskSupports, TheFaceSupportsFlatBottomLies10mmBelowTheBarAndTheSupports) {
    std::unique_ptr<Mesh> face = smallFace();
    meshkernel::KDtree tree(face->vertices);
    const point brow = syntheticface::browPoint();
    // A bar across the front of the face and a chin part reaching lower.
    const float bar[6] = {-15, brow[1] - 30, -40, 15, brow[1] + 20, brow[2]};
    std::unique_ptr<Mesh> barMesh(meshkernel::MeshGenerator().box(bar));
    const float chin[6] = {-5, 40, -62, 5, 70, -55};
    std::unique_ptr<Mesh> chinMesh(meshkernel::MeshGenerator().box(chin));
    QStringList notes;
    std::unique_ptr<Mesh> support =
        buildFaceSupport(face.get(), &tree, barMesh.get(), nullptr, chinMesh.get(), notes);
    ASSERT_TRUE(support) << notes.join("; ").toStdString();
    ASSERT_FALSE(support->faces.empty());
    float lowest = 1e9f;
    int atBottom = 0;
    for (const point& v : support->vertices)
        lowest = std::min(lowest, v[2]);
    for (const point& v : support->vertices)
        atBottom += std::abs(v[2] - lowest) < 1e-3f;
    EXPECT_NEAR(lowest, -62.0f - 10.0f, 1e-3f);
    EXPECT_GT(atBottom, 3) << "a flat bottom, not a point";
}

TEST(FaceMaskSupports, TheJobRefusesMissingElementsButNotTheSensorHolder) {
    auto* m = new Mesh;
    m->vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)};
    m->faces = {{0, 1, 2}};
    Object3D object(m, "part", QString(), 1, 1, 1, true);
    const FaceMaskElements all{&object, &object, &object, &object, nullptr, &object, &object, &object};
    struct Case {
        Object3D* FaceMaskElements::*member;
        const char* name;
    };
    const Case cases[] = {{&FaceMaskElements::face, "face"},
                          {&FaceMaskElements::bar, "FM_Bar"},
                          {&FaceMaskElements::frontShape, "FM_FrontShape"},
                          {&FaceMaskElements::frontSupport, "FM_FrontSup"},
                          {&FaceMaskElements::chinShape, "FM_ChinShape"},
                          {&FaceMaskElements::chinSupport, "FM_ChinSup"},
                          {&FaceMaskElements::chinHolder, "FM_ChinHoler"}};
    EXPECT_TRUE(missingFaceMaskElements(all).isEmpty()) << "the sensor holder is optional";
    for (const Case& c : cases) {
        FaceMaskElements e = all;
        e.*c.member = nullptr;
        EXPECT_EQ(missingFaceMaskElements(e), QStringList{c.name});
        WorkerFaceMask record;
        EXPECT_FALSE(fillFaceMaskRecord(record, e)) << c.name;
        EXPECT_FALSE(record.face) << "nothing filled";
    }
    WorkerFaceMask record;
    ASSERT_TRUE(fillFaceMaskRecord(record, all));
    EXPECT_NE(record.face.get(), object.mesh) << "the job reads copies";
    EXPECT_TRUE(record.faceTree);
    EXPECT_FALSE(record.frontHolder);
}

}  // namespace
