// Vertex normals, point and corner areas, principal curvatures.
//
//   need_normals(force)  unit normal per vertex from strips, faces or, for a point cloud, 6 nearest points
//   need_pointareas()    mixed Voronoi share of every face corner, summed per vertex
//   need_curvatures()    per-face least-squares fit of the curvature tensor (Rusinkiewicz 2004),
//                        averaged per vertex by corner area and diagonalised
//
// The face loops run in parallel. The vertex normals are summed in face order, as a plain serial loop
// sums them, so they are the same to the last bit on every run with any number of threads.
// Areas and curvatures add into shared per-vertex sums with atomic float additions, so they may differ in
// the last bits between runs. Degenerate triangles, vertices without area and out-of-range vertex indices
// contribute nothing; no NaN reaches a normal, an area or a curvature.
#include <omp.h>

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {
namespace {

inline void atomicAdd(float& target, float value) {
#pragma omp atomic
    target += value;
}

inline void atomicAdd(point& target, const point& value) {
    for (int i = 0; i < 3; ++i)
        atomicAdd(target[i], value[i]);
}

// Bitwise rather than short-circuit tests: branch-free in the face loops.
inline bool validIndex(int v, int nv) {
    return unsigned(v) < unsigned(nv);
}

inline bool validFace(const Mesh::Face& f, int nv) {
    const unsigned n = unsigned(nv);
    return (unsigned(f[0]) < n) & (unsigned(f[1]) < n) & (unsigned(f[2]) < n);
}

// The normal of triangle (pa, pb, pc), scaled by sign, weighted for each corner k and handed to
// add(k, share). Weighting each corner by the inverse squared lengths of its two edges gives exact normals
// for vertices on a sphere. A triangle with a zero-length edge has no shares.
template <class Add>
inline void triangleNormal(const point& pa, const point& pb, const point& pc, float sign, Add&& add) {
    const point n = cross(pb - pa, pc - pb) * sign;
    const float lab = dist2(pa, pb), lbc = dist2(pb, pc), lca = dist2(pc, pa);
    if ((lab == 0.0f) | (lbc == 0.0f) | (lca == 0.0f)) return;
    add(0, n / (lab * lca));
    add(1, n / (lab * lbc));
    add(2, n / (lca * lbc));
}

template <class Add>
inline void faceShares(const Mesh& m, const Mesh::Face& f, Add&& add) {
    triangleNormal(m.vertices[f[0]], m.vertices[f[1]], m.vertices[f[2]], 1.0f, add);
}

// A share that over- or underflows is dropped rather than turning the sum into NaN. Testing every share
// costs a third of the face loop, so the face loops first add them all unchecked: a share that is not
// finite leaves a sum that is not finite behind for good, so when every sum is finite no share was
// dropped and the sums are exactly the checked ones. Only otherwise are the faces summed again, checked.
template <bool checked>
inline void addShare(point& sum, const point& share) {
    if (!checked || isFinite(share)) sum += share;
}

// Normalises the sums; false when one of them was not finite (or too long to measure, which an overflow
// of finite shares also gives: summing again with checks then gives the same sums).
inline bool normalizeAll(point* n, long count) {
    bool finite = true;
    for (long i = 0; i < count; ++i)
        finite &= std::isfinite(normalize(n[i]));
    return finite;
}

// Below this many faces one thread is done before a team has made its sums.
constexpr long kParallelFaces = 32768;

// The faces are cut into runs fixed by the face count alone. A vertex whose faces all lie in one run is
// summed by the thread of that run, straight into its normal; faces of a scan come in runs over nearby
// vertices, so those are nearly all. The others, on the seams between runs, are marked first and summed
// afterwards by one thread over the faces that touch them, in run order. Either way each sum is taken
// in face order from zero, as one serial pass takes it: the normals are those of serialFaceNormals to
// the last bit, on any number of threads, so what a build computes does not depend on the machine.
// Faces in no order at all make most vertices seams and leave the work to that one thread: slower, still
// the same normals. False when a sum was not finite.
constexpr long kMaxRuns = 64;

template <bool checked>
bool parallelFaceNormals(Mesh& m) {
    const int nv = int(m.vertices.size());
    const long nf = long(m.faces.size());
    const long runs = std::clamp<long>(nf / (kParallelFaces / 4), 2, kMaxRuns);
    m.normals.resize(std::size_t(nv));
    // The last run seen to reach each vertex, and whether a run other than that one reaches it too; both
    // are read and written only at the vertices of valid faces.
    const std::unique_ptr<int[]> reachedBy(new int[std::size_t(nv)]);
    const std::unique_ptr<unsigned char[]> seam(new unsigned char[std::size_t(nv)]);
    std::vector<std::vector<long>> seamFaces(static_cast<std::size_t>(runs));
    auto eachValidFace = [&](long r, auto&& visit) {
        for (long i = nf * r / runs, end = nf * (r + 1) / runs; i < end; ++i)
            if (validFace(m.faces[i], nv)) visit(i, m.faces[i]);
    };
    bool finite = true;
#pragma omp parallel reduction(&& : finite)
    {
#pragma omp for schedule(static)
        for (long i = 0; i < nv; ++i) {
            m.normals[std::size_t(i)] = point();
            seam[i] = 0;
        }
#pragma omp for schedule(dynamic, 1)
        for (long r = 0; r < runs; ++r)
            eachValidFace(r, [&](long, const Mesh::Face& f) {
                for (int k = 0; k < 3; ++k)
                    std::atomic_ref<int>(reachedBy[f[k]]).store(int(r), std::memory_order_relaxed);
            });
            // Of two runs reaching one vertex, the one that did not write last sees the other's mark.
#pragma omp for schedule(dynamic, 1)
        for (long r = 0; r < runs; ++r)
            eachValidFace(r, [&](long, const Mesh::Face& f) {
                for (int k = 0; k < 3; ++k)
                    if (std::atomic_ref<int>(reachedBy[f[k]]).load(std::memory_order_relaxed) != int(r))
                        std::atomic_ref<unsigned char>(seam[f[k]]).store(1, std::memory_order_relaxed);
            });
#pragma omp for schedule(dynamic, 1)
        for (long r = 0; r < runs; ++r)
            eachValidFace(r, [&](long i, const Mesh::Face& f) {
                if (seam[f[0]] | seam[f[1]] | seam[f[2]]) seamFaces[std::size_t(r)].push_back(i);
                faceShares(m, f, [&](int k, const point& share) {
                    if (!seam[f[k]]) addShare<checked>(m.normals[f[k]], share);
                });
            });
#pragma omp single
        for (const std::vector<long>& faces : seamFaces)
            for (const long i : faces) {
                const Mesh::Face& f = m.faces[i];
                faceShares(m, f, [&](int k, const point& share) {
                    if (seam[f[k]]) addShare<checked>(m.normals[f[k]], share);
                });
            }
        constexpr long kBlock = 4096;
#pragma omp for schedule(dynamic, 1)
        for (long first = 0; first < nv; first += kBlock)
            finite = normalizeAll(m.normals.data() + first, std::min<long>(kBlock, nv - first)) && finite;
    }
    return finite;
}

template <bool checked>
bool serialFaceNormals(Mesh& m) {
    const int nv = int(m.vertices.size());
    m.normals.assign(std::size_t(nv), point());
    // Through plain pointers: a store into a sum could otherwise be taken to change the vectors' own.
    const point* const v = m.vertices.data();
    point* const sums = m.normals.data();
    for (const Mesh::Face& f : m.faces)
        if (validFace(f, nv))
            triangleNormal(v[f[0]], v[f[1]], v[f[2]], 1.0f,
                           [&](int k, const point& share) { addShare<checked>(sums[f[k]], share); });
    return normalizeAll(sums, nv);
}

void faceNormals(Mesh& m) {
    // Called from a running team, this thread works alone, as any kernel loop does there; alone, it
    // takes the plain loop, which gives the same normals.
    if (long(m.faces.size()) >= kParallelFaces && !omp_in_parallel() && omp_get_max_threads() > 1) {
        if (!parallelFaceNormals<false>(m)) parallelFaceNormals<true>(m);
    } else {
        if (!serialFaceNormals<false>(m)) serialFaceNormals<true>(m);
    }
}

// Strip triangles alternate orientation, so every odd one is counted reversed. A strip whose count runs
// past the end of the list ends the walk.
void stripNormals(Mesh& m) {
    const int nv = int(m.vertices.size());
    const std::vector<int>& s = m.tristrips;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const int count = s[i];
        if (count < 0 || std::size_t(count) > n - i - 1) break;
        const std::size_t first = i + 1, end = first + std::size_t(count);
        for (std::size_t t = first; t + 2 < end; ++t) {
            const int c[3] = {s[t], s[t + 1], s[t + 2]};
            if (!validIndex(c[0], nv) || !validIndex(c[1], nv) || !validIndex(c[2], nv)) continue;
            triangleNormal(m.vertices[c[0]], m.vertices[c[1]], m.vertices[c[2]],
                           ((t - first) & 1) ? -1.0f : 1.0f,
                           [&](int k, const point& share) { addShare<true>(m.normals[c[k]], share); });
        }
        i = end;
    }
}

// Normal of the plane through each point and its nearest neighbours: the direction of least spread
// about the point itself. Point clouds carry no orientation, so normals are turned towards +z, the
// direction scans are taken from.
void cloudNormals(Mesh& m) {
    const KDtree tree(m.vertices);
    const int nv = int(m.vertices.size());
#pragma omp parallel
    {
        std::vector<const float*> knn;
#pragma omp for
        for (int i = 0; i < nv; ++i) {
            const point& p = m.vertices[i];
            tree.k_nearest_points(knn, 6, p.data());
            if (knn.size() < 3) {
                verbose_printf("Warning: not enough points for vertex %d\n", i);
                m.normals[i] = point(0, 0, 1);
                continue;
            }
            Eigen::Matrix3f scatter = Eigen::Matrix3f::Zero();
            for (std::size_t j = 1; j < knn.size(); ++j) {
                const Eigen::Vector3f d(knn[j][0] - p[0], knn[j][1] - p[1], knn[j][2] - p[2]);
                scatter += d * d.transpose();
            }
            const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> eigen(scatter);
            if (eigen.info() != Eigen::Success) continue;  // left zero, becomes (1, 0, 0)
            const Eigen::Vector3f e = eigen.eigenvectors().col(0);
            point n(e[0], e[1], e[2]);
            if (n[2] < 0.0f) n = -n;
            m.normals[i] = n;
        }
    }
}

// Mixed Voronoi shares of the three corners of a triangle; they add up to its area. A triangle without
// area (coincident or collinear corners) has no shares: the formulas would divide 0 by 0 there.
point cornerShares(const point& p0, const point& p1, const point& p2) {
    const point e0 = p2 - p1, e1 = p0 - p2, e2 = p1 - p0;
    const float area = 0.5f * len(cross(e0, e1));
    if (!(area > 0.0f) || !std::isfinite(area)) return point();
    const float l0 = len2(e0), l1 = len2(e1), l2 = len2(e2);
    const float w0 = l0 * (l1 + l2 - l0), w1 = l1 * (l2 + l0 - l1), w2 = l2 * (l0 + l1 - l2);
    point c;
    if (w0 <= 0.0f) {
        c[1] = -0.25f * l2 * area / dot(e0, e2);
        c[2] = -0.25f * l1 * area / dot(e0, e1);
        c[0] = area - c[1] - c[2];
    } else if (w1 <= 0.0f) {
        c[2] = -0.25f * l0 * area / dot(e1, e0);
        c[0] = -0.25f * l2 * area / dot(e1, e2);
        c[1] = area - c[2] - c[0];
    } else if (w2 <= 0.0f) {
        c[0] = -0.25f * l1 * area / dot(e2, e1);
        c[1] = -0.25f * l0 * area / dot(e2, e0);
        c[2] = area - c[0] - c[1];
    } else {
        const float s = 0.5f * area / (w0 + w1 + w2);
        c = point(s * (w1 + w2), s * (w2 + w0), s * (w0 + w1));
    }
    return isFinite(c) ? c : point();
}

// Least-squares curvature tensor of one face from the change of the vertex normals along its edges,
// spread to its corners weighted by corner area over point area.
void fitFaceCurvature(Mesh& m, std::vector<float>& kuv, std::size_t f) {
    const Mesh::Face& fc = m.faces[f];
    const point& p0 = m.vertices[fc[0]];
    const point& p1 = m.vertices[fc[1]];
    const point& p2 = m.vertices[fc[2]];
    const point e[3] = {p2 - p1, p0 - p2, p1 - p0};
    const point& n0 = m.normals[fc[0]];
    const point& n1 = m.normals[fc[1]];
    const point& n2 = m.normals[fc[2]];
    const point dn[3] = {n2 - n1, n0 - n2, n1 - n0};

    point t = e[0];
    normalize(t);
    point b = cross(cross(e[0], e[1]), t);
    normalize(b);

    float a = 0, mm = 0, d = 0, r0 = 0, r1 = 0, r2 = 0;
    for (int k = 0; k < 3; ++k) {
        const float u = dot(e[k], t), v = dot(e[k], b);
        const float du = dot(dn[k], t), dv = dot(dn[k], b);
        a += u * u;
        mm += u * v;
        d += v * v;
        r0 += du * u;
        r1 += du * v + dv * u;
        r2 += dv * v;
    }
    Eigen::Matrix3f lhs;
    lhs << a, mm, 0, mm, a + d, mm, 0, mm, d;
    const Eigen::LDLT<Eigen::Matrix3f> ldlt(lhs);
    // The system is positive definite exactly when every pivot is positive; otherwise the face
    // (degenerate, or its normals unusable) has no tensor.
    if (ldlt.info() != Eigen::Success || !(ldlt.vectorD().array() > 0.0f).all()) return;
    const Eigen::Vector3f x = ldlt.solve(Eigen::Vector3f(r0, r1, r2));
    if (!x.allFinite()) return;
    const float ku = x[0], kc = x[1], kv = x[2];

    const point fn = cross(t, b);
    for (int k = 0; k < 3; ++k) {
        const int vi = fc[k];
        // A vertex without area has nothing to weigh this share against.
        const float pointArea = m.point_areas[vi];
        if (!(pointArea > 0.0f)) continue;
        const float w = m.corner_areas[f][k] / pointArea;
        point pu, pv;
        rotate_frame_to_normal(m.principal_dir1[vi], m.principal_dir2[vi], fn, pu, pv);
        const float a1 = dot(pu, t), b1 = dot(pu, b), a2 = dot(pv, t), b2 = dot(pv, b);
        const float c1 = w * (a1 * a1 * ku + 2.0f * a1 * b1 * kc + b1 * b1 * kv);
        const float c12 = w * (a1 * a2 * ku + (a1 * b2 + a2 * b1) * kc + b1 * b2 * kv);
        const float c2 = w * (a2 * a2 * ku + 2.0f * a2 * b2 * kc + b2 * b2 * kv);
        if (!std::isfinite(c1) || !std::isfinite(c12) || !std::isfinite(c2)) continue;
        atomicAdd(m.principal_curv1[vi], c1);
        atomicAdd(kuv[vi], c12);
        atomicAdd(m.principal_curv2[vi], c2);
    }
}

}  // namespace

point Mesh::faceNormal(int f) const {
    const Face& t = faces[f];
    point n = cross(vertices[t[1]] - vertices[t[0]], vertices[t[2]] - vertices[t[0]]);
    float l = len(n);
    return l > 0.0f ? n * (1.0f / l) : point(1, 0, 0);
}

void Mesh::need_normals(bool force) {
    if (vertices.empty()) {
        verbose_printf("ERROR: No vertices.. No normals!");
        return;
    }
    if (!force && normals.size() == vertices.size()) return;

    verbose_printf("Computing normals... ");
    if (tristrips.empty() && !faces.empty()) {
        faceNormals(*this);
    } else {
        normals.assign(vertices.size(), point());
        if (!tristrips.empty())
            stripNormals(*this);
        else
            cloudNormals(*this);
        // normalize() also turns a zero or non-finite sum into (1, 0, 0).
        const long nv = long(vertices.size());
#pragma omp parallel for
        for (long i = 0; i < nv; ++i)
            normalize(normals[i]);
    }
    verbose_printf("Done. \n");
}

void Mesh::need_pointareas() {
    const int nv = int(vertices.size());
    if (point_areas.size() == vertices.size()) return;

    verbose_printf("Computing point areas... ");
    point_areas.clear();
    corner_areas.clear();
    if (faces.empty()) return;

    const long nf = long(faces.size());
    point_areas.assign(std::size_t(nv), 0.0f);
    corner_areas.assign(std::size_t(nf), point());
#pragma omp parallel for
    for (long i = 0; i < nf; ++i) {
        const Face& f = faces[i];
        if (!validFace(f, nv)) continue;
        const point c = cornerShares(vertices[f[0]], vertices[f[1]], vertices[f[2]]);
        corner_areas[i] = c;
        for (int k = 0; k < 3; ++k)
            atomicAdd(point_areas[f[k]], c[k]);
    }
    verbose_printf("Done.\n");
}

void Mesh::need_curvatures() {
    const int nv = int(vertices.size());
    if (principal_curv1.size() == vertices.size()) return;

    need_normals();
    need_pointareas();
    verbose_printf("Computing curvatures... ");

    principal_curv1.assign(std::size_t(nv), 0.0f);
    principal_curv2.assign(std::size_t(nv), 0.0f);
    std::vector<float> kuv(std::size_t(nv), 0.0f);
    principal_dir1.assign(std::size_t(nv), point());
    principal_dir2.assign(std::size_t(nv), point());

    // Any edge direction at a vertex will do as its first tangent; later faces overwrite earlier ones.
    // An edge of length 0 has no direction: taking it would leave the vertex with the fallback tangent,
    // which need not be perpendicular to its normal, and spoil the fit there.
    for (const Face& f : faces) {
        if (!validFace(f, nv)) continue;
        for (int k = 0; k < 3; ++k) {
            const point edge = vertices[f[(k + 1) % 3]] - vertices[f[k]];
            if (len2(edge) > 0.0f) principal_dir1[f[k]] = edge;
        }
    }
#pragma omp parallel for
    for (int i = 0; i < nv; ++i) {
        principal_dir1[i] = cross(principal_dir1[i], normals[i]);
        normalize(principal_dir1[i]);
        principal_dir2[i] = cross(normals[i], principal_dir1[i]);
    }

    // Areas computed for an earlier face list may not cover every face; such faces are left out.
    const long nf = long(std::min(faces.size(), corner_areas.size()));
#pragma omp parallel for
    for (long f = 0; f < nf; ++f)
        if (validFace(faces[f], nv)) fitFaceCurvature(*this, kuv, std::size_t(f));

#pragma omp parallel for
    for (int i = 0; i < nv; ++i)
        diagonalize_curvature(principal_dir1[i], principal_dir2[i], principal_curv1[i], kuv[i],
                              principal_curv2[i], normals[i], principal_dir1[i], principal_dir2[i],
                              principal_curv1[i], principal_curv2[i]);
    verbose_printf("Done.\n");
}

void rotate_frame_to_normal(const point& u, const point& v, const point& n, point& uOut, point& vOut) {
    const point no = cross(u, v);
    const float d = dot(no, n);
    if (d <= -1.0f) {
        uOut = -u;
        vOut = -v;
        return;
    }
    const point p = n - d * no;
    const point q = (no + n) / (1.0f + d);
    // Both outputs are computed before either is written: callers may pass the inputs as outputs.
    const point ru = u - q * dot(u, p);
    const point rv = v - q * dot(v, p);
    uOut = ru;
    vOut = rv;
}

void diagonalize_curvature(const point& u, const point& v, float ku, float kuv, float kv, const point& n,
                           point& dir1, point& dir2, float& k1, float& k2) {
    point ru, rv;
    rotate_frame_to_normal(u, v, n, ru, rv);

    // One Jacobi rotation diagonalises the 2x2 tensor.
    float c = 1.0f, s = 0.0f, tau = 0.0f;
    if (kuv != 0.0f) {
        const float h = 0.5f * (kv - ku) / kuv;
        tau = h < 0.0f ? 1.0f / (h - std::sqrt(1.0f + h * h)) : 1.0f / (h + std::sqrt(1.0f + h * h));
        c = 1.0f / std::sqrt(1.0f + tau * tau);
        s = tau * c;
    }
    float a = ku - tau * kuv, b = kv + tau * kuv;
    point d1;
    if (std::fabs(a) >= std::fabs(b)) {
        d1 = c * ru - s * rv;
    } else {
        std::swap(a, b);
        d1 = s * ru + c * rv;
    }
    dir1 = d1;
    dir2 = cross(n, d1);
    k1 = a;
    k2 = b;
}

}  // namespace meshkernel
