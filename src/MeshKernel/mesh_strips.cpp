// Triangle strips and range grids of Mesh: building strips from faces, unpacking them, switching their
// encoding, and triangulating a range grid.
//
// Strips and grids come from scanner files, so every count and index in them is checked before use: a
// strip whose count runs past the list ends the list, a triangle or cell naming no vertex is skipped.
// Strip triangle t is (s[t], s[t+1], s[t+2]) for even t and (s[t+1], s[t], s[t+2]) for odd t, so every
// triangle keeps the orientation of the first.
#include <algorithm>
#include <cstddef>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/mesh_remove.h"

namespace meshkernel {
namespace {

// Calls visit(first index, count) for each strip of a count-prefixed list. Stops at a count that is
// negative or runs past the end and returns how many entries were well formed.
template <class Visit>
std::size_t forEachStrip(const std::vector<int>& strips, Visit visit) {
    std::size_t i = 0;
    while (i < strips.size()) {
        const int c = strips[i];
        if (c < 0 || std::size_t(c) > strips.size() - i - 1) break;
        visit(strips.data() + i + 1, std::size_t(c));
        i += std::size_t(c) + 1;
    }
    return i;
}

void reportMalformed(std::size_t wellFormed, std::size_t total) {
    if (wellFormed != total)
        error_printf("Triangle strips malformed: %lu of %lu entries ignored.\n",
                     (unsigned long)(total - wellFormed), (unsigned long)total);
}

int cornerOf(const Mesh::Face& f, int v) {
    return f[0] == v ? 0 : f[1] == v ? 1 : f[2] == v ? 2 : -1;
}

// Greedy strip growth over the across-edge map. The map is a cache that callers may have left behind
// from other faces, so every step checks that the next face really continues the strip with the
// strip's orientation before it is taken.
class StripBuilder {
public:
    explicit StripBuilder(const Mesh& m)
        : m_(m), nf_(int(m.faces.size())), counter_(m.faces.size(), 0), used_(m.faces.size(), 0) {}

    std::vector<int> build() {
        std::vector<int> stack;
        for (int f = 0; f < nf_; ++f) {
            // A face naming no vertex cannot be drawn; it joins no strip.
            if (!faceInRange(m_, m_.faces[f])) {
                used_[f] = 1;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (across(f, k) >= 0) ++counter_[f];
            if (counter_[f] == 1) stack.push_back(f);
        }
        std::vector<int> out;
        out.reserve(2 * m_.faces.size());
        int next = 0;
        for (;;) {
            int start = -1;
            while (start < 0 && !stack.empty()) {
                start = stack.back();
                stack.pop_back();
                if (used_[start]) start = -1;
            }
            if (start < 0) {
                while (next < nf_ && used_[next])
                    ++next;
                if (next >= nf_) break;
                start = next;
            }
            if (counter_[start] == 0) {
                // Nothing left to join: a strip of its own.
                const Mesh::Face& f = m_.faces[start];
                out.insert(out.end(), {f[0], f[1], f[2], -1});
                used_[start] = 1;
                continue;
            }
            emit(start, bestEdge(start), out, stack);
        }
        return out;
    }

private:
    int across(int f, int k) const {
        if (m_.across_edge.size() != m_.faces.size()) return -1;
        const int e = m_.across_edge[f][k];
        return inRange(e, m_.faces.size()) ? e : -1;
    }

    bool isFree(int f) const { return f >= 0 && !used_[f]; }

    // One face ahead: 0 no free face across edge k, 1 a dead end after it, 3 a face after it while the
    // face across has only that one way on, 2 otherwise.
    int score(int c, int k) const {
        const int x = across(c, k);
        if (!isFree(x)) return 0;
        const int p = cornerOf(m_.faces[x], m_.faces[c][(k + 1) % 3]);
        if (p < 0 || !isFree(across(x, p))) return 1;
        return counter_[x] == 2 ? 3 : 2;
    }

    int bestEdge(int c) const {
        int best = 0, bestScore = -1;
        for (int k = 0; k < 3; ++k) {
            const int s = score(c, k);
            if (s > bestScore) {
                best = k;
                bestScore = s;
            }
        }
        return best;
    }

    void take(int f, std::vector<int>& stack) {
        used_[f] = 1;
        for (int k = 0; k < 3; ++k) {
            const int n = across(f, k);
            if (n >= 0 && counter_[n] > 0 && --counter_[n] == 1) stack.push_back(n);
        }
    }

    // Emits the strip that starts with face c rotated to begin at corner k, then -1.
    void emit(int c, int k, std::vector<int>& out, std::vector<int>& stack) {
        const Mesh::Face& f = m_.faces[c];
        int a = f[k], b = f[(k + 1) % 3], cv = f[(k + 2) % 3];
        out.push_back(a);
        out.push_back(b);
        int cur = c, cornerA = k, dir = 1;
        for (;;) {
            out.push_back(cv);
            take(cur, stack);
            const int n = across(cur, cornerA);
            if (!isFree(n)) break;
            a = b;
            b = cv;
            // The next triangle holds a and b in the order the alternation needs; anything else is a
            // stale link and ends the strip.
            const Mesh::Face& g = m_.faces[n];
            int p = -1;
            for (int q = 0; q < 3 && p < 0; ++q)
                if (g[q] == a && g[(q - dir + 3) % 3] == b) p = q;
            if (p < 0) break;
            cv = g[(p + dir + 3) % 3];
            cur = n;
            cornerA = p;
            dir = -dir;
        }
        out.push_back(-1);
    }

    const Mesh& m_;
    const int nf_;
    std::vector<int> counter_;  // free faces across the edges
    std::vector<char> used_;
};

}  // namespace

void Mesh::buildTriangleStrips() {
    if (!tristrips.empty() || faces.empty()) return;
    verbose_printf("Building triangle strips... ");
    // A map of another face count was left from other faces and cannot be trusted.
    if (across_edge.size() != faces.size()) across_edge.clear();
    need_across_edge(false);
    tristrips = StripBuilder(*this).build();
    const long strips = long(std::count(tristrips.begin(), tristrips.end(), -1));
    convertStrips(0);
    verbose_printf("Done.\n  %d strips (Avg. length %.1f)\n", int(strips),
                   strips > 0 ? double(float(faces.size()) / float(strips)) : 0.0);
}

void Mesh::unpackTriangleStrips() {
    if (tristrips.empty() || !faces.empty()) return;
    verbose_printf("Unpacking triangle strips... ");
    std::size_t total = 0;
    const std::size_t wellFormed = forEachStrip(tristrips, [&](const int*, std::size_t c) {
        if (c > 2) total += c - 2;
    });
    faces.reserve(total);
    forEachStrip(tristrips, [&](const int* s, std::size_t c) {
        for (std::size_t t = 0; t + 2 < c; ++t) {
            const Face f = (t & 1) ? Face(s[t + 1], s[t], s[t + 2]) : Face(s[t], s[t + 1], s[t + 2]);
            if (faceInRange(*this, f)) faces.push_back(f);
        }
    });
    verbose_printf("Done.\n  %d triangles\n", int(faces.size()));
    reportMalformed(wellFormed, tristrips.size());
}

void Mesh::convertStrips(int mode) {
    if (tristrips.empty()) return;
    const bool terminated = tristrips.back() == -1;
    std::vector<int> out;
    out.reserve(tristrips.size());
    if (mode == 1) {
        if (terminated) return;
        const std::size_t wellFormed = forEachStrip(tristrips, [&](const int* s, std::size_t c) {
            out.insert(out.end(), s, s + c);
            out.push_back(-1);
        });
        reportMalformed(wellFormed, tristrips.size());
    } else if (mode == 0) {
        if (!terminated) return;
        std::size_t start = 0;
        for (std::size_t i = 0; i < tristrips.size(); ++i) {
            if (tristrips[i] != -1) continue;
            out.push_back(int(i - start));
            out.insert(out.end(), tristrips.begin() + long(start), tristrips.begin() + long(i));
            start = i + 1;
        }
    } else {
        return;
    }
    tristrips.swap(out);
}

void Mesh::triangulateGrid(bool removeLong) {
    verbose_printf("Triangulating... ");
    const long long w = range_grid_cols, h = range_grid_rows;
    // Both dimensions -1 (no grid) multiply to 1: only a grid whose cells fill its dimensions is read.
    const bool usable = gridFits(*this);
    if (!usable && !range_grid.empty())
        error_printf("Range grid of %lu cells does not match %d columns by %d rows.\n",
                     (unsigned long)range_grid.size(), range_grid_cols, range_grid_rows);
    std::size_t made = 0;
    if (usable) {
        // A sample at exactly the origin is the scanner's mark for "no return".
        for (int& cell : range_grid)
            if (!inRange(cell, vertices.size()) || vertices[cell] == point(0, 0, 0)) cell = -1;
        auto cell = [&](long long i, long long j) { return range_grid[std::size_t(i * w + j)]; };
        for (long long i = 0; i + 1 < h; ++i)
            for (long long j = 0; j + 1 < w; ++j) {
                const int valid = (cell(i, j) >= 0) + (cell(i, j + 1) >= 0) + (cell(i + 1, j) >= 0) +
                                  (cell(i + 1, j + 1) >= 0);
                if (valid == 3) made += 1;
                if (valid == 4) made += 2;
            }
        faces.reserve(faces.size() + made);
        for (long long i = 0; i + 1 < h; ++i)
            for (long long j = 0; j + 1 < w; ++j) {
                const int ll = cell(i, j), lr = cell(i, j + 1), ul = cell(i + 1, j), ur = cell(i + 1, j + 1);
                const int valid = (ll >= 0) + (lr >= 0) + (ul >= 0) + (ur >= 0);
                if (valid < 3) continue;
                if (valid == 4) {
                    // Split along the shorter diagonal, along lr-ul on a tie.
                    if (dist2(vertices[ul], vertices[lr]) > dist2(vertices[ll], vertices[ur])) {
                        faces.push_back({ll, lr, ur});
                        faces.push_back({ll, ur, ul});
                    } else {
                        faces.push_back({ll, lr, ul});
                        faces.push_back({lr, ur, ul});
                    }
                } else if (ur < 0) {
                    faces.push_back({ll, lr, ul});
                } else if (ul < 0) {
                    faces.push_back({ll, lr, ur});
                } else if (lr < 0) {
                    faces.push_back({ll, ur, ul});
                } else {
                    faces.push_back({lr, ur, ul});
                }
            }
    }
    verbose_printf("%lu faces.\n", (unsigned long)made);
    if (made > 0) {
        // Maps and areas of the faces before would be trusted by their need_ operations.
        std::vector<std::vector<int>>().swap(vertex_neighbors);
        std::vector<std::vector<int>>().swap(vertex_faces);
        std::vector<Face>().swap(across_edge);
        corner_areas.clear();
        point_areas.clear();
    }
    if (removeLong && !faces.empty()) removeLongGridFaces();
    verbose_printf("  ");
}

void Mesh::removeLongGridFaces() {
    const float l = medianEdgeLength();
    const float t = (4.0f * l) * (4.0f * l);
    BitList toRemove(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        if (!faceInRange(*this, f)) continue;
        const double a = dist2(vertices[f[0]], vertices[f[1]]);
        const double b = dist2(vertices[f[1]], vertices[f[2]]);
        const double c = dist2(vertices[f[2]], vertices[f[0]]);
        if (a < t && b < t && c < t) continue;
        const double m = std::min({a, b, c});
        // A long face with a zero-length edge is the limit of a sliver (q tends to at least 1).
        const double q = m > 0 ? (a + b + c - 2 * m) * (a + b + c - 2 * m) * m / (4 * a * b * c) : 1.0;
        if (!(q < 0.85)) toRemove.set(i);
    }
    erase_faces(this, toRemove);
}

}  // namespace meshkernel
