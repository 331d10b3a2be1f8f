// The distalizer's attachments, first molars optionally seated on an offset copy, and its side bites.
#include <easylogging++.h>

#include <limits>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/brackets/bracketplacer.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

const QString kTempTooth = QStringLiteral("temp_tooth");

}  // namespace

// The lists grow in step, one entry per placed tooth. Only the attachment is required, so a jig or
// cut entry can be null, and callers must check before using it. Without a scene the lists stay as
// they were and the result is still true.
bool BracketPlacer::placeOnTemporaryTooth(const QStringList& teeth, std::vector<Mesh*>& attachments,
                                          std::vector<Mesh*>& jigs, std::vector<Mesh*>& cuts,
                                          std::vector<bool>& collisions, QStringList* placedTeeth) const {
    if (!scene) return true;
    auto removeCopy = [&] { scene->removeObject3DNamed(kTempTooth, false); };
    removeCopy();  // a copy left behind would stand in for the next molar's
    for (const QString& N : teeth) {
        if (N.isEmpty()) continue;
        Object3D* tooth = scene->getObject3D(QStringLiteral("tooth_") + N);
        if (!tooth || !tooth->mesh) continue;
        if (N.contains(u'6') && molarOffset > 0) {
            // The offset is applied to a copy, which keeps the real tooth's mesh unchanged. From
            // here on the frame, the seat and the collision test all use the enlarged surface.
            auto* copy = new Mesh(tooth->mesh, false, false);
            meshkernel::offset(copy, molarOffset);
            tooth = scene->addObject3D(copy, kTempTooth, false, true);
        }
        point p, u, v;
        bool seated = false;
        xform X;
        {
            // The ray caster is built on this tooth's mesh, so its scope ends before the temporary
            // copy is removed below.
            meshkernel::rtCore rayCaster(tooth->mesh);
            if (toothFrameFromMarginLine(N, tooth, &rayCaster, -1.0f, p, u, v))
                X = fitBaseToTooth(N, &rayCaster, p, u, v, false, seated);
        }
        Mesh *attachment = nullptr, *jig = nullptr, *cut = nullptr;
        if (seated && buildParts(N, X, p, u, v, false, attachment, jig, cut)) {
            attachments.push_back(attachment);
            cuts.push_back(cut);
            // Must run before the copy is removed, since it reads the tooth's mesh. A missing jig
            // counts as no collision.
            collisions.push_back(jig && jigCollides(jig, tooth->mesh));
            jigs.push_back(jig);
            if (placedTeeth) placedTeeth->append(N);
        }
        removeCopy();
    }
    return true;
}

// Everything is checked before anything is stored, which is what leaves the old bite in place on
// failure.
bool BracketPlacer::resetDistalizerBite(bool left, bool visible) const {
    const QString N = left ? QStringLiteral("26") : QStringLiteral("16");
    const QString word = left ? QStringLiteral("upp_left") : QStringLiteral("upp_right");
    Object3D* tooth = scene ? scene->getObject3D(QStringLiteral("tooth_") + N) : nullptr;
    Object3D* jig = scene ? scene->getObject3D(QStringLiteral("jig_") + N) : nullptr;
    if (!tooth || !tooth->mesh || tooth->mesh->vertices.empty() || !jig || !jig->mesh ||
        jig->mesh->vertices.empty()) {
        LOG(WARNING) << "Side bite " << word.toStdString() << ": no tooth or jig " << N.toStdString()
                     << "; the old bite stays";
        return false;
    }
    // With a pointing down, the largest product picks the jig's lowest vertex J, and the smallest
    // picks the tooth's highest vertex K.
    const point a(0, -1, 0);
    float jigReach = -std::numeric_limits<float>::infinity(),
          toothReach = std::numeric_limits<float>::infinity();
    point J, K;
    for (const point& x : jig->mesh->vertices)
        if (const float d = meshkernel::dot(x, a); d > jigReach) {
            jigReach = d;
            J = x;
        }
    for (const point& x : tooth->mesh->vertices)
        if (const float d = meshkernel::dot(x, a); d < toothReach) {
            toothReach = d;
            K = x;
        }
    const float D = std::fabs(J[1] - K[1]);
    const point M(0, (J[1] + K[1]) * 0.5f, 0);
    // Puts the sections one unit below the lower of J and K. For J at y = -6 and K at y = 4, D is
    // 10, the middle -1 and h 6, so Q lies at y = -7.
    const float h = D / 2 + 1.0f;
    const point O = tooth->mesh->getFrameOrigin();
    const point Q(O[0], M[1] - h, O[2]);
    point Yh = tooth->mesh->getFrameAxisY();
    // Dropping the vertical part keeps the sections level with one another and makes B horizontal
    // as well.
    Yh[1] = 0;
    meshkernel::normalize(Yh);
    const point B = meshkernel::normalized(meshkernel::cross(Yh, a));
    float sMin, sMax;
    acrossExtents(tooth->mesh, Q, B, sMin, sMax);
    std::vector<BiteSection> sections;
    // Three sections 7.5 apart, listed from +7.5 to -7.5 so that they advance along their tangent
    // -Yh. The negative factor on a turns the depth upwards: D = 10 gives 7.5 up.
    for (float along : {7.5f, 0.0f, -7.5f})
        sections.push_back({Q + along * Yh, -Yh, B * (sMax / 2), a * 0.001f, B * sMin, a * (-0.75f * D)});
    storeBiteDefinition(word, biteDefinitionMesh(sections));
    // The curve is looked up only after storing, because storing draws it anew.
    if (Object3D* curve = scene->getObject3D(QStringLiteral("bite_") + word)) curve->setVisible(visible);
    return true;
}
