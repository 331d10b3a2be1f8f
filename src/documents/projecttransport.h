// The records that carry a project between the commands on the GUI thread and the pool tasks that write
// and read it.
//
// WorkerDataEM (save) points at the scene's elements and the workflow's notes without owning them; the
// writer only reads them while the busy page keeps the user away. WorkerDataIM (open and import) owns
// its meshes and notes until the completion slot takes them (moving them out or nulling the pointers);
// whatever is left goes with the record.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/frolixdata.h"
#include "documents/processprefs.h"
#include "documents/projectrecords.h"

class Axis3D;
class Curve3D;
class Marker3D;
class Object3D;
class Plane3D;

struct WorkerDataEM {
    QString fileName;
    QString designerName;
    QString designerEmail;
    QList<Object3D*> objects;
    QList<Plane3D*> planes;
    QList<Axis3D*> axes;
    QList<Curve3D*> curves;
    QList<Marker3D*> markers;
    QList<note*> notes;
    int scheme = 0;
    ProcessPrefs prefs;
    FrolixData frolix;  // carried, not written
    bool saved = false;
    QString error;  // why the file was not written, when saved is false
};

// The project reader fills the inherited part (elements, notes, scheme, settings, designer); the model
// readers fill name, mesh, meshes and meshNames.
struct WorkerDataIM : ProjectContents {
    WorkerDataIM() = default;
    ~WorkerDataIM();

    QString name;
    QString fileName;
    meshkernel::Mesh* mesh = nullptr;
    std::vector<meshkernel::Mesh*> meshes;
    std::vector<QString> meshNames;
    FrolixData frolix;  // never read from a project file
    // Why the file was refused; empty when it was read. A refused file leaves every other field empty.
    QString error;
    // What the user is told once the file has opened (a part kept as read, ...); the log has the details.
    QStringList notices;
};
