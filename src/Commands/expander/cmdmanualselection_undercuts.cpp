// The undercut colouring of the band areas command: computed on the pool behind the busy page, drawn as
// the working arch's vertex colours, and taken back to the scan's own colours when switched off.
#include <easylogging++.h>

#include <QCheckBox>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/undercuts.h"
#include "forms/mainwindowform.h"

void CmdManualSelection::onShowUndercuts(bool mode) {
    if (!mode) {
        switchOffUndercuts();
        return;
    }
    if (jobRunning || !ui || !wizard || !mainWindow) return;
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) {
        LOG(WARNING) << "No working arch to show the undercuts of";
        setCheckedQuietly(ui->cbShowUndercuts, false);
        return;
    }
    // Colouring again starts from the scan's own colours, not from the undercuts shown now.
    if (!scanColours || colouredMesh != mesh) {
        scanColours = mesh->colors;
        colouredMesh = mesh;
    }
    std::unique_ptr<WorkerUndercuts> record = undercutsRecord(mesh, wizard->isUpperArchScheme());
    record->colors = *scanColours;
    mainWindow->setBusy(true, tr("Undercuts evaluation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    jobRunning = launchUndercutsJob(std::move(record), this, mainWindow,
                                    [this](std::unique_ptr<WorkerUndercuts> done) {
                                        undercutsCompleted(std::move(done));
                                    }) != nullptr;
    undercutsJobRunning = jobRunning;
    if (!jobRunning) {
        scanColours.reset();
        colouredMesh = nullptr;
        setCheckedQuietly(ui->cbShowUndercuts, false);
        mainWindow->setBusy(false, QString(), true, false);
    }
    repaint();
}

// The colours go into the mesh only while they are still wanted, on the mesh they were computed for.
void CmdManualSelection::undercutsCompleted(std::unique_ptr<WorkerUndercuts> job) {
    undercutsJobRunning = false;
    Object3D* arch = workingArch();
    const bool wanted = started && ui && ui->cbShowUndercuts->isChecked();
    if (job && arch && wanted && arch->mesh == job->mesh && arch->mesh == colouredMesh &&
        job->colors.size() == arch->mesh->vertices.size()) {
        arch->mesh->colors = std::move(job->colors);
        // Forced: the arch may draw vertex colours already, whose buffers hold the old ones.
        arch->setUseVertexColors(true, true);
    } else {
        // Nothing reached the mesh: its colours are still its own.
        scanColours.reset();
        colouredMesh = nullptr;
        if (ui) setCheckedQuietly(ui->cbShowUndercuts, false);
    }
    job.reset();
    endJob();
}

void CmdManualSelection::switchOffUndercuts() {
    // A job under way finds the box unchecked and leaves the mesh alone.
    if (jobRunning || !scanColours) {
        repaint();
        return;
    }
    Object3D* arch = workingArch();
    if (arch && arch->mesh == colouredMesh && arch->mesh->colors.size() == arch->mesh->vertices.size()) {
        if (scanColours->size() == arch->mesh->vertices.size()) {
            arch->mesh->colors = std::move(*scanColours);
            arch->setUseVertexColors(true, true);
        } else {
            arch->removeVertexColors();
        }
    }
    scanColours.reset();
    colouredMesh = nullptr;
    repaint();
}

void CmdManualSelection::hideUndercuts() {
    if (ui) setCheckedQuietly(ui->cbShowUndercuts, false);
    switchOffUndercuts();
}
