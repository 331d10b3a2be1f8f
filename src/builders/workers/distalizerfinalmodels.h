// The digital distalizer's final models: one closed body per side (attachment, arm and connector joined
// with the trimmed jig, cleared from the arch and pierced by the chosen retention holes), the bands with the
// seats of the molar tubes cut out, and the two arches closed with a base.
//
//   prepareFinalModels(scene, inputs)   the job record filled on the GUI thread from the scene's elements
//                                       (left side: quadrant 2, right side: quadrant 1). The connectors
//                                       are taken only for types 2 and 5; the hole pieces and the tube
//                                       seats are made here, the rest is pointed at. Null without
//                                       "upperArch" (no clearance arch and no upper model can be made).
//   buildFinalModels(record)            the job body on a pool thread; returns the record. A side whose
//                                       union or a later boolean gives nothing stays null, with a note.
//   buildSideModel(attachment, jig, cut, arm, clearanceArch, connector)
//                                       one side's body, or null without attachment, jig or arm, or when a
//                                       boolean gave nothing (then `failure`, when given, names the stage)
//   retentionHoleMesh(scene, tooth, typeFlag, anterior, posterior)
//                                       the chosen retention-hole pieces of the tooth posed on its
//                                       "bracket_" element by the fit of the catalogue attachment of the
//                                       design's variant (-1: the type flag's); null with neither chosen,
//                                       without the element, or when the element is not that model
//   molarTubeFrame(scene, tooth, origin, x, y)
//                                       the tube frame from the last four vertices of "bracket_" + tooth:
//                                       origin n-4, unit axes towards n-3 and n-2 ((1, 0, 0) for a zero
//                                       one); false without the element or with fewer than four vertices
//   tubeSeatsMesh(scene)                the catalogue molar tubes of "16" then "26", each moved onto its
//                                       element's frame, in one mesh; empty when neither tube exists
//
// The record owns the meshes it makes (hole pieces, tube seats, the results); the scene meshes it points
// to are read, never changed. The job touches the record alone; `stop` (registered by the launcher) is
// read between the stages and a stopped build keeps no result.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <memory>

#include "MeshKernel/Mesh.h"

class CustomOpenGLScene;

struct DistalizerFinalInputs {
    std::array<QString, 2> attachTeeth;  // left, right; empty: the side has no distalizer
    std::array<QString, 2> tubeTeeth{QStringLiteral("26"), QStringLiteral("16")};
    int ddType = 0;
    bool anteriorHole = false;
    bool posteriorHole = false;
    int mode = 2;  // 1 web models, 2 model files
};

struct WorkerDigitalDistalizerExporter {
    struct Side {
        const meshkernel::Mesh* attachment = nullptr;
        const meshkernel::Mesh* jig = nullptr;
        const meshkernel::Mesh* arm = nullptr;
        const meshkernel::Mesh* connector = nullptr;
        const meshkernel::Mesh* cut = nullptr;
        std::unique_ptr<meshkernel::Mesh> holePieces;
        std::unique_ptr<meshkernel::Mesh> model;  // the job's result
    };

    const meshkernel::Mesh* upperArch = nullptr;
    const meshkernel::Mesh* lowerArch = nullptr;
    meshkernel::point baseDirection{0, 1, 0};
    int mode = 2;
    Side left, right;
    const meshkernel::Mesh* bands = nullptr;
    std::unique_ptr<meshkernel::Mesh> tubeSeats;  // present whenever bands are
    std::unique_ptr<meshkernel::Mesh> bandsResult;
    std::unique_ptr<meshkernel::Mesh> upperModel;
    std::unique_ptr<meshkernel::Mesh> lowerModel;
    QStringList notes;  // the results that a failed stage left out, for the export report
    std::atomic<bool> stop{false};
};

std::unique_ptr<WorkerDigitalDistalizerExporter> prepareFinalModels(const CustomOpenGLScene* scene,
                                                                    const DistalizerFinalInputs& inputs);
WorkerDigitalDistalizerExporter* buildFinalModels(WorkerDigitalDistalizerExporter* record);
std::unique_ptr<meshkernel::Mesh> buildSideModel(const meshkernel::Mesh* attachment,
                                                 const meshkernel::Mesh* jig, const meshkernel::Mesh* cut,
                                                 const meshkernel::Mesh* arm,
                                                 const meshkernel::Mesh* clearanceArch,
                                                 const meshkernel::Mesh* connector,
                                                 QString* failure = nullptr);
std::unique_ptr<meshkernel::Mesh> retentionHoleMesh(const CustomOpenGLScene* scene, const QString& tooth,
                                                    bool typeFlag, bool anterior, bool posterior,
                                                    int variant = -1);
bool molarTubeFrame(const CustomOpenGLScene* scene, const QString& tooth, meshkernel::point& origin,
                    meshkernel::point& x, meshkernel::point& y);
std::unique_ptr<meshkernel::Mesh> tubeSeatsMesh(const CustomOpenGLScene* scene);
