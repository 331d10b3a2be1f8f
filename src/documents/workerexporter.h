// The record of the framework and bracket-tray exports, and the case file written from it.
//
// The launching command fills the inputs on the GUI thread, a pool-thread body fills the results, and
// the completion slot writes them (mesh files, or the case file) and frees the record. One thread at a
// time reads or writes it. The element pointers are borrowed from the scene; the result meshes belong to
// the record. A result that could not be built stays null, with the step that failed in `notes`, so the
// completion can tell the user which files were not written.
//
//   writeCaseFile()   writes the ".3dk" case file to `fileName`: magic 0xC0C0DADA, version 4, the three
//                     texts, then the framework element's mesh, the supports element's mesh, the upper
//                     arch and the lower arch, each behind a presence flag. The file is assembled in memory
//                     and replaces the previous one in one step; true when it was written and put in place,
//                     false (with a log line, the old file untouched) otherwise. GUI thread: it reads the
//                     framework and supports elements' meshes.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

class CustomOpenGLScene;
class Object3D;

struct WorkerExporter {
    CustomOpenGLScene* scene = nullptr;
    Object3D* framework = nullptr;  // "frameWork_refined", else "frameWork"; null for the bracket tray
    Object3D* supports = nullptr;
    QString fileName;  // the name the user chose; its suffix selects STL, PLY or a case file
    QString patientName;
    QString caseId;
    QString color;
    int scheme = -1;
    bool exportArches = false;
    bool exportModels = false;
    bool exportModelsWithTads = false;
    bool closeArches = false;
    bool exportAntagonist = true;
    float holesCompensation = 0.0f;
    bool upperScheme = false;  // the working arch is the upper arch
    bool cutTubes = false;
    bool addModelTag = false;
    bool compacted = false;
    float supportsRadius = 0.0f;

    // The bracket tray's inputs: copies taken on the GUI thread before the launch, so that the pool thread
    // reads nothing of the scene. Per arch its model (null when the scene holds none) and its tray pieces
    // with their element names, in the order they are joined.
    struct TrayPiece {
        QString name;
        std::unique_ptr<meshkernel::Mesh> mesh;
    };
    struct TrayArch {
        std::unique_ptr<meshkernel::Mesh> arch;
        std::vector<TrayPiece> pieces;
    };
    TrayArch lowerTray;
    TrayArch upperTray;

    std::unique_ptr<meshkernel::Mesh> frameworkMesh;
    QString frameworkName;
    std::unique_ptr<meshkernel::Mesh> archMesh;  // the working arch (the tray export: the lower arch)
    QString archName;
    std::unique_ptr<meshkernel::Mesh> secondArchMesh;  // the opposing arch (the tray export: the upper arch)
    QString secondArchName;
    // Steps that failed or were incomplete, in the user's words, for the completion's report.
    QStringList notes;

    bool writeCaseFile() const;
};
