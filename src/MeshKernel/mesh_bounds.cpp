// Bounds and whole-mesh measures of Mesh: bounding box and sphere, barycenter, statistics, the sampled
// median edge length, face centroids, dihedral angles, orientation reversal.
//
// Vertices that are not finite are left out of the box and the sphere: one such vertex would otherwise
// spoil the whole box or the sphere. Faces with a corner outside the vertex array are left out of every
// measure; a face or edge index out of range gives the "nothing there" result of its query.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SmallestEnclosingBall.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/random.h"

namespace meshkernel {
namespace {

// The median edge length's generator, shared by all meshes and threads; each draw is one atomic
// read-modify-write so that concurrent draws never lose an update.
std::atomic<std::uint32_t> g_edgeSampleState{0};

std::uint32_t nextEdgeSample() {
    std::uint32_t state = g_edgeSampleState.load(std::memory_order_relaxed), next;
    do {
        next = UniformRandom::step(state);
    } while (!g_edgeSampleState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return next;
}

// The median of the squared edge lengths of min(F / 2, 333) faces drawn by `draw` (all three of a
// single face), as a length.
template <class Draw>
float sampledMedianEdgeLength(const Mesh& m, Draw&& draw) {
    const std::size_t nf = m.faces.size();
    if (nf == 0) return 0.0f;
    std::vector<float> sample;
    auto addFace = [&](std::size_t i) {
        const Mesh::Face& f = m.faces[i];
        if (!faceInRange(m, f)) return;
        sample.push_back(dist2(m.vertices[f[0]], m.vertices[f[1]]));
        sample.push_back(dist2(m.vertices[f[1]], m.vertices[f[2]]));
        sample.push_back(dist2(m.vertices[f[2]], m.vertices[f[0]]));
    };
    if (nf == 1) {
        // Half of one face draws nothing; the face's own three edges are the whole population.
        addFace(0);
    } else {
        const std::size_t draws = std::min<std::size_t>(nf / 2, 333);
        sample.reserve(3 * draws);
        for (std::size_t i = 0; i < draws; ++i)
            addFace(std::size_t(draw()) % nf);
    }
    if (sample.empty()) return 0.0f;
    const std::size_t rank = sample.size() / 2;
    std::nth_element(sample.begin(), sample.begin() + rank, sample.end());
    return std::sqrt(sample[rank]);
}

void printBox(const BoundingBox& b) {
    verbose_printf("Done.\n  x = %g .. %g, y = %g .. %g, z = %g .. %g\n", b.min[0], b.max[0], b.min[1],
                   b.max[1], b.min[2], b.max[2]);
}

// Angle between two unit normals, in 0..pi.
float normalAngle(const point& na, const point& nb) {
    return std::atan2(len(cross(na, nb)), dot(na, nb));
}

float angleAtCorner(const point& corner, const point& a, const point& b) {
    return normalAngle(a - corner, b - corner);
}

float reduce(unsigned op, std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    const float n = float(values.size());
    float sum = 0.0f;
    switch (op) {
        case Mesh::STAT_MIN:
            return *std::min_element(values.begin(), values.end());
        case Mesh::STAT_MAX:
            return *std::max_element(values.begin(), values.end());
        case Mesh::STAT_MEAN:
        case Mesh::STAT_TOTAL:
            for (float v : values)
                sum += v;
            return op == Mesh::STAT_TOTAL ? sum : sum / n;
        case Mesh::STAT_MEANABS:
            for (float v : values)
                sum += std::fabs(v);
            return sum / n;
        case Mesh::STAT_RMS:
            for (float v : values)
                sum += v * v;
            return std::sqrt(sum / n);
        case Mesh::STAT_MEDIAN: {
            const std::size_t half = values.size() / 2;
            std::nth_element(values.begin(), values.begin() + half, values.end());
            const float upper = values[half];
            if (values.size() % 2) return upper;
            // After the selection the lower half holds the smaller values; its largest is rank half - 1.
            const float lower = *std::max_element(values.begin(), values.begin() + half);
            return (lower + upper) / 2.0f;
        }
        case Mesh::STAT_STDEV: {
            for (float v : values)
                sum += v;
            const float mean = sum / n;
            float squares = 0.0f;
            for (float v : values)
                squares += (v - mean) * (v - mean);
            return std::sqrt(squares / n);
        }
        default:
            return 0.0f;
    }
}

}  // namespace

void Mesh::need_bounding_box(bool force) {
    if (force) bounding_box.valid = false;
    if (vertices.empty() || bounding_box.valid) return;
    verbose_printf("Computing bounding box... ");
    // One thread walks the vertices: the box's own add serialises every update for threads that share it.
    BoundingBox box;
    for (const point& p : vertices) {
        if (!isFinite(p)) continue;
        if (!box.valid) {
            box.min = box.max = p;
            box.valid = true;
        }
        box.min = box.min.min(p);
        box.max = box.max.max(p);
    }
    if (!box.valid) {
        verbose_printf("Done.\n");
        return;
    }
    bounding_box = box;
    printBox(bounding_box);
}

void Mesh::transformed_bounding_box(const xform& m, point& min, point& max) const {
    if (vertices.empty()) return;
    verbose_printf("Computing transformed bounding box... ");
    BoundingBox box;
    for (const point& p : vertices) {
        const point q = m * p;
        if (isFinite(q)) box.add(q);
    }
    if (!box.valid) {
        verbose_printf("Done.\n");
        return;
    }
    printBox(box);
    min = box.min;
    max = box.max;
}

void Mesh::need_bounding_sphere(bool force) {
    if (force) bounding_sphere.valid = false;
    if (vertices.empty() || bounding_sphere.valid) return;
    verbose_printf("Computing bounding sphere... ");
    const SmallestEnclosingBall ball(vertices);
    if (!ball.valid()) {
        verbose_printf("Done.\n");
        return;
    }
    bounding_sphere.center = ball.center();
    bounding_sphere.r = std::sqrt(ball.squaredRadius());
    bounding_sphere.valid = true;
    verbose_printf("Done.\n  center = (%g, %g, %g), radius = %g\n", bounding_sphere.center[0],
                   bounding_sphere.center[1], bounding_sphere.center[2], bounding_sphere.r);
}

point Mesh::barycenter() const {
    if (vertices.empty()) return point();
    // Summed in vertex order, in double: a parallel reduction adds the threads' parts in the order they
    // finish, so the same mesh gave centres that differed in their last bits from run to run, and the
    // frames and everything built on them with it.
    double x = 0.0, y = 0.0, z = 0.0;
    for (const point& v : vertices) {
        x += v[0];
        y += v[1];
        z += v[2];
    }
    const double n = double(vertices.size());
    return point(float(x / n), float(y / n), float(z / n));
}

float Mesh::statistic(unsigned op, unsigned value) {
    if (op > STAT_TOTAL || value > STAT_Z) return 0.0f;
    std::vector<float> values;
    switch (value) {
        case STAT_VALENCE:
            need_vertex_neighbors(false);
            values.reserve(vertices.size());
            for (std::size_t v = 0; v < vertices.size(); ++v)
                values.push_back(v < vertex_neighbors.size() ? float(vertex_neighbors[v].size()) : 0.0f);
            break;
        case STAT_FACEAREA:
            for (const Face& f : faces)
                if (faceInRange(*this, f))
                    values.push_back(
                        0.5f * len(cross(vertices[f[1]] - vertices[f[0]], vertices[f[2]] - vertices[f[0]])));
            break;
        case STAT_ANGLE:
            for (const Face& f : faces) {
                if (!faceInRange(*this, f)) continue;
                for (int j = 0; j < 3; ++j)
                    values.push_back(
                        angleAtCorner(vertices[f[j]], vertices[f[(j + 1) % 3]], vertices[f[(j + 2) % 3]]));
            }
            break;
        case STAT_DIHEDRAL:
            need_across_edge(false);
            for (std::size_t f = 0; f < faces.size() && f < across_edge.size(); ++f)
                for (int j = 0; j < 3; ++j)
                    if (usableFace(*this, across_edge[f][j]))
                        values.push_back(signedDihedralAngle(int(f), j));
            break;
        case STAT_EDGELEN:
            for (const Face& f : faces) {
                if (!faceInRange(*this, f)) continue;
                for (int j = 0; j < 3; ++j)
                    values.push_back(dist(vertices[f[j]], vertices[f[(j + 1) % 3]]));
            }
            break;
        default:  // STAT_X, STAT_Y, STAT_Z
            values.reserve(vertices.size());
            for (const point& p : vertices)
                values.push_back(p[value - STAT_X]);
            break;
    }
    return reduce(op, values);
}

float Mesh::medianEdgeLength() const {
    return sampledMedianEdgeLength(*this, nextEdgeSample);
}

float Mesh::medianEdgeLength(UniformRandom& draws) const {
    return sampledMedianEdgeLength(*this, [&draws] { return draws.nextState(); });
}

point Mesh::faceCentroid(int f) const {
    if (!usableFace(*this, f)) return point();
    const Face& t = faces[f];
    return (vertices[t[0]] + vertices[t[1]] + vertices[t[2]]) * 0.33333334f;
}

float Mesh::dihedralAngle(int f, int e) const {
    if (e < 0 || e > 2 || !usableFace(*this, f) || !inRange(f, across_edge.size())) return -1.0f;
    const int g = across_edge[f][e];
    if (!usableFace(*this, g)) return -1.0f;
    return normalAngle(faceNormal(f), faceNormal(g));
}

float Mesh::signedDihedralAngle(int f, int j) {
    need_across_edge(false);
    if (j < 0 || j > 2 || !usableFace(*this, f) || !inRange(f, across_edge.size())) return 0.0f;
    const int g = across_edge[f][j];
    if (!usableFace(*this, g)) return 0.0f;
    const point nb = faceNormal(g);
    const double theta = normalAngle(faceNormal(f), nb);
    const Face& t = faces[f];
    const point mid = (vertices[t[(j + 1) % 3]] + vertices[t[(j + 2) % 3]]) * 0.5f;
    const float d = dot(nb, mid - vertices[t[j]]);
    return float(d < 0.0f ? std::numbers::pi + theta : std::numbers::pi - theta);
}

void Mesh::flip() {
    // Strips describe the old orientation and need_normals prefers them: a mesh held only as strips is
    // turned into faces first, and the strips are dropped below (they can be rebuilt from the faces).
#pragma omp single
    unpackTriangleStrips();
    const long nf = long(faces.size());
    // Orphaned worksharing loops: serial on their own, shared when the caller is in a parallel region.
#pragma omp for
    for (long i = 0; i < nf; ++i)
        std::swap(faces[i][1], faces[i][2]);
    if (normals.size() == vertices.size()) {
        const long nv = long(normals.size());
#pragma omp for
        for (long i = 0; i < nv; ++i)
            normals[i] = -normals[i];
    }
    // The across-edge map names edges by their corner, the edge list records each edge in its face's
    // direction, and curvatures take their sign from the orientation: all are wrong now, and a later
    // query would trust them. The vertex maps do not depend on orientation and stay.
#pragma omp single
    {
        tristrips.clear();
        across_edge.clear();
        edges.clear();
        principal_dir1.clear();
        principal_dir2.clear();
        principal_curv1.clear();
        principal_curv2.clear();
    }
}

void Mesh::centerFrameOnBoundingSphere() {
    need_bounding_sphere(false);
    // A sphere that could not be computed has no centre to move to.
    if (bounding_sphere.valid) frame_origin = bounding_sphere.center;
}

}  // namespace meshkernel
