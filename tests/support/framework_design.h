// A synthetic framework design over the synthetic upper arch (synthetic_arch.h; synthetic, not clinical),
// for the framework worker tests and the framework benchmark. It owns every scene element a framework job
// record points at and fills fresh records from them, so that one design serves several builds (thread
// counts, two workers on the same inputs).
//
// What it places (each piece can be left out through the options, so a test picks its rows):
//   band areas   "selection_0" and "selection_1": collars on the first molars 16 and 26; "selection_2"
//                and "selection_3": the palatal halves of the second premolars 15 and 25, from the band's
//                lower edge to 0.8 of the crown's height.
//                An area is a set of vertices of the refined model, which is a copy of the arch model, or,
//                with refinedCopy, the arch refined as the orientation's post-processing refines it
//                (refinedModelCopy), of whose vertices an area holds all on the crown's faces.
//   tubes        one buccal tube block on each first molar band, along the tooth's mesio-distal axis,
//                "tubeg_right" (side +1) and "tubeg_left" (side -1), with a round or rectangular hole.
//   arms         a plain arm from band 1 along the palatal sides of 25 to 23; an additional arm from band
//                0 along 15 to 13; a hook on the buccal side of band 0 (radius kHookRadius).
//   bars         a transpalatal support bar from band 0 to band 1 ("bar_1" unless another number is
//                asked for); a bar to TAD 0 ("bar_4", a TAD bar).
//   TADs         two screws in the palate, "screw_0" and "screw_1", 9 palatal of and 8 in front of the
//                first molars, their ring centres 1.0 below the palate with the ring axis (0, 1, 0) into it;
//                each gives a (position, insertion direction) pair.
//   definitions  framework TAD arms: one from each TAD to the palatal side of its first molar band (one
//                colour per vertex, the end at the reference point) and, optionally, one from TAD 0 to
//                TAD 1 (the far ring in the colour entries after the per-vertex ones); custom ring values
//                per definition; TAD arm curves with their definitions; the screws as definitions.
//   expander     one handlers mesh (four handle points in the palate) and one connectors object (a closed
//                box bar across the palate from band 0 to band 1, 1.0 high and 1.5 deep), with its
//                expander code and flag.
//   retainer     a hole marker on the buccal side of band 0 (and, optionally, one far from every area), a
//                retainer support curve with its anchor.
//
// model: the working model "upper_undercut" is a copy of the arch itself unless undercutModel asks for the
// arch's real undercut model (undercutModelOf, as the orientation's post-processing builds it), on which
// the band areas must be found again.
//
// size: the arch resolution. 24 (the default, coarse and quick) for tests; 245 gives the arch of about
// 500 k triangles for the benchmark. The arch union is cached on disk under TAVRO_TEST_CACHE.
#pragma once

#include <QString>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/refinedmodels.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace frameworkdesign {

using meshkernel::Mesh;
using meshkernel::point;

// The arch resolution of the benchmark's design: about 500 k triangles.
inline constexpr int kFullResolution = 245;

struct Options {
    int resolution = 24;  // longitudes per crown of the arch; kFullResolution for the benchmark
    double cellSize = 0.25;
    int scheme = 21;
    bool separateSupports = true;
    bool undercutModel = false;  // the working model rebuilt along the insertion direction
    bool refinedCopy = false;    // the refined model subdivided as the application subdivides it

    bool bands = true;  // the four band areas; without them no refined model either
    bool tubes = true;
    bool tubeHoles = true;
    bool roundTubeHoles = true;  // false: rectangular holes
    bool plainArms = true;
    bool extraArms = true;
    bool hooks = true;
    bool supportBars = true;
    int barNumber = 1;  // the transpalatal bar's name "bar_<number>"
    bool tadBars = false;

    bool tadScrews = false;         // the two screws and their (position, direction) pairs
    bool insertionChannels = true;  // non-zero insertion directions in the pairs
    bool frameworkTadArms = false;  // TAD to framework arm definitions (needs tadScrews for the pairs)
    bool tadToTadArm = false;       // and the arm from TAD 0 to TAD 1
    bool screwDefinitions = false;  // the screw meshes join the framework definitions
    bool customRings = false;       // ring values for every framework definition
    bool tadArms = false;           // TAD arm curves with their definitions

    bool expander = false;
    int expanderCode = -1;  // -1: the scheme
    bool expanderFlag = true;

    bool retainer = false;
    bool unmatchedRetainerHole = false;

    int tadRingType = 0;
    float tadRingRadius = 2.2f;
    float tadRingHeight = 1.5f;
};

// Build values of every record the design fills.
inline constexpr float kBandExtOffset = 0.4f;
inline constexpr float kExtensionExtOffset = 0.3f;
inline constexpr float kBandIntOffset = 0.05f;
inline constexpr float kExtensionIntOffset = 0.05f;
inline constexpr float kArmRadius = 0.5f;
inline constexpr float kExtraArmRadius = 0.45f;
inline constexpr float kSupportsRadius = 0.6f;
inline constexpr float kTadSupportsRadius = 0.5f;
inline constexpr float kTadArmsWidth = 2.5f;
inline constexpr float kTubeWidth = 2.0f, kTubeHeight = 1.6f, kTubeLength = 4.0f, kTubeFillet = 0.2f;
inline constexpr float kTubeHoleWidth = 0.8f, kTubeHoleHeight = 0.6f;
inline constexpr float kRingCentreDepth = 1.0f;  // ring centres below the palate

// The crown of a tooth as its superquadric, in the tooth's frame.
struct Crown {
    const synthetic::Tooth* tooth = nullptr;
    float a = 0, b = 0, c = 0, zGum = 0;

    point world(const point& l) const {
        return tooth->origin + l[0] * tooth->X + l[1] * tooth->Y + l[2] * tooth->Z;
    }
    point local(const point& p) const {
        const point d = p - tooth->origin;
        return point(meshkernel::dot(d, tooth->X), meshkernel::dot(d, tooth->Y),
                     meshkernel::dot(d, tooth->Z));
    }
    // |x/a|^p + |y/b|^p + |z/c|^p: 1 on the crown's surface.
    float implicit(const point& l) const {
        const float p = synthetic::kExponent;
        return std::pow(std::fabs(l[0] / a), p) + std::pow(std::fabs(l[1] / b), p) +
               std::pow(std::fabs(l[2] / c), p);
    }
    // The surface point at angle theta about Z (0 facial, pi palatal) and local height z, pushed `out`
    // further along the horizontal outward direction.
    point surface(float theta, float z, float out = 0) const {
        const float p = synthetic::kExponent;
        const float s = std::pow(std::max(0.0f, 1 - std::pow(std::fabs(z / c), p)), 1 / p);
        const point l(a * s * synthetic::signedPower(std::cos(theta), 2 / p),
                      b * s * synthetic::signedPower(std::sin(theta), 2 / p), z);
        const point radial = meshkernel::normalized(point(l[0] / (a * a), l[1] / (b * b), 0));
        return world(l + out * radial);
    }
    // The world direction of the horizontal outward normal at theta.
    point outward(float theta, float z) const {
        return meshkernel::normalized(surface(theta, z, 1) - surface(theta, z));
    }
    float bandLow() const { return zGum + 0.25f; }
    float bandHigh() const { return zGum + 0.25f + 0.45f * c; }
    float extensionHigh() const { return zGum + 0.8f * c; }
    float bandMiddle() const { return (bandLow() + bandHigh()) / 2; }
    // Towards the midline along the arch.
    point mesial() const { return tooth->origin[0] < 0 ? -tooth->Y : tooth->Y; }
    // The angle a little towards the midline from theta.
    float towardsMidline(float theta, float by) const {
        const float sign = meshkernel::dot(mesial(), tooth->Y) > 0 ? 1.0f : -1.0f;
        return theta + (theta < 1.6f ? sign : -sign) * by;
    }
};

struct Design {
    Options options;
    std::vector<synthetic::Tooth> teeth;
    std::unique_ptr<Object3D> model;    // the working model "upper_undercut"
    std::unique_ptr<Object3D> refined;  // "upper_refined", present with bands
    std::unique_ptr<meshkernel::KDtree> modelTree;
    std::vector<std::unique_ptr<Object3D>> bandAreas, screws, connectors;
    std::vector<std::unique_ptr<Curve3D>> plainArms, supportCurves, extraArms, tadArms, tadBars;
    std::vector<float> extraArmRadii;
    std::vector<std::unique_ptr<Mesh>> frameworkArmDefinitions, tadArmDefinitions, handlers;
    std::vector<point> ringParameters, tadScrewPoints, retainerSupportAnchors;
    std::vector<std::unique_ptr<Marker3D>> retainerHoles;
    std::vector<meshkernel::xform> tubePoses;
    std::vector<float> tubeSides;
    std::vector<int> expanderCodes;
    std::vector<bool> expanderFlags;
    std::vector<point> screwCentres;  // the TAD ring centres
    // The tube centres, their hole axis (the tube's length direction) and side.
    std::vector<point> tubeCentres, tubeAxes;

    Crown crown(const std::string& number) const {
        Crown k;
        for (const synthetic::Tooth& t : teeth)
            if (t.number == number) k.tooth = &t;
        if (!k.tooth) return k;
        const int position = std::stoi(number) % 10;
        synthetic::crownSize(true, position, k.b, k.a);
        k.c = 2 * k.tooth->halfCrownHeight / (1 + synthetic::kGumDepth);
        k.zGum = -synthetic::kGumDepth * k.c;
        return k;
    }

    // A fresh record over the design's elements.
    std::unique_ptr<WorkerMakeFramework> record() const {
        auto r = std::make_unique<WorkerMakeFramework>();
        r->refinedModel = refined.get();
        for (const auto& a : bandAreas)
            r->bandSelections.push_back(a.get());
        const auto curves = [](const std::vector<std::unique_ptr<Curve3D>>& from, std::vector<Curve3D*>& to) {
            for (const auto& c : from)
                to.push_back(c.get());
        };
        curves(plainArms, r->plainArms);
        curves(supportCurves, r->supportCurves);
        curves(extraArms, r->extraArms);
        curves(tadArms, r->tadArms);
        curves(tadBars, r->tadBars);
        r->extraArmRadii = extraArmRadii;
        for (const auto& m : frameworkArmDefinitions)
            r->frameworkArmDefinitions.push_back(m.get());
        if (options.screwDefinitions)
            for (const auto& s : screws)
                r->frameworkArmDefinitions.push_back(s->mesh);
        for (const auto& m : tadArmDefinitions)
            r->tadArmDefinitions.push_back(m.get());
        r->ringParameters = ringParameters;
        for (const auto& m : retainerHoles)
            r->retainerHoles.push_back(m.get());
        r->retainerSupportAnchors = retainerSupportAnchors;
        for (const auto& c : connectors)
            r->connectorObjects.push_back(c.get());
        r->tubePoses = tubePoses;
        r->tubeSides = tubeSides;
        if (!tubePoses.empty()) {
            r->tubeFilletRadius = kTubeFillet;
            r->tubeWidth = kTubeWidth;
            r->tubeHeight = kTubeHeight;
            r->tubeLength = kTubeLength;
            r->tubeHoleWidth = options.tubeHoles ? kTubeHoleWidth : 0.0f;
            r->tubeHoleHeight = options.roundTubeHoles ? 0.0f : kTubeHoleHeight;
            r->tubeHoleLength = kTubeLength;
        }
        r->expanderCodes = expanderCodes;
        for (const auto& h : handlers)
            r->handlerMeshes.push_back(h.get());
        r->expanderFlags = expanderFlags;
        r->tadScrewPoints = tadScrewPoints;
        r->modelMesh = model->mesh;
        r->modelTree = modelTree.get();
        r->separateSupports = options.separateSupports;
        r->bandExtOffset = kBandExtOffset;
        r->extensionExtOffset = kExtensionExtOffset;
        r->bandIntOffset = kBandIntOffset;
        r->extensionIntOffset = kExtensionIntOffset;
        r->armRadius = kArmRadius;
        r->supportsRadius = kSupportsRadius;
        r->tadSupportsRadius = kTadSupportsRadius;
        r->tadArmsWidth = kTadArmsWidth;
        r->cellSize = options.cellSize;
        r->scheme = options.scheme;
        r->tadRingType = options.tadRingType;
        r->tadRingRadius = options.tadRingRadius;
        r->tadRingHeight = options.tadRingHeight;
        r->upperArch = true;
        return r;
    }
};

namespace detail {

inline std::unique_ptr<Object3D> object(Mesh* m, const QString& name) {
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

inline std::unique_ptr<Curve3D> curve(std::vector<point> points, const QString& name) {
    return std::make_unique<Curve3D>(std::move(points), Curve3D::RGB{0, 0, 1}, name, false, nullptr);
}

// The arch model of that resolution, made once per process.
inline const Mesh* arch(const synthetic::ArchParams& params, const std::vector<synthetic::Tooth>& teeth) {
    static std::map<int, std::shared_ptr<Mesh>> arches;
    auto& m = arches[params.resolution];
    if (!m) m = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    return m.get();
}

// How far from 1 the crown's implicit value may be at a vertex of `from` on the crown: the arch's own
// vertices lie on the crown, those that a subdivision put on its faces a little inside it.
inline constexpr float kOnCrown = 2e-3f, kOnCrownFaces = 0.08f;

// The vertices of `from` on the crown whose local height lies in [zLow, zHigh] and, with palatalOnly, on
// the palatal half.
inline Mesh* area(const Mesh& from, const Crown& k, float zLow, float zHigh, bool palatalOnly,
                  float onCrown = kOnCrown) {
    auto* m = new Mesh;
    for (const point& p : from.vertices) {
        const point l = k.local(p);
        if (l[2] < zLow || l[2] > zHigh || (palatalOnly && l[0] > 0)) continue;
        if (std::fabs(k.implicit(l) - 1) < onCrown) m->vertices.push_back(p);
    }
    return m;
}

// n points from a to b, both ends included, lifted by lift(t) along `up`.
template <class Lift>
std::vector<point> path(const point& a, const point& b, int n, const point& up, Lift lift) {
    std::vector<point> out;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        out.push_back(a + t * (b - a) + lift(t) * up);
    }
    return out;
}

// A closed cylinder of radius r from the ring centre C along the unit axis A, length L, framed at C with
// first axis U and ring axis A.
inline Mesh* screwMesh(const point& C, const point& U, const point& A, float r, float L) {
    Mesh* m = meshkernel::MeshGenerator().cylinder(16, 4, 1.0f);
    const point W = meshkernel::cross(U, A);
    // Local x -> U, local z -> A, local y -> A x U: a rotation, so the faces keep facing outwards.
    const point V = meshkernel::cross(A, U);
    for (point& v : m->vertices)
        v = C + (r * v[0]) * U + (r * v[1]) * V + (L / 2 * (v[2] + 1)) * A;
    m->setFrame(C, C, U, A, W);
    return m;
}

// A framework arm definition from the ring at C (axes U, A) along `route`, up vectors `up`; the far
// ring (E, EU, EA) when given, else the end at the reference point `target`.
inline std::unique_ptr<Mesh> definition(const point& C, const point& U, const point& A,
                                        const std::vector<point>& route, const point& up,
                                        const point* farRing, const point& target) {
    auto m = std::make_unique<Mesh>();
    m->vertices = route;
    m->colors.assign(route.size(), meshkernel::Color(up));
    if (farRing) {
        m->colors.push_back(meshkernel::Color(farRing[0]));
        m->colors.push_back(meshkernel::Color(farRing[1]));
        m->colors.push_back(meshkernel::Color(farRing[2]));
        m->colors.push_back(meshkernel::Color(meshkernel::cross(farRing[1], farRing[2])));
    }
    m->setFrame(C, target, U, A, meshkernel::cross(U, A));
    return m;
}

}  // namespace detail

inline std::unique_ptr<Design> makeDesign(const Options& options = {}) {
    auto d = std::make_unique<Design>();
    d->options = options;
    synthetic::ArchParams params;
    params.upper = true;
    params.resolution = options.resolution;
    d->teeth = synthetic::teeth(params);
    const Mesh* arch = detail::arch(params, d->teeth);
    if (!arch) return nullptr;  // the union failed

    if (options.undercutModel) {
        const std::unique_ptr<Object3D> plain = detail::object(new Mesh(*arch), QStringLiteral("upperArch"));
        prepareDerivedModels(plain.get());
        std::unique_ptr<Mesh> undercut = undercutModelOf(plain.get(), true);
        if (!undercut) return nullptr;  // it could not be built
        d->model = detail::object(undercut.release(), QStringLiteral("upper_undercut"));
    } else {
        d->model = detail::object(new Mesh(*arch), QStringLiteral("upper_undercut"));
    }
    d->modelTree = std::make_unique<meshkernel::KDtree>(d->model->mesh->vertices);
    d->model->mesh->need_normals();
    d->model->mesh->need_vertex_faces();

    const Crown k16 = d->crown("16"), k26 = d->crown("26"), k15 = d->crown("15"), k25 = d->crown("25");
    const Crown k14 = d->crown("14"), k24 = d->crown("24"), k13 = d->crown("13"), k23 = d->crown("23");
    const float pi = float(M_PI);
    const point up(0, 1, 0);  // towards the palate

    if (options.bands) {
        d->refined = detail::object(options.refinedCopy ? refinedModelCopy(arch).release() : new Mesh(*arch),
                                    QStringLiteral("upper_refined"));
        d->refined->mesh->need_vertex_faces();
        const Mesh& r = *d->refined->mesh;
        const float on = options.refinedCopy ? detail::kOnCrownFaces : detail::kOnCrown;
        d->bandAreas.push_back(detail::object(detail::area(r, k16, k16.bandLow(), k16.bandHigh(), false, on),
                                              QStringLiteral("selection_0")));
        d->bandAreas.push_back(detail::object(detail::area(r, k26, k26.bandLow(), k26.bandHigh(), false, on),
                                              QStringLiteral("selection_1")));
        d->bandAreas.push_back(
            detail::object(detail::area(r, k15, k15.bandLow(), k15.extensionHigh(), true, on),
                           QStringLiteral("selection_2")));
        d->bandAreas.push_back(
            detail::object(detail::area(r, k25, k25.bandLow(), k25.extensionHigh(), true, on),
                           QStringLiteral("selection_3")));
    }

    // Buccal tubes on the first molars: the block's centre (side, 0, 0) lies outside the band, the tube's
    // z axis runs mesio-distally.
    if (options.tubes)
        for (const Crown* k : {&k16, &k26}) {
            const float side = k == &k16 ? 1.0f : -1.0f;
            const point origin = k->surface(0, k->bandMiddle(), 0.2f);
            const point outward = k->outward(0, k->bandMiddle());
            const point x = side * outward;
            const point z = k->tooth->Y;
            d->tubePoses.push_back(
                meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), origin, x, z));
            d->tubeSides.push_back(side);
            d->tubeCentres.push_back(origin + outward);
            d->tubeAxes.push_back(z);
        }

    // Palatal runs at band height, `out` off the surface.
    const auto palatal = [&](const Crown& k, float out) { return k.surface(pi, k.bandMiddle(), out); };
    if (options.plainArms) {
        const float out = kArmRadius + 0.15f;
        d->plainArms.push_back(
            detail::curve({palatal(k26, out), palatal(k25, out), palatal(k24, out), palatal(k23, out)},
                          QStringLiteral("arm_3")));
    }
    if (options.extraArms) {
        const float out = kExtraArmRadius + 0.15f;
        d->extraArms.push_back(
            detail::curve({palatal(k16, out), palatal(k15, out), palatal(k14, out), palatal(k13, out)},
                          QStringLiteral("armAdd_1")));
        d->extraArmRadii.push_back(kExtraArmRadius);
    }
    if (options.hooks) {
        // From the buccal side of band 0, mesial of the tube, forwards and up towards the gum.
        const float theta = k16.towardsMidline(0, 1.0f);
        const point start = k16.surface(theta, k16.bandMiddle(), kHookRadius + 0.1f);
        const point m = k16.mesial();
        d->extraArms.push_back(detail::curve(
            {start, start + 1.0f * m, start + 2.0f * m + 0.8f * up, start + 2.5f * m + 1.6f * up},
            QStringLiteral("hook_0")));
        d->extraArmRadii.push_back(kHookRadius);
    }
    if (options.supportBars) {
        // Across the palate from band 0 to band 1, rising a little towards the palate in the middle.
        const point a = palatal(k16, kSupportsRadius + 0.1f), b = palatal(k26, kSupportsRadius + 0.1f);
        d->supportCurves.push_back(detail::curve(
            detail::path(a, b, 11, up, [](float t) { return 0.6f * std::sin(float(M_PI) * t); }),
            QStringLiteral("bar_%1").arg(options.barNumber)));
    }

    // TAD screws palatal of and in front of the first molars.
    const point U(1, 0, 0);
    for (const Crown* k : {&k16, &k26}) {
        const float x = k->tooth->origin[0] + (k == &k16 ? 9.0f : -9.0f);
        d->screwCentres.push_back(
            point(x, synthetic::gumLevel(true) - kRingCentreDepth, k->tooth->origin[2] + 8.0f));
    }
    if (options.tadScrews)
        for (std::size_t i = 0; i < d->screwCentres.size(); ++i) {
            const point& C = d->screwCentres[i];
            d->screws.push_back(
                detail::object(detail::screwMesh(C, U, up, 0.8f, 6.0f), QStringLiteral("screw_%1").arg(i)));
            d->tadScrewPoints.push_back(C);
            d->tadScrewPoints.push_back(options.insertionChannels ? up : point(0, 0, 0));
        }
    if (options.tadBars) {
        const point a = palatal(k16, kTadSupportsRadius + 0.1f), b = d->screwCentres[0];
        d->tadBars.push_back(
            detail::curve(detail::path(a, b, 6, up, [](float) { return 0.0f; }), QStringLiteral("bar_4")));
    }
    // From each ring to the palatal side of its molar band.
    const auto toBand = [&](std::size_t i) {
        const Crown& k = i == 0 ? k16 : k26;
        const point C = d->screwCentres[i];
        const point P = palatal(k, 0.5f);
        const point D = meshkernel::normalized(point(P[0] - C[0], 0, P[2] - C[2]));
        return std::pair{
            detail::path(C + (options.tadRingRadius + 0.3f) * D, P, 8, up, [](float) { return 0.0f; }), P};
    };
    if (options.frameworkTadArms) {
        for (std::size_t i = 0; i < 2; ++i) {
            const auto [route, P] = toBand(i);
            d->frameworkArmDefinitions.push_back(
                detail::definition(d->screwCentres[i], U, up, route, up, nullptr, P));
        }
        if (options.tadToTadArm) {
            const point C = d->screwCentres[0], E = d->screwCentres[1];
            const point D = meshkernel::normalized(E - C);
            const float gap = options.tadRingRadius + 0.3f;
            const point farRing[3] = {E, U, up};
            d->frameworkArmDefinitions.push_back(detail::definition(
                C, U, up, detail::path(C + gap * D, E - gap * D, 8, up, [](float) { return 0.0f; }), up,
                farRing, E));
        }
    }
    if (options.customRings) {
        const std::size_t n =
            d->frameworkArmDefinitions.size() + (options.screwDefinitions ? d->screws.size() : 0);
        d->ringParameters.assign(n, point(2.3f, 1.2f, 1.4f));
    }
    if (options.tadArms)
        for (std::size_t i = 0; i < 2; ++i) {
            const auto [route, P] = toBand(i);
            std::vector<point> back(route.rbegin(), route.rend());
            back.push_back(d->screwCentres[i]);
            d->tadArms.push_back(detail::curve(back, QStringLiteral("arm_%1").arg(i)));
            d->tadArmDefinitions.push_back(
                detail::definition(d->screwCentres[i], U, up, route, up, nullptr, P));
        }

    if (options.expander) {
        // Handle points of a 12 wide expander in the palate just in front of the first molars: P0, P1
        // distal, P2, P3 mesial. The connectors: one bar across from band to band at the distal pair.
        const float z0 = k16.tooth->origin[2] + 1.5f, z1 = z0 + 6.0f, y = -1.5f;
        auto h = std::make_unique<Mesh>();
        h->vertices = {point(-6, y, z0), point(6, y, z0), point(-6, y, z1), point(6, y, z1)};
        d->handlers.push_back(std::move(h));
        const float reach = std::fabs(k16.tooth->origin[0]) - k16.a - 1.0f;
        const float box[6] = {-reach, y - 0.5f, z0 - 0.75f, reach, y + 0.5f, z0 + 0.75f};
        d->connectors.push_back(
            detail::object(meshkernel::MeshGenerator().box(box), QStringLiteral("connectors_0")));
        d->expanderCodes.push_back(options.expanderCode < 0 ? options.scheme : options.expanderCode);
        d->expanderFlags.push_back(options.expanderFlag);
    }

    if (options.retainer) {
        const point p = k16.surface(0, k16.bandMiddle());
        d->retainerHoles.push_back(
            std::make_unique<Marker3D>(p, 0.5f, point(1, 0, 0), QStringLiteral("rhole_0"), 1.0f));
        if (options.unmatchedRetainerHole)
            d->retainerHoles.push_back(std::make_unique<Marker3D>(point(0, -10, 10), 0.5f, point(1, 0, 0),
                                                                  QStringLiteral("rhole_1"), 1.0f));
        const point a = palatal(k16, kSupportsRadius + 0.1f), b = palatal(k15, kSupportsRadius + 0.1f);
        d->supportCurves.push_back(detail::curve(detail::path(a, b, 6, up, [](float) { return 0.0f; }),
                                                 QStringLiteral("retsupp_0")));
        d->retainerSupportAnchors.push_back((a + b) / 2 + 0.5f * up);
    }
    return d;
}

}  // namespace frameworkdesign
