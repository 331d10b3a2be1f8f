/*
 * Starting from one pick on an arch, workerTads cuts a patch of the scan, fits template meshes to
 * it and places the screw model with the pose of the best fit. Each fit goes through fitAtPick,
 * which derives a start pose from the surface normal, and fitTemplate, which runs ICP series that
 * TadRunSeries brings to an end. Poses and errors travel through reference parameters, and the
 * error alone decides whether a result is made. The arch mesh is only read, while the patch and
 * the templates are private to the run and may be changed by the registration.
 */
#include "builders/workers/tadidentification.h"

#include <easylogging++.h>

#include <QFuture>
#include <cstddef>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/subdiv.h"
#include "builders/workers/pooltask.h"
#include "catalogue/tadmodels.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// Squared, to be compared with dist2 without taking a root.
constexpr float kPatchRadius2 = 100.0f;  // 10 mm around the pick
// A fit below this ends its series at once and makes the flipped series unnecessary.
constexpr float kExactFit = 1e-7f;
// The error before any run has succeeded. It lies far above kTadFitAcceptance, so a fit without a
// successful run is refused.
constexpr float kNoFit = 100.0f;
// Within this squared distance of the pick the vertex normals are averaged into the surface normal.
constexpr float kNormalRange2 = 0.5f;

// Runs onto `fixed` from `pose`, each continuing from where the previous left it (a failed one too). The
// meshes' vertices never change, so their trees serve every run.
void icpSeries(Mesh* fixed, Mesh* moving, const meshkernel::KDtree& fixedTree,
               const meshkernel::KDtree& movingTree, xform& pose, xform& best, float& bestError) {
    // The fixed mesh stays at the identity, so pose maps the template straight into scan
    // coordinates.
    const xform still;
    TadRunSeries series(bestError);
    while (series.running()) {
        float d = 0.0f;
        const bool ok = meshkernel::alignMeshesICP(fixed, moving, still, pose, &fixedTree, &movingTree, d,
                                                   false, false, 0, false);
        // pose moves on with every run, while best changes only when the distance drops. The last
        // pose may therefore be worse than the kept one.
        if (series.record(ok, d)) best = pose;
    }
    bestError = series.bestError();
}

using TemplateMaker = Mesh* (*)(point&, point&);

// One template fitted from its start pose at the pick; the error of the kept pose.
float fitAtPick(TemplateMaker make, Mesh* patch, const point& pick, const point& normal, bool tryFlipped,
                xform& best) {
    // Both are filled by make, so they can be used only after the call below. The mesh it returns
    // is owned here.
    point reference, referenceNormal;
    std::unique_ptr<Mesh> shape(make(reference, referenceNormal));
    xform start = templateStartPose(pick, normal, reference, referenceNormal);
    float error = kNoFit;
    fitTemplate(best, patch, shape.get(), start, error, tryFlipped);
    return error;
}

}  // namespace

// Both tests compare with the best distance before it is updated. From a best of 0.100, a run at
// 0.099 is kept but counts as stale, since progress needs less than 0.098; the next run then has
// to beat 0.099 * 0.98 = 0.097. Three stale runs in a row end the series, and calls after the end
// change nothing.
bool TadRunSeries::record(bool succeeded, float distance) {
    if (done_) return false;
    ++runs_;
    const bool better = succeeded && distance < bestError_;
    const bool progress = better && distance < bestError_ * (1.0f - kTadProgress);
    if (better) bestError_ = distance;
    stale_ = progress ? 0 : stale_ + 1;
    done_ = (better && distance < kExactFit) || runs_ >= kTadRunsPerStart || stale_ >= kTadStaleRuns;
    return better;
}

xform templateStartPose(const point& pick, const point& normal, const point& reference,
                        const point& referenceNormal) {
    const xform turn =
        meshkernel::rotation_from_to(meshkernel::dpoint(referenceNormal), meshkernel::dpoint(normal), 1e-6);
    // Read from right to left: the reference point goes to the origin, is turned there without
    // moving, and then lands on the pick. Any other order would swing it away from the pick. The
    // spin about the normal is left to the registration.
    return xform::trans(pick[0], pick[1], pick[2]) * turn *
           xform::trans(-reference[0], -reference[1], -reference[2]);
}

void fitTemplate(xform& best, Mesh* fixed, Mesh* moving, xform& start, float& error, bool tryFlipped) {
    // With a missing mesh the caller gets this identity and an error of 100.
    best = xform();
    float b = kNoFit;
    if (fixed && moving) {
        // Built once and shared by both series.
        const meshkernel::KDtree fixedTree(fixed->vertices), movingTree(moving->vertices);
        icpSeries(fixed, moving, fixedTree, movingTree, start, best, b);
        if (tryFlipped && b >= kExactFit) {
            // Half a turn about the template's own y axis, as the rounded matrix has it.
            xform flip;
            // The turn maps (x, y, z) to (-x, y, -z), apart from the tiny rounding terms.
            flip(0, 0) = -1.0;
            flip(2, 2) = -1.0;
            flip(0, 2) = 1.2246467991473532e-16;
            flip(2, 0) = -1.2246467991473532e-16;
            // flip stands on the right, so it acts in the template's own frame before the pose.
            // start is by now the pose the first series ended with, not the one passed in.
            start = start * flip;
            // b still holds the first series' best, so best is overwritten only if the flipped
            // template fits closer.
            icpSeries(fixed, moving, fixedTree, movingTree, start, best, b);
        }
    }
    error = b;
}

std::unique_ptr<Mesh> subMesh(const Mesh* source, point p, int seedVertex) {
    auto patch = std::make_unique<Mesh>();
    if (!source || seedVertex < 0 || std::size_t(seedVertex) >= source->vertices.size()) {
        LOG(WARNING) << "TAD patch: no seed vertex " << seedVertex;
        // An empty mesh rather than null, so the caller can test its faces directly.
        return patch;
    }
    const std::size_t nv = source->vertices.size();
    const std::size_t nf = source->faces.size();

    // The neighbours as the source has them, else our own: the source is never written.
    std::vector<std::vector<int>> ownNeighbours;
    const std::vector<std::vector<int>>* neighbours = &source->vertex_neighbors;
    if (source->vertex_neighbors.size() != nv) {
        ownNeighbours.resize(nv);
        for (const Mesh::Face& f : source->faces)
            for (int k = 0; k < 3; ++k) {
                const int a = f[k], c = f[(k + 1) % 3];
                if (a < 0 || c < 0 || std::size_t(a) >= nv || std::size_t(c) >= nv) continue;
                // Every edge is entered in both directions. An edge shared by two faces gives
                // repeated neighbours, which the taken marks absorb.
                ownNeighbours[std::size_t(a)].push_back(c);
                ownNeighbours[std::size_t(c)].push_back(a);
            }
        neighbours = &ownNeighbours;
    }

    std::vector<unsigned char> taken(nv, 0);
    // The patch grows along the surface, so a part of the scan within the radius but joined to the
    // seed only through vertices outside it is left out.
    std::vector<int> stack{seedVertex};
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        // A vertex can be pushed by several neighbours before it is first popped.
        if (taken[std::size_t(v)]) continue;
        taken[std::size_t(v)] = 1;
        for (int w : (*neighbours)[std::size_t(v)])
            if (w >= 0 && std::size_t(w) < nv && !taken[std::size_t(w)] &&
                meshkernel::dist2(source->vertices[std::size_t(w)], p) < kPatchRadius2)
                stack.push_back(w);
    }

    // One byte per face, each written by its own iteration.
    std::vector<unsigned char> keepFace(nf, 0);
    const long long faceCount = static_cast<long long>(nf);
#pragma omp parallel for schedule(static)
    for (long long i = 0; i < faceCount; ++i) {
        const Mesh::Face& f = source->faces[std::size_t(i)];
        bool keep = false;
        // One grown vertex is enough, so the rim faces reach a little beyond the radius.
        for (int k = 0; k < 3; ++k)
            if (f[k] >= 0 && std::size_t(f[k]) < nv && taken[std::size_t(f[k])]) keep = true;
        // A face naming a vertex outside the mesh is never kept.
        for (int k = 0; k < 3; ++k)
            if (f[k] < 0 || std::size_t(f[k]) >= nv) keep = false;
        keepFace[std::size_t(i)] = keep ? 1 : 0;
    }

    // The kept faces and the vertices they use, both in source order.
    std::vector<int> remap(nv, -1);
    // First the vertices in use are marked with 0, then the pass below numbers them. If vertices
    // 2, 5 and 7 are used, they become 0, 1 and 2, and the faces are rewritten with those numbers.
    for (std::size_t i = 0; i < nf; ++i)
        if (keepFace[i])
            for (int k = 0; k < 3; ++k)
                remap[std::size_t(source->faces[i][k])] = 0;
    // Normals and colours are copied only when the source has one per vertex, since they are read
    // by vertex index.
    const bool withNormals = source->normals.size() == nv;
    const bool withColours = source->colors.size() == nv;
    int next = 0;
    for (std::size_t v = 0; v < nv; ++v) {
        if (remap[v] < 0) continue;
        remap[v] = next++;
        patch->vertices.push_back(source->vertices[v]);
        if (withNormals) patch->normals.push_back(source->normals[v]);
        if (withColours) patch->colors.push_back(source->colors[v]);
    }
    for (std::size_t i = 0; i < nf; ++i)
        if (keepFace[i]) {
            const Mesh::Face& f = source->faces[i];
            patch->faces.push_back(
                {remap[std::size_t(f[0])], remap[std::size_t(f[1])], remap[std::size_t(f[2])]});
        }
    // The patch keeps the source's coordinates, so its frame and reference point still apply.
    patch->frame_origin = source->frame_origin;
    patch->frame_axis_x = source->frame_axis_x;
    patch->frame_axis_y = source->frame_axis_y;
    patch->frame_axis_z = source->frame_axis_z;
    patch->reference_point = source->reference_point;

    meshkernel::cleanMesh(patch.get());
    // Each round splits a triangle into four, so two rounds give sixteen for each cleaned face and
    // a denser target for the registration.
    meshkernel::subdiv(patch.get(), 1);
    meshkernel::subdiv(patch.get(), 1);
    return patch;
}

WorkerTads* workerTads(WorkerTads* record) {
    if (!record) return record;
    // Every early return below leaves the result null, which is how the completion recognises a
    // failure.
    record->result.reset();
    Object3D* arch = record->model;
    if (!arch || !arch->mesh) {
        LOG(WARNING) << "TAD identification: no arch model";
        return record;
    }
    const Mesh* archMesh = arch->mesh;
    const int nearest = arch->getNearestVertex(record->pickPoint, 0.0f);
    if (nearest < 0 || std::size_t(nearest) >= archMesh->vertices.size() ||
        archMesh->normals.size() != archMesh->vertices.size()) {
        LOG(WARNING) << "TAD identification: no vertex of the arch near the pick";
        return record;
    }
    point normal = archMesh->normals[std::size_t(nearest)];
    // The nearest vertex's own normal stays in use when no average can be formed or the average
    // has no length.
    point averaged = normal;
    if (arch->getAverageNormal(record->pickPoint, averaged, kNormalRange2) && meshkernel::len2(averaged) > 0)
        normal = meshkernel::normalized(averaged);

    std::unique_ptr<Mesh> patch = subMesh(archMesh, record->pickPoint, nearest);
    if (patch->faces.empty()) {
        LOG(WARNING) << "TAD identification: empty patch";
        return record;
    }

    xform kept;
    float error = kNoFit;
    const point& pick = record->pickPoint;
    if (record->kind == 1) {
        if (record->psmState == -1) {
            // The two fits are independent: the PSM one runs on the pool meanwhile, onto its own copy of
            // the patch, as the registration adds its caches to the fixed mesh.
            xform standardPose, psmPose;
            auto psmPatch = std::make_unique<Mesh>(*patch);
            // The task holds references to locals of this block, so the result has to be awaited
            // before the block ends. The two fits share only the pick and the normal, which
            // neither changes.
            QFuture<float> psmFit = onPool([&psmPatch, &pick, &normal, &psmPose] {
                return fitAtPick(scanBodyTemplateMeshPsm, psmPatch.get(), pick, normal, true, psmPose);
            });
            const float es = fitAtPick(scanBodyTemplateMesh, patch.get(), pick, normal, true, standardPose);
            // Waits for the pool task; psmPose may be read only after this.
            const float ep = psmFit.result();
            // If both fits fail, both errors are 100 and the tie goes to PSM. psmChosen is then 1
            // although the acceptance test below refuses the fit.
            const bool psm = psmFitKept(es, ep);
            kept = psm ? psmPose : standardPose;
            record->psmChosen = psm ? 1 : 0;
            error = psm ? ep : es;
        } else if (record->psmState == 0) {
            error = fitAtPick(scanBodyTemplateMesh, patch.get(), pick, normal, true, kept);
            record->psmChosen = 0;
        } else {
            error = fitAtPick(scanBodyTemplateMeshPsm, patch.get(), pick, normal, true, kept);
            record->psmChosen = 1;
        }
    } else {
        // The head template is tried from one start only, without the half turn.
        error = fitAtPick(tadHeadTemplateMesh, patch.get(), pick, normal, false, kept);
    }
    patch.reset();

    // The comparison is strict, so an error of exactly 0.15 is refused.
    if (!tadFitAccepted(error)) {
        LOG(INFO) << "TAD identification: fit error " << error << " not below " << kTadFitAcceptance;
        return record;
    }
    record->result.reset(tadScrewMesh());
    // The pose was found for the template, but it fits the screw model as well because both are
    // modelled in the same frame. The patch was in scan coordinates, so the model lands in place
    // on the arch.
    meshkernel::apply_xform(record->result.get(), kept, true, true);
    return record;
}
