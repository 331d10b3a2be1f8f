// Object3D: the point and normal queries on the mesh as stored, through the KD-tree.
#include <cmath>
#include <limits>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/index_checks.h"

using meshkernel::point;

namespace {

// Also the answer of a signed query that finds no surface, and positive there too, so callers must
// test for it before using the result as a length.
constexpr float kNoSurface = std::numeric_limits<float>::max();

}  // namespace

int Object3D::getNearestVertex(const point& p, float maxDist2) const {
    // The tree is a cache built on first use: asking for it leaves the object as it was.
    meshkernel::KDtree* tree = const_cast<Object3D*>(this)->getKDtree();
    if (!tree) return -1;
    const int v = tree->nearest_index(p.data(), maxDist2);
    // An index outside the current vertex list becomes -1, so getClosestPoint needs just the test
    // v < 0.
    return meshkernel::inRange(v, mesh->vertices.size()) ? v : -1;
}

bool Object3D::getClosestPoint(const point& p, point& out, float maxDist2, bool onSurface) {
    meshkernel::KDtree* tree = getKDtree();
    if (!tree) return false;
    if (onSurface) {
        // The fan search reads the vertex-to-face lists, which nothing else keeps.
        mesh->need_vertex_faces(false);
        return meshkernel::closestPointOnMesh(mesh, tree, p, maxDist2, out) != nullptr;
    }
    const int v = getNearestVertex(p, maxDist2);
    if (v < 0) return false;
    out = mesh->vertices[v];
    return true;
}

bool Object3D::getAverageNormal(const point& p, point& normal, float maxDist2) {
    meshkernel::KDtree* tree = getKDtree();
    if (!tree || mesh->vertices.empty()) return false;
    mesh->need_normals();
    std::vector<const float*> found;
    // The radius search takes a plain distance, hence the root: a maxDist2 of 9 searches within 3.
    if (maxDist2 > 0.0f) tree->points_in_radius(found, p.data(), std::sqrt(maxDist2));
    // This fallback ignores maxDist2, so the four vertices may lie beyond the limit.
    if (found.empty()) tree->k_nearest_points(found, 4, p.data());
    point sum(0.0f, 0.0f, 0.0f);
    int used = 0;
    for (const float* v : found) {
        const int index = tree->index_of(v);
        if (!meshkernel::inRange(index, mesh->normals.size())) continue;
        sum += mesh->normals[index];
        ++used;
    }
    if (used == 0) return false;
    // The mean is not renormalised: (1,0,0) and (0,1,0) give (0.5,0.5,0), about 0.71 long. Callers
    // that need a unit normal must scale it.
    normal = sum / float(used);
    return true;
}

bool Object3D::getFaceNormal(int face, point& normal) const {
    if (!meshkernel::usableFace(*mesh, face)) return false;
    normal = mesh->faceNormal(face);
    return true;
}

float Object3D::getDistanceToSurface(const point& p, float maxDist2, bool signedDistance) {
    meshkernel::KDtree* tree = getKDtree();
    if (!tree) return kNoSurface;
    mesh->need_vertex_faces(false);
    point q;
    const float* nearest = meshkernel::closestPointOnMesh(mesh, tree, p, maxDist2, q);
    if (!nearest) return kNoSurface;
    const float d = meshkernel::dist(p, q);
    if (!signedDistance) return d;
    mesh->need_normals();
    const int v = tree->index_of(nearest);
    // The sign comes from the normal at the vertex behind nearest. With normal (0,0,1) and q at
    // the origin, p = (0,0,2) gives 2 and p = (0,0,-2) gives -2. A zero dot product or a vertex
    // without a normal counts as inside.
    const bool outside =
        meshkernel::inRange(v, mesh->normals.size()) && meshkernel::dot(mesh->normals[v], p - q) > 0.0f;
    return outside ? d : -d;
}
