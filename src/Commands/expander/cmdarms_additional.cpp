// The additional arms of the page: starting an addition, the list, selecting an arm for editing, its
// diameter and distance, removal, and the curves restored from the stored definitions.
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <initializer_list>
#include <limits>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

using meshkernel::point;

namespace {

// A curve and its stored definition share the arm number: curve armAdd_2 belongs to the object
// whose name starts with armAdd_def_2_. The curve prefix also begins every definition name, so
// curves are looked up among the scene's curves and definitions among its objects.
const QString kCurvePrefix = QStringLiteral("armAdd_");
const QString kDefinitionPrefix = QStringLiteral("armAdd_def_");
// A stored arm whose first point lies farther than its radius plus this from every band was not started
// on a band: its curve is not restored.
constexpr float kRestoreMargin = 0.5f;

QString nameOf(const Object3D* o) {
    return o->name;
}
QString nameOf(const Curve3D* c) {
    return c->getName();
}

// Sorts and returns its own copy, so callers can remove curves or objects from the scene while
// walking the result. The order is that of text, not of numbers: armAdd_10 comes before armAdd_2.
template <typename T>
QList<T*> sortedByName(QList<T*> list) {
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return nameOf(a) < nameOf(b); });
    return list;
}

}  // namespace

// The name carries the arm's radius and distance, while the mesh holds its control points. Arm 2
// with radius 0.5 and distance 0.25 becomes armAdd_def_2_0.5_0.25; values keep at most six
// significant digits.
QString CmdArms::additionalArmDefinitionName(int n, float radius, float distance) {
    return QStringLiteral("armAdd_def_%1_%2_%3")
        .arg(n)
        .arg(double(radius), 0, 'g', 6)
        .arg(double(distance), 0, 'g', 6);
}

// Splits the name at its underscores: armAdd_def_3_0.5 has four parts and gives index 3, radius
// 0.5 and distance 0, and a fifth part gives the distance. On false the outputs are left
// untouched. Only the two leading words and the number of parts are checked, and a part that is
// not a number reads as 0.
bool CmdArms::parseAdditionalArmDefinition(const QString& name, int& index, float& radius, float& distance) {
    const QStringList parts = name.split(QLatin1Char('_'));
    if (parts.size() != 4 && parts.size() != 5) return false;
    if (parts[0] != QLatin1String("armAdd") || parts[1] != QLatin1String("def")) return false;
    index = parts[2].toInt();
    radius = parts[3].toFloat();
    distance = parts.size() == 5 ? parts[4].toFloat() : 0.0f;
    return true;
}

// Skips as many characters as the prefix has, so armAdd_12 gives 12. The name has to begin with
// the prefix; a rest that is not a plain number gives 0.
int CmdArms::additionalArmIndex(const QString& curveName) {
    return curveName.mid(kCurvePrefix.size()).toInt();
}

// Reads the number back from the second word of the item's text, "Arm 3" giving 3. A translation
// of "Arm %1" must therefore keep the number as the second word, parted by a single space.
int CmdArms::itemArmIndex(const QListWidgetItem* item) {
    if (!item) return -1;
    return item->text().section(QLatin1Char(' '), 1, 1).toInt();
}

// Returns the lowest number no curve uses, so gaps left by removed arms are filled: with curves 0,
// 1 and 3 it gives 2.
int CmdArms::freeAdditionalArmIndex() const {
    if (!scene) return 0;
    std::vector<int> used;
    for (const Curve3D* curve : scene->getCurves3DContaining(kCurvePrefix))
        used.push_back(additionalArmIndex(curve->getName()));
    int n = 0;
    while (std::find(used.begin(), used.end(), n) != used.end())
        ++n;
    return n;
}

// These controls act on one arm, so they follow the list's selection. The preview button goes the
// opposite way, and only if alsoPreview is set; otherwise its state stays as the caller left it.
void CmdArms::updateAdditionalArmControls(bool alsoPreview) {
    if (!ui) return;
    const bool selected = !ui->lwAdditionalsArms->selectedItems().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->dsbCurrentArmDiameter, ui->dsbMinAddArmDistance, ui->lbAdditionalArmDiameter,
             ui->lbAdditionalArmDistances, ui->pbFlexibilityAdd, ui->pbFlexibilitySub, ui->pbRemoveArm})
        w->setEnabled(selected);
    if (alsoPreview) ui->pbPreview_Arms->setEnabled(!selected);
}

// ---------------------------------------------------------------- starting an addition

void CmdArms::onAddArm() {
    if (!ui || !scene || !wizard) return;
    if (!confirmLaterStepsRemoval(tr("Add an additional arm?"),
                                  tr("Are you sure you want to add an arm?\nAll elements build later using "
                                     "the arms will be deleted.")))
        return;
    // Has to come before the active numbers change below: closing writes the editor's points into
    // the definition of the arm that is still active.
    closeArmEditor();
    stopHookEditing();
    ui->frHooks->setEnabled(false);
    clearPreview();
    updateArmButtons();
    // A fixed arm still waiting for its end is given up: the additional arm takes the picks.
    if (waitingForPick) {
        waitingForPick = false;
        pickTargets.end();
        lockNavigation(false);
    }
    if (wizard->isMirvoScheme() && !scene->getFirstObject3DContaining(QStringLiteral("band_")) &&
        !scene->getFirstObject3DContaining(QStringLiteral("screw_")) && treeViewFrame)
        treeViewFrame->setGroupOpacity(wizard->isUpperArchScheme() ? 0 : 1, 100, true);

    activeAdditionalArm = freeAdditionalArmIndex();
    // closeArmEditor returns early when no editor is open and then leaves activeArm as it was, so
    // it is cleared here as well.
    activeArm = -1;
    {
        // Signals are blocked so that filling the boxes is not taken for a change made by the
        // user. The preferences hold a radius and the box shows a diameter: 0.5 is shown as 1.0.
        const QSignalBlocker b1(ui->dsbCurrentArmDiameter), b2(ui->dsbMinAddArmDistance);
        ui->dsbCurrentArmDiameter->setValue(
            2.0 * double(preferences ? preferences->getAdditionalArmsRadius() : 0.5f));
        ui->dsbMinAddArmDistance->setValue(0.0);
    }
    {
        // The list owns the new item; currentArmItem only points to it. It is selected with
        // signals blocked, so that no selection handler runs before the picks have begun.
        const QSignalBlocker block(ui->lwAdditionalsArms);
        currentArmItem = new QListWidgetItem(tr("Arm %1").arg(activeAdditionalArm));
        ui->lwAdditionalsArms->addItem(currentArmItem);
        ui->lwAdditionalsArms->setCurrentItem(currentArmItem);
    }
    // The first flag makes onPickCurvePoint pass clicks on curves on as picks for the new arm; the
    // second tells cancelAdditionalArm that there is something to undo.
    addingAdditionalArm = pickingAdditionalArm = true;
    pickCount = 0;
    removePickMarkers();
    scene->setPickObjectMode(true);
    scene->setPickCurveMode(true);
    scene->setPickPointMode(true);
    setAdditionalArmPickLock(true);
    awaitPickOn(true, wizard->isTadScheme());
    scene->showMessage(tr("Please select the starting point\nof the additional arm on one of the bands, TADs "
                          "or along an arm"),
                       true, false, false);
    emit definitionChanged();
    markModified();
}

// The pending flags are set before onAddArm starts the picks, and each starter clears the other's
// flag, so the two are not set together. The boxes are enabled only afterwards, because the pick
// lock taken in onAddArm disables them.
void CmdArms::onAddConformedArm() {
    if (!ui) return;
    shortArmPending = false;
    conformedArmPending = true;
    onAddArm();
    // The diameter and the distance shape the conformed arm: they are set before the picks.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->dsbCurrentArmDiameter, ui->dsbMinAddArmDistance,
                                         ui->lbAdditionalArmDiameter, ui->lbAdditionalArmDistances})
        w->setEnabled(true);
}

void CmdArms::onAddShortArm() {
    shortArmPending = true;
    conformedArmPending = false;
    onAddArm();
}

// The controls an addition takes away while its picks are awaited, and gives back once the arm is built
// or the addition is left.
void CmdArms::setAdditionalArmPickLock(bool locked) {
    const bool on = !locked;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->dsbCurrentArmDiameter, ui->dsbMinAddArmDistance, ui->lbAdditionalArmDiameter,
             ui->lbAdditionalArmDistances, ui->lwAdditionalsArms, ui->pbAddArm, ui->pbAddConformedArm,
             ui->pbAddShortArm, ui->pbArm0, ui->pbArm1, ui->pbArm2, ui->pbArm3, ui->pbFlexibilityAdd,
             ui->pbFlexibilitySub, ui->pbPreview_Arms, ui->pbRemoveArm})
        w->setEnabled(on);
    // onAddArm disables the hooks frame itself, before taking the lock; releasing the lock is what
    // brings it back.
    if (on) {
        ui->frHooks->setEnabled(true);
        ui->frAddArmsOptions->setEnabled(true);
    }
    if (locked)
        holdNavigation(true);
    else
        lockNavigation(false);
    if (on) {
        pickTargets.end();
        wizard->updateBar();
    }
}

// Leaving between the picks: the arm was never built, so its item and markers go and the page comes back.
void CmdArms::cancelAdditionalArm() {
    // With no picks pending there is nothing to undo, and an arm already built must not lose its
    // item.
    if (!pickingAdditionalArm) return;
    removePickMarkers();
    pickingAdditionalArm = addingAdditionalArm = false;
    shortArmPending = conformedArmPending = false;
    pickCount = 0;
    if (currentArmItem) {
        // Deleting an item takes it out of the list and can move the current row, so the list is
        // kept from signalling this as a choice of another arm.
        const QSignalBlocker block(ui->lwAdditionalsArms);
        delete currentArmItem;
        currentArmItem = nullptr;
    }
    activeAdditionalArm = -1;
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();
    setAdditionalArmPickLock(false);
    // Releasing the lock enabled everything, including the controls that need a selected arm; this
    // narrows them again and leaves the preview button enabled.
    updateAdditionalArmControls(false);
}

// ---------------------------------------------------------------- the list

void CmdArms::onChangeAdditionalArm(QListWidgetItem* item) {
    if (!ui || !scene || !wizard) return;
    // A different item starts an edit; the item already in edit, or a null one, ends it. Only the
    // first case can ask for confirmation.
    if (item && item != currentArmItem) {
        QListWidgetItem* const previous = currentArmItem;
        currentArmItem = item;
        if (wizard->isAnyLaterStepCompleted() &&
            !confirm(tr("Redefine this additional arm?"),
                     tr("This arm is already defined.\nAre you sure to redefine this element?\nAll elements "
                        "build later using this element will be deleted."))) {
            // Kept as the item in edit, the declined arm showed selected with no editor, and the next click
            // on it ended an edit that never began instead of asking again.
            currentArmItem = previous;
            const QSignalBlocker block(ui->lwAdditionalsArms);
            ui->lwAdditionalsArms->clearSelection();
            if (previous) ui->lwAdditionalsArms->setCurrentItem(previous);
            return;
        }
        emit definitionChanged();
        markModified();
        clearPreview();
    } else {
        // A second click on the arm in edit, or none: the edit ends.
        closeArmEditor();
        const QSignalBlocker block(ui->lwAdditionalsArms);
        ui->lwAdditionalsArms->clearSelection();
        currentArmItem = nullptr;
        activeAdditionalArm = -1;
    }
    // When another arm was chosen, the previous one is written back here, while
    // activeAdditionalArm still holds its number. After the branch that ends the edit, the editor
    // is already gone and this does nothing.
    closeArmEditor();
    stopHookEditing();
    updateArmButtons();
    ui->frAddArmsOptions->setEnabled(true);
    updateAdditionalArmControls(false);
    scene->setPickCurveMode(false);
    if (!currentArmItem) return;

    // The number comes from the item's text and leads to the definition. If that is missing, has
    // no mesh or has an unreadable name, the item stays selected without an editor.
    const int n = itemArmIndex(currentArmItem);
    Object3D* D = additionalArmDefinition(n);
    int index = 0;
    float radius = 0.0f, distance = 0.0f;
    if (!D || !D->mesh || !parseAdditionalArmDefinition(D->name, index, radius, distance)) return;
    {
        const QSignalBlocker b1(ui->dsbCurrentArmDiameter), b2(ui->dsbMinAddArmDistance);
        ui->dsbCurrentArmDiameter->setValue(2.0 * double(radius));
        ui->dsbMinAddArmDistance->setValue(double(distance));
    }
    // Inserting or removing points and closing the editor all write to the definition with this
    // number, so it has to match the editor opened next.
    activeAdditionalArm = n;
    // Radius and distance go in as one sum: 0.5 and 0.25 give 0.75. A negative value would make
    // openArmEditor fall back to the wizard's own distance and arm radius.
    openArmEditor(QString::number(n), D->mesh->vertices, kCurvePrefix + QString::number(n),
                  distance + radius);
    // Turned on only once the editor exists, so that a click on this curve inserts a control
    // point.
    scene->setPickCurveMode(true);
}

void CmdArms::onRemoveArm() {
    if (!ui || !scene || !wizard) return;
    if (!confirm(tr("Remove this arm?"), tr("Are you sure to delete this element?"))) return;
    // As every other change of the arms: what the later steps built on them goes.
    emit definitionChanged();
    markModified();
    // Kept in a local because closeArmEditor resets activeAdditionalArm to -1, and the number is
    // still needed to find the curve and the definition.
    const int n = activeAdditionalArm;
    closeArmEditor();
    stopHookEditing();
    if (n >= 0) {
        // Both parts have to go: a definition left behind could bring the curve back at the next
        // restore.
        if (Curve3D* curve = scene->getCurve3D(kCurvePrefix + QString::number(n)))
            scene->removeCurve3D(curve, false);
        if (Object3D* D = additionalArmDefinition(n)) scene->removeObject3D(D, false);
    }
    // Rebuilding the list deletes its items, so the pointer is dropped first.
    currentArmItem = nullptr;
    rebuildAdditionalArmsList(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->pbAddArm, ui->pbAddConformedArm, ui->pbAddShortArm, ui->pbArm0,
                                         ui->pbArm1, ui->pbArm2, ui->pbArm3, ui->pbArm4, ui->pbArm5})
        w->setEnabled(true);
    updateAdditionalArmControls(false);
    lockNavigation(false);
    wizard->updateBar();
    repaint();
}

// ---------------------------------------------------------------- diameter and distance

void CmdArms::applyAdditionalArmParameters(float radius, float distance, bool conform) {
    // The new values are stored by renaming the definition: for arm 2, diameter 1.2 and distance
    // 0.3 give armAdd_def_2_0.6_0.3, and an open editor receives 0.9. While an arm is still being
    // picked it has no definition yet, so nothing happens and the values just stay in the boxes.
    Object3D* D = additionalArmDefinition(activeAdditionalArm);
    if (!D || !wizard) return;
    D->name = additionalArmDefinitionName(activeAdditionalArm, radius, distance);
    if (!armEditor) return;
    armEditor->setConformParameters(wizard->armsReserved(), radius + distance);
    if (conform) armEditor->conformeAddCurve(true, true, false, 0);
}

void CmdArms::onAdditionalArmRadiusChange(double x) {
    // The box holds a diameter, while names and editor work with the radius, hence the halving.
    if (!ui) return;
    applyAdditionalArmParameters(float(x / 2.0), float(ui->dsbMinAddArmDistance->value()), true);
}

void CmdArms::onAdditionalArmDistanceChange(double x) {
    if (!ui) return;
    applyAdditionalArmParameters(float(ui->dsbCurrentArmDiameter->value() / 2.0), float(x), true);
}

void CmdArms::onAdditionalArmConformedArmChange(double) {
    // Ignores the signal's value and reads both boxes, so one slot can serve either of them. The
    // values are stored and handed to the editor, but the curve is not conformed again.
    if (!ui) return;
    applyAdditionalArmParameters(float(ui->dsbCurrentArmDiameter->value() / 2.0),
                                 float(ui->dsbMinAddArmDistance->value()), false);
}

// ---------------------------------------------------------------- restoring and listing

bool CmdArms::startsOnBand(const Object3D* definition, float radius) {
    // Only the first point is tested, so a definition without points never counts as starting on a
    // band.
    if (!definition->mesh || definition->mesh->vertices.empty()) return false;
    const point first = definition->mesh->vertices.front();
    for (int b = 0; b < 4; ++b) {
        Object3D* band = scene->getObject3D(QStringLiteral("band_%1").arg(b));
        if (!band || !band->mesh) continue;
        band->mesh->need_vertex_faces(false);
        // With radius 0.5 the limit is 1.0: a start 0.9 away from a band passes, one 1.1 away does
        // not. One band within reach is enough.
        if (band->getDistanceToSurface(first, 0.0f, false) <= radius + kRestoreMargin) return true;
    }
    return false;
}

void CmdArms::rebuildAdditionalArmsList(bool restore) {
    // With restore set, curves and definitions are first brought into step; without it only the
    // list is refilled. Either way the list is filled from the curves, so a definition whose curve
    // was not restored does not appear in it.
    if (!ui || !scene || !wizard) return;
    if (restore) {
        // Curves whose definition is gone are left-overs.
        for (Curve3D* curve : sortedByName(scene->getCurves3DContaining(kCurvePrefix)))
            if (!additionalArmDefinition(additionalArmIndex(curve->getName())))
                scene->removeCurve3D(curve, false);
        for (Object3D* D : sortedByName(scene->getObjects3DContaining(kDefinitionPrefix))) {
            int n = 0;
            float radius = 0.0f, distance = 0.0f;
            if (!parseAdditionalArmDefinition(D->name, n, radius, distance)) {
                qDebug() << "Dropping the additional arm definition" << D->name;
                scene->removeObject3D(D, false);
                emit definitionChanged();
                markModified();
                continue;
            }
            // A name without its distance reads as distance 0: it is given the full form.
            D->name = additionalArmDefinitionName(n, radius, distance);
            // An existing curve is left alone, so a repeated restore does not build it twice.
            if (scene->getCurve3D(kCurvePrefix + QString::number(n))) continue;
            // Mirvo schemes skip the band test. A definition that fails it is passed over but
            // stays in the scene.
            if (!wizard->isMirvoScheme() && !startsOnBand(D, radius)) continue;
            openArmEditor(QString::number(n), D->mesh->vertices, kCurvePrefix + QString::number(n),
                          distance + radius);
            // The curve stays; the editor, which has nothing to write back, goes.
            dropArmEditor();
            emit definitionAdded();
            markModified();
        }
    }
    const QSignalBlocker block(ui->lwAdditionalsArms);
    // This deletes the items, so a currentArmItem still pointing to one must not be used
    // afterwards.
    ui->lwAdditionalsArms->clear();
    ui->lwAdditionalsArms->clearSelection();
    for (const Curve3D* curve : sortedByName(scene->getCurves3DContaining(kCurvePrefix)))
        ui->lwAdditionalsArms->addItem(tr("Arm %1").arg(additionalArmIndex(curve->getName())));
}
