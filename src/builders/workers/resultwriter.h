// Writing the results of the framework and bracket-tray exports, shared by both completions.
//
//   exportPartName(fileName, part)  the chosen file name with `part` ("_upper", "_lower") inserted before
//                                   the suffix QFileInfo finds: "tray.stl" -> "tray_upper.stl",
//                                   "a.b/case.v2.ply" -> "a.b/case.v2_upper.ply"; a name without a suffix
//                                   gets `part` at its end.
//   writeExportResults(record)      writes the framework, the arch and the second arch, in that order,
//                                   each to its name with saveMeshFile. A result with an empty name was
//                                   never meant to be built and is passed over; one with a name but no
//                                   mesh, or a mesh without faces, is not written (a previous file of that
//                                   name stays). The report lists the files written and those not written,
//                                   in that order, and carries the record's notes on failed steps; it is
//                                   complete only when nothing is missing. GUI thread, after the body ran.
//   reportText(report)              "Written:" and the files, "Not written:" and the files (each list only
//                                   when it has a file, paths in the system's spelling), then the notes;
//                                   the parts a blank line apart.
//   edgeDefects(mesh)               the edges of one face (open) and of more than two (non-manifold): a
//                                   printable solid has neither.
#pragma once

#include <QString>
#include <QStringList>

struct WorkerExporter;

QString exportPartName(const QString& fileName, const QString& part);

struct ExportReport {
    QStringList written;
    QStringList notWritten;
    QStringList notes;
    bool complete() const { return notWritten.isEmpty() && notes.isEmpty(); }
};

ExportReport writeExportResults(const WorkerExporter& record);
QString reportText(const ExportReport& report);

namespace meshkernel {
class Mesh;
}
struct EdgeDefects {
    int open = 0;
    int nonManifold = 0;
};
EdgeDefects edgeDefects(const meshkernel::Mesh& mesh);
