#include "builders/workers/resultwriter.h"

#include <QFileInfo>

#include "MeshKernel/Mesh.h"
#include "documents/meshfilewriter.h"
#include "documents/workerexporter.h"

QString exportPartName(const QString& fileName, const QString& part) {
    const QString suffix = QFileInfo(fileName).suffix();
    // QFileInfo finds the suffix within the file name only, so a dot in a folder name is no suffix.
    if (suffix.isEmpty()) return fileName + part;
    const qsizetype dot = fileName.size() - suffix.size() - 1;
    return fileName.left(dot) + part + fileName.mid(dot);
}

ExportReport writeExportResults(const WorkerExporter& record) {
    ExportReport report;
    report.notes = record.notes;
    const struct {
        const meshkernel::Mesh* mesh;
        const QString& name;
    } results[] = {{record.frameworkMesh.get(), record.frameworkName},
                   {record.archMesh.get(), record.archName},
                   {record.secondArchMesh.get(), record.secondArchName}};
    for (const auto& result : results) {
        if (result.name.isEmpty()) continue;
        const bool written =
            result.mesh && !result.mesh->faces.empty() && saveMeshFile(result.name, *result.mesh);
        (written ? report.written : report.notWritten).append(result.name);
    }
    return report;
}
