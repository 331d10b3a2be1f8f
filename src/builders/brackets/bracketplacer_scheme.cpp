// The bite definition of an arch: cross-sections over the teeth with used brackets, just past the jigs.
#include <easylogging++.h>

#include <QColor>
#include <cmath>
#include <limits>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/fits.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/sweptbody.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The teeth stand in arch order, so index i - 1 or i + 1 is the neighbour even across the midline:
// 11 is at 6 and 21 at 7. The eighths are not listed and so get no section.
const char* const kUpperOrder[14] = {"17", "16", "15", "14", "13", "12", "11",
                                     "21", "22", "23", "24", "25", "26", "27"};
// In FDI numbering quadrant 3 is the patient's left, so this list runs the opposite way round to
// the upper one.
const char* const kLowerOrder[14] = {"37", "36", "35", "34", "33", "32", "31",
                                     "41", "42", "43", "44", "45", "46", "47"};

}  // namespace

// The mesh serves as a plain point table without faces. It holds seven rows, one point per section
// in each, so field r of section k is vertex r * count + k; with 3 sections q fills 0 to 2 and t
// fills 3 to 5. The same order is handed to SweptDefinition::fromPoints, so rows may not be
// reordered on one side only.
Mesh* BracketPlacer::biteDefinitionMesh(const std::vector<BiteSection>& sections) {
    auto* definition = new Mesh;
    auto row = [&](auto field) {
        for (const BiteSection& s : sections)
            definition->vertices.push_back(field(s));
    };
    row([](const BiteSection& s) { return s.q; });
    row([](const BiteSection& s) { return s.t; });
    row([](const BiteSection& s) { return s.outer; });
    row([](const BiteSection& s) { return s.occlusal; });
    row([](const BiteSection& s) { return s.inner; });
    row([](const BiteSection& s) { return s.depth; });
    row([](const BiteSection&) { return point(1, 1, 1); });
    return definition;
}

void BracketPlacer::acrossExtents(const Mesh* tooth, const point& q, const point& across, float& sMin,
                                  float& sMax) {
    sMin = -1.0f;
    sMax = 1.0f;
    for (const point& x : tooth->vertices) {
        const float s = meshkernel::dot(x - q, across);
        sMin = std::min(sMin, s);
        sMax = std::max(sMax, s);
    }
}

// Removes the point table, the swept body and every curve of that name. The loop is needed because
// several curves can carry the same name, and a lookup finds one at a time.
void BracketPlacer::removeBiteDefinition(const QString& word) const {
    scene->removeObject3DNamed(QStringLiteral("bite_def_") + word, false);
    const QString curveName = QStringLiteral("bite_") + word;
    scene->removeObject3DNamed(curveName, false);
    while (Curve3D* old = scene->getCurve3D(curveName))
        scene->removeCurve3D(old, false);
}

// The old definition goes first, since an add under a name still taken would keep the old element.
// The scene receives the mesh, and the visible body is made from the same vertices, so table and
// body agree.
void BracketPlacer::storeBiteDefinition(const QString& word, Mesh* definition) const {
    removeBiteDefinition(word);
    scene->addObject3D(definition, QStringLiteral("bite_def_") + word, false, true);
    const QString curveName = QStringLiteral("bite_") + word;
    // Its centre curve (hidden) and body, as the curve editor would leave them.
    sweptbody::placeSweptBody(*scene, curveName, sweptbody::SweptDefinition::fromPoints(definition->vertices),
                              QColor(Qt::cyan), false);
}

// Fits a plane to the tooth origins, measures how far jigs and teeth reach along its normal, lays
// one section per tooth beyond the furthest jig and stores the refined row. TooFewTeeth leaves an
// existing definition alone; the later refusals remove it.
BracketPlacer::SchemeResult BracketPlacer::makeBracketScheme(bool upper, int useOcclusalPlane) const {
    const QString word = upper ? QStringLiteral("upper") : QStringLiteral("lower");
    const QString q1 = upper ? QStringLiteral("1") : QStringLiteral("3");
    const QString q2 = upper ? QStringLiteral("2") : QStringLiteral("4");
    if (!scene) return SchemeResult::TooFewTeeth;

    std::vector<point> origins;
    for (const QString& q : {q1, q2})
        for (Object3D* tooth : scene->getObjects3DContaining(QStringLiteral("tooth_") + q))
            if (tooth->mesh) origins.push_back(tooth->mesh->getFrameOrigin());
    point n, mainAxis, thirdAxis, c;
    float maxDistance = 0;
    double eigenvalue = 0;
    // The fit is needed even when the occlusal plane is asked for, because the centre c is used in
    // both cases.
    if (!meshkernel::computePrincipalAxes(origins, n, mainAxis, thirdAxis, c, maxDistance, eigenvalue)) {
        LOG(WARNING) << "Bite definition " << word.toStdString() << ": fewer than three teeth";
        return SchemeResult::TooFewTeeth;
    }
    if (useOcclusalPlane) n = point(0, -1, 0);
    // The sign of a fitted normal is arbitrary, so it is fixed here: towards -Y for the upper
    // arch, towards +Y for the lower. A fitted (0.1, 0.99, 0) becomes (-0.1, -0.99, 0) for the
    // upper and is turned back for the lower.
    if (n[1] > 0) n = -n;
    if (!upper) n = -n;

    // Every refusal past this point goes through here, so no definition made for earlier brackets
    // stays in the scene.
    auto refuse = [&](SchemeResult result, const char* why) {
        LOG(WARNING) << "Bite definition " << word.toStdString() << ": " << why
                     << "; the old definition is removed";
        removeBiteDefinition(word);
        return result;
    };
    auto used = [&](const QString& N) {
        return scene->getMarker3D(QStringLiteral("bracketUsed_") + N) != nullptr;
    };

    // Height span over the used brackets that have both their jig and their tooth.
    bool anyUsed = false, anySpan = false;
    // The infinite starting values let the first vertex replace them, whatever its sign.
    float jigReach = -std::numeric_limits<float>::infinity(),
          toothReach = std::numeric_limits<float>::infinity();
    point J, K;
    for (const QString& q : {q1, q2}) {
        for (Object3D* bracket : scene->getObjects3DContaining(QStringLiteral("bracket_") + q)) {
            // Drops the eight characters of "bracket_", so "bracket_16" gives "16".
            const QString N = bracket->name.mid(8);
            if (!used(N)) continue;
            anyUsed = true;
            Object3D* jig = scene->getObject3D(QStringLiteral("jig_") + N);
            Object3D* tooth = scene->getObject3D(QStringLiteral("tooth_") + N);
            if (!jig || !jig->mesh || jig->mesh->vertices.empty() || !tooth || !tooth->mesh ||
                tooth->mesh->vertices.empty())
                continue;
            anySpan = true;
            // J becomes the jig vertex furthest along n over all used brackets, and K below the
            // tooth vertex furthest against it. Together they bound the height span.
            for (const point& x : jig->mesh->vertices)
                if (const float d = meshkernel::dot(x - c, n); d > jigReach) {
                    jigReach = d;
                    J = x;
                }
            for (const point& x : tooth->mesh->vertices)
                if (const float d = meshkernel::dot(x - c, n); d < toothReach) {
                    toothReach = d;
                    K = x;
                }
        }
    }
    const char* const* order = upper ? kUpperOrder : kLowerOrder;
    // The first and last used teeth in arch order. Unused ones between them still get a section.
    int i0 = -1, i1 = -1;
    for (int i = 0; i < 14; ++i)
        if (used(QString::fromLatin1(order[i]))) {
            if (i0 < 0) i0 = i;
            i1 = i;
        }
    // Both conditions are needed: a used bracket on a tooth outside the 14 listed sets anyUsed but
    // leaves i0 at -1.
    if (!anyUsed || i0 < 0) return refuse(SchemeResult::NoUsedBracket, "no used bracket");
    if (!anySpan) return refuse(SchemeResult::NoJigOrTooth, "no used bracket with its jig and tooth");

    // J and K are dropped onto the line through c along n, so only their heights count. With
    // reaches of 6 and -4, D is 10, M lies at height 1 and h is 6, which puts the sections at 7,
    // that is 1 beyond the highest jig point.
    const point P1 = c + meshkernel::dot(J - c, n) * n;
    const point P2 = c + meshkernel::dot(K - c, n) * n;
    const float D = meshkernel::dist(P1, P2);
    const point M = (P1 + P2) * 0.5f;
    const float h = D / 2 + 1.0f;

    std::vector<point> Q;
    std::vector<const Mesh*> teeth;
    // One neighbour is added at each end, clamped to the table: used indices 3 to 5 give sections
    // 2 to 6. Teeth missing from the scene are skipped, so Q and teeth must be filled together to
    // stay parallel.
    for (int i = std::max(i0 - 1, 0); i <= std::min(i1 + 1, 13); ++i) {
        Object3D* tooth = scene->getObject3D(QStringLiteral("tooth_") + QString::fromLatin1(order[i]));
        if (!tooth || !tooth->mesh) continue;
        Q.push_back(meshkernel::projectPointOnPlane(M, n, tooth->mesh->getFrameOrigin()) + h * n);
        teeth.push_back(tooth->mesh);
    }
    const int L = int(Q.size());
    if (L < 2) return refuse(SchemeResult::TooFewSections, "fewer than two sections");

    std::vector<BiteSection> sections(L);
    for (int k = 0; k < L; ++k) {
        point T;
        // Adding unit directions gives both neighbours equal weight however far apart they are. An
        // end section has one neighbour and takes its direction alone.
        if (k < L - 1) T += meshkernel::normalized(Q[k + 1] - Q[k]);
        if (k >= 1) T += meshkernel::normalized(Q[k] - Q[k - 1]);
        meshkernel::normalize(T);
        // The lower arch reverses both n and the running order, and the two signs cancel in the
        // cross product, so B points to the same side of the arch in both.
        const point B = meshkernel::normalized(meshkernel::cross(n, T));
        float sMin, sMax;
        acrossExtents(teeth[k], Q[k], B, sMin, sMax);
        // The offsets are relative to Q. With sMax 4, sMin -3 and D 10, outer reaches 2 along B,
        // inner 3 the other way, and depth goes 7.5 back against n.
        sections[k] = {Q[k], T, B * (sMax / 2), n * 0.001f, B * sMin, n * (-0.75f * D)};
    }
    std::vector<BiteSection> refined;
    refined.reserve(2 * L - 1);
    for (int k = 0; k < L; ++k) {
        refined.push_back(sections[k]);
        if (k == L - 1) break;
        // The section put between two neighbours averages position and widths and copies the rest
        // from the earlier one. Four sections become seven, hence the 2 * L - 1 reserved.
        BiteSection mid = sections[k];
        mid.q = (sections[k].q + sections[k + 1].q) * 0.5f;
        mid.outer = (sections[k].outer + sections[k + 1].outer) * 0.5f;
        mid.inner = (sections[k].inner + sections[k + 1].inner) * 0.5f;
        refined.push_back(mid);
    }
    storeBiteDefinition(word, biteDefinitionMesh(refined));
    return SchemeResult::Built;
}
