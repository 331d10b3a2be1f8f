/*
 * Turns a finished export record into files on disk and a text about them. Writing sorts each
 * named result into one of two lists, and the text is built from that report alone. The name and
 * edge helpers stand apart and share no state with these.
 */
#include "builders/workers/resultwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/boolean.h"
#include "documents/meshfilewriter.h"
#include "documents/workerexporter.h"

QString exportPartName(const QString& fileName, const QString& part) {
    const QString suffix = QFileInfo(fileName).suffix();
    // QFileInfo finds the suffix within the file name only, so a dot in a folder name is no suffix.
    if (suffix.isEmpty()) return fileName + part;
    // For "tray.stl", 8 - 3 - 1 gives 4, the index of the dot: left(4) is "tray" and mid(4) is
    // ".stl".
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
        // Tested left to right, so a null mesh is never dereferenced and an empty one never
        // reaches saveMeshFile.
        const bool written =
            result.mesh && !result.mesh->faces.empty() && saveMeshFile(result.name, *result.mesh);
        (written ? report.written : report.notWritten).append(result.name);
    }
    return report;
}

QString reportText(const ExportReport& report) {
    const auto files = [](const char* title, const QStringList& names) {
        QStringList lines{QCoreApplication::translate("ExportReport", title)};
        for (const QString& n : names)
            lines << QDir::toNativeSeparators(n);
        return lines.join(QLatin1Char('\n'));
    };
    // Empty lists add no part, so an empty report gives an empty string.
    QStringList parts;
    if (!report.written.isEmpty()) parts << files("Written:", report.written);
    if (!report.notWritten.isEmpty()) parts << files("Not written:", report.notWritten);
    if (!report.notes.isEmpty()) parts << report.notes.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

EdgeDefects edgeDefects(const meshkernel::Mesh& mesh) {
    EdgeDefects defects;
    const std::unique_ptr<meshkernel::EdgeFaceMap> edges = meshkernel::edgeFaceMap(&mesh);
    // Without a map both counts stay 0, the same answer as for a closed mesh.
    if (!edges) return defects;
    for (const auto& [edge, faces] : *edges) {
        // An edge counts once however many faces share it: five faces add 1 to nonManifold, two
        // add nothing.
        if (faces.size() == 1) ++defects.open;
        if (faces.size() > 2) ++defects.nonManifold;
    }
    return defects;
}
