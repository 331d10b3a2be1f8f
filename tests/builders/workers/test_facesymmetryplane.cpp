// The face's orientation without a window: the guess from three points and the view vector, the crop of
// what is seen along the view (against a brute-force ray oracle, under the nose of the synthetic face),
// and the face worker on the synthetic face turned by a known motion (synthetic, not clinical).
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "builders/workers/facesymmetryplane.h"
#include "turned_face.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using turnedarch::angleDegrees;
using turnedarch::turnDirection;

TEST(FacePlaneGuess, NormalFromTheVerticalAcrossTheViewAndNoneAlongIt) {
    const std::array<point, 3> F = {point(0, 10, 50), point(0, 30, 0), point(0, 10, -50)};
    const struct {
        const char* what;
        point view;
        bool valid;
        point normal;  // direction of e x v when valid
    } cases[] = {
        {"from the front", {0, 2, 0}, true, {-1, 0, 0}},
        {"from the front and above", {0, 1, 1}, true, {-1, 0, 0}},
        {"no view: (1, 0, 0) stands in", {0, 0, 0}, true, {0, 1, 0}},
        {"along the pogonion-frontal line", F[0] - F[2], false, {}},
        {"against it", F[2] - F[0], false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FacePlaneGuess g = guessFacePlane(F, c.view);
        EXPECT_EQ(g.valid, c.valid);
        EXPECT_NEAR(meshkernel::len(g.view), 1.0f, 1e-6f);
        if (!c.valid) continue;
        EXPECT_LT(angleDegrees(g.normal, c.normal), 0.05f);
        // The in-plane axis lies across the view in the guessed plane.
        EXPECT_NEAR(meshkernel::dot(g.inPlane, g.view), 0.0f, 1e-5f);
        EXPECT_NEAR(meshkernel::dot(g.inPlane, g.normal), 0.0f, 1e-5f);
    }
}

// Möller-Trumbore against every triangle turned towards the ray's origin.
bool hiddenAlong(const Mesh& m, const point& o, const point& d) {
    for (const Mesh::Face& f : m.faces) {
        const point a = m.vertices[f[0]], b = m.vertices[f[1]], c = m.vertices[f[2]];
        const point e1 = b - a, e2 = c - a;
        if (meshkernel::dot(meshkernel::cross(e1, e2), d) >= 0.0f) continue;
        const point p = meshkernel::cross(d, e2);
        const float det = meshkernel::dot(e1, p);
        if (std::abs(det) < 1e-12f) continue;
        const point s = o - a;
        const float u = meshkernel::dot(s, p) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const point q = meshkernel::cross(s, e1);
        const float w = meshkernel::dot(d, q) / det;
        if (w < 0.0f || u + w > 1.0f) continue;
        // Beyond the corner's own fan: a hit at a corner of a neighbouring face is the origin itself.
        if (meshkernel::dot(e2, q) / det > 1e-2f) return true;
    }
    return false;
}

TEST(VisibleSurfaceCopy, DropsEveryFaceOfAVertexHiddenUnderTheNose) {
    meshkernel::enable_messages(false);
    const std::unique_ptr<Mesh> face(syntheticface::faceMesh(48, 60, point(), true));
    const Mesh before = *face;
    // From in front and above: the nose hides the upper lip.
    const point d = meshkernel::normalized(point(0, 1, 1));
    const std::unique_ptr<Mesh> crop = visibleSurfaceCopy(face.get(), d);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(face->vertices, before.vertices);
    EXPECT_EQ(face->faces.size(), before.faces.size());

    std::map<std::tuple<float, float, float>, bool> hidden;
    int underNose = 0;
    for (const point& v : face->vertices) {
        const bool h = hiddenAlong(*face, v, d);
        hidden[{v[0], v[1], v[2]}] = h;
        // The front of the head between the nose and the mouth.
        if (h && v[1] > 0 && v[2] < syntheticface::kNoseZ && v[2] > -30) ++underNose;
    }
    ASSERT_GT(underNose, 0) << "the nose hides nothing: the fixture shows no fault";

    ASSERT_FALSE(crop->faces.empty());
    int inFront = 0;
    for (int f = 0; f < int(crop->faces.size()); ++f) {
        EXPECT_GE(meshkernel::dot(crop->faceNormal(f), d), 0.0f) << "face " << f << " looks away";
        for (int k = 0; k < 3; ++k) {
            const point& v = crop->vertices[crop->faces[f][k]];
            const auto found = hidden.find({v[0], v[1], v[2]});
            ASSERT_NE(found, hidden.end()) << "a corner that the face does not have";
            EXPECT_FALSE(found->second) << "a hidden corner at " << v[0] << " " << v[1] << " " << v[2];
        }
        inFront += crop->vertices[crop->faces[f][0]][1] > 0;
    }
    EXPECT_GT(inFront, int(crop->faces.size()) / 2);
    // One piece.
    std::vector<int> components, sizes;
    meshkernel::findComponents(crop.get(), components, sizes, 1);
    EXPECT_EQ(sizes.size(), 1u);
    EXPECT_EQ(visibleSurfaceCopy(nullptr, d), nullptr);
}

TEST(FaceSymmetryWorker, FindsTheTurnedFacePlaneAndMovesACopyIntoTheFaceFrame) {
    meshkernel::enable_messages(false);
    const turnedface::Face face = turnedface::makeFace();
    Object3D model(new Mesh(*face.turned), "face", QString(), 1, 1, 1, true);
    const FacePlaneGuess g = guessFacePlane(face.picks, face.view);
    ASSERT_TRUE(g.valid);
    WorkerSymmetryPlane record;
    record.model = &model;
    fillFaceSymmetryGuess(record, g, face.picks);
    prepareSymmetryPlane(&record);
    // The picks off the midline tilt the guess by a few degrees.
    const float guessError = angleDegrees(record.plane.normal, -face.trueNormal);
    EXPECT_GT(guessError, 1.5f);
    EXPECT_GT(record.plane.size, 0.0f);
    const Mesh before = *model.mesh;

    ASSERT_EQ(faceSymmetryPlaneWorker(&record), &record);
    ASSERT_NE(record.result, nullptr);
    EXPECT_TRUE(record.refined);
    const point n = record.plane.normal;
    EXPECT_LT(std::min(angleDegrees(n, face.trueNormal), angleDegrees(n, -face.trueNormal)), 1.0f);
    // The model is only read: its frame is the completion's to write.
    EXPECT_EQ(model.mesh->vertices, before.vertices);
    EXPECT_EQ(model.mesh->getFrameOrigin(), before.getFrameOrigin());
    EXPECT_EQ(model.mesh->reference_point, before.reference_point);

    // The frame: X the view, Y across the face, Z its vertical; the copy has them along +Z, +X and +Y.
    const SymmetryFrame& f = record.frame;
    EXPECT_LT(angleDegrees(f.axisX, face.view), 1e-3f);
    for (const point& axis : {f.axisX, f.axisY, f.axisZ})
        EXPECT_NEAR(meshkernel::len(axis), 1.0f, 1e-5f);
    const xform toCopy = meshkernel::frameToFrameXform(f.origin, f.axisX, f.axisZ, point(0, 0, 0),
                                                       point(0, 0, 1), point(0, 1, 0));
    ASSERT_EQ(record.result->vertices.size(), face.turned->vertices.size());
    for (std::size_t i = 0; i < face.turned->vertices.size(); i += 97)
        EXPECT_LT(meshkernel::dist(record.result->vertices[i], toCopy * face.turned->vertices[i]), 1e-3f);
    // The face's own axes in the copy: its right side (-x) towards +X within the plane's error, its
    // vertical (+z) up along +Y, the view exactly along +Z.
    EXPECT_LT(angleDegrees(turnDirection(toCopy * face.turn, point(-1, 0, 0)), point(1, 0, 0)), 1.0f);
    EXPECT_GT(turnDirection(toCopy * face.turn, point(0, 0, 1))[1], 0.9f);
    EXPECT_LT(angleDegrees(turnDirection(toCopy, face.view), point(0, 0, 1)), 1e-3f);
    // The projected points' centre at the origin.
    const point c =
        (toCopy * face.picks[0] + toCopy * face.picks[1] + toCopy * face.picks[2]) * (1.0f / 3.0f);
    EXPECT_LT(std::abs(c[1]) + std::abs(c[2]), 0.05f);
}

TEST(FaceSymmetryWorker, AModelTooSmallGivesNoResult) {
    WorkerSymmetryPlane record;
    EXPECT_EQ(faceSymmetryPlaneWorker(&record), &record);
    EXPECT_EQ(record.result, nullptr);
    EXPECT_EQ(faceSymmetryPlaneWorker(nullptr), nullptr);
}

}  // namespace
