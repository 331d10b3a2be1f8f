/*
 * Undo and redo share one replay, which takes the newest record of one list, swaps its values with
 * the mesh and puts the same record on the other list. Because the swap leaves the overwritten
 * values in the record, no second copy is made and a record can travel back and forth. New records
 * enter through addChange, which empties the redo list, and each replay ends by signalling which
 * lists still hold something.
 */
#include "3DTools/undoredolocaldatastack.h"

#include <algorithm>
#include <utility>

#include <easylogging++.h>
#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"

using meshkernel::point;

namespace {

// Below this many entries a replay is not worth waking the OpenMP team.
constexpr long ParallelEntries = 4096;

// The smaller of the two array sizes is the limit, since a replay writes to both: a mesh with 100
// vertices and no normals refuses every index. An empty list fits any mesh.
bool fits(const meshkernel::Mesh& mesh, const std::vector<int>& ids) {
    const std::size_t n = std::min(mesh.vertices.size(), mesh.normals.size());
    return std::all_of(ids.begin(), ids.end(), [n](int v) { return v >= 0 && std::size_t(v) < n; });
}

}  // namespace

bool exchangeLocalData(meshkernel::Mesh& mesh, LocalDataChange& change) {
    const long n = long(change.vertexIds.size());
    // Every check comes before the first swap, so a refused record leaves the mesh untouched.
    if (change.positions.size() != std::size_t(n) || change.normals.size() != std::size_t(n) ||
        !fits(mesh, change.vertexIds))
        return false;
    const int* ids = change.vertexIds.data();
    point* positions = change.positions.data();
    point* normals = change.normals.data();
#pragma omp parallel for schedule(static) if (n >= ParallelEntries)
    // The iterations are independent only while the indices are distinct; a repeated one would let
    // two threads swap the same vertex.
    for (long i = 0; i < n; ++i) {
        const std::size_t v = std::size_t(ids[i]);
        std::swap(mesh.vertices[v], positions[i]);
        std::swap(mesh.normals[v], normals[i]);
    }
    return true;
}

UndoRedoLocalDataStack::UndoRedoLocalDataStack(Object3D* element) : element(element) {}

UndoRedoLocalDataStack::~UndoRedoLocalDataStack() {
    clearUndo();
    clearRedo();
}

bool UndoRedoLocalDataStack::addChange(std::vector<int> vertexIds, std::vector<point> positions,
                                       std::vector<point> normals) {
    if (vertexIds.size() != positions.size() || vertexIds.size() != normals.size()) {
        LOG(WARNING) << "Local undo: refused an edit with " << vertexIds.size() << " vertices, "
                     << positions.size() << " positions and " << normals.size() << " normals";
        return false;
    }
    if (!element || !element->mesh || !fits(*element->mesh, vertexIds)) {
        LOG(WARNING) << "Local undo: refused an edit naming a vertex outside the mesh";
        return false;
    }
    // A copy is sorted, because the record's own order pairs each index with its position and
    // normal.
    std::vector<int> sorted = vertexIds;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        LOG(WARNING) << "Local undo: refused an edit naming a vertex twice";
        return false;
    }
    undoList.append({std::move(vertexIds), std::move(positions), std::move(normals)});
    redoList.clear();
    // A limit of zero or less keeps every record.
    if (limit > 0 && undoList.size() > limit) undoList.removeFirst();
    emitState();
    return true;
}

bool UndoRedoLocalDataStack::replay(QList<LocalDataChange>& from, QList<LocalDataChange>& to) {
    if (from.isEmpty()) {
        emitState();
        return false;
    }
    // The record leaves its list before it is tried, so one that fails cannot block those beneath
    // it.
    LocalDataChange record = from.takeLast();
    const bool done = element && element->mesh && exchangeLocalData(*element->mesh, record);
    if (done) {
        element->updateMesh(true, nullptr, false);
        to.append(std::move(record));
    } else {
        LOG(WARNING) << "Local undo: dropped an edit that no longer fits the mesh";
    }
    emitState();
    return done;
}

bool UndoRedoLocalDataStack::undo() {
    return replay(undoList, redoList);
}

bool UndoRedoLocalDataStack::redo() {
    return replay(redoList, undoList);
}

void UndoRedoLocalDataStack::clearUndo() {
    undoList.clear();
    emit canUndoSignal(false);
}

void UndoRedoLocalDataStack::clearRedo() {
    redoList.clear();
}

void UndoRedoLocalDataStack::setObject(Object3D* newElement) {
    clearUndo();
    clearRedo();
    element = newElement;
}

void UndoRedoLocalDataStack::emitState() {
    emit canUndoSignal(!undoList.isEmpty());
    emit canRedoSignal(!redoList.isEmpty());
}
