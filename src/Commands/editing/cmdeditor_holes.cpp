// The editor's hole tool: the holes found on the pool and drawn as curves, chosen by size or by
// double-clicking near their rim, visited one by one, and filled on the pool as one undo record.
#include <easylogging++.h>

#include <QLabel>
#include <QPushButton>
#include <limits>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/editing/cmdeditor_jobs.h"
#include "MeshKernel/holefiller.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/holefilling.h"
#include "forms/mainwindowform.h"

namespace {

// The two values are equal but unrelated: the first is compared with currentTool, the second is
// the page handed to openToolPage.
constexpr int kHolesTool = 3;
constexpr int kHolesPage = 3;
// A double-click toggles the hole whose rim passes within 2 mm.
constexpr float kHolePickDistance2 = 4.0f;

}  // namespace

void CmdEditor::onToolFillHoles() {
    if (!toolsFree()) return;
    currentTool = kHolesTool;
    if (refusedAsNotManifold()) return;
    workingMesh = editedModel->mesh;
    workingMesh->vertex_faces.clear();

    auto record = std::make_unique<WorkerFillerData>();
    record->mesh = workingMesh;
    if (launchEditorJob<WorkerFillerData>(
            this, mainWindow, tr("Holes identification"), std::move(record), findHoles, findingHoles,
            [this](std::unique_ptr<WorkerFillerData> done) { holesFound(std::move(done)); }))
        return;
    currentTool = kNoTool;
}

// Parks the record in a member, from which onToolFillHolesEvaluated takes it without needing an
// argument.
void CmdEditor::holesFound(std::unique_ptr<WorkerFillerData> record) {
    foundHoles = std::move(record);
    onToolFillHolesEvaluated();
}

void CmdEditor::onToolFillHolesEvaluated() {
    std::unique_ptr<WorkerFillerData> record = std::move(foundHoles);
    if (!record) return;
    // The finder outlives the search record because the filling job later works with this same
    // finder through a plain pointer.
    holeFinder = std::move(record->holeFinder);
    const bool stopped = record->stopped;
    record.reset();
    mainWindow->setBusy(false, QString(), true, true);
    deleteHoleCurves();
    scene->update(QRectF());
    // A stopped search proves nothing about the model, so "The model is closed" is shown only
    // after a search that ran to its end. In both cases the tool gives back its finder, mesh and
    // tool mark.
    if (stopped || !holeFinder || holeFinder->holeCount() == 0) {
        if (!stopped) scene->showMessage(tr("The model is closed"), true);
        holeFinder.reset();
        workingMesh = nullptr;
        currentTool = kNoTool;
        return;
    }
    showHoles(holeFinder->holes());
    editedModel->setShowBorders(false);
    // Nothing is selected yet; holeSelectionChanged turns the button on with the first selected
    // hole.
    ui->pbHolesFill->setEnabled(false);
    scene->showCommandTip(
        tr("Usage tip: Select holes to be filled by size or double-click the left mouse "
           "button near to the selected bound."));
    connectButtons(
        {
            {ui->pbPrevHole, &CmdEditor::zoomPrevHole},
            {ui->pbNextHole, &CmdEditor::zoomNextHole},
            {ui->pbHolesSelectNone, &CmdEditor::onToolFillDeSelectAll},
            {ui->pbHolesSelectAll, &CmdEditor::onToolFillSelectAll},
            {ui->pbHolesSelectLess, &CmdEditor::onToolFillDeselectLarger},
            {ui->pbHolesFill, &CmdEditor::onToolFillHolesApply},
            {ui->pbHolesFillCancel, &CmdEditor::onEndFillHoles},
        },
        toolConnections);
    toolConnections << connect(scene, &CustomOpenGLScene::pointPicked, this, &CmdEditor::toggleHoleNearPoint);
    scene->setPickTarget(editedModel->name);
    scene->setPickPointMode(true);
    openToolPage(kHolesPage);
}

// Draws one curve for each hole in the finder's order. Entry i of holeCurves, bit i of
// holeSelected and hole i of the finder therefore mean the same hole, and the filling relies on
// this when it gets the bits.
void CmdEditor::showHoles(const std::vector<std::vector<int>>& holes) {
    for (const std::vector<int>& hole : holes) {
        std::vector<meshkernel::point> points;
        points.reserve(hole.size());
        for (int v : hole)
            points.push_back(workingMesh->vertices[std::size_t(v)]);
        Curve3D* curve = scene->addCurve3D(std::move(points), QColor(Qt::green),
                                           scene->uniqueCurve3DName(QStringLiteral("Hole")), 1);
        curve->setSeeThrough(true);
        curve->persistent = false;
        holeCurves.push_back(curve);
    }
    holeSelected = meshkernel::BitList(holeCurves.size());
    ui->lbHoles->setText(tr("Holes: %1").arg(holeCurves.size()));
    ui->lbHolesSelected->setText(tr("Selected holes: %1").arg(0));
    // -1 means that no hole has been visited: Next then goes to hole 0 and Previous to the last
    // one.
    currentHole = -1;
}

void CmdEditor::deleteHoleCurves() {
    // A curve may have left the scene by another way, so its pointer is only compared with the
    // scene's current list and is not followed unless it is found there.
    const QList<Curve3D*> listed = scene->getCurves3D();
    for (Curve3D* curve : holeCurves)
        if (listed.contains(curve)) scene->removeCurve3D(curve, false);
    holeCurves.clear();
    holeSelected.clear();
}

// The index must lie in 0 to holeCount() - 1; it is not checked here. The button, label and view
// are left alone, so a caller changes as many holes as it needs and then calls
// holeSelectionChanged once.
void CmdEditor::setHoleSelected(int index, bool on) {
    holeSelected.set(std::size_t(index), on);
    holeCurves[std::size_t(index)]->setColor(on ? QColor(Qt::red) : QColor(Qt::green));
    holeCurves[std::size_t(index)]->setLineWidth(on ? 3 : 1);
}

void CmdEditor::holeSelectionChanged() {
    const std::size_t selected = holeSelected.count();
    // While a filling runs the picks still recolour the curves, but the page stays as the filling left it.
    if (!fillingHoles) ui->pbHolesFill->setEnabled(selected > 0);
    ui->lbHolesSelected->setText(tr("Selected holes: %1").arg(selected));
    scene->update(QRectF());
}

void CmdEditor::onToolFillSelectAll() {
    if (currentTool != kHolesTool || fillingHoles) return;
    for (int i = 0; i < holeCount(); ++i)
        setHoleSelected(i, true);
    holeSelectionChanged();
}

void CmdEditor::onToolFillDeSelectAll() {
    if (currentTool != kHolesTool || fillingHoles) return;
    for (int i = 0; i < holeCount(); ++i)
        setHoleSelected(i, false);
    holeSelectionChanged();
}

// Each press deselects one hole, the selected one with the most rim points, so repeated presses
// leave the small holes. With selected rims of 12, 40 and 25 points the first press drops 40 and
// the second 25. On a tie the lower index goes first; with nothing selected no hole changes.
void CmdEditor::onToolFillDeselectLarger() {
    if (currentTool != kHolesTool || fillingHoles) return;
    int largest = -1;
    for (int i = 0; i < holeCount(); ++i)
        if (holeSelected.test(std::size_t(i)) &&
            (largest < 0 ||
             holeCurves[std::size_t(i)]->getPointCount() > holeCurves[std::size_t(largest)]->getPointCount()))
            largest = i;
    if (largest >= 0) setHoleSelected(largest, false);
    holeSelectionChanged();
}

// Toggles the hole with the rim point nearest to the pick, among those within the limit. All
// distances are squared: rims 1.5 mm and 1 mm away give 2.25 and 1.0, both under 4.0, and the
// second one is toggled. A pick far from every rim changes nothing.
void CmdEditor::toggleHoleNearPoint(meshkernel::point p) {
    if (currentTool != kHolesTool || holeCurves.empty()) return;
    int nearest = -1;
    // Holds a meaningful distance only once nearest is no longer -1, which is why that is tested
    // first below.
    float best = 0.0f;
    for (int i = 0; i < holeCount(); ++i) {
        const Curve3D* curve = holeCurves[std::size_t(i)];
        const int k = curve->getNearestPointIndex(p, kHolePickDistance2);
        if (k < 0) continue;
        const float d2 = meshkernel::dist2(curve->getPoint(k), p);
        if (nearest < 0 || d2 < best) {
            nearest = i;
            best = d2;
        }
    }
    if (nearest < 0) return;
    setHoleSelected(nearest, !holeSelected.test(std::size_t(nearest)));
    holeSelectionChanged();
}

void CmdEditor::zoomNextHole() {
    if (holeCurves.empty()) return;
    // Wraps around: with three holes the visits run 0, 1, 2, 0, and the starting -1 also leads to
    // 0.
    currentHole = currentHole + 1 >= holeCount() ? 0 : currentHole + 1;
    zoomToHole(currentHole);
}

void CmdEditor::zoomPrevHole() {
    if (holeCurves.empty()) return;
    // Both 0 and the unvisited -1 lead to the last hole.
    currentHole = currentHole <= 0 ? holeCount() - 1 : currentHole - 1;
    zoomToHole(currentHole);
}

void CmdEditor::zoomToHole(int index) {
    if (index < 0 || index >= holeCount()) return;
    constexpr float kFar = std::numeric_limits<float>::max();
    // The box starts inside out, so the first rim point sets both corners.
    meshkernel::point lo(kFar, kFar, kFar), hi(-kFar, -kFar, -kFar);
    holeCurves[std::size_t(index)]->expandBoundingBox(lo, hi);
    scene->fitViewToBox(lo, hi, false);
    scene->update(QRectF());
}

void CmdEditor::onToolFillHolesApply() {
    if (currentTool != kHolesTool || fillingHoles || !holeFinder || holeSelected.count() == 0) return;
    auto record = std::make_unique<WorkerFillHolesData>();
    record->mesh = workingMesh;
    // The record only borrows the finder. onEndFillHoles, which frees it, refuses to run while
    // fillingHoles is set.
    record->holeFinder = holeFinder.get();
    // The selection is handed over as it stands at the launch; picks made during the run change
    // holeSelected only.
    record->selection = holeSelected;
    record->fairingRings = 0;
    // Recorded before the launch: the job owns the mesh from then on.
    recordChange(QStringLiteral("HoleFilling"));
    changed = true;
    launchEditorJob<WorkerFillHolesData>(
        this, mainWindow, tr("Holes filling"), std::move(record), fillSelectedHoles, fillingHoles,
        [this](std::unique_ptr<WorkerFillHolesData> done) { holesFilled(std::move(done)); });
}

void CmdEditor::holesFilled(std::unique_ptr<WorkerFillHolesData> record) {
    filledHoles = std::move(record);
    onToolFillHolesCompleted();
}

void CmdEditor::onToolFillHolesCompleted() {
    std::unique_ptr<WorkerFillHolesData> record = std::move(filledHoles);
    if (!record) return;
    editedModel->updateMesh(true, nullptr, true);
    editedModel->clearMeshAdjacency();
    if (record->stopped) scene->showMessage(kBuildStoppedText, true);
    // The record goes before onEndFillHoles frees the finder it points to.
    record.reset();
    mainWindow->setBusy(false, QString(), true, true);
    // launchEditorJob has already set fillingHoles to null when this runs, so the guard in
    // onEndFillHoles lets the clean-up through.
    onEndFillHoles();
}

// Closes the tool after a filling and also on the Cancel button. During a filling it does nothing,
// since the job still uses the mesh and the finder.
void CmdEditor::onEndFillHoles() {
    if (currentTool != kHolesTool || fillingHoles) return;
    scene->setPickPointMode(false);
    deleteHoleCurves();
    editedModel->setShowBorders(true);
    holeFinder.reset();
    workingMesh = nullptr;
    currentHole = -1;
    endTool();
}
