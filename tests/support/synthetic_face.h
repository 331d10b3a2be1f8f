// A synthetic face for the face-mask tests and benchmark (synthetic, not clinical): a closed ellipsoid-
// like head, centred at the origin and looking along +y, whose mid-sagittal profile has a brow ridge
// and a chin, each with a crest where the surface faces straight ahead. The landmarks "refFrontPt" (the
// brow crest) and "refPogonionPt" (the chin crest) lie on the profile at x = 0.
//
// Rings of constant height z run from the chin pole to the crown pole; each ring has `around` vertices
// starting at the front (x = 0, y > 0), so the column at angle 0 is the front profile itself.
//
// With a nose (faceMesh's fourth argument), a narrow ridge stands out of the front about z = -5, its tip at
// noseTip(): seen from above the front it hides the upper lip below it. The landmarks stay where they are.
//
// The profile's ridges are a Profile. The default face's brow stands about 10 mm ahead of its chin;
// maskPatient() is the face a face mask is made for, a retrusive midface over a prominent chin that stands
// about 16 mm ahead of the brow. The mask's placement is not the same upside down: its default frames fit
// the patient's face as the orientation leaves it (front +Z, vertical +Y), and the default face only in its
// own frame here (front +y, vertical +z), which shows it to the placement upside down.
#pragma once

#include <QColor>
#include <cmath>
#include <numbers>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"

namespace syntheticface {

using meshkernel::point;

inline constexpr float kHalfHeight = 115.0f;
inline constexpr float kHalfWidth = 75.0f;

inline float shell(float z) {
    const float r = 1.0f - (z / kHalfHeight) * (z / kHalfHeight);
    return r > 0 ? std::sqrt(r) : 0.0f;
}
// How far the brow ridge and the chin stand out of the shell, and the height over which the chin falls off.
struct Profile {
    float brow = 13.0f;
    float chin = 5.0f;
    float chinHeight = 11.0f;
};
inline Profile maskPatient() {
    return {5.0f, 24.0f, 24.0f};
}

// Depth of the front profile at height z: the shell with a brow ridge about z = 45 and a chin about
// z = -55.
inline float frontDepth(float z, const Profile& profile = {}) {
    const float brow = (z - 45.0f) / 25.0f, chin = (z + 55.0f) / profile.chinHeight;
    return 55.0f * shell(z) + profile.brow * std::exp(-brow * brow) + profile.chin * std::exp(-chin * chin);
}
inline float backDepth(float z) {
    return 60.0f * shell(z);
}
inline float halfWidth(float z) {
    return kHalfWidth * shell(z);
}

// The height in [lo, hi] where the front profile stands out furthest: there the face looks along +y.
inline float crest(float lo, float hi, const Profile& profile = {}) {
    float best = lo, depth = frontDepth(lo, profile);
    for (float z = lo; z <= hi; z += 0.01f)
        if (frontDepth(z, profile) > depth) depth = frontDepth(best = z, profile);
    return best;
}
inline point browPoint(const Profile& profile = {}) {
    const float z = crest(30, 60, profile);
    return point(0, frontDepth(z, profile), z);
}
inline point chinPoint(const Profile& profile = {}) {
    const float z = crest(-70, -40, profile);
    return point(0, frontDepth(z, profile), z);
}

inline constexpr float kNoseHeight = 18.0f;
inline constexpr float kNoseZ = -5.0f;
// What the nose adds to the front depth at height z and angle a (radians from the front, signed).
inline float noseDepth(float z, double a) {
    const float along = (z - kNoseZ) / 8.0f, across = float(a / 0.12);
    return kNoseHeight * std::exp(-along * along - across * across);
}
inline point noseTip(const Profile& profile = {}) {
    return point(0, frontDepth(kNoseZ, profile) + kNoseHeight, kNoseZ);
}

// around even (so that the back profile is a column too), rings >= 1; shifted by offset.
inline meshkernel::Mesh* faceMesh(int around, int rings, point offset = point(), bool nose = false,
                                  const Profile& profile = {}) {
    auto* m = new meshkernel::Mesh;
    m->vertices.push_back(point(0, 0, -kHalfHeight) + offset);
    for (int k = 1; k <= rings; ++k) {
        const float z = -kHalfHeight + 2 * kHalfHeight * float(k) / float(rings + 1);
        for (int j = 0; j < around; ++j) {
            const double a = 2 * std::numbers::pi * j / around;
            const float s = j == 0 || 2 * j == around ? 0.0f : float(std::sin(a)), c = float(std::cos(a));
            const float front =
                frontDepth(z, profile) +
                (nose ? noseDepth(z, a > std::numbers::pi ? a - 2 * std::numbers::pi : a) : 0.0f);
            m->vertices.push_back(point(halfWidth(z) * s, (c > 0 ? front : backDepth(z)) * c, z) + offset);
        }
    }
    m->vertices.push_back(point(0, 0, kHalfHeight) + offset);
    const int top = int(m->vertices.size()) - 1;
    auto at = [&](int k, int j) { return 1 + (k - 1) * around + (j % around); };
    for (int j = 0; j < around; ++j) {
        m->faces.push_back({0, at(1, j), at(1, j + 1)});
        m->faces.push_back({top, at(rings, j + 1), at(rings, j)});
        for (int k = 1; k < rings; ++k) {
            m->faces.push_back({at(k, j), at(k + 1, j), at(k, j + 1)});
            m->faces.push_back({at(k, j + 1), at(k + 1, j), at(k + 1, j + 1)});
        }
    }
    m->need_normals(true);
    return m;
}

// "face" and both landmarks in the scene; the face object.
inline Object3D* addFace(CustomOpenGLScene* scene, int around = 128, int rings = 160,
                         point offset = point()) {
    Object3D* face = scene->addObject3D(faceMesh(around, rings, offset), "face", false, false);
    scene->addMarker3D(browPoint() + offset, 1, QColor(Qt::yellow), "refFrontPt", "", "", 1);
    scene->addMarker3D(chinPoint() + offset, 1, QColor(Qt::yellow), "refPogonionPt", "", "", 1);
    return face;
}

}  // namespace syntheticface
