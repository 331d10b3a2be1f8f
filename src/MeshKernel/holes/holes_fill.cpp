// The fill calls: one patch per chosen hole, built without touching the mesh, then appended at once.
#include <algorithm>
#include <cmath>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/holes/holes_impl.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

enum class FillMode { Triangulate, RefineAndFlip, Full };

// What one fill call builds before the mesh changes. Its edge-length sample and its flips draw from
// generators of the call's own, each from the state a fresh process starts with: the same mesh fills
// alike whatever else draws, on any thread.
struct FillCall {
    float target = 0.0f;
    PatchVertices added;
    std::vector<Mesh::Face> faces;
    UniformRandom draws;
};

void buildPatch(const HoleFillerImpl& h, FillCall& call, const Loop& loop, FillMode mode, float bending) {
    const float c = call.target;
    Patch patch;
    h.triangulateLoop(c, call.added, loop, patch);
    if (mode != FillMode::Triangulate) {
        const int first = int(call.added.size());
        const int cycles = HoleFillerImpl::refinementCycles(int(patch.size()));
        h.linkPatchFaces(patch);
        if (mode == FillMode::RefineAndFlip) {
            for (int r = 0; r < cycles; ++r) {
                h.refinePatch(2.0f * c, call.added, patch);
                h.flipPatchEdges(c, call.added, patch, call.draws);
            }
        } else {
            h.flipPatchEdges(c, call.added, patch, call.draws);
            for (int r = 0; r < cycles; ++r) {
                h.refinePatch(2.0f * c, call.added, patch);
                h.flipPatchEdges(c, call.added, patch, call.draws);
                h.fairPatch(0.2f, bending, 10, call.added, first, patch);
                h.flipPatchEdges(c, call.added, patch, call.draws);
            }
            h.refinePatch(1.5f * c, call.added, patch);
            h.refinePatch(c, call.added, patch);
            h.flipPatchEdges(c, call.added, patch, call.draws);
            h.fairPatch(0.2f, bending, 50, call.added, first, patch);
        }
    }
    for (const PatchFace& f : patch)
        call.faces.push_back(f.corners);
}

// The connectivity, curvatures, areas and bounds describe the faces before the fill, and their need_
// operations would trust them (non-empty maps, arrays of the vertex count, valid flags). Strips would
// no longer cover the surface, and need_normals prefers them to the faces.
void dropStaleCaches(Mesh& m) {
    m.clear_connectivity();
    m.tristrips.clear();
    dropShapeCaches(m);
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
}

void finish(Mesh& m, FillCall& call) {
    if (!call.faces.empty()) dropStaleCaches(m);
    m.normals.clear();
    m.faces.reserve(m.faces.size() + call.faces.size());
    m.faces.insert(m.faces.end(), call.faces.begin(), call.faces.end());
    m.vertices.reserve(m.vertices.size() + call.added.size());
    for (const PatchVertex& v : call.added)
        m.vertices.push_back(v.position);
    m.need_normals(true);
    if (!m.colors.empty()) m.colors.resize(m.vertices.size(), Color(0.0f, 0.0f, 0.0f));
    if (!m.confidences.empty()) m.confidences.resize(m.vertices.size(), 0.0f);
}

FillMode modeOf(bool coarse, bool flat, bool refineWhenCoarse) {
    if (!coarse) return FillMode::Full;
    return refineWhenCoarse && !flat ? FillMode::RefineAndFlip : FillMode::Triangulate;
}

float bendingOf(bool flat) {
    return flat ? 0.0f : 2.0f;
}

FillCall startCall(Mesh& m) {
    FillCall call;
    UniformRandom sampleDraws;
    call.target = m.medianEdgeLength(sampleDraws);
    // The weights read the rim's normals; a caller may have emptied them since the holes were found.
    m.need_normals(false);
    return call;
}

}  // namespace

int HoleFillerImpl::refinementCycles(int faces) {
    if (faces < 1) return 0;
    // Single-precision logarithm, as the counts were tuned with: ln 4 and ln 8 round up, so 4 and 8
    // faces get the next higher count.
    const float twiceLog = 2.0f * std::log(float(faces));
    const double cycles = std::ceil(double(twiceLog) * 1.4426950408889634 - 3.0);
    return cycles <= 0.0 ? 0 : int(std::min(cycles, 4.0));
}

void HoleFillerImpl::fillHolesUpTo(int maxSize, bool coarse, bool flat) {
    if (!loops) return;
    FillCall call = startCall(*mesh);
    const int count = int(loops->size());
    bool filled = false;
    for (int i = 0; i < count; ++i) {
        const Loop& loop = (*loops)[std::size_t(i)];
        const int size = int(loop.size());
        if (maxSize != 0 && size > maxSize) continue;
        verbose_printf("Filling hole %d of %d with size %d\n", i + 1, count, size);
        buildPatch(*this, call, loop, modeOf(coarse, flat, false), bendingOf(flat));
        filled = true;
    }
    if (!filled) return;
    loops.reset();
    finish(*mesh, call);
}

void HoleFillerImpl::fillHoles(const BitList& selection, bool coarse, bool flat) {
    if (!loops) return;
    FillCall call = startCall(*mesh);
    const int count = int(loops->size());
    for (int i = 0; i < count; ++i) {
        if (!selection.test(std::size_t(i))) continue;
        const Loop& loop = (*loops)[std::size_t(i)];
        verbose_printf("Filling hole %d of %d with size %d\n", i + 1, count, int(loop.size()));
        buildPatch(*this, call, loop, modeOf(coarse, flat, true), bendingOf(flat));
    }
    loops.reset();
    finish(*mesh, call);
}

bool HoleFillerImpl::fillSingleHole(int index, bool coarse, bool flat) {
    if (!loops || index < 0 || index >= int(loops->size())) return false;
    FillCall call = startCall(*mesh);
    const Loop& loop = (*loops)[std::size_t(index)];
    verbose_printf("Filling single hole %d of %d size %d\n", index, int(loops->size()), int(loop.size()));
    buildPatch(*this, call, loop, modeOf(coarse, flat, false), bendingOf(flat));
    finish(*mesh, call);
    return true;
}

}  // namespace meshkernel
