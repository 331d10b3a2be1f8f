// Undo and redo of local vertex edits on one mesh element: brush smoothing and sculpting move some
// vertices and change their normals, and each stroke is recorded as the touched vertices with the
// positions and normals to put back. Replaying a record writes its values into the element's mesh, keeps
// the values it overwrote as the inverse record for the other list, and refreshes the element. The undo
// list keeps the ten newest records.
//
// Records are checked twice: addChange refuses lists of unequal length and repeated or out-of-range
// indices, and a replay first checks every index against the mesh as it is now. A record that no longer
// fits (the mesh was replaced) is dropped, undo or redo answers false and the mesh stays as it was.
//
// GUI thread only; a replay spreads its entries over the OpenMP team.
#pragma once

#include <QList>
#include <QObject>
#include <vector>

#include "MeshKernel/Vec.h"

class Object3D;

namespace meshkernel {
class Mesh;
}

struct LocalDataChange {
    std::vector<int> vertexIds;
    std::vector<meshkernel::point> positions;
    std::vector<meshkernel::point> normals;
};

// Exchanges the record's positions and normals with the mesh's at the record's vertices, so that the
// record then holds what it overwrote. False, and nothing written, when an index does not fit the mesh.
// The indices must be distinct.
bool exchangeLocalData(meshkernel::Mesh& mesh, LocalDataChange& change);

class UndoRedoLocalDataStack : public QObject {
    Q_OBJECT

public:
    explicit UndoRedoLocalDataStack(Object3D* element);
    ~UndoRedoLocalDataStack() override;

    // Records one edit: the listed vertices' values from before the edit. Drops the redo records. False,
    // with a log line, when the lists differ in length, an index repeats or does not fit the element.
    bool addChange(std::vector<int> vertexIds, std::vector<meshkernel::point> positions,
                   std::vector<meshkernel::point> normals);
    // Replay the newest record of their list; false when there was none or it no longer fitted.
    bool undo();
    bool redo();
    // Forget every undo record (emits canUndoSignal(false)), respectively every redo record (no signal).
    void clearUndo();
    void clearRedo();
    // Forgets every record and addresses the new element.
    void setObject(Object3D* element);

    int undoCount() const { return int(undoList.size()); }
    int redoCount() const { return int(redoList.size()); }

signals:
    void canUndoSignal(bool);
    void canRedoSignal(bool);
    void canCleanUndoSignal(bool);

private:
    // Takes the newest record of from, replays it and moves the inverse onto to.
    bool replay(QList<LocalDataChange>& from, QList<LocalDataChange>& to);
    void emitState();

    int limit = 10;
    Object3D* element;
    QList<LocalDataChange> undoList;
    QList<LocalDataChange> redoList;
};
