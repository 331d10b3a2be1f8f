#include "builders/workers/modelhealing.h"

#include <easylogging++.h>

#include <algorithm>
#include <optional>

#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "MeshKernel/BitList.h"
#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/mesh_remove.h"
#include "builders/workers/buildstop.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

constexpr int kFaceKind = 2;
constexpr int kFaceHoleLimit = 10;
constexpr int kModelHoleLimit = 300;

bool hasFaces(const Mesh* mesh) {
    return mesh && !mesh->faces.empty();
}

// True, marking the record, once a stop has been asked for: the caller returns at once.
bool stopSeen(WorkerEditorDataDef& record) {
    if (!isStopRequested(&record.stop)) return false;
    record.stopped = true;
    return true;
}

// The cleanup shared by automatic healing and smooth boundaries. The first filling decides what the later
// passes spare: when it left the largest hole open they spare it again, when it found no hole or closed
// them all they fill every hole the cleanup opens.
void automaticCleanup(WorkerEditorDataDef& record, Mesh* mesh) {
    const int limit = healingHoleLimit(record.kind);
    meshkernel::cleanMesh(mesh);
    meshkernel::keepLargestComponent(mesh);
    if (stopSeen(record)) return;
    const int largestLeft = fillSmallHoles(mesh, limit);
    const int later = largestLeft >= limit ? limit : 0;
    if (stopSeen(record)) return;
    if (removeSelfIntersections(mesh, true)) {
        meshkernel::keepLargestComponent(mesh);
        fillSmallHoles(mesh, later);
    }
    if (stopSeen(record)) return;
    if (meshkernel::cleanMesh(mesh)) {
        meshkernel::keepLargestComponent(mesh);
        fillSmallHoles(mesh, later);
    }
}

void heal(WorkerEditorDataDef& record, Mesh* mesh) {
    if (record.mode == 0) {
        meshkernel::cleanMesh(mesh);
        if (stopSeen(record)) return;
        removeSelfIntersections(mesh, false);
        if (stopSeen(record)) return;
        meshkernel::cleanMesh(mesh);
    } else {
        automaticCleanup(record, mesh);
    }
}

// The boundary of the hole with the most vertices (the first of several of that size).
std::vector<point> largestHoleBoundary(Mesh* mesh) {
    std::vector<point> points;
    meshkernel::HoleFiller holes(mesh);
    int best = -1;
    for (int i = 0; i < holes.holeCount(); ++i)
        if (best < 0 || holes.holeSize(i) > holes.holeSize(best)) best = i;
    if (best >= 0) holes.holePoints(best, points);
    return points;
}

void smoothBoundaries(WorkerEditorDataDef& record, Mesh* mesh) {
    automaticCleanup(record, mesh);
    if (record.stopped || stopSeen(record)) return;
    record.boundaryPoints = largestHoleBoundary(mesh);
    point normal, mainAxis, thirdAxis, centroid;
    float maxDistance = 0.0f;
    double smallest = 0.0;
    if (!meshkernel::computePrincipalAxes(record.boundaryPoints, normal, mainAxis, thirdAxis, centroid,
                                          maxDistance, smallest))
        return;
    Tools3D::closeModel(mesh, normal);
}

}  // namespace

int healingHoleLimit(int kind) {
    return kind == kFaceKind ? kFaceHoleLimit : kModelHoleLimit;
}

bool removeSelfIntersections(Mesh* mesh, bool keepLargest) {
    if (!hasFaces(mesh)) return false;
    mesh->need_bounding_sphere();
    std::size_t marked = 0;
    meshkernel::BitList crossing;
    {
        const meshkernel::BoundingSphere& sphere = mesh->bounding_sphere;
        meshkernel::FaceOctree tree(mesh, sphere.center, sphere.r, sphere.r / 30.0f);
        tree.build();
        marked = tree.markSelfIntersections();
        crossing = mesh->face_selection;
    }
    if (marked == 0) return false;
    meshkernel::erase_faces(mesh, crossing);
    meshkernel::erase_unused_vertices(mesh);
    mesh->deselectAllFaces();
    mesh->deselectAllVertices();
    meshkernel::cleanMesh(mesh);
    if (keepLargest) meshkernel::keepLargestComponent(mesh);
    return true;
}

int fillSmallHoles(Mesh* mesh, int limit) {
    if (!hasFaces(mesh)) return 0;
    std::optional<meshkernel::HoleFiller> holes(std::in_place, mesh);
    if (holes->holeCount() == 0) return 0;
    const int largest = holes->largestHoleSize();
    int result = largest;
    if (limit > 0) {
        // Flat patches between the rim vertices: no refinement, no fairing.
        holes->fillHolesUpTo(std::max(largest - 1, limit), true, true);
        result = largest - 1;
    } else {
        meshkernel::BitList every(std::size_t(holes->holeCount()));
        for (int i = 0; i < holes->holeCount(); ++i)
            every.set(std::size_t(i));
        holes->fillHoles(every, true, true);
    }
    holes.reset();
    mesh->deselectAllFaces();
    mesh->deselectAllVertices();
    return result;
}

void runHealing(WorkerEditorDataDef& record, Mesh* mesh) {
    if (!hasFaces(mesh)) return;
    if (record.mode != 0 && record.mode != 4 && record.mode != 6) {
        LOG(WARNING) << "Healing: unknown mode " << record.mode;
        return;
    }
    // The smoothing recomputes the adjacency after its own changes: start it from none.
    if (record.mode == 6) {
        mesh->clear_connectivity();
        mesh->clear_extras();
    }
    const int faces = int(mesh->faces.size());
    const int vertices = int(mesh->vertices.size());
    mesh->need_bounding_sphere();
    if (record.mode == 6)
        smoothBoundaries(record, mesh);
    else
        heal(record, mesh);
    record.removedFaces = faces - int(mesh->faces.size());
    record.removedVertices = vertices - int(mesh->vertices.size());
    if (record.mode != 6) {
        // Rebuilt on demand from the changed faces.
        mesh->clearSelections();
        mesh->clear_connectivity();
        mesh->clear_extras();
    }
}

WorkerEditorDataDef* healModel(WorkerEditorDataDef* record) {
    if (record && record->model) runHealing(*record, record->model->mesh);
    return record;
}

WorkerEditorDataDef* smoothModelBoundaries(WorkerEditorDataDef* record) {
    return healModel(record);
}
