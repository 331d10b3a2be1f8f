// The job record of the Wexa appliance, and the job that makes the internal models of the Wexa design:
// per arch, the unloaded model that the Wexa editor works on ("upper_internal", "lower_internal").
//
//   WorkerMakeWexa            filled on the GUI thread, run by one pool thread, read and freed by the
//                             completion on the GUI thread. The result meshes stay the record's until the
//                             completion moves them into the scene, so a record freed unread frees them.
//                             The unloading-area preview (unloadingpreview.h) runs on the same record: its
//                             own inputs are the painted areas, its results the same two meshes.
//   workerInternalModels(r)   for each arch (the two on two threads of their own when the OpenMP team
//                             has two): a copy of its model, closed with a base on the far side from the
//                             teeth (Tools3D::closeModelWithBase) unless it is closed already, united with
//                             the arch's area shells and the bodies of its bar definitions (those united
//                             among themselves first). An arch
//                             with neither shells nor bars gets no model; an arch whose model is missing,
//                             cannot be closed or whose union fails gets none either, and a note says why.
//                             The result is a closed solid.
//   internalModel(...)        the same for one arch, for the job and the benchmark
//   workerWexaModel(r)        the Wexa editor's final model: a copy of the side surface (closed by its
//                             editor) minus the upper and then the lower internal shape, largest part
//                             kept, into wexaMesh. A boolean that fails, or leaves nothing, gives no model
//                             and a note saying which; a raised stop flag ends it between the booleans
//                             with no model. The inputs are the record's own copies.
//
// The job only reads the meshes the record points to (copying them first); it touches no scene element.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/Vec.h"

class Object3D;

struct WorkerMakeWexa {
    WorkerMakeWexa() = default;
    ~WorkerMakeWexa();
    WorkerMakeWexa(const WorkerMakeWexa&) = delete;
    WorkerMakeWexa& operator=(const WorkerMakeWexa&) = delete;

    // Four point lists. The internal models read them as the unloading bars' definitions by bar index
    // (0 upper right, 1 upper left, 2 lower left, 3 lower right); empty for a bar not drawn.
    std::array<std::vector<meshkernel::point>, 4> pointLists;
    // The Wexa editor's final model: the object hidden when it arrives, and the model.
    Object3D* sourceObject = nullptr;
    std::unique_ptr<meshkernel::Mesh> wexaMesh;

    // Inputs of the internal models, read only: the arch models (null: no such arch) and each arch's
    // area shells (closed solids).
    const meshkernel::Mesh* upperArch = nullptr;
    const meshkernel::Mesh* lowerArch = nullptr;
    std::vector<const meshkernel::Mesh*> upperShells;
    std::vector<const meshkernel::Mesh*> lowerShells;

    // Inputs of the unloading-area preview, owned: copies of the painted areas (0..3) with their
    // thicknesses, the cell of the shells, and the stop flag that a quit raises.
    struct Area {
        int area = 0;
        float thickness = 0.0f;
        std::unique_ptr<meshkernel::Mesh> patch;
    };
    std::vector<Area> areas;
    double cell = 0.2;
    std::atomic<bool> stop{false};

    // Inputs of the Wexa editor's final model, owned copies: the side surface and the internal shapes.
    std::unique_ptr<meshkernel::Mesh> sideSurface;
    std::unique_ptr<meshkernel::Mesh> upperInternal;
    std::unique_ptr<meshkernel::Mesh> lowerInternal;

    // Results: the upper and the lower model (the internal models, or the preview's "udisc" and "ldisc"),
    // null when not built; why one is missing.
    std::unique_ptr<meshkernel::Mesh> upperMesh;
    std::unique_ptr<meshkernel::Mesh> lowerMesh;
    QStringList notes;
};

// Null, with a note appended, when the arch has parts to unite but the model cannot be made; null without
// a note when there is nothing to unite.
std::unique_ptr<meshkernel::Mesh> internalModel(const meshkernel::Mesh* arch, bool upper,
                                                const std::vector<const meshkernel::Mesh*>& shells,
                                                const std::vector<std::vector<meshkernel::point>>& bars,
                                                QStringList& notes);

WorkerMakeWexa* workerInternalModels(WorkerMakeWexa* record);
WorkerMakeWexa* workerWexaModel(WorkerMakeWexa* record);
