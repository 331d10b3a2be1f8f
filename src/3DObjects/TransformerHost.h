// What the object transformer needs of the scene it works in: the object handles (made, found, removed
// through the handle controller), the scene's mesh elements for the ghost copy, the message item for the
// drag values, and the scene's handle signals. The scene implements it, so the transformer never
// includes the scene.
#pragma once

#include <QMetaObject>
#include <QString>
#include <vector>

class Handler3D;
class Object3D;
class ObjectTransformer;

namespace meshkernel {
class Mesh;
}

class TransformerHost {
public:
    // A handle of the kind on the object's frame; enabled when asked. Null when none could be made.
    virtual Handler3D* addObjectHandler(Object3D* object, int kind, bool enabled) = 0;
    virtual void removeObjectHandlers(Object3D* object) = 0;
    virtual bool hasObjectHandlers(Object3D* object) const = 0;
    // The handle of that kind the controller has filed under the object now, or null. Handles are the
    // scene's and go whenever the controller removes them, so holders look them up instead of keeping them.
    virtual Handler3D* findObjectHandler(Object3D* object, int kind) const = 0;

    // With a new name the element takes the mesh; with a name already present the existing element is
    // returned and the mesh stays the caller's.
    virtual Object3D* addObject3D(meshkernel::Mesh* mesh, const QString& name, bool fitView, bool hidden) = 0;
    // The name when no element carries it, else the first free "name_i" (i = 0, 1, ...).
    virtual QString uniqueObject3DName(const QString& name) const = 0;
    virtual void removeObject3D(Object3D* object, bool fitView) = 0;
    // The element is in the scene's list (and so still alive).
    virtual bool holdsObject3D(const Object3D* object) const = 0;

    // Shows the text at once and keeps it; hideMessage takes it away.
    virtual void updateMessage(const QString& text) = 0;
    virtual void hideMessage() = 0;

    // Connects the scene's six handle signals to the transformer's slots of the same signature.
    virtual std::vector<QMetaObject::Connection> connectHandleSignals(ObjectTransformer* transformer) = 0;

protected:
    ~TransformerHost() = default;
};
