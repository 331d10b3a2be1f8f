#include "Commands/brushselection.h"

#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

using meshkernel::BitList;
using meshkernel::Mesh;
using meshkernel::point;

BrushSelection::Outcome BrushSelection::apply(Mesh& mesh, const meshkernel::KDtree& tree, const point& p,
                                              bool select) {
    // A radius of 0 would ask the tree for its default range, far more than a brush.
    if (!(radius2_ > 0.0f) || mesh.vertices.empty()) return Outcome::NoVertex;
    const int seed = tree.nearest_index(p.data(), radius2_);
    if (seed < 0 || std::size_t(seed) >= mesh.vertices.size()) return Outcome::NoVertex;
    if (seed == lastSeed_) return Outcome::SameSeed;
    lastSeed_ = seed;
    if (!fill(mesh, seed, p, select)) return Outcome::Unchanged;
    markFacesOfMarkedVertices(mesh);
    return Outcome::Changed;
}

// Depth first from the seed through the mesh edges, taking only neighbours inside the sphere: parts of
// the mesh inside the sphere that the sphere does not join to the seed stay as they are. The seed itself
// is taken whatever its distance (it lies within the radius anyway).
bool BrushSelection::fill(Mesh& mesh, int seed, const point& p, bool select) {
    const std::size_t n = mesh.vertices.size();
    // Neighbour lists of another vertex count describe an older mesh.
    mesh.need_vertex_neighbors(mesh.vertex_neighbors.size() != n);
    mesh.fitVertexSelection();
    if (stamps_.size() != n) {
        stamps_.assign(n, 0);
        generation_ = 0;
    }
    if (++generation_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        generation_ = 1;
    }
    BitList& bits = mesh.vertex_selection;
    bool changed = false;
    stack_.clear();
    stack_.push_back(seed);
    while (!stack_.empty()) {
        const int v = stack_.back();
        stack_.pop_back();
        if (stamps_[std::size_t(v)] == generation_) continue;
        stamps_[std::size_t(v)] = generation_;
        if (bits.test(std::size_t(v)) != select) {
            changed = true;
            bits.set(std::size_t(v), select);
        }
        if (std::size_t(v) >= mesh.vertex_neighbors.size()) continue;
        for (int w : mesh.vertex_neighbors[std::size_t(v)]) {
            if (w < 0 || std::size_t(w) >= n || stamps_[std::size_t(w)] == generation_) continue;
            if (meshkernel::dist2(p, mesh.vertices[std::size_t(w)]) <= radius2_) stack_.push_back(w);
        }
    }
    return changed;
}

float brushRadius(float sphereRadius, int sliderValue) {
    return sphereRadius * float(sliderValue) / 4000.0f;
}

QString brushRadiusText(float radius) {
    return QStringLiteral("%1mm").arg(double(radius), 0, 'f', 2);
}

QString brushToolTip(int sliderValue, float radius) {
    return QStringLiteral("%1% - ").arg(double(sliderValue) / 10.0, 0, 'f', 0) + brushRadiusText(radius);
}

bool brushSelects(Qt::KeyboardModifiers modifiers, bool threeButtons) {
    return !modifiers.testFlag(threeButtons ? Qt::ControlModifier : Qt::ShiftModifier);
}

void markFacesOfMarkedVertices(Mesh& mesh, int threads) {
    mesh.fitVertexSelection();
    const BitList& marked = mesh.vertex_selection;
    writeBitsByWords(
        mesh.face_selection, mesh.faces.size(),
        [&](std::size_t f) {
            const Mesh::Face& face = mesh.faces[f];
            return marked.test(std::size_t(face[0])) && marked.test(std::size_t(face[1])) &&
                   marked.test(std::size_t(face[2]));
        },
        threads);
}

bool hasSelectedFace(const Mesh& mesh) {
    return mesh.face_selection.count() > 0;
}
