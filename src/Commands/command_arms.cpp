// Arm definitions: the control polyline of a wire from one anchor (an expander handle, a picked band
// point, a TAD screw) to another, shaped by the scheme and the arm number and kept in the scene as the
// hidden element "arm_def<arm>_<scheme>" for editing and for the framework build. Also which arms count
// as framework arms and as TAD arms in the current scheme.
//
// The definition's mesh has no faces: its vertices are the control points; for the TAD shapes `colors`
// holds one direction per point (the screw's axis at the TAD end, N at the other; for the arm between
// two screws followed by the second screw's origin, X, Y and Z axes), the mesh frame is the screw's frame
// and the reference point lies just behind the start.
#include <QDebug>
#include <QString>
#include <cmath>
#include <cstdlib>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "Commands/command_geometry.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/fits.h"
#include "builders/schemetraits.h"

using commandgeometry::flattened;
using commandgeometry::rotated;
using meshkernel::dot;
using meshkernel::point;

namespace {

// The shapes: side arms (Default, A walking along the surface, D short, H with one middle point) and
// TAD arms (B beside a screw, C with a sideways detour, E distalizer, G leaving backwards, F between
// two screws).
enum class Shape { Default, A, B, C, D, E, F, G, H };

// The K2730D's TAD arms take the K2720's shapes; the K2721 takes the default shapes, as the K2720 without
// TADs does.
Shape shapeFor(int scheme, int arm, const point& S, const point& E) {
    const bool distalizer = schemetraits::isQuillonDistalizer(scheme);
    // Column 0: arms 0 and 1 and any number outside 0 to 9 (but the distalizer schemes' take the
    // default); column 1: arms 2 and 3; column 2: arms 4 to 9.
    int column = 0;
    if (arm >= 2 && arm <= 3) column = 1;
    if (arm >= 4 && arm <= 9) column = 2;
    if (distalizer && (arm < 0 || arm > 9)) return Shape::Default;

    using S_ = Shape;
    const auto pick = [column](S_ a, S_ b, S_ c) { return column == 0 ? a : column == 1 ? b : c; };
    if (scheme == schemeid::kK2710) return pick(S_::A, S_::Default, S_::Default);
    if (schemetraits::isK2720TwoTadArms(scheme) ||
        (schemetraits::isK2730Tads(scheme) && schemetraits::isTwoTadArms(scheme)))
        return pick(S_::B, S_::Default, S_::Default);
    if (schemetraits::isK2720FourTadArms(scheme) ||
        (schemetraits::isK2730Tads(scheme) && schemetraits::isFourTadArms(scheme))) {
        int apart = 0;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(S[i] - E[i]) > 5.0f) ++apart;
        return pick(S_::B, apart <= 1 ? S_::B : S_::C, S_::F);
    }
    if (scheme == schemeid::kPellamMaxillary) return pick(S_::C, S_::Default, S_::Default);
    if (schemetraits::isQuillonExpander(scheme) || scheme == schemeid::kK2710D) return S_::A;
    if (scheme == schemeid::kK2711Mandibular) return pick(S_::D, S_::Default, S_::Default);
    if (distalizer) return pick(S_::E, S_::Default, S_::Default);
    if (scheme == schemeid::kK2713) return S_::D;
    if (schemetraits::isZevo(scheme)) return pick(S_::B, S_::B, S_::F);
    // The other distalizers on TADs (the Quillon ones took their shapes above).
    if (schemetraits::isDistalizer(scheme) && schemetraits::isTad(scheme)) return pick(S_::G, S_::H, S_::H);
    if (schemetraits::isK2720K3811(scheme)) return pick(S_::B, S_::H, S_::G);
    if (scheme == schemeid::kMiniQuillonDistalizer) return S_::H;
    return S_::Default;
}

bool isTadShape(Shape shape) {
    return shape == Shape::B || shape == Shape::C || shape == Shape::E || shape == Shape::G ||
           shape == Shape::F;
}

point framePoint(std::span<const float> frame, int index) {
    return point(frame[3 * index], frame[3 * index + 1], frame[3 * index + 2]);
}

// The side arms' construction around the end E, against the model.
struct SideArm {
    Object3D* model;
    point E;
    float c;

    // Outwards from the end along x; straight away from it when both share the same x.
    point sideFrom(const point& p) const {
        const float k = p[0] - E[0];
        if (std::fabs(k) > 1e-6f) return point(k > 0 ? 1.0f : -1.0f, 0, 0);
        return meshkernel::normalized(p - E);
    }
    bool ray(const point& origin, const point& direction, point& hit) const {
        return model && model->intersectRay(origin, direction, hit);
    }
    // The start side points s and s': s' stays 2c short of the model when it lies close inwards.
    void startSide(const point& S, const point& d, float b, const point& n, point& s, point& s2) const {
        s = S + d * b;
        s2 = s - n * b;
        point hit;
        if (ray(s, -n, hit)) {
            const float h = meshkernel::dist(hit, s);
            if (h > 2.0f * c && h < 15.0f) s2 = hit + n * (2.0f * c);
        }
    }
    point endSide(const point& n) const { return E + n * (0.75f * c); }
    // q brought onto the model along the end normal, from either side.
    point pulled(const point& q, const point& N) const {
        point hit;
        if (ray(q, -N, hit) || ray(q, N, hit)) return hit - N * 2.5f;
        return q;
    }
};

}  // namespace

std::vector<point> Command::makeArmDefinition(std::vector<point>& points, int arm, point S, point& d, point E,
                                              float b, float c, point N, std::span<const float> frame,
                                              bool& isShort, int scheme, Object3D* model, float armRadius) {
    isShort = false;
    const int current = wizard ? wizard->scheme() : -1;
    const Shape shape = shapeFor(schemetraits::isNone(scheme) ? current : scheme, arm, S, E);
    const std::size_t frameSize = shape == Shape::F ? 24 : 12;
    if (isTadShape(shape) && frame.size() < frameSize) {
        qDebug() << "Arm" << arm << "needs a screw frame of" << frameSize << "values, got" << frame.size();
        points.clear();
        return points;
    }

    auto* mesh = new meshkernel::Mesh;
    std::vector<point>& v = mesh->vertices;
    std::vector<point> directions;
    const SideArm side{model, E, c};
    const float r = armRadius + (shape == Shape::G ? 0.2f : 0.3f);
    point Y;
    if (isTadShape(shape)) {
        mesh->frame_origin = framePoint(frame, 0);
        mesh->frame_axis_x = framePoint(frame, 1);
        mesh->frame_axis_y = Y = framePoint(frame, 2);
        mesh->frame_axis_z = framePoint(frame, 3);
        if (shape != Shape::F) mesh->reference_point = S - d * 0.3f;
    }

    switch (shape) {
        case Shape::Default:
        case Shape::D:
        case Shape::H: {
            const point n = side.sideFrom(S);
            point s, s2;
            side.startSide(S, d, b, n, s, s2);
            const point e1 = side.endSide(n);
            if (shape == Shape::D) {
                v = {S, s, s2, e1, E};
            } else if (shape == Shape::H) {
                v = {S, s, s2, side.pulled(s2 + (e1 - s2) / 2.0f, N), e1, E};
            } else {
                const point q = (e1 - s2) / 4.0f;
                v = {S,
                     s,
                     s2,
                     side.pulled(s2 + q, N),
                     side.pulled(s2 + q * 2.0f, N),
                     side.pulled(s2 + q * 3.0f, N),
                     e1,
                     E};
            }
            break;
        }
        case Shape::A: {
            point s = S + d * b, hit;
            if (side.ray(S, d, hit)) {
                // Along d until the model is within reach; the walk ends by the distance to the end.
                const float reach = 0.1f + c;
                const long steps = long(meshkernel::dist(E, S) / 0.1f) + 1;
                point p = S + d * 0.1f;
                for (long i = 0; i < steps && model->getNearestVertex(p, reach * reach) < 0; ++i)
                    p += d * 0.1f;
                s = p;
            }
            const point n = side.sideFrom(s);
            const point e1 = side.endSide(n);
            const point q = (e1 - s) / 4.0f;
            v = {S,  s, side.pulled(s + q, N), side.pulled(s + q * 2.0f, N), side.pulled(s + q * 3.0f, N),
                 e1, E};
            break;
        }
        case Shape::B: {
            point zero, sideD = d;
            isShort =
                meshkernel::isShortTadArm(mesh->frame_origin, Y, zero, S - d * 0.3f, N, sideD, armRadius);
            const point w = flattened(S - E, Y);
            const point e0 = E + w * r;
            if (isShort) {
                v = {e0, S};
                directions = {Y, N};
            } else {
                const point e1 = e0 + w * 0.4f, s1 = S + d * 0.1f, s2 = s1 + d;
                v = {e0, e1, (e1 + s2) / 2.0f, s2, s1};
                directions = {Y, Y, Y, N, N};
            }
            break;
        }
        case Shape::C: {
            const point s1 = S + d * 0.1f, s2 = s1 + d * 2.4f;
            const point m = arm == 2 ? -N : N;
            const point s3 = s2 + meshkernel::cross(d, m) * 2.0f;
            const point w = flattened(s3 - E, Y);
            const point e0 = E + w * r, e1 = e0 + w;
            const point q = (e1 - s3) / 3.0f;
            v = {e0, e1, s3 + q * 2.0f, s3 + q, s3, s2, s1};
            directions = {Y, Y, Y, Y, Y, N, N};
            break;
        }
        case Shape::E: {
            const point w = meshkernel::normalized(rotated(flattened(S - E, Y), Y, arm == 0 ? 0.2 : -0.2));
            const point e0 = E + w * r;
            d = rotated(d, N, arm == 0 ? -0.25 : 0.25);
            const point s1 = S + d * 0.1f;
            const point s2 = s1 + d * (0.4f * dot(e0 - s1, d));
            const point e1 = e0 + w * (0.3f * dot(s1 - e0, w));
            v = {e0, e1, (s2 + e1) / 2.0f, s2, s1};
            directions = {Y, Y, Y, N, N};
            break;
        }
        case Shape::G: {
            const point flat = d - meshkernel::normalized(Y) * dot(d, meshkernel::normalized(Y));
            const point w = meshkernel::len(flat) > 0.0f ? -meshkernel::normalized(flat) : point(1, 0, 0);
            const point e0 = E + w * r, e1 = e0 + w * 1.5f;
            const point s1 = S + d * 0.1f;
            const point s2 = s1 + d * (0.3f * dot(e0 - s1, d));
            v = {e0, e1, (e1 + s2) / 2.0f, s2, s1};
            directions = {Y, Y, Y, N, N};
            break;
        }
        case Shape::F: {
            const point O1 = framePoint(frame, 0), Y1 = framePoint(frame, 2);
            const point O2 = framePoint(frame, 4), X2 = framePoint(frame, 5), Y2 = framePoint(frame, 6),
                        Z2 = framePoint(frame, 7);
            point zero1, zero2;
            isShort = meshkernel::isShortTadArm(O1, Y1, zero1, O2, Y2, zero2, armRadius);
            qDebug() << "Create tad-tad arm" << (isShort ? "short" : "normal");
            const point w1 = flattened(O2 - O1, Y1), w2 = flattened(O1 - O2, Y2);
            const point a0 = O1 + w1 * r, b0 = O2 + w2 * r;
            if (isShort) {
                v = {a0, b0};
                directions = {Y1, Y2};
            } else {
                point a1 = a0 + w1 * 0.4f, b1 = b0 + w2 * 0.4f;
                // Screws standing close: the bends come no further out than the other end reaches.
                const float t1 = dot(b1 - a0, w1), t2 = dot(a1 - b0, w2);
                if (t1 < 0.5f) a1 = a0 + w1 * t1;
                if (t2 < 0.5f) b1 = b0 + w2 * t2;
                v = {a0, a1, (a1 + b1) / 2.0f, b1, b0};
                directions = {Y1, Y1, meshkernel::normalized(Y1 + Y2), Y2, Y2};
            }
            directions.insert(directions.end(), {O2, X2, Y2, Z2});
            break;
        }
    }
    for (const point& direction : directions)
        mesh->colors.emplace_back(direction);

    points = v;
    if (!scene) {
        delete mesh;
        return points;
    }
    const QString name = QStringLiteral("arm_def%1_%2").arg(arm).arg(current);
    scene->removeObject3DNamed(name, false);
    if (!scene->addObject3D(mesh, name, false, true)) delete mesh;
    return points;
}

bool Command::isFrameworkArm(int arm) {
    const unsigned number = unsigned(arm);
    const bool firstTwo = number == 0 || number == 1;
    if (!wizard) return number == 6;
    if (wizard->isFourTadArmsScheme()) return true;
    if (firstTwo && wizard->isSingleExpanderScheme() && wizard->isTwoTadArmsScheme() &&
        !wizard->isDistalizerScheme())
        return true;
    return number == 6 || (firstTwo && wizard->isK2720K3811Scheme());
}

bool Command::isTadArm(int arm) {
    if (!wizard || !wizard->isTadScheme()) return false;
    const unsigned number = unsigned(arm);
    if ((number == 4 || number == 5) && wizard->isK2720K3811Scheme()) return true;
    return (number == 0 || number == 1) && wizard->isDistalizerScheme();
}
