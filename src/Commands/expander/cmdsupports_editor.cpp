// The support buttons of the support bars command: define, modify and redefine, and the support curve
// editor.
#include <QFrame>
#include <QPushButton>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "builders/schemetraits.h"
#include "builders/supportbar.h"
#include "forms/mainwindowform.h"

namespace {

// A definition rebuilt from a drawn support keeps the points where the line turns by more than this.
constexpr float kTurningAngle = 0.001f;

}  // namespace

// Captions follow the scene and the editor as they are at the call: no curve gives "Define", a
// curve gives "Edit", or "Redefine" while an editor is open. Call it after the curve or the editor
// has changed.
void CmdSupports::updateSupportButtons() {
    if (!ui) return;
    const auto text = [this](int support) {
        if (!supportCurve(support)) return tr("Define");
        return supportEditor ? tr("Redefine") : tr("Edit");
    };
    ui->pbSupport0->setText(text(0));
    ui->pbSupport1->setText(text(1));
    ui->pbPreview_Supports->setEnabled(isDefined());
}

// The editor's name is the support's number, so editor "1" writes its points to "bar_def_1", from
// which the next opening starts. Does nothing when no editor is open.
void CmdSupports::closeSupportEditor() {
    if (!supportEditor) return;
    const QString name = QStringLiteral("bar_def_") + supportEditor->getName();
    Object3D* definition = scene->getObject3D(name);
    if (!definition) {
        definition = scene->addObject3D(new meshkernel::Mesh, name, false, true);
    }
    definition->mesh->vertices = supportEditor->getPoints();
    (supportEditor->getName() == QLatin1String("0") ? ui->pbSupport0 : ui->pbSupport1)->setText(tr("Edit"));
    scene->setPickCurveMode(false);
    // Dropped before the editor is destroyed, so that nothing it emits on the way out reaches this
    // command.
    for (const QMetaObject::Connection& c : editorConnections)
        disconnect(c);
    editorConnections.clear();
    supportEditor.reset();
}

bool CmdSupports::openSupportEditor(const QString& editorName, const QString& definitionName,
                                    const QString& curveName, float radius) {
    Object3D* definition = scene->getObject3D(definitionName);
    const bool tadSupport = wizard->isFourTadArmsScheme() && !wizard->isDistalizerScheme();
    // Support 1 of these schemes is edited with six control points. A missing definition is
    // recovered from the drawn curve's turning points; one of another size, say four points, or a
    // missing curve has the bar generated anew.
    if (tadSupport && editorName == QLatin1String("1") &&
        !(definition && definition->mesh && definition->mesh->vertices.size() == 6)) {
        Curve3D* curve = scene->getCurve3D(curveName);
        if (!definition && curve) {
            auto* mesh = new meshkernel::Mesh;
            mesh->vertices = supportbar::turningPoints(curve->getPoints(false), kTurningAngle);
            scene->addObject3D(mesh, definitionName, false, true);
        } else {
            makeTadBar(2, activeArchObject, true);
        }
        // Looked up again, because the pointer read above may be null or may no longer be the
        // scene's element.
        definition = scene->getObject3D(definitionName);
        emit definitionChanged();
        markModified();
    }
    if (!definition || !definition->mesh || definition->mesh->vertices.empty()) {
        showWarning(
            tr("The support bar cannot be edited."),
            tr("Its definition \"%1\" is missing.\nPlease redefine the support bar.").arg(definitionName));
        return false;
    }
    supportEditor = std::make_unique<scEditableCurve>(
        editorName, false, definition->mesh->vertices, curveName, QColor(Qt::green), 0.0f, radius,
        wizard->supportsRadius(), activeArchObject, expanderObjects(), scene, true);
    scEditableCurve* editor = supportEditor.get();
    if (wizard->isDistalizerScheme() || wizard->isK2720K3811Scheme())
        editorConnections << connect(editor, &scEditableCurve::curveChanged, this,
                                     &CmdSupports::generateDistalizerSupport);
    if (tadSupport) {
        setEndHandleFromScrew(0, 2);
        setEndHandleFromScrew(3, 3);
        // The slot moves points of the editor and so runs again from its own change; it settles
        // once each end lies within 0.01 of its target (squared, 1e-4).
        editorConnections << connect(editor, &scEditableCurve::curveChanged, this,
                                     &CmdSupports::supportTadsChanged);
    }
    // Connected last: Qt runs the slots in connection order, so the distalizer lines and ring ends
    // are updated before the change is announced.
    editorConnections << connect(editor, &scEditableCurve::curveChanged, this, &CmdSupports::definitionAdded);
    if (wizard->isTadScheme()) showTadRings();
    return true;
}

void CmdSupports::onEditSupport0() {
    editSupport(0);
}

void CmdSupports::onEditSupport1() {
    editSupport(1);
}

void CmdSupports::editSupport(int support) {
    if (!ui || !scene || !wizard) return;
    const QString editorName = QString::number(support);
    const QString curveName = QStringLiteral("bar_%1").arg(support);
    const QString definitionName = QStringLiteral("bar_def_%1").arg(support);
    QPushButton* button = support == 0 ? ui->pbSupport0 : ui->pbSupport1;
    // From here on an open editor is this support's own. With editor "1" open, button 0 first
    // stores support 1's points, then offers to modify support 0.
    if (supportEditor && supportEditor->getName() != editorName) closeSupportEditor();
    if (tubeTransformer) stopTubeActions();
    const QString consequence =
        tr("This support bar is already defined.\nAre you sure to redefine this "
           "element?\nAll elements build later using this element will be deleted.");
    if (supportCurve(support)) {
        if (!supportEditor) {
            // A refusal opens no editor; refusal and failed opening both leave the support as it
            // was drawn.
            if (!confirm(tr("Modify this support bar?"), consequence) ||
                !openSupportEditor(editorName, definitionName, curveName, wizard->supportsRadius())) {
                updateSupportButtons();
                return;
            }
            // Set on this button alone: updateSupportButtons would caption both defined supports
            // "Redefine" while the editor is open.
            button->setText(tr("Redefine"));
            showConstructionView();
            emit definitionChanged();
            return;
        }
        // Closed before the question, so a refusal keeps the support with its edited points stored
        // and the button back at "Edit".
        closeSupportEditor();
        if (!confirm(tr("Redefine this support bar?"), consequence)) {
            updateSupportButtons();
            return;
        }
        scene->removeCurve3D(supportCurve(support), false);
        // Goes together with the curve, so that cancelled picks leave no definition without its
        // line.
        removeObject(definitionName);
        if (wizard->isDistalizerScheme() || wizard->isK2720K3811Scheme())
            for (int line : {2, 3})
                scene->removeCurve3D(supportCurve(line), false);
        emit definitionChanged();
        markModified();
        scene->update();
        // This support is generated between the TADs instead of picked, so the method ends here
        // without locking the navigation.
        if (support == 1 && wizard->isFourTadArmsScheme() && !wizard->isDistalizerScheme()) {
            makeTadBar(hasScrew(4) ? 4 : 2, activeArchObject, true);
            updateSupportButtons();
            return;
        }
    } else if (!confirmFrameworkRemoval()) {
        // A new support changes the framework as much as a redefined one does.
        updateSupportButtons();
        return;
    }
    // Reached only with no curve for this support: it was never defined, or was just removed
    // above.
    startDefinition(support);
}

// Puts the page into the picking state that stopPicking undoes; the two must stay matched, or
// controls and navigation remain locked.
void CmdSupports::startDefinition(int support) {
    showConstructionView();
    showTadRings();
    pickCount = 0;
    removeMarkers();
    setDefinitionControlsEnabled(false);
    updateSupportButtons();
    // Picks on the bands are ignored while this is negative.
    definingSupport = support;
    scene->showCommandTip(tr("Usage tip: Double left mouse button click for define a point."));
    // Only the prompt differs: the pick slots accept a curve point for either support.
    scene->showMessage(support == 0 && schemetraits::hasSupportOnArms(wizard->scheme())
                           ? tr("Pick the two end points on\nthe bands or along the arms")
                           : tr("Pick the two end points on\nthe bands"),
                       true);
    setPicking(true);
    holdNavigation(true);
    // setDefinitionControlsEnabled does not cover these buttons; disabled here, they cannot start
    // a second definition over the pending one.
    ui->pbSupport0->setEnabled(false);
    ui->pbSupport1->setEnabled(false);
}
