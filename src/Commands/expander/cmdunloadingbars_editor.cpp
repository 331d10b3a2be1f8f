// The bar in edit: its definition by two end points, the editor opened on its definition and closed
// again, its removal, and the editing slots that pass the page's and the scene's requests to the editor.
#include <easylogging++.h>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/sccurve.h"
#include "Commands/expander/cmdunloadingbars.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/unloadingbar.h"
#include "forms/mainwindowform.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

QString barName(int bar) {
    return QStringLiteral("bar_%1").arg(bar);
}

QString definitionName(int bar) {
    return QStringLiteral("bar_def_%1").arg(bar);
}

}  // namespace

void CmdUnloadingBars::showEditTips() {
    scene->showCommandTip(tr("Usage tip: Edit the bar moving the handers, adding or removing segments."));
    scene->showMessage(tr("Edit the bar by moving manipulators, adding or removing segments, inserting or\n"
                          "removing curve points with shift and double-clicking the position handler"),
                       false, false);
}

// ---------------------------------------------------------------- definition by two picks

void CmdUnloadingBars::startDefinition() {
    defining = true;
    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    scene->showMessage(tr("Define the initial bar's start and end point"), true);
    scene->showCommandTip(
        tr("Usage tip: Double left mouse button click for define start and end of the bar."));
    setArchGroupShown();
    ui->frBarEditor->setEnabled(false);
}

void CmdUnloadingBars::removePickMarkers() {
    for (Marker3D** marker : {&startPickMarker, &endPickMarker}) {
        if (*marker) scene->removeMarker3D(*marker, true);
        *marker = nullptr;
    }
}

void CmdUnloadingBars::releaseNavigation() {
    holdNavigation(false);
    if (wizard) wizard->updateBar();
}

void CmdUnloadingBars::cancelPick() {
    if (!defining) return;
    stopPicking();
    if (scene) scene->hideMessage();
}

void CmdUnloadingBars::stopPicking() {
    if (!scene) return;
    defining = false;
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    pickCount = 0;
    removePickMarkers();
    if (holdsNavigation()) releaseNavigation();
}

void CmdUnloadingBars::onPointPickedOnMesh(point p, int, QString obj_name) {
    if (!defining || currentBar < 0) return;
    const QString arch = upperArchActive ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
    if (!obj_name.contains(arch, Qt::CaseSensitive)) return;
    Marker3D*& marker = pickCount == 0 ? startPickMarker : endPickMarker;
    if (marker) scene->removeMarker3D(marker, false);
    marker = scene->addMarker3D(
        p, 0.5f, Qt::red,
        scene->uniqueMarker3DName(pickCount == 0 ? QStringLiteral("Pick0") : QStringLiteral("Pick1")),
        QString(), QString(), 1.0f);
    ++pickCount;
    if (pickCount >= 2) buildInitialBar();
    emit definitionAdded();
    markModified();
}

void CmdUnloadingBars::buildInitialBar() {
    const point p0 = startPickMarker ? startPickMarker->getPosition() : point();
    const point p1 = endPickMarker ? endPickMarker->getPosition() : p0;
    auto definition = std::make_unique<Mesh>();
    definition->vertices = unloadingbar::initialBarDefinition(
        p0, p1, firstBarIndex == 0, barHalfWidth, barHalfHeight, float(ui->dsbFilletRadius->value()));
    scene->removeObject3DNamed(definitionName(currentBar), false);
    Object3D* stored = scene->addObject3D(definition.release(), definitionName(currentBar), false, true);
    stopPicking();
    if (stored) openBarEditor(QString::number(currentBar), stored->mesh, barName(currentBar));
    ui->frBarEditor->setEnabled(barEditor != nullptr);
    releaseNavigation();
    showEditTips();
}

// ---------------------------------------------------------------- editor

void CmdUnloadingBars::editCurrentBar() {
    updateBarTitle();
    if (scene->getCurve3D(barName(currentBar))) {
        if (isCompleted() && !confirm(tr("Edit the bar?"),
                                      tr("Are you sure?\nAll previously evaluated internal models will be "
                                         "deleted!")))
            return;
        Object3D* definition = scene->getObject3D(definitionName(currentBar));
        if (definition && definition->mesh)
            openBarEditor(QString::number(currentBar), definition->mesh, barName(currentBar));
        showEditTips();
        ui->frBarEditor->setEnabled(barEditor != nullptr);
    } else {
        startDefinition();
        // The picks lock the navigation until the second point or until they are abandoned.
        holdNavigation(true);
    }
    emit definitionChanged();
    markModified();
}

bool CmdUnloadingBars::openBarEditor(const QString& editorName, Mesh* definition, const QString& curveName) {
    if (!definition || !unloadingbar::isBarDefinition(definition->vertices)) {
        LOG(WARNING) << "Unloading bar " << curveName.toStdString()
                     << ": the definition is not seven rows of three sections or more; not opened";
        return false;
    }
    removeInternalModels(false);
    {
        // The stored radius, that of the last section: the field shows what a change would replace.
        const QSignalBlocker block(ui->dsbFilletRadius);
        ui->dsbFilletRadius->setValue(double(definition->vertices.back()[0]));
    }
    ui->pbUndoBar->setEnabled(false);
    ui->pbRedoBar->setEnabled(false);
    barEditor = std::make_unique<scCurve>(editorName, definition->vertices, curveName, QColor(Qt::cyan),
                                          scene, true, true, true, false, false, true);
    editorConnections
        << connect(barEditor.get(), &scCurve::curveChanged, this, &Command::definitionAdded)
        << connect(barEditor.get(), &scCurve::curveChanged, this, &CmdUnloadingBars::curveChanged)
        << connect(barEditor.get(), &scCurve::undoEnabled, this, &CmdUnloadingBars::onUndoEnabled)
        << connect(barEditor.get(), &scCurve::redoEnabled, this, &CmdUnloadingBars::onRedoEnabled)
        << connect(ui->pbUndoBar, &QPushButton::clicked, this, &CmdUnloadingBars::onUndoChange)
        << connect(ui->pbRedoBar, &QPushButton::clicked, this, &CmdUnloadingBars::onRedoChange);
    scene->setPickCurveMode(true);
    return true;
}

void CmdUnloadingBars::finishBarEdit() {
    if (!barEditor) return;
    if (Object3D* definition = scene->getObject3D(definitionName(currentBar)); definition && definition->mesh)
        definition->mesh->vertices = barEditor->definitionPoints();
    setArchGroupShown();
    scene->setPickCurveMode(false);
    for (const QMetaObject::Connection& c : editorConnections)
        disconnect(c);
    editorConnections.clear();
    ui->pbUndoBar->setEnabled(false);
    ui->pbRedoBar->setEnabled(false);
    barEditor.reset();
}

// ---------------------------------------------------------------- removal

void CmdUnloadingBars::onRemoveBar() {
    if (currentBar < 0) return;
    if (!confirm(tr("Remove this bar?"), tr("Are you sure to delete this element?"))) return;
    finishBarEdit();
    scene->removeObject3DNamed(barName(currentBar), false);
    if (Curve3D* curve = scene->getCurve3D(barName(currentBar))) scene->removeCurve3D(curve, false);
    scene->removeObject3DNamed(definitionName(currentBar), false);
    removeInternalModels(true);
    emit definitionChanged();
    markModified();
    stopPicking();
    startDefinition();
    // The definition starts again without holding the navigation: the step may be left without the bar.
    releaseNavigation();
}

// ---------------------------------------------------------------- editing slots

void CmdUnloadingBars::onPickCurvePoint(point p, QString curvename) {
    if (barEditor && curvename.contains(QStringLiteral("bar_"), Qt::CaseSensitive)) barEditor->insertPoint(p);
}

void CmdUnloadingBars::onPickHandlerPoint(QString handler_name, Qt::KeyboardModifiers modifiers) {
    if (!barEditor || modifiers != Qt::ShiftModifier || !handler_name.contains(QStringLiteral("VIEWPAN")))
        return;
    bool ok = false;
    const int section = handler_name.right(3).toInt(&ok);
    barEditor->removePoint(ok ? section : 0);
}

void CmdUnloadingBars::curveChanged() {}

void CmdUnloadingBars::onAddSegment() {
    if (barEditor) barEditor->addSegment(sender() != ui->pbAddSegmentBegin);
}

void CmdUnloadingBars::onChangeFilletRadius(double radius) {
    if (barEditor) barEditor->setFilletRadius(float(radius));
}

void CmdUnloadingBars::onUndoChange() {
    if (barEditor) barEditor->undo();
}

void CmdUnloadingBars::onRedoChange() {
    if (barEditor) barEditor->redo();
}

void CmdUnloadingBars::onUndoEnabled(bool mode) {
    ui->pbUndoBar->setEnabled(mode);
}

void CmdUnloadingBars::onRedoEnabled(bool mode) {
    ui->pbRedoBar->setEnabled(mode);
}
