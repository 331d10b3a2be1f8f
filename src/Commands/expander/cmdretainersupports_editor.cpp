// The support buttons of the retainer supports command: the end-point picks of a new support, its control
// polygon, and the curve editor that shapes it.
#include <QPushButton>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdretainersupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "builders/retainersupport.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// The corner parameter of the support curves' editor.
constexpr float kCornerParameter = 4.0f;

QString definitionName(int support) {
    return QStringLiteral("retsupp_def_%1").arg(support);
}

QString curveName(int support) {
    return QStringLiteral("retsupp_%1").arg(support);
}

}  // namespace

// The labels follow the scene and the editor, so this has to run after a curve, the editor or
// activeSupport has changed. With both curves present and the editor open on support 0, the
// buttons read "Redefine" and "Edit"; without curve 1 the second reads "Define" and the preview
// button is disabled.
void CmdRetainerSupports::updateSupportButtons() {
    if (!ui) return;
    const auto text = [this](int support) {
        if (!supportCurve(support)) return tr("Define");
        // Both tests are needed: closeSupportEditor leaves activeSupport as it was, so the index
        // alone does not show that an editor is open.
        return supportEditor && activeSupport == support ? tr("Redefine") : tr("Edit");
    };
    ui->pbRSupport0->setText(text(0));
    ui->pbRSupport1->setText(text(1));
    ui->pbPreview_Retainer_Support->setEnabled(supportCurve(0) && supportCurve(1));
}

bool CmdRetainerSupports::openSupportEditor(const QString& indexText, const QString& definitionName,
                                            const QString& curveName, float radius) {
    const Object3D* definition = scene->getObject3D(definitionName);
    if (!definition || !definition->mesh || definition->mesh->vertices.empty()) {
        showWarning(
            tr("The support cannot be edited."),
            tr("Its definition \"%1\" is missing.\nPlease redefine the support.").arg(definitionName));
        return false;
    }
    // The definition's vertices are the starting control points; closeSupportEditor writes the
    // edited ones back to the same mesh, so the next opening continues from the last shape.
    supportEditor = std::make_unique<scEditableCurve>(
        indexText, true, definition->mesh->vertices, curveName, QColor(Qt::green), kCornerParameter, radius,
        wizard->supportsRadius(), activeArchObject, std::vector<Object3D*>{}, scene, false);
    // Each change of the curve is passed on as this command's own definitionAdded. The connection
    // is kept so that closeSupportEditor can cut it before the editor is destroyed.
    editorConnection = connect(supportEditor.get(), &scEditableCurve::curveChanged, this,
                               &CmdRetainerSupports::definitionAdded);
    return true;
}

// The editor's name is the support's index; a definition gone meanwhile only loses the edit.
void CmdRetainerSupports::closeSupportEditor() {
    if (!supportEditor) return;
    // Only the last character of the name is read, which holds for one-digit indices: a name
    // ending in 1 leads to "retsupp_def_1". The points must be fetched before the editor is reset
    // below.
    const QString name = supportEditor->getCurveName();
    if (Object3D* definition = scene->getObject3D(definitionName(QString(name.back()).toInt())))
        if (definition->mesh) definition->mesh->vertices = supportEditor->getPoints();
    scene->setPickCurveMode(false);
    disconnect(editorConnection);
    supportEditor.reset();
}

void CmdRetainerSupports::onEditSupport0() {
    editSupport(0);
}

void CmdRetainerSupports::onEditSupport1() {
    editSupport(1);
}

void CmdRetainerSupports::editSupport(int support) {
    // While end points are awaited a further press is ignored; the first definition has to finish
    // or be cancelled before another one can start.
    if (!ui || !scene || !wizard || defining) return;
    if (hasBuiltFramework()) {
        if (!confirm(
                tr("Edit this support?"),
                tr("Are you sure to edit this support?\nAll elements build later using this element will "
                   "be deleted.")))
            return;
        showConstructionView();
    }
    // An editor on the same support stays open here, and that tells an edit from a redefinition
    // below. With the editor on 0, pressing 1 closes it and goes on with support 1, while pressing
    // 0 again finds supportEditor set and asks whether to redefine.
    if (activeSupport != support) closeSupportEditor();
    if (supportCurve(support)) {
        if (!supportEditor) {
            // The index is set before the buttons are updated, because the "Redefine" label
            // depends on it. If the editor does not open, supportEditor stays null and the label
            // remains "Edit".
            activeSupport = support;
            openSupportEditor(QString::number(support), definitionName(support), curveName(support),
                              wizard->supportsRadius());
            updateSupportButtons();
            showConstructionView();
            return;
        }
        if (!confirm(tr("Redefine this support bar?"),
                     tr("This support bar is already defined.\nAre you sure to redefine this element?\nAll "
                        "elements build later using this element will be deleted."))) {
            updateSupportButtons();
            return;
        }
        // The editor is closed before the curve it shapes is removed. The change is announced at
        // once, since the old support is already gone even if the new picks are then abandoned.
        closeSupportEditor();
        scene->removeCurve3D(supportCurve(support), false);
        scene->removeObject3DNamed(definitionName(support), false);
        emit definitionChanged();
        markModified();
        scene->update();
    }
    startDefinition(support);
}

// Whatever is switched on here, the picking, the held navigation and the disabled buttons, is
// given back by stopDefinition, after the second pick as well as on a cancel.
void CmdRetainerSupports::startDefinition(int support) {
    showConstructionView();
    activeSupport = -1;
    pickCount = 0;
    removeMarkers();
    updateSupportButtons();
    activeSupport = support;
    defining = true;
    scene->showCommandTip(tr("Usage tip: Double left mouse button click for define a point."));
    scene->showMessage(tr("Pick the two end points on\nthe bands"), true);
    setPicking(true);
    holdNavigation(true);
    ui->pbRSupport0->setEnabled(false);
    ui->pbRSupport1->setEnabled(false);
}

// The ends go on the bands, which lie under the arch's copies: the picks reach them through those.
void CmdRetainerSupports::setPicking(bool on) {
    scene->setPickObjectMode(on);
    scene->setPickPointMode(on);
    if (on)
        endTargets.start(scene, isBandElementName);
    else
        endTargets.end();
}

void CmdRetainerSupports::removeMarkers() {
    // The loop runs over the addresses of the two members so that both are set to null with their
    // markers; a second call then finds nothing to remove.
    for (Marker3D** marker : {&startPickMarker, &endPickMarker}) {
        if (*marker) scene->removeMarker3D(*marker, true);
        *marker = nullptr;
    }
}

void CmdRetainerSupports::cancelPick() {
    // Without a pending definition nothing is touched, so an open editor keeps its activeSupport.
    if (defining) stopDefinition();
}

void CmdRetainerSupports::stopDefinition() {
    // Cleared first, so that the calls further down already find no end points awaited.
    defining = false;
    activeSupport = -1;
    pickCount = 0;
    removeMarkers();
    updateSupportButtons();
    scene->hideMessage();
    setPicking(false);
    scene->showCommandTip(
        tr("Usage tip: Define or edit each support by selecting the correspondent button."));
    holdNavigation(false);
    wizard->updateBar();
    ui->pbRSupport0->setEnabled(true);
    ui->pbRSupport1->setEnabled(true);
}

// A face outside the picked mesh, or a name that names no object, leaves the stored normal as it was.
void CmdRetainerSupports::onPointPickedOnMesh(point p, int faceid, QString obj_name) {
    if (!defining || !scene) return;
    // A pick elsewhere only renews the prompt: pickCount and a first marker already set stay as
    // they are.
    if (!obj_name.contains(QLatin1String("band"))) {
        scene->showMessage(tr("Please select the support's\nend-points on the bands"));
        return;
    }
    point& normal = pickCount == 0 ? startPickNormal : endPickNormal;
    // In a mesh of 100 faces the ids 0 to 99 give a normal, while -1 and 100 do not.
    if (const Object3D* picked = scene->getObject3D(obj_name);
        picked && picked->mesh && faceid >= 0 && std::size_t(faceid) < picked->mesh->faces.size())
        normal = picked->mesh->faceNormal(faceid);
    Marker3D*& marker = pickCount == 0 ? startPickMarker : endPickMarker;
    marker = scene->addMarker3D(
        p, 0.5f, QColor(Qt::red),
        scene->uniqueMarker3DName(pickCount == 0 ? QStringLiteral("Pick0") : QStringLiteral("Pick1")),
        QString(), QString(), 1.0f);
    // The first pick makes the count 1 and returns to wait; the second makes it 2 and builds the
    // support. The index is passed by value, as stopDefinition resets activeSupport to -1 before
    // makeSupport ends.
    if (++pickCount < 2) return;
    makeSupport(activeSupport);
}

void CmdRetainerSupports::makeSupport(int support) {
    // Both markers must still exist here, so they are removed only later, through stopDefinition.
    std::unique_ptr<meshkernel::Mesh> polygon = supportControlPolygon(
        startPickMarker->getPosition(), startPickNormal, endPickMarker->getPosition(), endPickNormal);
    scene->removeObject3DNamed(definitionName(support), false);
    scene->addObject3D(polygon.release(), definitionName(support), false, true);
    // Opening the editor builds the curve from the new definition, and closing it at once leaves
    // that curve in the scene. The support is therefore not left in editing and its button will
    // read "Edit".
    if (openSupportEditor(QString::number(support), definitionName(support), curveName(support),
                          wizard->supportsRadius()))
        closeSupportEditor();
    emit definitionChanged();
    stopDefinition();
    // Sent after stopDefinition, so that a listener asking for the state finds the definition
    // finished.
    emit definitionAdded();
    markModified();
}
