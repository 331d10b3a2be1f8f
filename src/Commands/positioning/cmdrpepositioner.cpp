// The positioner's construction, page and model variants: the lists behind the selector, the catalogue
// parts of a variant, the activation read-out and the swap of the edited expander (or of a pair) for
// another variant.
#include "Commands/positioning/cmdrpepositioner.h"

#include <easylogging++.h>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/checkquietly.h"
#include "Commands/positioning/movementfields.h"
#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "app/mainwindow.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "forms/mainwindowform.h"

using meshkernel::Mesh;

CmdRPEPositioner::CmdRPEPositioner(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                   MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    expanderPosition = initialPosition();
    loadModelLists();
}

CmdRPEPositioner::~CmdRPEPositioner() {
    disconnectPage();
    if (activeExpander) activeExpander->removeWatcher(this);
    if (archObject && archObject != activeExpander) archObject->removeWatcher(this);
}

Command* createRPEPositioner(MainWindow* mainWindow) {
    return new CmdRPEPositioner(nullptr, nullptr, false, 0, 0, mainWindow);
}

// The single expander at 0, the mini schemes' on its side; the pairs start with their first expander
// (right in the distalizer pairs, anterior otherwise), schemes 39-41 with the anterior one of three.
int CmdRPEPositioner::initialPosition() const {
    const std::vector<int> all = positions();
    return all.empty() ? 0 : all.front();
}

void CmdRPEPositioner::loadModelLists() {
    const int scheme = wizard ? wizard->scheme() : -1;
    const bool mixed = schemetraits::isK2720K3811(scheme);
    modelNames = expanderModelNames(scheme, mixed ? 5 : expanderPosition);
    secondModelNames = mixed ? expanderModelNames(scheme, 6) : QStringList();
}

const QStringList& CmdRPEPositioner::modelList(int position) const {
    const bool mixed = wizard && wizard->isK2720K3811Scheme();
    return mixed && position != 5 ? secondModelNames : modelNames;
}

ExpanderVariant CmdRPEPositioner::variant() const {
    if (!wizard) return ExpanderVariant{-1, expanderPosition, 0.0f, false};
    return ExpanderVariant{wizard->scheme(), expanderPosition, wizard->armRadius(),
                           wizard->isLowerArchScheme()};
}

Object3D* CmdRPEPositioner::archModel() const {
    if (archObject) return archObject;
    return scene && wizard ? scene->getObject3D(wizard->workingArchName()) : nullptr;
}

// The arch's KD-tree serves every collision test of the handle moves: built here, once, rather than
// inside the first drag.
void CmdRPEPositioner::takeArchModel() {
    Object3D* arch = scene && wizard ? scene->getObject3D(wizard->workingArchName()) : nullptr;
    if (arch != archObject) {
        if (archObject && archObject != activeExpander) archObject->removeWatcher(this);
        archObject = arch;
        if (archObject) archObject->addWatcher(this);
    }
    if (archObject) archObject->getKDtree();
}

void CmdRPEPositioner::connectPage() {
    disconnectPage();
    pageConnections << connect(ui->cbExpanderSelector, &QComboBox::currentIndexChanged, this,
                               &CmdRPEPositioner::onExpanderChanged)
                    << connect(ui->pbResetExpanderPosition, &QPushButton::clicked, this,
                               &CmdRPEPositioner::onResetExpanderPosition)
                    << connect(ui->pbRedefineExpander, &QPushButton::clicked, this,
                               &CmdRPEPositioner::redefineExpander);
    for (QPushButton* b : {ui->pbRightRPE, ui->pbAnteriorRPE, ui->pbPosteriorRPE, ui->pbLeftRPE})
        pageConnections << connect(b, &QPushButton::clicked, this, &CmdRPEPositioner::onChangeExpander);
    for (QDoubleSpinBox* field : {ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE})
        pageConnections << connect(field, &QDoubleSpinBox::valueChanged, this,
                                   &CmdRPEPositioner::onMovementChange);
    pageConnections
        << connect(scene, &CustomOpenGLScene::handlerSelected, this, &CmdRPEPositioner::handlerSelected)
        << connect(scene, &CustomOpenGLScene::handlerTranslation, this, &CmdRPEPositioner::handlerTranslation)
        << connect(scene, &CustomOpenGLScene::handlerRotation, this, &CmdRPEPositioner::handlerRotation)
        << connect(scene, &CustomOpenGLScene::handlerMovement, this, &CmdRPEPositioner::handlerMovement)
        << connect(scene, &CustomOpenGLScene::handlerMovementCompleted, this,
                   &CmdRPEPositioner::handlerMovementCompleted);
    connectReferencePage();
}

void CmdRPEPositioner::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdRPEPositioner::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageRPEPositioner);
    movementfields::setSignedRanges({ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE});
    readouts.attach({ui->lbTransf0_RPE, ui->lbTransf1_RPE, ui->lbTransf2_RPE},
                    {ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE});
    takeArchModel();
    // Nothing placed yet (a new document, or the results cleaned): the scheme's first position again.
    if (!activeExpander && !hasAnyExpander()) expanderPosition = initialPosition();
    loadModelLists();
    fillExpanderSelector(8);
    showPositionButtons();
    connectPage();
    // An expander left in editing (refused on the way out) is taken up again.
    if (activeExpander) {
        const QSignalBlocker block(ui->cbExpanderSelector);
        ui->cbExpanderSelector->setCurrentIndex(activeModel);
        setUIforStep(1);
        createHandlers();
        setMovementUI(2);
        return;
    }
    if (findExpanderObject(expanderPosition)) {
        fillExpanderSelector(expanderPosition);
        setUIforStep(2);
        return;
    }
    setUIforStep(1);
    {
        const QSignalBlocker block(ui->cbExpanderSelector);
        ui->cbExpanderSelector->setCurrentIndex(defaultModelIndex);
    }
    ui->lbPreactivation_RPE->setText(preactivationText(defaultModelIndex));
    setMovementUI(2);
    if (!placeExpander(defaultModelIndex, true)) return;
    askVerticalCorrection = true;
    scene->showCommandTip(tr("Usage tip: Change the expander position with the handlers."));
}

void CmdRPEPositioner::initWithPreselections() {
    if (!started) runCommand();
}

// Leaving finishes the edited expander; one refused in collision stays in editing, without its handles,
// and is not stored with the project.
void CmdRPEPositioner::leaveCommand() {
    disconnectPage();
    if (activeExpander) applyRPE();
    removeHandlers();
    // The plane serves this page only, and no other page could hide it.
    if (ui) setCheckedQuietly(ui->cbRefGrid, false);
    removeReferencePlane();
    if (scene) scene->hideCommandTip();
    Command::leaveCommand();
}

void CmdRPEPositioner::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

QString CmdRPEPositioner::expanderModelName(int index) const {
    const QStringList& list = modelList(expanderPosition);
    return index >= 0 && index < list.size() ? list[index] : QString();
}

// A project's element names are outside input: escaped, so that a name matches only itself, whole.
int CmdRPEPositioner::modelIndexIn(const QStringList& list, const QString& name) {
    if (name.isEmpty()) return -1;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(QRegularExpression::escape(name)));
    return int(list.indexOf(whole));
}

int CmdRPEPositioner::expanderModelIndex(const QString& name) const {
    return modelIndexIn(modelList(expanderPosition), name);
}

// A finished expander carries its position's prefix where its list has "expander_": everything up to the
// first "_" is replaced.
QString CmdRPEPositioner::listedModelName(const QString& sceneName) {
    if (sceneName.isEmpty() || sceneName.contains(QLatin1String("expander_"))) return sceneName;
    return QStringLiteral("expander_") + sceneName.mid(sceneName.indexOf('_') + 1);
}

void CmdRPEPositioner::fillExpanderSelector(int position) {
    if (!ui) return;
    const int listed = position == 8 ? expanderPosition : position;
    QComboBox* selector = ui->cbExpanderSelector;
    const QSignalBlocker block(selector);
    selector->clear();
    const QStringList& list = modelList(listed);
    for (const QString& name : list) {
        QString entry = name.mid(kCodeStart);
        if (entry.endsWith('p')) entry.replace('p', QStringLiteral(" (p)"));
        selector->addItem(entry);
    }
    if (position == 8) return;
    // The position's own list: off the anterior position of schemes 39-41 the current one would not hold it.
    selector->setCurrentIndex(modelIndexIn(list, listedModelName(expanderObjectName(position))));
}

std::unique_ptr<Mesh> CmdRPEPositioner::expanderModelMesh(int index) const {
    return expanderBody(variant(), index);
}

std::vector<ClearanceBox> CmdRPEPositioner::expanderClearanceBoxes(int index) const {
    return expanderBoxes(variant(), index);
}

std::unique_ptr<Mesh> CmdRPEPositioner::expanderConnectorsMesh(int index) const {
    return expanderConnectors(variant(), index);
}

std::unique_ptr<Mesh> CmdRPEPositioner::expanderHandlerPoints(int index) const {
    return ::expanderHandlerPoints(variant(), index);
}

std::unique_ptr<Mesh> CmdRPEPositioner::expanderSupportsMesh() const {
    return expanderSupports(variant());
}

QString CmdRPEPositioner::preactivationText(int index) const {
    const int scheme = wizard ? wizard->scheme() : -1;
    qDebug() << "Scheme" << scheme;
    switch (expanderActivationsPerMm(scheme, index)) {
        case 4:
            return tr("4 activations = 1mm");
        case 5:
            return tr("5 activations = 1mm");
        default:
            return tr("None");
    }
}

// The selector. A pair takes the model on both its expanders: the current one is finished, its partner
// taken into editing, swapped and finished, and the current one taken back.
void CmdRPEPositioner::onExpanderChanged(int model) {
    if (!wizard) return;
    if (wizard->isSingleExpanderScheme()) {
        askVerticalCorrection = true;
        onExpanderChangedInternal(model);
        return;
    }
    const int current = expanderPosition;
    int partner = -1;
    if (wizard->isPairedExpanderScheme()) {
        if (wizard->isDistalizerScheme())
            partner = current == 3 ? 4 : 3;
        else
            partner = current == 1 ? 2 : 1;
    } else if (wizard->isK2720K3811Scheme()) {
        if (current == 5) return;
        partner = current == 6 ? 7 : 6;
    } else {
        return;
    }
    onExpanderChangedInternal(model);
    applyRPE();
    // A partner not placed yet gets the model when it is placed: swapping "its" expander would finish a
    // catalogue body at the origin.
    if (findExpanderObject(partner)) {
        expanderPosition = partner;
        editExpander(false);
        askVerticalCorrection = true;
        onExpanderChangedInternal(model);
        applyRPE();
        expanderPosition = current;
    } else {
        unplacedPartner = partner;
        unplacedPartnerModel = model;
    }
    editExpander(false);
}

void CmdRPEPositioner::onExpanderChangedInternal(int model) {
    std::unique_ptr<Mesh> body = expanderModelMesh(model);
    std::vector<ClearanceBox> boxes = expanderClearanceBoxes(model);
    if (ui) ui->lbPreactivation_RPE->setText(preactivationText(model));
    if (!body) {
        LOG(WARNING) << "Expander variant " << model << " has no body in scheme "
                     << (wizard ? wizard->scheme() : -1);
        return;
    }
    expanderplacement::setEditingFrame(*body);
    if (activeExpander) {
        // The new variant takes the old one's pose: its frame onto the edited expander's.
        const Mesh& now = *activeExpander->mesh;
        const meshkernel::xform pose = meshkernel::frameToFrameXform(
            body->getFrameOrigin(), body->getFrameAxisX(), body->getFrameAxisY(), now.getFrameOrigin(),
            now.getFrameAxisX(), now.getFrameAxisY());
        expanderplacement::moveExpander(pose, *body, boxes);
    }
    if (askVerticalCorrection &&
        confirm(tr("Reset expander vertical position?"),
                tr("Do you want to automatically correct the vertical position of the expander?"))) {
        askVerticalCorrection = false;
        // Without the arch a search would only move the body back its six steps.
        Object3D* arch = archModel();
        if (arch && arch->getKDtree())
            expanderplacement::contactSearch(*body, boxes, arch->getKDtree(),
                                             expanderplacement::contactStep(wizard->isLowerArchScheme()));
        else
            LOG(WARNING) << "Expander vertical correction: no working arch model";
    }
    QStringList collisions;
    if (activeExpander) {
        collisions = activeExpander->getCollisionList();
        removeActiveExpander();
    }
    installExpander(std::move(body), model, boxes, true, collisions);
    emit definitionAdded();
    markModified();
}
