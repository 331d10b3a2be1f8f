// Cleaning, welding and the manifold test.
//
// A vertex is fit for the design tools when its unpaired half-edges form at most one border through it
// (boundary count 0 or 2) and its faces form one fan (one edge-connected piece around it). The fans are
// found by flood-filling the vertex's own face list with `flags` as one mark per face: kOutsideList for
// faces not under test, 0 for faces of the list not reached yet, 1 for reached ones.
#include "cleaner.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "index_checks.h"
#include "messages.h"
#include "selection.h"

namespace meshkernel {
namespace {

constexpr std::uint32_t kOutsideList = std::numeric_limits<std::uint32_t>::max();

std::vector<int> boundaryCounts(const Mesh& m) {
    std::vector<int> counts(m.vertices.size(), 0);
    const std::unique_ptr<HalfEdgeSet> unpaired = unpairedHalfEdges(m);
    for (const HalfEdge& e : *unpaired) {
        ++counts[e.from];
        ++counts[e.to];
    }
    return counts;
}

bool regularBoundaryCount(int count) {
    return count == 0 || count == 2;
}

// Fresh vertex_faces and across_edge for the current faces, and every face marked as not under test.
void prepareFanTest(Mesh& m) {
    // A forced build of across_edge completes the entries already there; links left from other faces
    // would join fans that do not touch.
    m.across_edge.clear();
    m.need_vertex_faces(true);
    m.need_across_edge(true);
    m.flags.assign(m.faces.size(), kOutsideList);
}

void dropFanTestData(Mesh& m) {
    std::vector<std::uint32_t>().swap(m.flags);
    std::vector<std::vector<int>>().swap(m.vertex_faces);
    std::vector<Mesh::Face>().swap(m.across_edge);
}

// The face counts of the fans of a vertex with face list `list`, in the order found. The first fan grows
// from the first face; when it misses faces and `all` is set, further fans grow from the first face not
// yet reached. A face listed twice (a face using the vertex at two corners) is reached once, so such a
// vertex never counts as having one fan.
std::vector<std::size_t> fanSizes(Mesh& m, const std::vector<int>& list, bool all) {
    for (int f : list)
        m.flags[f] = 0;
    std::vector<std::size_t> fans{floodFillFaces(m, 0, list).size()};
    std::size_t reached = fans[0];
    for (std::size_t p = 0; all && reached < list.size() && p < list.size(); ++p) {
        if (m.flags[list[p]] != 0) continue;
        fans.push_back(floodFillFaces(m, int(p), list).size());
        reached += fans.back();
    }
    for (int f : list)
        m.flags[f] = kOutsideList;
    return fans;
}

bool oneFan(const std::vector<std::size_t>& fans, const std::vector<int>& list) {
    return fans.size() == 1 && fans[0] == list.size();
}

}  // namespace

std::unique_ptr<HalfEdgeSet> unpairedHalfEdges(const Mesh& mesh) {
    auto unpaired = std::make_unique<HalfEdgeSet>();
    for (const Mesh::Face& f : mesh.faces) {
        if (!faceInRange(mesh, f)) continue;
        for (int j = 0; j < 3; ++j) {
            const HalfEdge e{f[j], f[(j + 1) % 3]};
            auto opposite = unpaired->find(HalfEdge{e.to, e.from});
            if (opposite != unpaired->end())
                unpaired->erase(opposite);
            else
                unpaired->insert(e);
        }
    }
    return unpaired;
}

bool Mesh::isManifold() {
    // A face that names a vertex the mesh does not have is no surface at all.
    for (const Face& f : faces)
        if (!faceInRange(*this, f)) return false;
    for (int c : boundaryCounts(*this))
        if (!regularBoundaryCount(c)) return false;

    prepareFanTest(*this);
    bool manifold = true;
    for (const std::vector<int>& list : vertex_faces) {
        if (list.empty()) continue;
        if (!oneFan(fanSizes(*this, list, false), list)) {
            manifold = false;
            break;
        }
    }
    dropFanTestData(*this);
    return manifold;
}

}  // namespace meshkernel
