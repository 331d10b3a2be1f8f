#include "MeshKernel/alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/icp.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/vertex_lookup.h"

namespace meshkernel {
namespace {

constexpr int kMaxOverlapSamples = 10000;

float totalArea(Mesh& m) {
    return m.statistic(Mesh::STAT_TOTAL, Mesh::STAT_FACEAREA);
}

// The first two rows of the inverse of the matrix with columns (e1, e2, m) as invert_xform gives it;
// false where that inverse is the identity of a singular system. The distance fields ask this for every
// face they search around every sample, so the 3 x 3 solve stands in for invert_xform wherever it gives
// the same inverse.
bool frameRows(const point& e1, const point& e2, const point& m, double rows[2][3]) {
    double a[3][3], inverse[3][3];
    for (int i = 0; i < 3; ++i) {
        a[i][0] = e1[i];
        a[i][1] = e2[i];
        a[i][2] = m[i];
    }
    if (!invert3x3(a, inverse)) {
        xform system;
        for (int i = 0; i < 3; ++i) {
            system(i, 0) = e1[i];
            system(i, 1) = e2[i];
            system(i, 2) = m[i];
        }
        const xform full = invert_xform(system);
        if (full == xform() && !(system == xform())) return false;
        for (int r = 0; r < 2; ++r)
            for (int j = 0; j < 3; ++j)
                rows[r][j] = full(r, j);
        return true;
    }
    // As invert_xform's, an inverse that came out as the identity counts as singular unless the system
    // is the identity itself.
    const auto identity = [](const double(&x)[3][3]) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (x[i][j] != (i == j ? 1.0 : 0.0)) return false;
        return true;
    };
    if (identity(inverse) && !identity(a)) return false;
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 3; ++j)
            rows[r][j] = inverse[r][j];
    return true;
}

// Each thread's last frames, by face number: a grid's samples come a cell apart and mostly search the
// same few faces in turn. An entry holds for corners of the very same bits, whatever mesh they belong
// to, as the frame depends on them alone; so a mesh changed or freed never leaves a wrong entry.
struct FrameEntry {
    std::array<float, 9> corners;
    bool valid = false;  // whether `corners` were ever set
    bool solved = false;
    double rows[2][3];
};
constexpr std::size_t kFrameEntries = 4096;
thread_local std::array<FrameEntry, kFrameEntries> frameEntries;

const FrameEntry& frameOf(int f, const point& a, const point& b, const point& c) {
    std::array<float, 9> corners;
    std::memcpy(corners.data(), a.data(), 3 * sizeof(float));
    std::memcpy(corners.data() + 3, b.data(), 3 * sizeof(float));
    std::memcpy(corners.data() + 6, c.data(), 3 * sizeof(float));
    FrameEntry& e = frameEntries[(std::uint32_t(f) * 2654435761u) >> 20];
    // Bits, not values: -0 and 0 compare equal but may give other signs of zero in the answer.
    if (e.valid && std::memcmp(e.corners.data(), corners.data(), sizeof corners) == 0) return e;
    const point e1 = b - a, e2 = c - a;
    e.corners = corners;
    e.valid = true;
    e.solved = frameRows(e1, e2, cross(e1, e2), e.rows);
    return e;
}

point closestOnSegment(const point& p, const point& a, const point& b) {
    const point d = b - a;
    const float t = std::clamp(dot(p - a, d) / len2(d), 0.0f, 1.0f);
    return a + d * t;
}

}  // namespace

void directedOverlap(Mesh* m1, Mesh* m2, const xform& xf1, const xform& xf2, const KDtree* kd2, float& size,
                     float& distance) {
    size = 0.0f;
    distance = 0.0f;
    if (!m1 || !m2 || !kd2) return;
    const int n = int(m1->vertices.size());
    // Without faces a mesh has no point areas, hence no area that could overlap.
    if (n < 1 || m1->point_areas.size() != std::size_t(n) || m1->normals.size() != std::size_t(n) ||
        m2->normals.size() != m2->vertices.size())
        return;
    const int samples = std::min(n, kMaxOverlapSamples);
    const xform xfRel = invert_xform(xf2) * xf1, nxRel = normal_xform(xfRel);

    double matched = 0.0, squares = 0.0, sampled = 0.0;
    for (int i = 0; i < samples; ++i) {
        const int k = std::clamp(int(float(i) / float(samples) * float(n)), 0, n - 1);
        const float w = m1->point_areas[k];
        const point q = xfRel * m1->vertices[k];
        const int j = vertexIndex(*m2, kd2->nearest_point(q.data(), 0.0f));
        if (j >= 0 && !m2->is_boundary_vertex(j) && dot(nxRel * m1->normals[k], m2->normals[j]) > 0.0f) {
            const float along = dot(q - m2->vertices[j], m2->normals[j]);
            matched += w;
            squares += double(along) * along * w;
        }
        sampled += w;
    }
    if (matched == 0.0) return;
    distance = float(std::sqrt(squares / matched));
    size = float(double(totalArea(*m1)) / sampled * matched);
}

void meshOverlap(Mesh* mesh1, Mesh* mesh2, const xform& xf1, const xform& xf2, const KDtree* kd1,
                 const KDtree* kd2, float& size, float& distance) {
    size = 0.0f;
    if (!mesh1 || !mesh2 || !kd1 || !kd2) return;
    for (Mesh* m : {mesh1, mesh2}) {
        m->need_normals();
        m->need_vertex_neighbors();
        m->need_vertex_faces();
        m->need_pointareas();
    }
    float size1, distance1, size2, distance2;
    verbose_printf("Finding overlap 1->2... ");
    directedOverlap(mesh1, mesh2, xf1, xf2, kd2, size1, distance1);
    verbose_printf("area = %g, RMS distance = %g\n", size1, distance1);
    verbose_printf("Finding overlap 2->1... ");
    directedOverlap(mesh2, mesh1, xf2, xf1, kd1, size2, distance2);
    verbose_printf("area = %g, RMS distance = %g\n", size2, distance2);
    size = (size1 + size2) / 2.0f;
    if (size != 0.0f) distance = (distance1 + distance2) / 2.0f;
}

bool alignMeshesICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, float& distance, bool affine,
                    bool scale, int verbose, bool checkOverlap) {
    if (!mesh1 || !mesh2) {
        error_printf("ICP failed\n");
        return false;
    }
    const KDtree kd1(mesh1->vertices), kd2(mesh2->vertices);
    return alignMeshesICP(mesh1, mesh2, xf1, xf2, &kd1, &kd2, distance, affine, scale, verbose, checkOverlap);
}

bool alignMeshesICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1ptr,
                    const KDtree* kd2ptr, float& distance, bool affine, bool scale, int verbose,
                    bool checkOverlap) {
    if (!mesh1 || !mesh2 || !kd1ptr || !kd2ptr) {
        error_printf("ICP failed\n");
        return false;
    }
    const KDtree& kd1 = *kd1ptr;
    const KDtree& kd2 = *kd2ptr;
    std::vector<float> weights1, weights2;
    if (checkOverlap) {
        const float area1 = totalArea(*mesh1), area2 = totalArea(*mesh2);
        float size = 0.0f, overlapDistance = 0.0f;
        meshOverlap(mesh1, mesh2, xf1, xf2, &kd1, &kd2, size, overlapDistance);
        // Without area on both sides (a point cloud) the share is 0 / 0 or x / 0: nothing shows that the
        // meshes overlap, so the check fails rather than passing on a meaningless number.
        const float smaller = std::min(area2, area1), fraction = size / smaller;
        if (!(smaller > 0.0f) || !(fraction >= 0.1f)) {
            error_printf("Insufficient overlap\n");
            return false;
        }
        verbose_printf("%.1f%% overlap\n", fraction * 100.0f);
    }

    // The second run starts from uniform sampling again but keeps the first run's overlap weights.
    float err =
        registerICP(mesh1, mesh2, xf1, xf2, &kd1, &kd2, weights1, weights2, 5.0f, verbose, scale, affine);
    if (err >= 0.0f)
        err =
            registerICP(mesh1, mesh2, xf1, xf2, &kd1, &kd2, weights1, weights2, 5.0f, verbose, scale, affine);
    if (err < 0.0f) {
        error_printf("ICP failed\n");
        return false;
    }
    error_printf("ICP succeeded - distance = %f\n", err);
    distance = err;
    return true;
}

bool findSymmetryPlane(Mesh* mesh, const point& o, const point& n, point& centroid, point& normal,
                       point& mainAxis, point& thirdAxis, float& maxDistance, double& smallestEigenvalue,
                       const KDtree* meshTree) {
    std::vector<point> midpoints;
    if (mesh) {
        // The mirror copy carries the normals along, so they must exist first.
        mesh->need_normals();
        Mesh mirror(mesh, true, false);
        for (point& v : mirror.vertices)
            v -= n * (2.0f * dot(v - o, n));
        for (point& m : mirror.normals)
            m -= n * (2.0f * dot(m, n));

        const xform xf1;
        xform xf2;
        std::unique_ptr<KDtree> ownTree;
        if (!meshTree) meshTree = (ownTree = std::make_unique<KDtree>(mesh->vertices)).get();
        const KDtree kd2(mirror.vertices);
        std::vector<float> weights1, weights2;
        float err =
            registerICP(mesh, &mirror, xf1, xf2, meshTree, &kd2, weights1, weights2, 5.0f, 2, false, false);
        if (err >= 0.0f)
            err = registerICP(mesh, &mirror, xf1, xf2, meshTree, &kd2, weights1, weights2, 5.0f, 2, false,
                              false);
        if (err >= 0.0f) {
            // Some 30 to 59 midpoints; small meshes contribute every vertex.
            const std::size_t count = mesh->vertices.size(), step = std::max<std::size_t>(1, count / 30);
            for (std::size_t k = 0; k < count; k += step)
                midpoints.push_back((xf2 * mirror.vertices[k] + mesh->vertices[k]) * 0.5f);
        }
    }
    const bool ok = computePrincipalAxes(midpoints, normal, mainAxis, thirdAxis, centroid, maxDistance,
                                         smallestEigenvalue);
    if (dot(n, normal) < 0.0f) normal = -normal;
    return ok;
}

point closestPointOnTriangle(const Mesh* mesh, int f, const point& p) {
    if (!mesh || !usableFace(*mesh, f)) return p;
    const Mesh::Face& face = mesh->faces[f];
    const point& a = mesh->vertices[face[0]];
    const point& b = mesh->vertices[face[1]];
    const point& c = mesh->vertices[face[2]];
    if (face[0] == face[1] || face[1] == face[2] || face[0] == face[2]) {
        verbose_printf("Degenerated face\n");
        return a;
    }

    // Coordinates of p - a in the frame (e1, e2, e1 x e2), solved the way invert_xform solves, which
    // answers the identity for a singular system: a face of zero area.
    const FrameEntry& frame = frameOf(f, a, b, c);
    if (!frame.solved) return a;
    const point e1 = b - a, e2 = c - a;
    const dpoint r(p - a);
    const double s = frame.rows[0][0] * r[0] + frame.rows[0][1] * r[1] + frame.rows[0][2] * r[2];
    const double t = frame.rows[1][0] * r[0] + frame.rows[1][1] * r[1] + frame.rows[1][2] * r[2];
    if (s >= 0.0 && t >= 0.0 && s + t <= 1.0) return a + e1 * float(s) + e2 * float(t);

    const point onAB = closestOnSegment(p, a, b), onBC = closestOnSegment(p, b, c),
                onCA = closestOnSegment(p, c, a);
    const float dAB = dist2(p, onAB), dBC = dist2(p, onBC), dCA = dist2(p, onCA);
    // Ties go to CA first, then to BC.
    if (dBC > dAB) return dAB < dCA ? onAB : onCA;
    return dBC < dCA ? onBC : onCA;
}

const float* closestPointOnMesh(const Mesh* mesh, const KDtree* kd, const point& p, float maxdist2,
                                point& result, const float* hint) {
    if (!mesh || !kd) return nullptr;
    const float* found = kd->nearest_point_near(p.data(), hint, std::max(maxdist2, 0.0f));
    const int j = vertexIndex(*mesh, found);
    if (j < 0) return nullptr;
    if (!inRange(j, mesh->vertex_faces.size()) || mesh->vertex_faces[j].empty()) {
        result = mesh->vertices[j];
        return found;
    }
    // Only the fan around the nearest vertex is searched: the closest point there, not over the mesh.
    const float none = 3.3e33f;
    float best = none;
    for (int f : mesh->vertex_faces[j]) {
        if (!usableFace(*mesh, f)) continue;
        const point q = closestPointOnTriangle(mesh, f, p);
        const float d2 = dist2(p, q);
        if (best > d2) {
            result = q;
            best = d2;
        }
    }
    return best == none ? nullptr : found;
}

}  // namespace meshkernel
