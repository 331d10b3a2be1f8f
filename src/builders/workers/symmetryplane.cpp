// The guess of the mid-sagittal plane from the picked points, the expander reference point, and the
// pool body that refines the plane and moves a copy of the model into the standard frame.
#include "builders/workers/symmetryplane.h"

#include <easylogging++.h>

#include <algorithm>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/fits.h"
#include "builders/schemetraits.h"

using meshkernel::cross;
using meshkernel::dist2;
using meshkernel::dot;
using meshkernel::normalized;
using meshkernel::point;

namespace {

// The reference point lies this far behind the nearer screw and this far above the occlusal plane.
constexpr float kBehindScrews = 7.0f;
// Subtracted along the occlusal normal in expanderReferencePoint, so the shift goes against that
// vector.
constexpr float kAboveOcclusal = 20.0f;

}  // namespace

ArchPlaneGuess guessArchPlane(const std::array<point, 5>& P, const point& view, bool lowerArch) {
    ArchPlaneGuess g;
    g.posteriorCentre = (P[1] + P[2] + P[3] + P[4]) * 0.25f;
    const point d = normalized(g.posteriorCentre - P[0]);
    // Normals of the planes through P0, the centre line d and each posterior point. Two points on
    // the same side of d give normals with a positive dot product. Entry 0 is not used.
    std::array<point, 5> n;
    for (int i = 1; i <= 4; ++i)
        n[i] = normalized(cross(P[i] - P[0], d));
    std::vector<int> a = {1}, b;
    for (int i = 2; i <= 4; ++i)
        (dot(n[1], n[i]) > 0.0f ? a : b).push_back(i);
    // The guess goes back with posteriorCentre set but all four indices still 0, so without a
    // check of valid both sides would read P[0].
    if (a.size() != 2 || b.size() != 2) return g;

    // Farther point first; equal distances keep the picking order.
    const auto order = [&P](std::vector<int>& side) {
        if (dist2(P[side[1]], P[0]) > dist2(P[side[0]], P[0])) std::swap(side[0], side[1]);
    };
    order(a);
    order(b);
    const point N = normalized(cross(P[a[0]] - P[0], P[b[0]] - P[0]));
    // Swapping whole sides, not just the farther points, keeps a0 with a1 and b0 with b1.
    // Afterwards o, built as b0 x a0, never points along view, whichever side the first pick was
    // on.
    if (dot(N, view) < 0.0f) {
        std::swap(a, b);
        g.exchanged = true;
    }
    g.a0 = a[0];
    g.a1 = a[1];
    g.b0 = b[0];
    g.b1 = b[1];

    // With P0 (0,10,0), b0 (-20,-30,0) and a0 (20,-30,0), o is +z, G is +x and w = o x G is +y,
    // towards P0. For the lower arch o and G both change sign, which leaves w as it was but turns
    // o x w round.
    point o = normalized(cross(P[g.b0] - P[0], P[g.a0] - P[0]));
    point G = P[g.a0] - P[g.b0];
    // The lower arch is seen from the other side: w keeps pointing towards the interincisal point.
    if (lowerArch) {
        o = -o;
        G = -G;
    }
    const point w = normalized(cross(o, G));
    g.occlusalNormal = o;
    g.anteroPosterior = w;
    g.sagittalNormal = cross(o, w);
    g.valid = true;
    return g;
}

std::optional<point> expanderReferencePoint(const ArchPlaneGuess& g, const std::array<point, 5>& P,
                                            int scheme, const std::array<std::optional<point>, 4>& screws) {
    point R = g.posteriorCentre;
    if (schemetraits::isTad(scheme) && !schemetraits::isMirvo(scheme)) {
        // A missing screw 0 or 1 takes the position of the other one, so a single placed screw
        // counts twice in the averages.
        const point Sa = screws[0].value_or(screws[1].value_or(point()));
        const point Sb = screws[1].value_or(Sa);
        if (schemetraits::isFourTadArms(scheme)) {
            if (!screws[2] || !screws[3]) return std::nullopt;
            R = (Sa + Sb + *screws[2] + *screws[3]) * 0.25f;
        } else {
            R = (Sa + Sb + P[g.a0] + P[g.b0]) * 0.25f;
        }
        const point& w = g.anteroPosterior;
        // The smaller projection belongs to the screw farther back along w. With the screws 5 and
        // 3 ahead of R, m = 3 - 7 = -4, which puts R 7 behind the rear one. The sideways position
        // of the average is kept.
        const float m = std::min(dot(w, Sb - R), dot(w, Sa - R)) - kBehindScrews;
        R = R + w * m - g.occlusalNormal * kAboveOcclusal;
    }
    // These schemes replace whatever was computed above, so they have to come last.
    if (scheme == 13 || scheme == 27) R = (P[g.a0] + P[g.b0]) * 0.5f;
    if (scheme == 15 || scheme == 28) R = P[0];
    return R;
}

void fillSymmetryGuess(WorkerSymmetryPlane& record, const ArchPlaneGuess& g, const std::array<point, 5>& P) {
    PlaneData& plane = record.plane;
    plane = PlaneData();
    plane.name = QStringLiteral("SymmPlane");
    plane.alpha = 0.1f;
    // Needs a valid guess, as a0 and b0 index the picked points. With P0 40 ahead of the line
    // through the two farther points, the centroid lies 26.67 behind P0 and the size becomes 1.5 *
    // 26.67 = 40.
    plane.centre = (P[0] + P[g.a0] + P[g.b0]) * (1.0f / 3.0f);
    plane.normal = g.occlusalNormal;
    plane.axisX = g.anteroPosterior;
    plane.axisY = g.sagittalNormal;
    const point& w = g.anteroPosterior;
    plane.size = 1.5f * std::max(dot(w, P[0] - plane.centre), dot(w, P[g.b0] - P[g.a0]));
}

void prepareSymmetryPlane(WorkerSymmetryPlane* record) {
    if (!record || !record->model || !record->model->mesh) return;
    meshkernel::Mesh* mesh = record->model->mesh;
    // What the mirror copy and the registration would otherwise compute into the mesh the view draws.
    mesh->need_normals();
    mesh->need_vertex_neighbors();
    mesh->need_vertex_faces();
    mesh->need_bounding_box();
}

WorkerSymmetryPlane* symmetryPlaneWorker(WorkerSymmetryPlane* record) {
    if (!record) return nullptr;
    // Cleared first, so that an early return cannot hand on the outcome of a previous run.
    record->result.reset();
    record->refined = false;
    Object3D* model = record->model;
    meshkernel::Mesh* mesh = model ? model->mesh : nullptr;
    if (!mesh || mesh->vertices.size() < kMinSymmetryVertices) {
        LOG(WARNING) << "Symmetry plane: no model of at least " << kMinSymmetryVertices << " vertices";
        return record;
    }
    PlaneData& plane = record->plane;
    const point o = plane.normal;
    // The barycentre dropped onto the occlusal plane. It must be taken before the normal is
    // overwritten below, while plane.normal is still o.
    const point q = meshkernel::projectPointOnPlane(plane.centre, o, mesh->barycenter());

    // The guess handed on is the plane through the centre with normal G'.
    plane.normal = plane.axisY;
    plane.axisY = o;
    // The outputs start as the guess, and all the steps below run for a failed refinement too, so
    // the record still gets a frame and a result.
    point centre = plane.centre, normal = plane.normal, axisU = plane.axisX, axisV = plane.axisY;
    float halfSize = plane.size;
    record->refined =
        meshkernel::findSymmetryPlane(mesh, plane.centre, plane.normal, centre, normal, axisU, axisV,
                                      halfSize, record->smallestEigenvalue, model->getKDtree());
    if (!record->refined)
        LOG(WARNING) << "Symmetry plane: the mirror image could not be aligned; the guess stays";

    // Both in-plane axes are rebuilt from the refined normal and o. axisV is o without its part
    // along the normal, and with the unrefined guess axisU comes out as w again.
    axisU = normalized(cross(normal, o));
    axisV = normalized(cross(axisU, normal));
    plane.normal = normal;
    plane.axisX = axisU;
    plane.axisY = axisV;
    plane.size = halfSize;
    // Sliding the centre within the refined plane to the foot of q puts the frame origin near the
    // middle of the model.
    plane.centre = meshkernel::projectPointOnPlane(centre, normal, q);
    record->frame = {plane.centre, normal, axisV, axisU};

    const SymmetryFrame& f = record->frame;
    auto copy = std::make_unique<meshkernel::Mesh>(mesh, false, false);
    copy->setFrame(f.origin, f.origin, f.axisX, f.axisY, f.axisZ);
    // Two axes are enough to fix the map: the frame is right-handed, so its Z axis lands on world
    // Z.
    const meshkernel::xform toStandard = meshkernel::frameToFrameXform(
        f.origin, f.axisX, f.axisY, point(0, 0, 0), point(1, 0, 0), point(0, 1, 0));
    meshkernel::apply_xform(copy.get(), toStandard, true, true);
    copy->need_bounding_sphere();
    record->result = std::move(copy);
    return record;
}

void applySymmetryFrame(const WorkerSymmetryPlane& record) {
    // Only the frame is set; the model's vertices stay where they are. The worker fills the frame
    // only after its vertex count check has passed.
    if (!record.model || !record.model->mesh) return;
    const SymmetryFrame& f = record.frame;
    record.model->mesh->setFrame(f.origin, f.origin, f.axisX, f.axisY, f.axisZ);
}
