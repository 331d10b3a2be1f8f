#include "builders/frameworkconstructors/retentions.h"

#include <QDebug>
#include <cmath>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/specialtools.h"
#include "builders/frameworkconstructors/ringframe.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// Selects every vertex strictly within `distance` of vertex v, v itself included.
void selectAround(Mesh& mesh, const meshkernel::KDtree& tree, int v, float distance) {
    std::vector<const float*> near;
    tree.points_in_radius(near, mesh.vertices[std::size_t(v)].data(), distance);
    for (const float* p : near)
        mesh.vertex_selection.set(std::size_t(tree.index_of(p)));
}

// Erases the faces whose three vertices are selected and then the vertices no face uses; clears both
// selections. Returns how many faces went.
std::size_t eraseSelectedFaces(Mesh& mesh) {
    mesh.fitFaceSelection();
    mesh.face_selection.reset();
    std::size_t flagged = 0;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const Mesh::Face& face = mesh.faces[f];
        if (mesh.vertex_selection.test(std::size_t(face[0])) &&
            mesh.vertex_selection.test(std::size_t(face[1])) &&
            mesh.vertex_selection.test(std::size_t(face[2]))) {
            mesh.face_selection.set(f);
            ++flagged;
        }
    }
    if (flagged > 0) {
        meshkernel::erase_faces(&mesh, mesh.face_selection);
        meshkernel::erase_unused_vertices(&mesh);
    }
    mesh.clearSelections();
    return flagged;
}

void startVertexSelection(Mesh& mesh) {
    mesh.fitVertexSelection();
    mesh.vertex_selection.reset();
}

float innerOffsetOf(const QString& name, float bandOffset, float extensionOffset) {
    if (name.contains(QLatin1String("_0")) || name.contains(QLatin1String("_1"))) return bandOffset;
    return extensionOffset;
}

// One patch's rows of centres, appended to `centres`.
void placeRows(const Mesh& patch, float r, float c, float d, std::vector<point>& centres) {
    Mesh q(&patch, false, false);
    // The normals of the whole patch: those of a trimmed copy would bend at its new border.
    q.need_normals(false);
    trimBandBorder(q, 2.5f * r);
    const float spacing = 3.0f * r;
    for (;;) {
        startVertexSelection(q);
        std::size_t placed = 0;
        {
            const meshkernel::KDtree tree(q.vertices);
            for (int i = 0; i < int(q.vertices.size()); ++i) {
                if (q.vertex_selection.test(std::size_t(i)) || !q.is_boundary_vertex(i)) continue;
                centres.push_back(q.vertices[std::size_t(i)] - q.normals[std::size_t(i)] * (c - d));
                ++placed;
                selectAround(q, tree, i, spacing);
            }
        }
        // A pass that strips nothing would find the same border again and never end.
        if (placed == 0 || eraseSelectedFaces(q) == 0) break;
    }
}

}  // namespace

void trimBandBorder(Mesh& mesh, float distance) {
    // The tree reads a radius not above 0 as its default range, which would strip far more than a border.
    if (!(distance > 0.0f) || mesh.faces.empty()) return;
    startVertexSelection(mesh);
    {
        const meshkernel::KDtree tree(mesh.vertices);
        for (int i = 0; i < int(mesh.vertices.size()); ++i)
            if (mesh.is_boundary_vertex(i)) selectAround(mesh, tree, i, distance);
    }
    eraseSelectedFaces(mesh);
}

std::vector<point> makeRetentionCenters(const std::vector<BandPatch>& patches, float& radius, float depth,
                                        float bandOffset, float extensionOffset) {
    const float r = radius, h = depth;
    std::vector<point> centres;
    float cx = 0, cy = 0, sphere = 0;
    if (!(r > 0.0f) || !(h > 0.0f) ||
        !meshkernel::circleThroughThreePoints(-double(r), 0.0, 0.0, double(h), double(r), 0.0, cx, cy,
                                              sphere)) {
        qDebug() << "Retentions skipped: radius" << r << "and depth" << h << "give no retention";
        return centres;
    }
    const float c = std::fabs(cy);
    qDebug() << "Retentions" << r << h << 3 * r << c;
    // The patches are independent and of very different sizes: each free thread takes the next one, and
    // their rows are joined in the patches' order, so the centres come out the same on any thread count.
    std::vector<std::vector<point>> rows(patches.size());
    const int count = int(patches.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (int i = 0; i < count; ++i) {
        const BandPatch& patch = patches[std::size_t(i)];
        if (!patch.mesh) continue;
        placeRows(*patch.mesh, r, c, innerOffsetOf(patch.name, bandOffset, extensionOffset),
                  rows[std::size_t(i)]);
    }
    for (const std::vector<point>& placed : rows)
        centres.insert(centres.end(), placed.begin(), placed.end());
    radius = c + h;
    qDebug() << "Centers evaluated" << centres.size();
    return centres;
}

std::vector<point> makeSupportLoop(const point& P, const Curve3D& curve, const point& up, float rho) {
    std::vector<point> loop;
    const int k = curve.getNearestPointIndex(P, 0.0f);
    const int last = curve.getPointCount() - 1;
    if (k < 0 || k > last) {
        // Without a contact point the circle would be laid around the scene origin.
        qDebug() << "Support loop skipped: no curve point near" << P[0] << P[1] << P[2];
        return loop;
    }
    if (!(rho > 0.0f) || !std::isfinite(rho)) return loop;
    const point contact = curve.getPoint(k);
    const point t = unitOr(curve.getPoint(std::max(k - 1, 0)) - curve.getPoint(std::min(k + 2, last)));
    const point w = unitOr(cross(up, t));
    const point v = unitOr(cross(t, w));
    const point centre = contact + v * rho;
    const int n = int(double(rho) * 6.283185307179586 / double(0.1f));
    loop.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const float theta = float(i) * 6.2831855f / float(n);
        loop.push_back(centre + t * (rho * std::cos(theta)) + v * (rho * std::sin(theta)));
    }
    return loop;
}

}  // namespace frameworkconstructors
