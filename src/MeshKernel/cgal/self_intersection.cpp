// The self-intersection test of an operand; see surface_mesh.h.
//
// The answer is CGAL's does_self_intersect's: a face without area, or two faces whose closed boxes meet
// and which CGAL's pair test finds to meet beyond the corners and edge they share. Only the way there
// is cheaper. The boxes are in floats, which hold the corners exactly, and carry the face's index; the
// pairs whose boxes meet come from a uniform grid (FaceGrid), or from CGAL's box scan where a grid would
// be too crowded, and a pair's corners are read from the record rather than by walking halfedges.
// Before CGAL's pair test, which builds triangles and segments and decides in interval arithmetic,
// exact tests settle the pairs that cannot meet:
//   - no shared corner: the corners of one face lie strictly on one side of the other's plane;
//   - one shared corner: for each face, the edge opposite that corner misses the other face (all CGAL's
//     test asks there), because its box misses the face's, or it lies strictly on one side of that
//     face's plane, or, not lying in the plane, its line passes two edges of the face on opposite sides;
//   - a shared edge: the fourth corner is off the plane of the first face, where CGAL's test answers
//     no without looking further.
// Box and orientation tests are exact, so no pair that does meet is settled; everything else goes to CGAL's
// pair test. The orientations run CGAL's own semi-static filter inline, each face's share of it (its
// plane) computed once, and only what the filter leaves open goes to CGAL's exact orientation.
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "MeshKernel/cgal/radix_order.h"
#include "MeshKernel/cgal/surface_mesh.h"

namespace corkkit {

namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

struct FaceBox {
    float lo[3], hi[3];
    std::uint32_t face;
};

// The box scan's view of a FaceBox; the face index is the box's identity.
struct FaceBoxTraits {
    using Box_parameter = const FaceBox&;
    using NT = float;
    using ID = std::uint32_t;
    static float min_coord(const FaceBox& b, int d) { return b.lo[d]; }
    static float max_coord(const FaceBox& b, int d) { return b.hi[d]; }
    static std::uint32_t id(const FaceBox& b) { return b.face; }
    static int dimension() { return 3; }
};

// CGAL's orientation of s to the plane through p, q and r. Its own semi-static filter, inline here with
// the same determinant and error bound, settles nearly every call without the call's overhead; what
// the filter cannot settle goes to CGAL.
CGAL::Orientation orientation(const Point& p, const Point& q, const Point& r, const Point& s) {
    const double pqx = q.x() - p.x(), pqy = q.y() - p.y(), pqz = q.z() - p.z();
    const double prx = r.x() - p.x(), pry = r.y() - p.y(), prz = r.z() - p.z();
    const double psx = s.x() - p.x(), psy = s.y() - p.y(), psz = s.z() - p.z();
    const double maxx = std::max({std::fabs(pqx), std::fabs(prx), std::fabs(psx)});
    const double maxy = std::max({std::fabs(pqy), std::fabs(pry), std::fabs(psy)});
    const double maxz = std::max({std::fabs(pqz), std::fabs(prz), std::fabs(psz)});
    // Outside these magnitudes the bound could underflow or the determinant overflow.
    if (std::min({maxx, maxy, maxz}) >= 1e-97 && std::max({maxx, maxy, maxz}) < 1e102) {
        const double det = CGAL::determinant(pqx, pqy, pqz, prx, pry, prz, psx, psy, psz);
        const double eps = 5.1107127829973299e-15 * maxx * maxy * maxz;
        if (det > eps) return CGAL::POSITIVE;
        if (det < -eps) return CGAL::NEGATIVE;
    }
    return CGAL::orientation(p, q, r, s);
}

// A face's plane as that filter sees it. With corners p, q, r and a fourth point s, the filter's
// determinant of the transposed matrix [q-p r-p s-p] is m01 (s-p)z - m02 (s-p)y + m12 (s-p)x, its
// minors m01, m02, m12 depending on the face alone, and so does the bound but for a factor max|s-p|.
// The transposed matrix has the same determinant and is bounded by the same rule, its columns' largest
// magnitudes being max|q-p|, max|r-p| and max|s-p|.
struct FacePlane {
    double px, py, pz, m01, m02, m12;
    double bound;  // negative where the filter cannot be used
};

FacePlane facePlane(const Point& p, const Point& q, const Point& r) {
    const double pqx = q.x() - p.x(), pqy = q.y() - p.y(), pqz = q.z() - p.z();
    const double prx = r.x() - p.x(), pry = r.y() - p.y(), prz = r.z() - p.z();
    const double mq = std::max(std::max(std::fabs(pqx), std::fabs(pqy)), std::fabs(pqz));
    const double mr = std::max(std::max(std::fabs(prx), std::fabs(pry)), std::fabs(prz));
    FacePlane f{p.x(), p.y(), p.z(), pqx * pry - pqy * prx, pqx * prz - pqz * prx, pqy * prz - pqz * pry, -1};
    if (std::min(mq, mr) >= 1e-97 && std::max(mq, mr) < 1e102) f.bound = 5.1107127829973299e-15 * mq * mr;
    return f;
}

// CGAL's exact orientation of s to the plane through t's corners, kept out of line: the filter below
// settles nearly every call.
[[gnu::noinline]] CGAL::Orientation exactSide(const Point* points, const std::uint32_t* t, const Point& s) {
    return CGAL::orientation(points[t[0]], points[t[1]], points[t[2]], s);
}

// orientation(t's corners, s), with f the plane of face t.
[[gnu::always_inline]] inline CGAL::Orientation side(const FacePlane& f, const Point* points,
                                                     const std::uint32_t* t, const Point& s) {
    const double psx = s.x() - f.px, psy = s.y() - f.py, psz = s.z() - f.pz;
    const double ms = std::max(std::max(std::fabs(psx), std::fabs(psy)), std::fabs(psz));
    if (f.bound >= 0 && ms >= 1e-97 && ms < 1e102) {
        const double det = f.m01 * psz - f.m02 * psy + f.m12 * psx;
        const double eps = f.bound * ms;
        if (det > eps) return CGAL::POSITIVE;
        if (det < -eps) return CGAL::NEGATIVE;
    }
    return exactSide(points, t, s);
}

bool oneSide(CGAL::Orientation a, CGAL::Orientation b) {
    return a == b && a != CGAL::COPLANAR;
}

// A face as the pair test reads it: its plane and its corners, side by side.
struct Face {
    FacePlane plane;
    std::uint32_t corner[3];
    float lo[3], hi[3];  // its box, as FaceBox
};

class PairTest {
public:
    PairTest(const std::vector<Face>& faces, const SurfaceMesh& mesh)
        : faces_(faces.data()), points_(mesh.points().data()), mesh_(mesh), vpm_(mesh.points()), kernel_() {}

    // Whether faces f and g meet beyond what they share, as CGAL's pair test answers.
    bool operator()(std::uint32_t f, std::uint32_t g) const {
        const Face &ff = faces_[f], &gf = faces_[g];
        const std::uint32_t* a = ff.corner;
        const std::uint32_t* b = gf.corner;
        // Bit j set where corner j of g is one of f's.
        const unsigned inF = unsigned((b[0] == a[0]) | (b[0] == a[1]) | (b[0] == a[2])) |
                             unsigned((b[1] == a[0]) | (b[1] == a[1]) | (b[1] == a[2])) << 1 |
                             unsigned((b[2] == a[0]) | (b[2] == a[1]) | (b[2] == a[2])) << 2;
        if (inF == 0) {
            if (beyondPlane(ff, b) || beyondPlane(gf, a)) return false;
        } else if ((inF & (inF - 1)) == 0) {
            // One shared corner, b[jb] = a[ia].
            const int jb = std::countr_zero(inF);
            const int ia = a[0] == b[jb] ? 0 : a[1] == b[jb] ? 1 : 2;
            if (missesTriangle(ff, b[(jb + 1) % 3], b[(jb + 2) % 3]) &&
                missesTriangle(gf, a[(ia + 1) % 3], a[(ia + 2) % 3]))
                return false;
        } else if (inF != 7) {
            // A shared edge: the corner of g that f lacks.
            const int apex = std::countr_zero(~inF & 7u);
            if (side(ff.plane, points_, a, points_[b[apex]]) != CGAL::COPLANAR) return false;
        }
        return PMP::internal::do_faces_intersect<Kernel>(
            mesh_.halfedge(FaceIndex(f)), mesh_.halfedge(FaceIndex(g)), mesh_, vpm_,
            kernel_.construct_segment_3_object(), kernel_.construct_triangle_3_object(),
            kernel_.do_intersect_3_object());
    }

private:
    // Whether segment de surely misses face t: their boxes do not meet, or it lies strictly on one side
    // of t's plane, or, not lying in that plane, its line passes two edges of t on opposite sides (a line
    // crossing the plane meets the closed triangle exactly when it passes no two edges on opposite
    // sides).
    bool missesTriangle(const Face& t, std::uint32_t d, std::uint32_t e) const {
        const Point &pd = points_[d], &pe = points_[e];
        if (std::min(pd.x(), pe.x()) > t.hi[0] || std::max(pd.x(), pe.x()) < t.lo[0] ||
            std::min(pd.y(), pe.y()) > t.hi[1] || std::max(pd.y(), pe.y()) < t.lo[1] ||
            std::min(pd.z(), pe.z()) > t.hi[2] || std::max(pd.z(), pe.z()) < t.lo[2])
            return true;
        const CGAL::Orientation od = side(t.plane, points_, t.corner, pd);
        const CGAL::Orientation oe = side(t.plane, points_, t.corner, pe);
        if (oneSide(od, oe)) return true;
        if (od == CGAL::COPLANAR && oe == CGAL::COPLANAR) return false;
        const Point &t0 = points_[t.corner[0]], &t1 = points_[t.corner[1]], &t2 = points_[t.corner[2]];
        const CGAL::Orientation s0 = orientation(pd, pe, t0, t1);
        const CGAL::Orientation s1 = orientation(pd, pe, t1, t2);
        const CGAL::Orientation s2 = orientation(pd, pe, t2, t0);
        return int(s0) * int(s1) < 0 || int(s1) * int(s2) < 0 || int(s2) * int(s0) < 0;
    }
    // Whether the corners q all lie strictly on one side of the plane of face p.
    bool beyondPlane(const Face& p, const std::uint32_t* q) const {
        const CGAL::Orientation o = side(p.plane, points_, p.corner, points_[q[0]]);
        return o != CGAL::COPLANAR && side(p.plane, points_, p.corner, points_[q[1]]) == o &&
               side(p.plane, points_, p.corner, points_[q[2]]) == o;
    }

    // Read through pointers: the pair scan names only faces and corners of the mesh.
    const Face* faces_;
    const Point* points_;
    const SurfaceMesh& mesh_;
    const SurfaceMesh::Property_map<VertexIndex, Point> vpm_;
    const Kernel kernel_;
};

// Whether two closed boxes that meet along x meet.
bool boxesMeetInYZ(const FaceBox& a, const FaceBox& b) {
    for (int d = 1; d < 3; ++d)
        if (a.lo[d] > b.hi[d] || b.lo[d] > a.hi[d]) return false;
    return true;
}

// The pairs of faces whose boxes meet, found through a uniform grid: each box is entered in every cell it
// overlaps, and a pair is tested only in the cell holding the low corner of the two boxes' common part,
// which both boxes overlap (the cell of a coordinate grows with it). So every such pair is tested exactly
// once, and no other pair. A grid that would hold many times the faces, as a few huge faces or a dense
// cluster would make it, is not built: build() says so, and the caller scans the boxes instead.
class FaceGrid {
public:
    bool build(const std::vector<FaceBox>& boxes) {
        const std::size_t n = boxes.size();
        if (n == 0) return false;
        double lo[3], hi[3], mean = 0;
        for (int d = 0; d < 3; ++d) {
            lo[d] = boxes[0].lo[d];
            hi[d] = boxes[0].hi[d];
        }
        for (const FaceBox& b : boxes) {
            double size = 0;
            for (int d = 0; d < 3; ++d) {
                lo[d] = std::min(lo[d], double(b.lo[d]));
                hi[d] = std::max(hi[d], double(b.hi[d]));
                size = std::max(size, double(b.hi[d]) - double(b.lo[d]));
            }
            mean += size;
        }
        // Cells about twice a typical box, no more of them than a few per face.
        double cell = 2 * mean / double(n);
        const double maxCells = 4.0 * double(n) + 64;
        for (;;) {
            double cells = 1;
            for (int d = 0; d < 3; ++d)
                cells *= cell > 0 ? std::floor((hi[d] - lo[d]) / cell) + 1 : 1;
            if (cell > 0 && cells <= maxCells) break;
            cell = cell > 0 ? cell * 1.25 * std::cbrt(cells / maxCells) : 1;
        }
        for (int d = 0; d < 3; ++d) {
            origin_[d] = lo[d];
            count_[d] = std::uint32_t(std::floor((hi[d] - lo[d]) / cell)) + 1;
        }
        scale_ = 1 / cell;

        // A counting sort of the (cell, face) entries, refused when there are too many entries or pairs.
        const std::size_t cells = std::size_t(count_[0]) * count_[1] * count_[2];
        start_.assign(cells + 1, 0);
        std::size_t entries = 0;
        const std::size_t maxEntries = 16 * n + 1024;
        std::vector<Span> spans(n);
        for (std::size_t f = 0; f < n; ++f) {
            spans[f] = spanOf(boxes[f]);
            entries += forCells(spans[f], [&](std::size_t c, std::uint32_t) { ++start_[c + 1]; });
            if (entries > maxEntries) return false;
        }
        double pairs = 0;
        for (std::size_t c = 1; c <= cells; ++c)
            pairs += 0.5 * double(start_[c]) * double(start_[c]);
        if (pairs > 64.0 * double(n) + 1e6) return false;
        for (std::size_t c = 0; c < cells; ++c)
            start_[c + 1] += start_[c];
        entries_.resize(entries);
        // Entered by their low x, each cell's boxes are in that order, which lets the pair scan stop early.
        std::vector<std::uint32_t> byX = identityOrder(std::uint32_t(n));
        radixOrder(byX, 32, [&](std::uint32_t f) { return orderKey(boxes[f].lo[0]); });
        std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
        for (const std::uint32_t f : byX)
            forCells(spans[f], [&](std::size_t c, std::uint32_t low) {
                entries_[fill[c]++] = {boxes[f], low};
            });
        return true;
    }

    std::size_t cells() const { return start_.size() - 1; }

    // Calls meet(f, g) for each pair tested in cells [from, to); stops at the first true.
    template <class Meet>
    bool anyPair(std::size_t from, std::size_t to, Meet meet) const {
        const std::uint32_t* start = start_.data();
        for (std::size_t c = from; c < to; ++c) {
            const Entry* e = entries_.data() + start[c];
            const std::uint32_t n = start[c + 1] - start[c];
            for (std::uint32_t i = 0; i + 1 < n; ++i)
                // In order of low x, the boxes after e[i] meet it along x until one starts beyond it.
                for (std::uint32_t j = i + 1; j < n && e[j].box.lo[0] <= e[i].box.hi[0]; ++j)
                    // Both boxes overlap this cell, so it holds the low corner of their common part
                    // exactly when, along each axis, one of them starts in it.
                    if ((e[i].low | e[j].low) == 7 && boxesMeetInYZ(e[i].box, e[j].box) &&
                        meet(e[i].box.face, e[j].box.face))
                        return true;
        }
        return false;
    }

private:
    // No coordinate lies below the origin, so truncation is the floor.
    std::uint32_t cellOf(float x, int d) const {
        const double k = (double(x) - origin_[d]) * scale_;
        return !(k > 0) ? 0 : k >= double(count_[d] - 1) ? count_[d] - 1 : std::uint32_t(k);
    }
    // The cells a box overlaps along each axis, from and to.
    struct Span {
        std::uint32_t from[3], to[3];
    };
    Span spanOf(const FaceBox& b) const {
        Span span;
        for (int d = 0; d < 3; ++d) {
            span.from[d] = cellOf(b.lo[d], d);
            span.to[d] = cellOf(b.hi[d], d);
        }
        return span;
    }
    // Calls enter(cell, low) for each cell of the span, bit d of low set where the box starts in
    // the cell along axis d; returns how many cells.
    template <class Enter>
    std::size_t forCells(const Span& span, Enter enter) const {
        const std::uint32_t *from = span.from, *to = span.to;
        for (std::uint32_t z = from[2]; z <= to[2]; ++z)
            for (std::uint32_t y = from[1]; y <= to[1]; ++y)
                for (std::uint32_t x = from[0]; x <= to[0]; ++x)
                    enter((std::size_t(z) * count_[1] + y) * count_[0] + x,
                          std::uint32_t(x == from[0]) | std::uint32_t(y == from[1]) << 1 |
                              std::uint32_t(z == from[2]) << 2);
        return std::size_t(to[0] - from[0] + 1) * (to[1] - from[1] + 1) * (to[2] - from[2] + 1);
    }

    double origin_[3] = {0, 0, 0};
    double scale_ = 1;
    std::uint32_t count_[3] = {1, 1, 1};
    std::vector<std::uint32_t> start_;
    // The boxes by cell, each with its starts (see forCells): copies, read in order.
    struct Entry {
        FaceBox box;
        std::uint32_t low;
    };
    std::vector<Entry> entries_;
};

// Runs job(k) for every k below count in tasks of their own and waits for them all; then rethrows what
// the first job to fail threw. A group rather than a wait: a task the caller runs beside this test (the
// volume test) is not waited for here.
template <class Job>
void inTasks(std::size_t count, Job job) {
    std::exception_ptr thrown;
#pragma omp taskgroup
    for (std::size_t k = 0; k < count; ++k) {
#pragma omp task default(shared) firstprivate(k)
        try {
            job(k);
        } catch (...) {
#pragma omp critical(corkkit_self_intersection)
            if (!thrown) thrown = std::current_exception();
        }
    }
    if (thrown) std::rethrow_exception(thrown);
}

}  // namespace

bool selfIntersects(const CorkMeshRecord& record, const SurfaceMesh& mesh) {
    // The box scan keeps the largest float as its own bound; a corner there goes to CGAL's own test.
    for (const float c : record.vertices)
        if (!(std::fabs(c) < std::numeric_limits<float>::max())) return PMP::does_self_intersect(mesh);

    std::vector<FaceBox> boxes(record.triangleCount);
    std::vector<Face> faces(record.triangleCount);
    for (std::uint32_t f = 0; f < record.triangleCount; ++f) {
        const std::uint32_t* t = &record.triangles[3 * std::size_t(f)];
        const float* c[3] = {&record.vertices[3 * std::size_t(t[0])], &record.vertices[3 * std::size_t(t[1])],
                             &record.vertices[3 * std::size_t(t[2])]};
        const Point p(c[0][0], c[0][1], c[0][2]), q(c[1][0], c[1][1], c[1][2]), r(c[2][0], c[2][1], c[2][2]);
        if (CGAL::collinear(p, q, r)) return true;
        faces[f].plane = facePlane(p, q, r);
        std::copy_n(t, 3, faces[f].corner);
        FaceBox& b = boxes[f];
        b.face = f;
        for (int d = 0; d < 3; ++d) {
            b.lo[d] = faces[f].lo[d] = std::min({c[0][d], c[1][d], c[2][d]});
            b.hi[d] = faces[f].hi[d] = std::max({c[0][d], c[1][d], c[2][d]});
        }
    }

    const PairTest meet(faces, mesh);
    const bool spread = omp_get_max_threads() >= 3 && boxes.size() >= 4096;
    std::atomic<bool> found(false);
    FaceGrid grid;
    if (grid.build(boxes)) {
        if (!spread) return grid.anyPair(0, grid.cells(), meet);
        // Ranges of cells in tasks of their own; the first pair found stops them all.
        constexpr std::size_t kParts = 16;
        const std::size_t cells = grid.cells();
        inTasks(kParts, [&](std::size_t k) {
            grid.anyPair(cells * k / kParts, cells * (k + 1) / kParts, [&](std::uint32_t f, std::uint32_t g) {
                if (found.load(std::memory_order_relaxed)) return true;
                if (!meet(f, g)) return false;
                found = true;
                return true;
            });
        });
        return found;
    }

    // Else CGAL's box scan finds the pairs.
    struct Stop {};
    const auto callback = [&](const FaceBox& b, const FaceBox& c) {
        if (found.load(std::memory_order_relaxed)) throw Stop();
        if (meet(b.face, c.face)) {
            found = true;
            throw Stop();
        }
    };
    // The cutoff of does_self_intersect's scan.
    constexpr std::ptrdiff_t kCutoff = 2000;
    using CGAL::Box_intersection_d::BIPARTITE;
    using CGAL::Box_intersection_d::CLOSED;

    // With few threads or faces there is nothing to spread: one scan over all pairs.
    if (!spread) {
        try {
            CGAL::box_self_intersection_d<CGAL::Sequential_tag>(boxes.begin(), boxes.end(), callback,
                                                                FaceBoxTraits(), kCutoff, CLOSED);
        } catch (const Stop&) {
        }
        return found;
    }

    // Else the faces are cut into index ranges, and each range is tested against itself and against
    // every later one in a task of its own, which together are all the pairs.
    constexpr std::size_t kRanges = 4;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < kRanges; ++i)
        for (std::size_t j = i; j < kRanges; ++j)
            ranges.emplace_back(i, j);
    const std::size_t n = boxes.size();
    inTasks(ranges.size(), [&](std::size_t k) {
        const auto [i, j] = ranges[k];
        // The box scans reorder their ranges, so each task works on copies.
        std::vector<FaceBox> one(boxes.begin() + std::ptrdiff_t(n * i / kRanges),
                                 boxes.begin() + std::ptrdiff_t(n * (i + 1) / kRanges));
        std::vector<FaceBox> other;
        if (i != j)
            other.assign(boxes.begin() + std::ptrdiff_t(n * j / kRanges),
                         boxes.begin() + std::ptrdiff_t(n * (j + 1) / kRanges));
        try {
            if (found) return;
            if (i == j)
                CGAL::box_self_intersection_d<CGAL::Sequential_tag>(one.begin(), one.end(), callback,
                                                                    FaceBoxTraits(), kCutoff, CLOSED);
            else
                CGAL::box_intersection_d<CGAL::Sequential_tag>(one.begin(), one.end(), other.begin(),
                                                               other.end(), callback, FaceBoxTraits(),
                                                               kCutoff, CLOSED, BIPARTITE);
        } catch (const Stop&) {
        }
    });
    return found;
}

}  // namespace corkkit
