// The export of the internal shapes and the Wexa model.
#include <easylogging++.h>

#include <QFileInfo>
#include <QStringList>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "app/mainwindow.h"
#include "builders/workers/resultwriter.h"
#include "documents/meshfilewriter.h"

// Asks for one file name and derives one target per part from it. Failures are collected and
// reported in a single warning at the end, so one part that cannot be written does not stop the
// others.
void CmdLocalChanges::onExportModels() {
    if (!scene || !mainWindow) return;
    const QFileInfo last(mainWindow->lastDirectory());
    // With a last path of "/cases/a/scan.v2.ply" the proposal is "/cases/a/scan.v2.stl":
    // completeBaseName() drops only the last extension.
    const QString proposal =
        last.path() + QLatin1Char('/') + last.completeBaseName() + QStringLiteral(".stl");
    const QString file = askSaveFileName(tr("Export models"), proposal,
                                         QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (file.isEmpty()) return;
    struct Part {
        QString name;
        QString suffix;
    };
    QList<Part> parts = {{QStringLiteral("upper_internal"), QStringLiteral("_upper")},
                         {QStringLiteral("lower_internal"), QStringLiteral("_lower")}};
    // The two internal shapes are tried in either mode; the Wexa model joins them only in mode 2.
    if (editMode == 2) parts.append({QStringLiteral("wexa"), QStringLiteral("_wexa")});
    QStringList failed;
    for (const Part& part : parts)
        if (!exportInternalModel(part.name, file, part.suffix)) failed << exportPartName(file, part.suffix);
    if (!failed.isEmpty())
        showWarning(tr("Some models could not be exported."),
                    tr("These files were not written:\n%1").arg(failed.join(QLatin1Char('\n'))));
}

bool CmdLocalChanges::exportInternalModel(QString objectName, QString path, QString suffix) {
    Object3D* object = scene ? scene->getObject3D(objectName) : nullptr;
    // A shape that was never built counts as success, so exporting with only the upper shape
    // present raises no warning about the lower one.
    if (!object || !object->mesh) return true;
    const QString target = exportPartName(path, suffix);
    if (saveMeshFile(target, *object->mesh)) return true;
    LOG(WARNING) << "Local changes: " << objectName.toStdString() << " not written to "
                 << target.toStdString();
    return false;
}
