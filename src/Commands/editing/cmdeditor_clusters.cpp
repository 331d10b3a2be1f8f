// The editor's cluster tool: the model's edge-connected clusters, chosen by size or by double-clicking a
// face, deleted as one undo record.
#include <easylogging++.h>

#include <QLabel>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "MeshKernel/components.h"
#include "MeshKernel/mesh_remove.h"
#include "forms/mainwindowform.h"

namespace {

constexpr int kClustersTool = 1;
constexpr int kClustersPage = 1;
constexpr int kEdgeConnected = 0;

// Counts the flags equal to 1. Comparing the result with the number of flags is how the toggle and
// the deletion recognise that every cluster is chosen.
int selectedCount(const std::vector<int>& flags) {
    return int(std::count(flags.begin(), flags.end(), 1));
}

}  // namespace

// Splits the mesh into edge-connected clusters, then opens the page with all but the largest
// chosen. The order matters: the flags and face bits must have their sizes before the last call,
// which writes into both.
void CmdEditor::onToolDeleteClusters() {
    if (!toolsFree()) return;
    // Claimed before anything else because every slot of this tool returns at once unless
    // currentTool holds this number, including the selection call that ends this method.
    currentTool = kClustersTool;
    if (refusedAsNotManifold()) return;
    workingMesh = editedModel->mesh;
    workingMesh->vertex_faces.clear();
    clearClusters();
    meshkernel::findComponents(workingMesh, clusterOfFace, clusterSizes, kEdgeConnected);
    // With fewer than two clusters there is nothing to delete, since one has to remain. Nothing is
    // connected and no page is open yet, so the tool is given up here by hand instead of through
    // onEndDeleteClusters.
    if (clusterSizes.size() < 2) {
        scene->showMessage(tr("The model is a single cluster"), true);
        clearClusters();
        currentTool = kNoTool;
        return;
    }
    scene->showCommandTip(tr("Usage tip: Select clusters by size or double-click the left mouse button."));
    clusterSelected.assign(clusterSizes.size(), 0);
    // One cleared bit for each face, so a selection left from earlier work cannot be deleted along
    // with the clusters.
    workingMesh->face_selection.resize(workingMesh->faces.size());
    workingMesh->face_selection.reset();

    connectButtons(
        {
            {ui->pbClustersSmallers, &CmdEditor::onToolDeleteClusterSelect},
            {ui->pbClustersNone, &CmdEditor::onToolDeleteClusterSelectNone},
            {ui->pbClusterLess, &CmdEditor::onToolDeleteClusterSelectLess},
            {ui->pbDeleteSelectedClusters, &CmdEditor::onToolDeleteClusterApply},
            {ui->pbDeleteSelectedClustersCancel, &CmdEditor::onEndDeleteClusters},
        },
        toolConnections);
    toolConnections << connect(scene, &CustomOpenGLScene::facePicked, this,
                               &CmdEditor::onToggleClusterWithFace);

    scene->setPickTarget(editedModel->name);
    scene->setPickPointMode(true);
    openToolPage(kClustersPage);
    ui->lbClusters->setText(tr("Clusters: %1").arg(clusterSizes.size()));
    onToolDeleteClusterSelect();
}

void CmdEditor::clearClusters() {
    clusterOfFace.clear();
    clusterSizes.clear();
    clusterSelected.clear();
}

// Turns the cluster flags into face bits, which are what the view shows and what the deletion
// reads. With flags 0, 1, 1 a face of cluster 2 gets its bit and a face of cluster 0 does not. A
// face without a cluster number stays unselected.
void CmdEditor::showSelectedClusters() {
    const std::vector<int>& cluster = clusterOfFace;
    const std::vector<int>& flags = clusterSelected;
    writeBitsByWords(workingMesh->face_selection, workingMesh->faces.size(), [&](std::size_t f) {
        const int c = f < cluster.size() ? cluster[f] : -1;
        return c >= 0 && std::size_t(c) < flags.size() && flags[std::size_t(c)] == 1;
    });
    editedModel->refreshSelection(false, false);
    scene->update(QRectF());
}

void CmdEditor::showSelectedClusterCount() {
    ui->lbSelectedClusters->setText(tr("Selected clusters: %1").arg(selectedCount(clusterSelected)));
}

// Chooses every cluster except number 0, the largest. Index 0 exists because the tool opens only
// with two or more clusters, and for the same reason at least one cluster is chosen afterwards, so
// Delete can be enabled without counting.
void CmdEditor::onToolDeleteClusterSelect() {
    if (currentTool != kClustersTool) return;
    std::fill(clusterSelected.begin(), clusterSelected.end(), 1);
    clusterSelected[0] = 0;
    ui->pbDeleteSelectedClusters->setEnabled(true);
    showSelectedClusters();
    showSelectedClusterCount();
}

void CmdEditor::onToolDeleteClusterSelectNone() {
    if (currentTool != kClustersTool) return;
    std::fill(clusterSelected.begin(), clusterSelected.end(), 0);
    ui->pbDeleteSelectedClusters->setEnabled(false);
    showSelectedClusters();
    showSelectedClusterCount();
}

// Drops the largest cluster still chosen, so repeated presses narrow the choice towards the
// smallest ones. With sizes 900, 50 and 7 the opening flags are 0, 1, 1; one press gives 0, 0, 1
// and the next 0, 0, 0, which disables Delete.
void CmdEditor::onToolDeleteClusterSelectLess() {
    if (currentTool != kClustersTool) return;
    // Clusters are numbered by decreasing size: the first selected one is the largest selected.
    auto largest = std::find(clusterSelected.begin(), clusterSelected.end(), 1);
    if (largest == clusterSelected.end()) {
        ui->pbDeleteSelectedClusters->setEnabled(false);
        return;
    }
    *largest = 0;
    ui->pbDeleteSelectedClusters->setEnabled(selectedCount(clusterSelected) > 0);
    showSelectedClusters();
    showSelectedClusterCount();
}

// Flips the cluster that owns the picked face. A face index outside the cluster table, such as a
// negative one, is ignored.
void CmdEditor::onToggleClusterWithFace(int face) {
    if (currentTool != kClustersTool || face < 0 || std::size_t(face) >= clusterOfFace.size()) return;
    int& flag = clusterSelected[std::size_t(clusterOfFace[std::size_t(face)])];
    flag = flag ? 0 : 1;
    // The flip is kept even when it completes the set: with flags 0, 1, 1 a double-click on
    // cluster 0 gives 1, 1, 1, which is shown as chosen while Delete stays disabled until a
    // cluster is released.
    if (selectedCount(clusterSelected) == int(clusterSelected.size())) {
        scene->showMessage(tr("You cannot delete\nall clusters!"), true);
        ui->pbDeleteSelectedClusters->setEnabled(false);
    } else {
        ui->pbDeleteSelectedClusters->setEnabled(true);
    }
    showSelectedClusters();
    showSelectedClusterCount();
}

void CmdEditor::onToolDeleteClusterApply() {
    if (currentTool != kClustersTool) return;
    // The button is disabled then, but a caller could still ask: the model is never deleted whole.
    if (selectedCount(clusterSelected) == int(clusterSelected.size())) {
        scene->showMessage(tr("You cannot delete\nall clusters!"), true);
        return;
    }
    // Recorded while the mesh is still whole, so that Undo can bring the deleted clusters back.
    recordChange(QStringLiteral("ClusterCleaner"));
    changed = true;
    const int before = int(workingMesh->faces.size());
    // A copy, so the list handed to the erase is not the mesh's own selection, which belongs to
    // the mesh being changed.
    const meshkernel::BitList chosen = workingMesh->face_selection;
    meshkernel::erase_faces(workingMesh, chosen);
    // Runs after the faces are gone, because only then are the vertices of the deleted clusters
    // without a face.
    meshkernel::erase_unused_vertices(workingMesh);
    workingMesh->clearSelections();
    editedModel->updateMesh(true, nullptr, true);
    editedModel->clearMeshAdjacency();
    scene->update(QRectF());
    scene->showMessage(tr("Deleted %1 faces").arg(before - int(workingMesh->faces.size())), true);
    // Comes last because it sets workingMesh to null, which the message above still reads.
    onEndDeleteClusters();
}

// Closes the tool both for its cancel button and after a deletion. Pick mode is switched off and
// the cluster tables are emptied because their face numbers hold only for the mesh they were
// computed from.
void CmdEditor::onEndDeleteClusters() {
    if (currentTool != kClustersTool) return;
    editedModel->refreshSelection(true, false);
    editedModel->clearMeshAdjacency();
    editedModel->mesh->clearSelections();
    scene->setPickPointMode(false);
    clearClusters();
    workingMesh = nullptr;
    endTool();
}
