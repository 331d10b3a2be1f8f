/*
 * Cuts the selected faces of a mesh into patch meshes of their own, and marks vertices of a mesh
 * from such a patch. The selection is cloned and split into components, each component has its
 * small holes filled, and the components are then merged, either by the side their barycentre lies
 * on or all together. Raw component pointers travel along that path and end in the merge. The
 * marking step is independent of it and needs only a search tree over the working vertices.
 */
#include "builders/bandelements.h"

#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/BitList.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"

namespace bands {

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The index wraps at the end, so the closing edge from the last vertex back to the first counts
// too. An empty loop gives 0.
float loopLength(const Mesh& mesh, const std::vector<int>& loop) {
    float length = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i)
        length += meshkernel::dist(mesh.vertices[std::size_t(loop[i])],
                                   mesh.vertices[std::size_t(loop[(i + 1) % loop.size()])]);
    return length;
}

// The small holes of one component; its longest border loop is the patch's edge, not a hole.
void fillSmallHoles(Mesh& component) {
    meshkernel::HoleFiller filler(&component);
    const int count = filler.holeCount();
    // With a single loop that loop is the outer border, and with none the component is closed, so
    // there is nothing to fill.
    if (count < 2) return;
    int outer = 0;
    // Starting below zero lets the first loop win even at length 0. Equal lengths keep the lower
    // index.
    float outerLength = -1.0f;
    std::vector<int> loop;
    for (int i = 0; i < count; ++i) {
        filler.holeVertices(i, loop);
        const float length = loopLength(component, loop);
        if (length > outerLength) {
            outerLength = length;
            outer = i;
        }
    }
    meshkernel::BitList small(static_cast<std::size_t>(count));
    bool any = false;
    // The outer border is chosen by length, the small holes by vertex count. With loops of 40, 8
    // and 12 vertices, the first being the longest, only index 1 is set. Filling waits until the
    // loop is done, so the hole indices are all read from the unchanged mesh.
    for (int i = 0; i < count; ++i)
        if (i != outer && filler.holeSize(i) <= kMaxFilledHole) {
            small.set(std::size_t(i));
            any = true;
        }
    if (any) filler.fillHoles(small, false, true);
}

std::unique_ptr<Mesh> merged(std::vector<Mesh*>& parts) {
    if (parts.empty()) return nullptr;
    auto mesh = std::make_unique<Mesh>();
    meshkernel::appendMeshes(mesh.get(), parts, true);
    // The caller's list comes back empty, so no pointer to a merged part stays behind in it.
    parts.clear();
    mesh->need_vertex_faces();
    return mesh;
}

// The selected faces by edge-connected component, each with its small holes closed; the caller owns them.
std::vector<Mesh*> selectedComponents(const Mesh& working) {
    std::unique_ptr<Mesh> selected(Tools3D::cloneSelection(&working));
    if (selected->faces.empty()) return {};
    std::vector<Mesh*> components = Tools3D::splitConnectedComponents(selected.get());
    for (Mesh* component : components)
        fillSmallHoles(*component);
    return components;
}

}  // namespace

AreaSides selectedAreaBySide(const Mesh& working) {
    std::vector<Mesh*> left, right;
    // Each component goes to exactly one list, and a barycentre at exactly x = 0 goes left.
    for (Mesh* component : selectedComponents(working))
        (component->barycenter()[0] > 0.0f ? right : left).push_back(component);
    AreaSides sides;
    sides.left = merged(left);
    sides.right = merged(right);
    return sides;
}

std::unique_ptr<Mesh> selectedArea(const Mesh& working) {
    std::vector<Mesh*> components = selectedComponents(working);
    return merged(components);
}

int markNearestVertices(Mesh& working, const meshkernel::KDtree& tree, const Mesh& area, bool mark) {
    // The selection must have a bit for each vertex before bits are set by index below.
    working.fitVertexSelection();
    int found = 0;
    for (const point& p : area.vertices) {
        const int v = tree.nearest_index(p.data(), kMatchDistance2);
        // A negative index means no vertex within range. The upper test keeps an index from a tree
        // that does not match the mesh out of the bit list.
        if (v < 0 || std::size_t(v) >= working.vertices.size()) continue;
        working.vertex_selection.set(std::size_t(v), mark);
        // Counts area vertices, not distinct marks: two that share a nearest working vertex count
        // as 2.
        ++found;
    }
    return found;
}

}  // namespace bands
