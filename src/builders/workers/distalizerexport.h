// Writing the digital distalizer's final models: one mesh file per part, or one glTF scene carrying the
// work data as extras.
//
//   writeModelFiles(path, scene, record, metal)
//       the left model, "transfer_bite_upp_left", the right model, "transfer_bite_upp_right", the bands
//       result, the upper and the lower model, each present one to exportPartName(path, suffix) with
//       "_DigitalDistalizer_left" + M, "_transfer_left", "_DigitalDistalizer_right" + M, "_transfer_right",
//       "_DigitalDistalizer_bands", "_DigitalDistalizer_model", "_DigitalDistalizer_model_opposite"
//       (M = materialSuffix). saveMeshFile writes binary STL for ".stl", binary PLY otherwise. The report
//       lists the files written and those that failed, and carries the record's notes.
//   webModels(scene, record, metal)
//       the glTF entries in scene order: "DD_left" + M, "DD_TB_upp_left", "DD_right" + M,
//       "DD_TB_upp_right", "DD_upp_bands", "DD_model", "DD_model_opposite", then "connector_16",
//       "connector_26", "bracket_16", "bracket_26", "jig_16", "jig_26" under their own names; each only
//       when present, every precision 0.005. Models are (207, 218, 218), opaque when metal and half
//       transparent otherwise; bands and arches gray; scene elements keep their colour and opacity.
//   webModelExtras(scene, data, now)
//       "WorkID" (vertexDigest of "upperArch"; empty without it), "WorkTimeStamp" (now in UTC, ISO 8601 to
//       the second), "WorkMaterial", "WorkType", "WorkLeftToothID", "WorkRightToothID", then
//       "WorkRetentionHoleAnterior" and "WorkRetentionHolePosterior" = "yes" only when chosen.
//   writeWebModels(path, scene, record, data, error)
//       write_glTF of the two; false with the writer's reason in error.
//   vertexDigest(mesh)
//       MD5 of the vertex positions as little-endian float triples, 32 lower-case hex digits; empty for
//       null or a mesh without vertices.
//
// GUI thread, after the job has finished; the scene and the record are only read.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

#include "builders/workers/resultwriter.h"

class CustomOpenGLScene;
struct WorkerDigitalDistalizerExporter;
namespace meshkernel {
class Mesh;
}

struct DistalizerWorkData {
    bool metal = true;
    bool tubesOnBands = false;
    QString leftTooth, rightTooth;  // the attachment teeth
    bool anteriorHole = false;
    bool posteriorHole = false;
};

struct WebModelList {
    std::vector<const meshkernel::Mesh*> meshes;
    std::vector<QString> names;
    std::vector<QColor> colours;
    std::vector<float> opacities;
    std::vector<float> precisions;
};

QString materialSuffix(bool metal);
QString vertexDigest(const meshkernel::Mesh* mesh);
ExportReport writeModelFiles(const QString& path, const CustomOpenGLScene* scene,
                             const WorkerDigitalDistalizerExporter& record, bool metal);
WebModelList webModels(const CustomOpenGLScene* scene, const WorkerDigitalDistalizerExporter& record,
                       bool metal);
std::vector<std::pair<QString, QString>> webModelExtras(const CustomOpenGLScene* scene,
                                                        const DistalizerWorkData& data, const QDateTime& now);
bool writeWebModels(const QString& path, const CustomOpenGLScene* scene,
                    const WorkerDigitalDistalizerExporter& record, const DistalizerWorkData& data,
                    QString* error = nullptr);
