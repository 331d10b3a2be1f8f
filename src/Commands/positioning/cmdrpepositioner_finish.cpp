// The positioner's life cycle: the positions of the scheme and their buttons, the page by editing step,
// finishing the edited expander into the named parts of its position, taking a finished one back into
// editing, and the command's state for the workflow.
#include <easylogging++.h>
#include <QColor>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "forms/mainwindowform.h"

using meshkernel::Mesh;

namespace {

// Must differ from pure red, which applyRPE reads as a collision: editExpander puts the same
// coloured object back into editing.
const QColor kFinishedColour(53, 231, 76, 255);

}  // namespace

// Without a wizard the scheme is passed as -1.
std::vector<int> CmdRPEPositioner::positions() const {
    return schemeExpanderPositions(wizard ? wizard->scheme() : -1);
}

// The same button means different positions by scheme: the left one gives 3 in a paired scheme and
// 6 otherwise, while the posterior one gives 2 in both. 0 stands for no page, no button or a
// foreign sender.
int CmdRPEPositioner::buttonPosition(const QObject* button) const {
    if (!ui || !button) return 0;
    const bool paired = wizard && wizard->isPairedExpanderScheme();
    if (button == ui->pbAnteriorRPE) return paired ? 1 : 5;
    if (button == ui->pbPosteriorRPE) return 2;
    if (button == ui->pbLeftRPE) return paired ? 3 : 6;
    if (button == ui->pbRightRPE) return paired ? 4 : 7;
    return 0;
}

void CmdRPEPositioner::checkPositionButtons(int position) {
    if (!ui) return;
    for (QPushButton* b : {ui->pbRightRPE, ui->pbAnteriorRPE, ui->pbPosteriorRPE, ui->pbLeftRPE}) {
        // Checking a button from code must not emit its toggled signal, or slots connected to it
        // would run as if the user had acted.
        const QSignalBlocker block(b);
        b->setChecked(buttonPosition(b) == position);
    }
}

// The buttons serve the schemes of several expanders. A button whose position the scheme has no
// expander at stays disabled: the arms and the framework would never read what it placed.
void CmdRPEPositioner::showPositionButtons() {
    if (!ui) return;
    const std::vector<int> all = positions();
    ui->frRPESelector->setVisible(all.size() > 1);
    // With positions 5 to 7 the posterior button still gives 2, which is not in the list, so it is
    // disabled.
    for (QPushButton* b : {ui->pbRightRPE, ui->pbAnteriorRPE, ui->pbPosteriorRPE, ui->pbLeftRPE})
        b->setEnabled(std::find(all.begin(), all.end(), buttonPosition(b)) != all.end());
    checkPositionButtons(expanderPosition);
}

// Step 1 is editing; any other value shows the finished state, with the model and movement fields
// disabled.
void CmdRPEPositioner::setUIforStep(int step) {
    if (!ui || !wizard) return;
    const bool editing = step == 1;
    QWidget* const editors[] = {ui->l1_RPE,
                                ui->lbPreactivation_RPE,
                                ui->lbPreactivationL_RPE,
                                ui->cbExpanderSelector,
                                ui->lbTransf0_RPE,
                                ui->lbTransf1_RPE,
                                ui->lbTransf2_RPE,
                                ui->dsbTransf0_RPE,
                                ui->dsbTransf1_RPE,
                                ui->dsbTransf2_RPE,
                                ui->pbResetExpanderPosition,
                                ui->l2_RPE,
                                ui->l3_RPE,
                                ui->l4_RPE,
                                ui->l5_RPE,
                                ui->l6_RPE};
    for (QWidget* w : editors)
        w->setEnabled(editing);
    showReferenceControls();
    // Overwrites the label with the position's text, so a caller that wants the variant's text
    // there must set it after this call.
    ui->lbPreactivation_RPE->setText(activationSchemeText(expanderPosition));
    ui->pbRedefineExpander->setEnabled(!editing);
    // In paired and K2720/K3811 schemes a finished expander is reopened through its position
    // button instead, see onChangeExpander.
    ui->pbRedefineExpander->setVisible(!editing && !wizard->isPairedExpanderScheme() &&
                                       !wizard->isK2720K3811Scheme());
}

bool CmdRPEPositioner::isDefined() {
    const std::vector<int> all = positions();
    // all_of is true for an empty list, so a scheme without positions would otherwise count as
    // defined.
    if (all.empty()) return false;
    return std::all_of(all.begin(), all.end(), [this](int p) {
        // The edited expander counts for the current position alone; the others need a finished
        // body in the scene.
        return (activeExpander && p == expanderPosition) || findExpanderObject(p);
    });
}

// The edited expander is named "Expander", which no position's prefix matches.
bool CmdRPEPositioner::isCompleted() {
    const std::vector<int> all = positions();
    if (all.empty()) return false;
    return std::all_of(all.begin(), all.end(), [this](int p) { return findExpanderObject(p) != nullptr; });
}

void CmdRPEPositioner::onApply() {
    // On false the page stays as it is, so a refused expander can still be moved.
    if (!applyRPE()) return;
    setUIforStep(2);
    if (scene) scene->hideCommandTip();
}

// An earlier step changed what the expanders stand on: every part goes, the edited expander too.
void CmdRPEPositioner::cleanResults() {
    removeActiveExpander();
    removeExpanderObjects();
    // A remembered partner model belongs to the removed pair; kept, it would replace the default
    // model at the next placement there.
    unplacedPartner = unplacedPartnerModel = -1;
    readouts.currentKind = -1;
    readouts.values = {0.0f, 0.0f, 0.0f};
    Command::cleanResults();
}

bool CmdRPEPositioner::applyRPE() {
    // The variant is taken from the selector, not from activeModel, so the selector has to show
    // the model in editing before this runs.
    const int index = ui ? ui->cbExpanderSelector->currentIndex() : -1;
    if (index == -1 || !activeExpander || !scene || !wizard) {
        qDebug() << "ApplyRPE without active obj";
        return false;
    }
    // mid(kCodeStart) drops the nine characters of "expander_", leaving the model code to follow
    // the position's prefix.
    const QString finishedName =
        expanderObjectPrefix(expanderPosition) + expanderModelName(index).mid(kCodeStart);
    // The collision state is read from the colour of the edited object. It and the partner list
    // are saved here because that object is removed before the finished one exists.
    const bool colliding = activeExpander->getColor() == QColor(Qt::red);
    const QStringList collisions = activeExpander->getCollisionList();
    // Elsewhere a colliding expander is finished all the same and carries the state on through
    // setInCollision.
    if (colliding && wizard->isSingleExpanderScheme() && !wizard->securityChecksDisabled()) {
        scene->showMessage(tr("The expander collides with the arch model and is not finished: move it clear "
                              "of the model, or disable the security checks."),
                           true);
        return false;
    }
    // Every part is built before the scene is touched, so a missing one returns with the edited
    // expander intact. Supports may be null; the other three are required.
    std::unique_ptr<Mesh> body = expanderModelMesh(index);
    std::unique_ptr<Mesh> connectors = expanderConnectorsMesh(index);
    std::unique_ptr<Mesh> exits = expanderHandlerPoints(index);
    std::unique_ptr<Mesh> supports = expanderSupportsMesh();
    if (!body || !connectors || !exits) {
        LOG(WARNING) << "Expander variant " << index << " lacks its parts in scheme " << wizard->scheme();
        return false;
    }

    Object3D* edited = activeExpander;
    edited->clearCollisionTests();
    removeHandlers();
    edited->clearMeshAdjacency();
    // The fresh body's frame taken as an editing frame onto the edited one's: the catalogue frame of the
    // finished body ends posed, Y and Z the editing frame's reversed.
    const Mesh& pose = *edited->mesh;
    // Y and Z are negated on the source side, so the body's X lands on the edited X and its Y on
    // the reverse of the edited Y. This must be computed while the edited mesh still exists, since
    // pose refers to it.
    const meshkernel::xform x =
        meshkernel::frameToFrameXform(body->getFrameOrigin(), body->getFrameAxisX(), -body->getFrameAxisY(),
                                      pose.getFrameOrigin(), pose.getFrameAxisX(), pose.getFrameAxisY());
    // The members are cleared before the removal so that none still points at the object; the
    // local pointer carries it to the call.
    setActiveExpander(nullptr);
    activeModel = -1;
    scene->removeObject3D(edited, false);
    // One transform for the four parts keeps them in the relation the catalogue gives them.
    for (Mesh* part : {body.get(), connectors.get(), exits.get(), supports.get()})
        if (part) meshkernel::apply_xform(part, x, true, true);

    // A name taken already would hand back that element and leave the body unplaced.
    scene->removeObject3DNamed(finishedName, false);
    // release() hands the mesh over to the scene, so body is null from here on.
    Object3D* finished = scene->addObject3D(body.release(), finishedName, false, false);
    finished->setColor(kFinishedColour);
    finished->setCollisionName(finishedName);
    finished->setCollisionList(collisions);
    finished->setInCollision(colliding);
    finished->positioned = true;
    finished->setFlatShading(true);

    // The old element goes first for the same reason as the body: its name is fixed by the
    // position, whatever the model.
    removeConnectorsObject(expanderPosition);
    Object3D* con =
        scene->addObject3D(connectors.release(), connectorsObjectName(expanderPosition), false, true);
    con->setColor(QColor(Qt::magenta));
    con->setFlatShading(true);
    removeHandlersObject(expanderPosition);
    scene->addObject3D(exits.release(), handlersObjectName(expanderPosition), false, true);
    if (supports) {
        scene->removeObject3DNamed(supportsObjectName(expanderPosition), false);
        Object3D* s =
            scene->addObject3D(supports.release(), supportsObjectName(expanderPosition), false, true);
        s->setFlatShading(true);
    }
    emit definitionAdded();
    markModified();
    return true;
}

void CmdRPEPositioner::editExpander(bool selectInSelector) {
    if (!scene || !ui) return;
    Object3D* finished = findExpanderObject(expanderPosition);
    if (!finished) return;
    // The index comes from the object's name, so it must be found before the object is renamed
    // below.
    const int index = expanderModelIndex(listedModelName(finished->name));
    qDebug() << "Found model" << index;
    // A body of another family (a project of another scheme) has no variant here to rebuild it from.
    if (index < 0) {
        showWarning(tr("The expander \"%1\" is not a model of this workflow.").arg(finished->name),
                    tr("It cannot be edited here."));
        return;
    }
    setActiveExpander(finished);
    activeModel = index;
    emit definitionChanged();
    if (selectInSelector) {
        // Unblocked, setting the index would run the selector's slot and start a model swap on top
        // of the rebuild below.
        const QSignalBlocker block(ui->cbExpanderSelector);
        ui->cbExpanderSelector->setCurrentIndex(index);
    }
    // The finished object itself becomes the edited one. Under this name findExpanderObject no
    // longer finds it, so isCompleted turns false until applyRPE runs again.
    finished->name = QStringLiteral("Expander");
    // Undoes the reversed Y and Z that applyRPE leaves on a finished body; the rebuild below needs
    // the editing frame to keep the pose.
    expanderplacement::setEditingFrame(*finished->mesh);
    // Connectors and exit points fit the finished pose alone; applyRPE makes them anew.
    removeConnectorsObject(expanderPosition);
    removeHandlersObject(expanderPosition);
    setUIforStep(1);
    onExpanderChangedInternal(index);
    setMovementUI(2);
    // Set after the rebuild, so that the question waits for the next swap.
    askVerticalCorrection = true;
    scene->showCommandTip(tr("Usage tip: Change the expander position with the handlers."));
    emit definitionAdded();
}

void CmdRPEPositioner::redefineExpander() {
    if (!confirm(tr("Redefine Expander?"),
                 tr("Are you sure to redefine the expander model or position?\nAll elements build later "
                    "using this element will be deleted.")))
        return;
    editExpander(true);
}

void CmdRPEPositioner::onChangeExpander() {
    if (!ui || !scene || !wizard) return;
    // sender() is null on a direct call, which would give position 0; this slot has to be reached
    // from a button's signal.
    const int code = buttonPosition(sender());
    checkPositionButtons(code);
    if (wizard->isNextStepCompleted()) {
        if (!confirm(tr("Redefine the expander?"),
                     tr("Are you sure you want to edit the expander?\nAll elements build later using this "
                        "element will be deleted."))) {
            checkPositionButtons(expanderPosition);
            return;
        }
        emit definitionChanged();
    }
    qDebug() << "Change expander" << expanderPosition << "to" << code;
    // The result is not tested because false also means there was nothing to finish; an expander
    // still in editing is what shows a refusal.
    applyRPE();
    if (activeExpander) {
        // Refused: the position keeps its expander in editing.
        checkPositionButtons(expanderPosition);
        return;
    }
    if (code >= 5) fillExpanderSelector(code);
    // Changed after applyRPE, which names the parts by the current position; earlier, the old
    // expander would be finished under the new position.
    expanderPosition = code;
    if (findExpanderObject(code)) {
        askVerticalCorrection = false;
        editExpander(true);
        return;
    }
    // The partner's model is used once: with unplacedPartner 4 and model 2, the first visit to 4
    // places model 2 and clears both, and later placements there use the default.
    const int model = code == unplacedPartner ? unplacedPartnerModel : defaultModelIndex;
    if (code == unplacedPartner) unplacedPartner = unplacedPartnerModel = -1;
    setUIforStep(1);
    setMovementUI(2);
    {
        // Unblocked, the selector's change would swap a pair's models with no expander in editing.
        const QSignalBlocker block(ui->cbExpanderSelector);
        ui->cbExpanderSelector->setCurrentIndex(model);
    }
    // Has to follow setUIforStep, which writes the position's text into the same label.
    ui->lbPreactivation_RPE->setText(preactivationText(model));
    // On failure the new position stays current but without an expander, so isDefined remains
    // false.
    if (!placeExpander(model, true)) return;
    askVerticalCorrection = true;
    scene->showCommandTip(tr("Usage tip: Change the expander position with the handlers."));
}
