// The swept body's geometry: each section's rounded-rectangle profile as cubic pieces, and the body
// lofted through all profiles with quarter-round caps at both ends.
#include "builders/sweptbody.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/NURBS/curvesampling.h"
#include "MeshKernel/NURBS/nlSurface.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"

namespace sweptbody {

using meshkernel::Mesh;
using meshkernel::nlCurve;
using meshkernel::nlPoint;
using meshkernel::nlSurface;
using meshkernel::normalized;
using meshkernel::point;
using meshkernel::xform;

namespace {

// Six times the signed volume enclosed by the faces; positive when they face outwards.
double signedVolume6(const Mesh& mesh) {
    double v = 0;
    for (const auto& f : mesh.faces) {
        const point& a = mesh.vertices[std::size_t(f[0])];
        const point& b = mesh.vertices[std::size_t(f[1])];
        const point& c = mesh.vertices[std::size_t(f[2])];
        v += double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
             double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
             double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
    }
    return v;
}

// The distance from p to the nearest of the samples within the default range of their tree (half the
// diagonal of their box); -1 for none.
float nearestSampleDistance(const meshkernel::KDtree& tree, const std::vector<point>& samples,
                            const point& p) {
    const int k = tree.nearest_index(p.data(), 0.0f);
    return k < 0 ? -1.0f : meshkernel::dist(samples[std::size_t(k)], p);
}

}  // namespace

SweptDefinition SweptDefinition::fromPoints(const std::vector<point>& definition) {
    SweptDefinition def;
    const std::size_t n = definition.size() / 7;
    auto row = [&](std::size_t r, std::vector<point>& out) {
        out.assign(definition.begin() + std::ptrdiff_t(r * n),
                   definition.begin() + std::ptrdiff_t((r + 1) * n));
    };
    row(0, def.centres);
    row(1, def.tangents);
    row(2, def.yPos);
    row(3, def.zPos);
    row(4, def.yNeg);
    row(5, def.zNeg);
    def.radii.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        def.radii[i] = definition[6 * n + i][0];
    return def;
}

Section sectionOf(const SweptDefinition& def, int i) {
    const std::size_t s = std::size_t(i);
    return {def.centres[s],
            normalized(def.yPos[s]),
            normalized(def.zPos[s]),
            meshkernel::len(def.yPos[s]),
            meshkernel::len(def.zPos[s]),
            meshkernel::len(def.yNeg[s]),
            meshkernel::len(def.zNeg[s]),
            def.radii[s]};
}

void appendLinePiece(const point& S, const point& E, std::vector<point>& out) {
    point d = E - S;
    const float quarter = meshkernel::len(d) * 0.25f;
    // A zero-length piece gets no direction, only a zero offset.
    const point step = quarter > 0.0f ? normalized(d) * quarter : point(0, 0, 0);
    out.push_back(S);
    out.push_back(S + step);
    out.push_back(E - step);
    out.push_back(E);
}

void appendCornerArc(const point& S, const point& A, const point& B, float r, std::vector<point>& out) {
    out.push_back(S + r * (0.55342686f * A - 0.0012641549f * B));
    out.push_back(S - r * B + r * (0.99873585f * A + 0.55342686f * B));
}

point quarterArcMidpoint(const point& S, const point& A, const point& B, float r) {
    std::vector<point> control{S};
    appendCornerArc(S, A, B, r, control);
    control.push_back(S + r * (A - B));
    const auto curve = meshkernel::curveFromControlPoints(control);
    const nlPoint m = curve->evaluate(0.5);
    return point(float(m.x()), float(m.y()), float(m.z()));
}

void sectionControlPoints(const Section& section, std::vector<point>& out) {
    const auto [C, Y, Z, a, b, c, d, r] = section;
    // Copies: a lambda may not capture structured bindings before C++20, which some compilers still hold to.
    auto P = [C = C, Y = Y, Z = Z](float y, float z) { return C + y * Y + z * Z; };
    appendLinePiece(P(-c, b - r), P(-c, r - d), out);
    appendCornerArc(P(-c, r - d), -Z, -Y, r, out);
    appendLinePiece(P(r - c, -d), P(a - r, -d), out);
    appendCornerArc(P(a - r, -d), Y, -Z, r, out);
    appendLinePiece(P(a, r - d), P(a, b - r), out);
    appendCornerArc(P(a, b - r), Z, Y, r, out);
    appendLinePiece(P(a - r, b), P(r - c, b), out);
    appendCornerArc(P(r - c, b), -Y, Z, r, out);
    out.push_back(P(-c, b - r));
}

std::vector<point> sectionSamples(const Section& section) {
    std::vector<point> control;
    sectionControlPoints(section, control);
    return meshkernel::resampleCurveOverPoints(control, 0.1f);
}

std::vector<point> centreSamples(const SweptDefinition& def) {
    return meshkernel::resampleCurveThroughPoints(def.centres, def.tangents, false, 0.1f);
}

std::unique_ptr<Mesh> sweptBodyMesh(const SweptDefinition& def, BodyTimings* bodyTimings) {
    const int n = def.count();
    if (n < 2) return nullptr;
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    auto lap = [&](double BodyTimings::*stage) {
        if (!bodyTimings) return;
        const Clock::time_point now = Clock::now();
        bodyTimings->*stage += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };

    std::vector<std::vector<point>> controls(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        sectionControlPoints(sectionOf(def, i), controls[std::size_t(i)]);
    // The skin needs three sections: two points are lofted through their halfway profile as well, which
    // keeps the body the straight blend of the two.
    if (n == 2) {
        std::vector<point> halfway(controls[0].size());
        for (std::size_t k = 0; k < halfway.size(); ++k)
            halfway[k] = (controls[0][k] + controls[1][k]) * 0.5f;
        controls.insert(controls.begin() + 1, std::move(halfway));
    }
    std::vector<std::unique_ptr<nlCurve>> profiles;
    std::vector<const nlCurve*> curves;
    for (const std::vector<point>& control : controls) {
        profiles.push_back(meshkernel::curveFromControlPoints(control));
        curves.push_back(profiles.back().get());
    }
    const nlSurface surface(curves.data(), int(curves.size()), false);
    lap(&BodyTimings::loft);
    // The tessellation welds coincident vertices, the profile's closing seam among them, so that each open
    // end of the tube is a boundary loop of its own running over the end section's vertices.
    std::unique_ptr<Mesh> mesh(surface.tessellate(0.01));
    lap(&BodyTimings::tessellation);

    // Each open end is told by its section: the end whose profile samples lie near a loop's start.
    const std::vector<point> firstSamples = sectionSamples(sectionOf(def, 0));
    const std::vector<point> lastSamples = sectionSamples(sectionOf(def, n - 1));
    const meshkernel::KDtree firstSection(firstSamples);
    const meshkernel::KDtree lastSection(lastSamples);
    {
        const meshkernel::MeshGenerator generator;
        const std::vector<std::vector<int>> loops = meshkernel::HoleFiller(mesh.get()).holes();
        for (const std::vector<int>& loop : loops) {
            if (loop.empty()) continue;
            std::vector<point> positions;
            positions.reserve(loop.size());
            for (int v : loop)
                positions.push_back(mesh->vertices[std::size_t(v)]);
            // The end whose section finds the loop's start within its default range; when both do (a
            // body shorter than its sections are wide), the nearer one, so that no end gets both caps.
            const float toFirst = nearestSampleDistance(firstSection, firstSamples, positions[0]);
            const float toLast = nearestSampleDistance(lastSection, lastSamples, positions[0]);
            if (toFirst < 0 && toLast < 0) continue;
            const bool atFirst = toFirst >= 0 && (toLast < 0 || toFirst <= toLast);
            const int e = atFirst ? 0 : n - 1;
            const float sign = atFirst ? -1.0f : 1.0f;
            const auto [C, Y, Z, a, b, c, d, r] = sectionOf(def, e);
            // A section whose sides run parallel has no plane to cap in.
            if (!(meshkernel::len(meshkernel::cross(Y, Z)) > 1e-4f)) continue;
            const float W = a + c, H = b + d;
            const point R = C + Y * ((a - c) * 0.5f) + Z * ((b - d) * 0.5f);
            const xform F1 =
                meshkernel::frameToFrameXform(R, Y, Z, point(0, 0, 0), point(0, 1, 0), point(0, 0, 1));
            const xform F2 =
                meshkernel::frameToFrameXform(point(0, 0, 0), point(0, 1, 0), point(0, 0, 1), R, Y, Z);
            std::vector<std::vector<point>> rings;
            for (int k = 1; k <= 8; ++k) {
                const double t = k * std::numbers::pi * 0.5 * 0.125;
                const double shrink = (1.0 - std::cos(t)) * 2.0 * r;
                const xform S =
                    xform::scale(1.0, W > 0 ? (W - shrink) / W : 1.0, H > 0 ? (H - shrink) / H : 1.0);
                const xform T = xform::trans(double(sign * float(r * std::sin(t))), 0.0, 0.0);
                const xform M = F2 * T * S * F1;
                std::vector<point> ring;
                ring.reserve(positions.size());
                for (const point& p : positions)
                    ring.push_back(M * p);
                rings.push_back(std::move(ring));
            }
            generator.extendFromLoop(mesh.get(), loop, rings, true);
        }
    }
    lap(&BodyTimings::caps);
    meshkernel::HoleFiller(mesh.get()).fillHolesUpTo(100000, false, true);
    // The loft's orientation follows the profile's walking direction and the order of the points.
    if (signedVolume6(*mesh) < 0) mesh->flip();
    lap(&BodyTimings::holeFill);

    return mesh;
}

Object3D* addBodyObject(CustomOpenGLScene& scene, const QString& name, std::unique_ptr<Mesh> mesh) {
    if (!mesh) return nullptr;
    Object3D* body = scene.addObject3D(mesh.release(), name, false, false);
    body->setColor(Qt::green);
    body->setAlpha(0.5f);
    return body;
}

void placeSweptBody(CustomOpenGLScene& scene, const QString& name, const SweptDefinition& def,
                    const QColor& colour, bool curveVisible) {
    if (Curve3D* old = scene.getCurve3D(name)) scene.removeCurve3D(old, false);
    scene.removeObject3DNamed(name, false);
    if (def.count() >= 2) {
        std::vector<point> samples = centreSamples(def);
        std::vector<point> colours(
            samples.size(), point(float(colour.redF()), float(colour.greenF()), float(colour.blueF())));
        Curve3D* centre = scene.addColoredCurve3D(std::move(samples), std::move(colours), colour, name, 1);
        centre->setVisible(curveVisible);
        centre->setSeeThrough(curveVisible);
        addBodyObject(scene, name, sweptBodyMesh(def));
    }
    scene.update(QRectF());
}

}  // namespace sweptbody
