// The undo and redo lists of scene operations on drawable elements: an element added to or removed from the
// scene, the mesh of a mesh element replaced, an element's colour or name changed.
//
// Each record holds what is needed to go back one step. Replaying a record changes the scene and yields the
// inverse record, which goes onto the other list. Records tagged 1 (first), 2 (middle) and 3 (last) form a
// group that undo and redo replay as one step; tag 0 stands alone. The undo list keeps at most `limit`
// records and drops whole groups from its old end, so a group never loses its first record.
//
// Ownership: a record holds one reference on each of its elements, taken when it is made, and owns its
// payload (the mesh, colour or name to put back) and, for a group of objects, the vector. Replaying moves
// the references into the inverse record; disposing a record (limit, clear, discardLast) deletes the
// payload and releases the references.
//
// Disabled until a scene is set: every operation that changes the lists then does nothing.
//
// GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CustomOpenGLScene;
class Object3D;

struct Object3DChange {
    enum Action { MeshAction = 0, AddedAction = 1, RemovedAction = 2, ColourAction = 3, NameAction = 4 };
    enum Kind {
        ObjectKind = 0,
        ObjectGroupKind = 1,
        PlaneKind = 2,
        AxisKind = 3,
        CurveKind = 4,
        MarkerKind = 5,
        LabelKind = 6,
        MeasureKind = 7
    };
    enum Tag { SingleTag = 0, FirstTag = 1, MiddleTag = 2, LastTag = 3 };

    int action = AddedAction;
    int kind = ObjectKind;
    // The element of `kind`; for a group a std::vector<Object3D*> owned by the record.
    void* object = nullptr;
    // Owned: the meshkernel::Mesh (mesh), QColor (colour) or QString (name) to put back; null otherwise.
    void* payload = nullptr;
    int tag = SingleTag;
    QString description;
};

class UndoRedoObject3DStack : public QObject {
    Q_OBJECT

public:
    UndoRedoObject3DStack();
    ~UndoRedoObject3DStack() override;
    UndoRedoObject3DStack(const UndoRedoObject3DStack&) = delete;
    UndoRedoObject3DStack& operator=(const UndoRedoObject3DStack&) = delete;

    // Enables the stack on the scene (disables it on null); records already kept stay.
    void setScene(CustomOpenGLScene* scene);

    // Each records one step with a new reference on the element(s) and empties the redo list. False when
    // nothing was recorded: the stack is disabled, or there is no element (a log line says so).
    // The mesh change keeps a full copy of the element's current mesh.
    bool addMeshChange(Object3D* element, const QString& description, int tag);
    bool addObjectAdded(Object3D* element, const QString& description, int tag);
    // Null entries are skipped; a list without any element records nothing.
    bool addObjectsAdded(const QList<Object3D*>& elements, const QString& description, int tag);

    // Replay the newest record of their list, a whole group at once; on an empty list they only signal.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    void clear();
    // Dispose of every record of the list, newest first (when enabled); then signal that list as empty.
    void clearUndo();
    void clearRedo();
    // true: disposes of the newest undo record; false: clears the redo list. Then signals both states.
    void discardLast(bool undoSide);

signals:
    void canUndoSignal(bool);
    void canRedoSignal(bool);
    void canCleanUndoSignal(bool);

protected:
    enum class Direction { Undo, Redo };

    // Applies one record in the given direction, fills `inverse` (tags 1 and 3 exchanged) and, when the
    // record continues a group, replays the group's next record before returning.
    void playUndoRedoChange(Object3DChange& change, Direction direction, Object3DChange& inverse);
    static void disposeChange(Object3DChange& change);

    CustomOpenGLScene* scene = nullptr;
    bool enabled = false;
    int limit = 10;
    QList<Object3DChange> undoList;  // oldest first
    QList<Object3DChange> redoList;  // oldest first

private:
    void step(Direction direction);
    void record(Object3DChange change);
    void trimUndoList();
    void emitState();
    void applyAddedOrRemoved(const Object3DChange& change, bool out);
    void applyColour(Object3DChange& change, Object3DChange& inverse);
    void applyName(Object3DChange& change, Object3DChange& inverse);
};
