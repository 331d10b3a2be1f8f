#include "builders/workers/mirvocompaction.h"

#include <QCoreApplication>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "builders/schemetraits.h"
#include "builders/workers/exportmeshes.h"

using exportmeshes::MeshPtr;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The turn by t about the vertical line through (cx, 0, cz).
xform turnAbout(double cx, double cz, double t) {
    xform turn;
    turn(0, 0) = std::cos(t);
    turn(0, 2) = -std::sin(t);
    turn(2, 0) = std::sin(t);
    turn(2, 2) = std::cos(t);
    return xform::trans(cx, 0, cz) * turn * xform::trans(-cx, 0, -cz);
}

struct Half {
    MeshPtr mesh;
    point end, centre;
    float width = 0;
};

Half squaredHalf(const Mesh& base, const std::vector<int>& components, int index, const point& p0,
                 const point& pN) {
    Half half;
    half.mesh = std::make_unique<Mesh>(&base, false, false);
    meshkernel::keepComponent(half.mesh.get(), components, index);
    Mesh& c = *half.mesh;
    {
        const meshkernel::KDtree tree(c.vertices);
        half.end = tree.nearest_point(p0.data(), 4.0f) ? p0 : pN;
    }
    std::vector<PlanarPoint> planar;
    planar.reserve(c.vertices.size());
    for (const point& v : c.vertices)
        planar.push_back({v[0], v[2]});
    const BoundingRectangle rect = Tools3D::minimumBoundingRectangle(planar, 0.0);
    const double cx = rect.centre.x, cz = rect.centre.y;
    const point e1 = turnAbout(cx, cz, rect.orientation) * half.end;
    const bool keepFirst = (cx < 0 && e1[0] > half.end[0]) || (cx >= 0 && e1[0] < half.end[0]);
    const xform turn = turnAbout(cx, cz, keepFirst ? rect.orientation : rect.angle);
    exportmeshes::moveMesh(&c, turn);
    half.end = turn * half.end;
    half.centre = point(float(cx), 0, float(cz));
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (const point& v : c.vertices) {
        lo = std::min(lo, v[0]);
        hi = std::max(hi, v[0]);
    }
    half.width = c.vertices.empty() ? 0.0f : hi - lo;
    return half;
}

// The bar of length s and radius r along z, centred on the origin, ends rounded.
MeshPtr roundedBar(double s, double r) {
    const double q = s - 2 * r, h = (s - 2.25 * r) / 2;
    const int k = int(q / 0.75);
    std::vector<point> profile;
    const auto add = [&](double radius, double height) {
        profile.emplace_back(float(std::max(radius, 0.0001)), 0.0f, float(height));
    };
    for (int j = 0; j <= 6; ++j) {
        const double t = kPi - j * kPi / 12;
        add(r * std::sin(t), r * std::cos(t) - h);
    }
    if (k >= 2)
        for (int j = 1; j <= k; ++j)
            add(r, j * q / (k + 1) - h);
    for (int j = 0; j <= 6; ++j) {
        const double t = kPi / 2 - j * kPi / 12;
        add(r * std::sin(t), r * std::cos(t) + h);
    }
    return MeshPtr(meshkernel::MeshGenerator().revolve(30, profile));
}

// Selects the faces with a selected vertex, then every vertex of a selected face. One byte per face
// in the parallel loop, packed afterwards: neighbouring face bits share a word.
void growSelectionToFaces(Mesh& a) {
    const int faceCount = int(a.faces.size());
    std::vector<unsigned char> selected(std::size_t(faceCount), 0);
#pragma omp parallel for schedule(static)
    for (int f = 0; f < faceCount; ++f) {
        const auto& face = a.faces[std::size_t(f)];
        selected[std::size_t(f)] = a.vertex_selection.test(std::size_t(face[0])) ||
                                   a.vertex_selection.test(std::size_t(face[1])) ||
                                   a.vertex_selection.test(std::size_t(face[2]));
    }
    for (int f = 0; f < faceCount; ++f)
        a.face_selection.set(std::size_t(f), selected[std::size_t(f)] != 0);
    for (int f = 0; f < faceCount; ++f)
        if (selected[std::size_t(f)])
            for (int corner = 0; corner < 3; ++corner)
                a.vertex_selection.set(std::size_t(a.faces[std::size_t(f)][corner]));
}

MeshPtr plainCopy(const Mesh& base, QStringList& notes, const char* why) {
    notes.append(QCoreApplication::translate("WorkerExporter", why));
    return std::make_unique<Mesh>(&base, false, false);
}

}  // namespace

void selectFacingPatch(FacingPatchState& state, Mesh* mesh, const point& seed, float maxDist2,
                       const point& rayDirection) {
    if (!state.tree || !mesh) return;
    const float* start = state.tree->nearest_point(seed.data(), maxDist2);
    if (!start) return;
    state.stack.push_back(state.tree->index_of(start));
    while (!state.stack.empty()) {
        const int v = state.stack.back();
        state.stack.pop_back();
        if (state.visited[std::size_t(v)]) continue;
        state.visited[std::size_t(v)] = 1;
        mesh->vertex_selection.set(std::size_t(v));
        for (const int u : mesh->vertex_neighbors[std::size_t(v)]) {
            if (state.visited[std::size_t(u)]) continue;
            const point& p = mesh->vertices[std::size_t(u)];
            if (meshkernel::dist2(p, seed) <= maxDist2 &&
                meshkernel::dot(mesh->normals[std::size_t(u)], rayDirection) < 0)
                state.stack.push_back(u);
        }
    }
}

MeshPtr compactMirvoFramework(const Mesh& base, const Object3D* label, const CustomOpenGLScene* scene,
                              int scheme, float supportsRadius, QStringList& notes) {
    const Curve3D* bar1 = scene ? scene->getCurve3D(QStringLiteral("bar_1")) : nullptr;
    if (!bar1 || bar1->getPointCount() == 0)
        return plainCopy(base, notes,
                         "The framework was exported as designed: there is no bar between its halves.");
    const point p0 = bar1->getPoint(0), pN = bar1->getPoint(bar1->getPointCount() - 1);

    Mesh m(&base, false, false);
    std::vector<int> components, sizes;
    m.vertex_faces.clear();
    meshkernel::findComponents(&m, components, sizes, 0);
    if (sizes.size() < 2)
        return plainCopy(base, notes, "The framework was exported as designed: it has no two halves.");

    Half halves[2] = {squaredHalf(m, components, 0, p0, pN), squaredHalf(m, components, 1, p0, pN)};
    if (halves[1].end[0] > halves[0].end[0]) std::swap(halves[0], halves[1]);
    Half& right = halves[0];
    Half& left = halves[1];

    const float dist = meshkernel::dist(left.centre, right.centre);
    float gap = 4.0f;
    MeshPtr textMesh;
    meshkernel::BoundingBox box;
    if (label) {
        const QString text = exportmeshes::textAfter(label->name, QStringLiteral("label_"));
        textMesh.reset(Tools3D::textToMesh(text, box, 1.0f, false, schemetraits::hasNotchedLabel(scheme)));
        if (box.valid) gap += box.max[0] - box.min[0];
    }
    const float g = dist - (right.width + left.width) / 2 - gap;
    const float s = std::fabs(left.end[0] - right.end[0]) - g;
    const float r = supportsRadius;
    // A bar no longer than its two rounded ends has no profile: its halves would overlap.
    if (!(s > 2 * r) || !std::isfinite(s))
        return plainCopy(base, notes,
                         "The framework was exported as designed: its halves stand too close for a bar.");
    const point middle(left.end[0] + s / 2, left.end[1], left.end[2]);

    if (textMesh) {
        const point origin = box.valid ? box.center() : point(0, 0, 0);
        const xform place = meshkernel::frameToFrameXform(origin, point(1, 0, 0), point(0, 0, 1),
                                                          point(0, 0, -2), point(-1, 0, 0), point(0, 0, 1));
        exportmeshes::moveMesh(textMesh.get(), xform::trans(middle[0], middle[1], middle[2]) * place);
    }
    MeshPtr bar = roundedBar(s, r);
    exportmeshes::moveMesh(bar.get(), xform::trans(middle[0], middle[1], middle[2]) *
                                          meshkernel::rotation_from_to(meshkernel::dpoint(0, 0, 1),
                                                                       meshkernel::dpoint(1, 0, 0), 1e-6));
    exportmeshes::moveMesh(right.mesh.get(),
                           xform::trans(-g, left.end[1] - right.end[1], left.end[2] - right.end[2]));

    auto a = std::make_unique<Mesh>();
    meshkernel::appendMesh(a.get(), right.mesh.release(), true);
    meshkernel::appendMesh(a.get(), left.mesh.release(), true);
    if (textMesh) meshkernel::appendMesh(a.get(), textMesh.release(), true);
    a->fitSelections();
    a->need_vertex_neighbors();
    a->need_normals();

    {
        const meshkernel::EmbreeScene rays(a.get());
        FacingPatchState state;
        state.visited.assign(a->vertices.size(), 0);
        state.tree = std::make_unique<meshkernel::KDtree>(a->vertices);
        const float maxDist2 = (3 * r) * (3 * r);
        for (const point& along : {point(1, 0, 0), point(-1, 0, 0)}) {
            point hit;
            if (rays.hitPoint(middle, along, hit, 0.0f, 1e30f))
                selectFacingPatch(state, a.get(), hit, maxDist2, along);
        }
    }
    growSelectionToFaces(*a);

    MeshPtr patch(Tools3D::cloneSelection(a.get()));
    const meshkernel::BitList joined = a->face_selection;  // erasing touches the mesh's own selections
    meshkernel::erase_faces(a.get(), joined);
    meshkernel::erase_unused_vertices(a.get());
    a->clearSelections();

    // The patch is open: trees over each operand's own vertices let the union resolve it. A union that
    // leaves no faces has failed as surely as one refused.
    const meshkernel::KDtree barTree(bar->vertices), patchTree(patch->vertices);
    MeshPtr joint =
        meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, bar.get(), patch.get(), &barTree, &patchTree);
    if (!joint || joint->faces.empty())
        return plainCopy(
            base, notes,
            "The framework was exported as designed: the bar could not be united with its halves.");

    auto framework = std::make_unique<Mesh>();
    meshkernel::appendMesh(framework.get(), joint.release(), true);
    meshkernel::appendMesh(framework.get(), a.release(), true);
    MeshPtr result(meshkernel::weldMesh(framework.release(), true, false, 1e-6f));
    const point centre = result->barycenter();
    exportmeshes::moveMesh(result.get(), xform::trans(-centre[0], -centre[1], -centre[2]));
    return result;
}
