// The bracket frame of a tooth and the seat of its bracket base.
#include <cmath>
#include <limits>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/brackets/bracketplacer.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// The occlusal end of the crown: the tooth vertex reaching furthest along the tooth's Z.
point crownTop(Object3D* toothObject, const point& Z) {
    float lo = 0, hi = 0;
    point loVertex, hiVertex;
    toothObject->getExtentAlongDirection(Z, lo, hi, loVertex, hiVertex);
    return hiVertex;
}

}  // namespace

// Half the height from the margin line to the crown's end, measured along the tooth's Z. NaN
// stands for "not measurable", so callers must test with isfinite before using the value.
float BracketPlacer::halfCrownHeight(const QString& tooth, Object3D* toothObject) const {
    const float none = std::numeric_limits<float>::quiet_NaN();
    Curve3D* margin = scene ? scene->getCurve3D(QStringLiteral("marginLine_") + tooth) : nullptr;
    if (!margin || !toothObject || !toothObject->mesh) return none;
    const Mesh* mesh = toothObject->mesh;
    const point O = mesh->getFrameOrigin(), X = mesh->getFrameAxisX(), Y = mesh->getFrameAxisY(),
                Z = mesh->getFrameAxisZ();
    const std::vector<point> pts = margin->getPoints(false);
    const int n = int(pts.size());
    // The first two crossings of the closed polygon with the plane through O normal to Y.
    std::vector<point> crossings;
    // The modulo joins the last point to the first, closing the polygon. An edge from -1 to 3
    // relative to the plane has k = 4 and is cut a quarter of the way along.
    for (int i = 0; i < n && crossings.size() < 2; ++i) {
        const point& a = pts[i];
        const point& b = pts[(i + 1) % n];
        const float k = meshkernel::dot(b - a, Y);
        // A product of zero or less means the ends are not on the same side. The test on k leaves
        // out edges parallel to the plane and prevents a division by zero.
        if (meshkernel::dot(a - O, Y) * meshkernel::dot(b - O, Y) <= 0 && k != 0)
            crossings.push_back(a + (meshkernel::dot(O - a, Y) / k) * (b - a));
    }
    if (crossings.size() < 2) return none;
    point P;
    // Only a crossing on the +X side of the tooth will do, the side from which
    // toothFrameFromMarginLine casts its ray.
    if (meshkernel::dot(crossings[0] - O, X) > 0)
        P = crossings[0];
    else if (meshkernel::dot(crossings[1] - O, X) > 0)
        P = crossings[1];
    else
        return none;
    return 0.5f * meshkernel::dot(crownTop(toothObject, Z) - P, Z);
}

// Finds the bracket point at a given height below the crown's end and a frame on the surface
// there. p, u and v are written only on success.
bool BracketPlacer::toothFrameFromMarginLine(const QString& tooth, Object3D* toothObject,
                                             meshkernel::rtCore* rayCaster, float height, point& p, point& u,
                                             point& v) const {
    if (!toothObject || !toothObject->mesh || !rayCaster) return false;
    const Mesh* mesh = toothObject->mesh;
    const point O = mesh->getFrameOrigin(), X = mesh->getFrameAxisX(), Y = mesh->getFrameAxisY(),
                Z = mesh->getFrameAxisZ();
    // A negative height asks for the middle of the crown, provided the tooth has a margin line.
    if (height < 0 && scene && scene->getCurve3D(QStringLiteral("marginLine_") + tooth)) {
        height = halfCrownHeight(tooth, toothObject);
        if (!std::isfinite(height)) return false;
    }
    const point T = crownTop(toothObject, Z);
    // Height counts down from the crown's end, s up from the origin: an end at 9 and a height of 4
    // give s = 5.
    const float s = meshkernel::dot(T - O, Z) - height;
    const point A = O + s * Z;
    // The ray starts well outside the tooth on its +X side and runs back, so it meets the outer
    // face first.
    const point R = A + 50.0f * X;
    const point dir = -X;
    if (!rayCaster->intersect(R.data(), dir.data(), 0.0f, 1e10f, true)) return false;
    const point hit = R - rayCaster->hitDistance() * X;

    point n;
    // An averaged normal evens out small bumps around the hit; the tooth's X stands in when none
    // can be formed.
    if (!toothObject->getAverageNormal(hit, n, 2.0f)) n = X;
    meshkernel::normalize(n);
    // w points from the tooth's axis straight out to the hit, m runs sideways around the crown,
    // and uu climbs along the surface. When n and w both equal X, m is Y, uu is Z and vv comes out
    // as X.
    point w = hit - (O + meshkernel::dot(hit - O, Z) * Z);
    meshkernel::normalize(w);
    point m = meshkernel::cross(Z, w);
    meshkernel::normalize(m);
    point uu = meshkernel::cross(n, m);
    meshkernel::normalize(uu);
    point vv;
    // At position 6 the base faces along the surface normal itself; elsewhere vv is kept
    // perpendicular to the tooth's Y.
    if (bracketteeth::position(tooth) == 6) {
        vv = n;
    } else {
        vv = meshkernel::cross(Y, uu);
        meshkernel::normalize(vv);
    }
    p = hit;
    u = uu;
    v = vv;
    return true;
}

// Gathers what fitBase needs from the base model, which is part 1. A missing model leaves base
// null, and fitBase then reports no seat.
BracketPlacer::SeatBase BracketPlacer::seatBase(const QString& tooth) const {
    SeatBase s;
    s.base.reset(partModel(1, tooth, 0, false));
    if (!s.base) return s;
    s.reference = baseReference(tooth);
    s.base->need_bounding_box();
    s.centre = s.base->bounding_box.valid ? s.base->bounding_box.center() : point();
    return s;
}

// Loads the base on every call; code that seats the same base repeatedly can keep a SeatBase and
// call fitBase directly.
xform BracketPlacer::fitBaseToTooth(const QString& tooth, meshkernel::rtCore* rayCaster, point p, point u,
                                    point v, bool translateOnly, bool& seated) const {
    seated = false;
    if (!rayCaster) return xform();
    return fitBase(seatBase(tooth), rayCaster, p, u, v, translateOnly, seated);
}

// Places the base at the frame, then slides it along -v until its first vertex touches. A failure
// returns the identity, which looks like a valid transform, so seated must be checked.
xform BracketPlacer::fitBase(const SeatBase& seat, meshkernel::rtCore* rayCaster, point p, point u, point v,
                             bool translateOnly, bool& seated) {
    seated = false;
    if (!seat.base || !rayCaster) return xform();
    // A computed (molar) reference need not lie in the XY plane: the unit cross product keeps the map rigid.
    point across = meshkernel::cross(seat.reference, point(0, 0, 1));
    meshkernel::normalize(across);
    const xform M = meshkernel::frameToFrameXform(seat.centre, across, seat.reference, p, u, v);

    const point dir = -v;
    float best = std::numeric_limits<float>::infinity();
    for (const point& b : seat.base->vertices) {
        const point q = M * b;
        // The range begins at -30 so that a vertex already below the surface counts too. Hits at
        // 1.2, 0.4 and -0.3 give -0.3, and the base is moved 0.3 back out along v.
        if (rayCaster->intersect(q.data(), dir.data(), -30.0f, 30.0f, true))
            best = std::min(best, rayCaster->hitDistance());
    }
    if (!std::isfinite(best)) return xform();
    seated = true;
    const point slide = best * dir;
    const xform T = xform::trans(slide[0], slide[1], slide[2]);
    // The slide alone suits a part already standing in the frame; otherwise M is applied first and
    // the slide after it.
    return translateOnly ? T : T * M;
}
