#include "catalogue/generator/edgesplit.h"

#include <array>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace catalogue_generator {
namespace {

using meshkernel::Mesh;
using meshkernel::point;

std::uint64_t edgeKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

struct Candidate {
    double length2;
    int a, b;  // a < b
};

// The longest edge on top; on equal length the lower pair, so the order never depends on hashing.
struct ShorterFirst {
    bool operator()(const Candidate& x, const Candidate& y) const {
        if (x.length2 != y.length2) return x.length2 < y.length2;
        if (x.a != y.a) return x.a > y.a;
        return x.b > y.b;
    }
};

using Queue = std::priority_queue<Candidate, std::vector<Candidate>, ShorterFirst>;

class Splitter {
public:
    explicit Splitter(Mesh& mesh) : mesh_(mesh) {}

    // False when an edge has more than two faces.
    bool index() {
        edges_.reserve(mesh_.faces.size() * 2);
        for (int f = 0; f < int(mesh_.faces.size()); ++f)
            for (int k = 0; k < 3; ++k)
                if (!attach(mesh_.faces[f][k], mesh_.faces[f][(k + 1) % 3], f)) return false;
        for (const auto& [key, faces] : edges_)
            push(int(key >> 32), int(key & 0xffffffffu));
        return true;
    }

    bool hasBorder() const { return !border_.empty(); }

    // Splits the longest edge of the kind; false when there is none.
    bool splitLongest(bool border) {
        Queue& queue = border ? border_ : interior_;
        while (!queue.empty()) {
            const Candidate c = queue.top();
            queue.pop();
            // Vertices never move, so a queued edge is still valid exactly when it still exists.
            if (edges_.count(edgeKey(c.a, c.b))) {
                split(c.a, c.b);
                return true;
            }
        }
        return false;
    }

private:
    Mesh& mesh_;
    std::unordered_map<std::uint64_t, std::array<int, 2>> edges_;
    Queue border_, interior_;

    bool attach(int a, int b, int face) {
        auto [it, added] = edges_.try_emplace(edgeKey(a, b), std::array<int, 2>{face, -1});
        if (added) return true;
        if (it->second[1] >= 0) return false;
        it->second[1] = face;
        return true;
    }

    void replace(int a, int b, int from, int to) {
        std::array<int, 2>& faces = edges_.at(edgeKey(a, b));
        faces[faces[0] == from ? 0 : 1] = to;
    }

    void push(int a, int b) {
        if (a > b) std::swap(a, b);
        const bool border = edges_.at(edgeKey(a, b))[1] < 0;
        const point d = mesh_.vertices[std::size_t(b)] - mesh_.vertices[std::size_t(a)];
        const double length2 = double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2];
        (border ? border_ : interior_).push({length2, a, b});
    }

    // Face (u, v, w) with the split edge u-v in its own order becomes (u, m, w) in place plus (m, v, w)
    // appended; both keep the face's winding.
    void split(int a, int b) {
        const std::array<int, 2> faces = edges_.at(edgeKey(a, b));
        edges_.erase(edgeKey(a, b));
        const int m = int(mesh_.vertices.size());
        mesh_.vertices.push_back((mesh_.vertices[std::size_t(a)] + mesh_.vertices[std::size_t(b)]) * 0.5f);
        std::vector<int> opposite;
        for (int f : faces) {
            if (f < 0) continue;
            Mesh::Face& face = mesh_.faces[std::size_t(f)];
            int k = 0;
            while (!((face[k] == a && face[(k + 1) % 3] == b) || (face[k] == b && face[(k + 1) % 3] == a)))
                ++k;
            const int u = face[k], v = face[(k + 1) % 3], w = face[(k + 2) % 3];
            const int g = int(mesh_.faces.size());
            face = Mesh::Face(u, m, w);
            mesh_.faces.emplace_back(m, v, w);
            replace(v, w, f, g);
            edges_[edgeKey(m, w)] = {f, g};
            attach(u, m, f);
            attach(m, v, g);
            opposite.push_back(w);
        }
        push(a, m);
        push(m, b);
        for (int w : opposite)
            push(m, w);
    }
};

}  // namespace

bool splitToCounts(Mesh& mesh, int vertices, int faces, std::string* why) {
    const long long addVertices = vertices - (long long)mesh.vertices.size();
    const long long addFaces = faces - (long long)mesh.faces.size();
    // b border and i interior splits: b + i vertices, b + 2i faces.
    const long long interior = addFaces - addVertices, border = 2 * addVertices - addFaces;
    if (addVertices < 0 || interior < 0 || border < 0) {
        *why = "counts " + std::to_string(vertices) + "/" + std::to_string(faces) +
               " cannot be reached from " + std::to_string(mesh.vertices.size()) + "/" +
               std::to_string(mesh.faces.size());
        return false;
    }
    Mesh work = mesh;
    Splitter splitter(work);
    if (!splitter.index()) {
        *why = "an edge has more than two faces";
        return false;
    }
    if (border > 0 && !splitter.hasBorder()) {
        *why = "border splits asked of a closed mesh";
        return false;
    }
    for (long long s = 0; s < border; ++s)
        splitter.splitLongest(true);
    for (long long s = 0; s < interior; ++s)
        if (!splitter.splitLongest(false)) {
            *why = "no interior edge to split";
            return false;
        }
    mesh = std::move(work);
    return true;
}

}  // namespace catalogue_generator
