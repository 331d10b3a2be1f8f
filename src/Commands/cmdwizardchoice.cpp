/*
 * Drives the page on which the user imports the arch or face models and chooses the product
 * workflow. Tiles, alignment boxes and arch buttons all end in wizard->setScheme(), after which
 * the refresh methods redraw the page from the scheme and the scene. Models are read on a worker
 * pool and enter the scene later, in processCompleted(). A change that affects an existing design
 * asks first, then clears its elements, and only then sets the new scheme, because the clearing
 * still reads the old one.
 */
#include "Commands/cmdwizardchoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <initializer_list>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "builders/schemetraits.h"
#include "builders/workers/modeldefinition.h"
#include "builders/workers/workpool.h"
#include "dialogs/productdialogs.h"
#include "forms/mainwindowform.h"

namespace {

using Range = schemetraits::IdRange;
using schemetraits::inRanges;

// The alignment group a tile enables.
enum Alignment { NoAlignment, TadAlignment, DistalizerAlignment };

// One row per tile: its button, the scheme a click sets and the schemes that light it up. The
// button is a member pointer, so the table can exist before any ui and is resolved in the
// constructor. A click on tbK2720D_TADS sets scheme 2, yet the tile stays checked for 2 to 9.
struct Tile {
    QToolButton* Ui_MainWindow::*button;
    int scheme;                            // the scheme a choice sets (id 24: the configuration dialog's)
    // A list only refers to its array; that array lives as long as kTiles because the table is
    // initialized in place.
    std::initializer_list<Range> current;  // the schemes in which the tile stands checked
    Alignment alignment;
    // Indexed by the position of the alignment box in tadBoxes or distalizerBoxes. Rows with {}
    // hold zeros; id 24 is one of them although it has an alignment, since its triple depends on
    // the current scheme (see tripleScheme).
    int triple[3];  // scan body, TAD head, manual (TAD and distalizer tiles)
};

// By id in workflowGroup.
const Tile kTiles[30] = {
    {&Ui_MainWindow::tbK2720D, 0, {{0, 0}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2710D, 1, {{1, 1}}, NoAlignment, {}},
    {&Ui_MainWindow::tbQuillonExpander, 11, {{11, 11}}, NoAlignment, {}},
    {&Ui_MainWindow::tbRetainer, 10, {{10, 10}, {14, 14}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2720D_TADS, 2, {{2, 9}}, TadAlignment, {2, 3, 4}},
    {&Ui_MainWindow::tbK2711D, 13, {{13, 13}, {15, 15}}, NoAlignment, {}},
    {&Ui_MainWindow::tbQuillonDistalizer, 16, {{16, 18}}, DistalizerAlignment, {16, 17, 18}},
    {&Ui_MainWindow::tbK2720D_2Arms, 19, {{19, 19}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2710D_TB, 20, {{20, 20}}, NoAlignment, {}},
    {&Ui_MainWindow::tbMirvo, 21, {{21, 22}}, NoAlignment, {}},
    {&Ui_MainWindow::tbWeXA, 23, {{23, 23}}, NoAlignment, {}},
    {&Ui_MainWindow::tbQuillonSelfExpander, 12, {{12, 12}}, NoAlignment, {}},
    {&Ui_MainWindow::tbQuillonSelfDistalizer, 24, {{24, 26}}, DistalizerAlignment, {24, 25, 26}},
    {&Ui_MainWindow::tbK3811D, 27, {{27, 27}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2713D, 28, {{28, 28}}, NoAlignment, {}},
    {&Ui_MainWindow::tbMirvoTADS, 29, {{29, 31}}, TadAlignment, {29, 30, 31}},
    {&Ui_MainWindow::tbK2720D_VYN_TADS, 32, {{32, 34}}, TadAlignment, {32, 33, 34}},
    {&Ui_MainWindow::tbFaceMask, 35, {{35, 35}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2711D_TADS, 36, {{36, 38}}, DistalizerAlignment, {36, 37, 38}},
    {&Ui_MainWindow::tbK2720D_K2711D_TADS, 39, {{39, 41}}, DistalizerAlignment, {39, 40, 41}},
    {&Ui_MainWindow::tbIndirectBonding, 42, {{42, 42}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2730D_TADS, 43, {{43, 48}}, TadAlignment, {43, 44, 45}},
    {&Ui_MainWindow::tbK2730D, 49, {{49, 49}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK4903, 50, {{50, 50}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK4902_TADS, 51, {{51, 53}, {56, 61}}, DistalizerAlignment, {}},
    {&Ui_MainWindow::tbDigitalDistalizer, 54, {{54, 54}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK4902_TB, 55, {{55, 55}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2721D, 62, {{62, 62}}, NoAlignment, {}},
    {&Ui_MainWindow::tbK2721D_2Arms, 63, {{63, 63}}, NoAlignment, {}},
    {&Ui_MainWindow::tbBracketTray, 64, {{64, 64}}, NoAlignment, {}},
};

// Ids are row positions in kTiles. A row inserted further up shifts these two constants, and also
// the literal ids 0, 1 and 7 in onChangeWizard().
constexpr int kK4902Id = 24;
constexpr int kBracketTrayId = 29;

// The Mini Quillon configuration's triple (bilateral, left, right) that holds the scheme, by its first
// (scan body aligned) id; -1 outside.
int k4902TripleStart(int scheme) {
    // Tile 24 spans three triples, starting at 51, 56 and 59. The ids 54 and 55 in between belong
    // to other tiles.
    if (schemetraits::isBilateralMini(scheme)) return 51;
    if (schemetraits::isLeftMini(scheme)) return 56;
    if (schemetraits::isRightMini(scheme)) return 59;
    return -1;
}

// Whether choosing the tile (with its scheme, for id 24 the dialog's) leaves the workflow as it is.
bool isUnchangedChoice(int id, int chosen, int current) {
    // Choosing this tile counts as a change even when it is current, so the click runs the whole
    // of onChangeWizard() again.
    if (id == kBracketTrayId) return false;
    // Compares triples, not schemes: with 57 current and 56 from the dialog both stand for the
    // triple at 56, so nothing changes and the alignment survives. Outside the triples the start
    // is -1, which equals no scheme.
    if (id == kK4902Id) return k4902TripleStart(current) == chosen;
    // The whole range counts: a click on tile 4 while the scheme is 7 leaves it at 7, though the
    // tile itself would set 2.
    return inRanges(current, kTiles[id].current);
}

// Turns the position of an alignment box (0 to 2) into a scheme. Id 6 at position 1 gives 17 from
// the table; id 24 with scheme 59 at position 2 gives 59 + 2 = 61. For id 24 a scheme outside its
// triples comes back unchanged.
int tripleScheme(int id, int position, int current) {
    if (id == kK4902Id) {
        const int first = k4902TripleStart(current);
        return first < 0 ? current : first + position;
    }
    return kTiles[id].triple[position];
}

// Indexed by model kind: 0 upper, 1 lower, 2 face. The kind travels to the worker as its type, and
// processCompleted() uses the record's type to pick the scene name from here.
const char* const kModelNames[] = {"upperArch", "lowerArch", "face"};

}  // namespace

// Without a ui the constructor stops after creating the two groups: the tile and box lists stay
// empty and no slot is connected.
CmdWizardChoice::CmdWizardChoice(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                 MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    workflowGroup = new QButtonGroup(this);
    workflowGroup->setExclusive(true);
    archGroup = new QButtonGroup(this);
    if (!ui) return;
    // Registered now, not at the first choice, or the first click on a tile would go unheard.
    for (int id = 0; id < 30; ++id) {
        QToolButton* tile = ui->*kTiles[id].button;
        // Filled in id order, so tiles[id] and kTiles[id] mean the same button.
        // restoreWorkflowButtons() and changeAlignment() rely on that.
        tiles << tile;
        workflowGroup->addButton(tile, id);
    }
    // idClicked follows clicks, not setChecked(), so code may check a tile without starting a
    // workflow change.
    connect(workflowGroup, &QButtonGroup::idClicked, this, &CmdWizardChoice::onChangeWizard);
    // onChangeActiveArch() tests the id against 0, so the upper button must keep 0 and the lower
    // one a nonzero id.
    archGroup->addButton(ui->rbWorkUpper, 0);
    archGroup->addButton(ui->rbWorkLower, 1);
    connect(archGroup, &QButtonGroup::idClicked, this, &CmdWizardChoice::onChangeActiveArch);
    // Scan body, TAD heads, manual: this order is the index into Tile::triple and into the states
    // of restoreAlignmentBoxes(). Reordering one means reordering all.
    tadBoxes = {ui->cbTADS_ScanBody, ui->cbTADS_Heads, ui->cbManualRings};
    distalizerBoxes = {ui->cbTADS_ScanBody_DIST, ui->cbTADS_Heads_DIST, ui->cbManualRings_DIST};
    // toggled also fires when code sets a box, which is why restoreAlignmentBoxes() blocks the
    // signals while it works.
    for (QCheckBox* box : tadBoxes)
        connect(box, &QCheckBox::toggled, this, &CmdWizardChoice::onChangeTADSWizard);
    for (QCheckBox* box : distalizerBoxes)
        connect(box, &QCheckBox::toggled, this, &CmdWizardChoice::onChangeDISTAWizard);

    connect(ui->pbImportUpperArch, &QToolButton::clicked, this, &CmdWizardChoice::onDefineUpperArch);
    connect(ui->pbImportLowerArch, &QToolButton::clicked, this, &CmdWizardChoice::onDefineLowerArch);
    connect(ui->pbImportFace, &QToolButton::clicked, this, &CmdWizardChoice::onDefineFace);
    connect(ui->tbEditUpperModel, &QToolButton::clicked, this, &CmdWizardChoice::onEditUpperArch);
    connect(ui->tbEditLowerModel, &QToolButton::clicked, this, &CmdWizardChoice::onEditLowerArch);
    connect(ui->tbEditFaceModel, &QToolButton::clicked, this, &CmdWizardChoice::onEditFace);
    connect(ui->pbWorkFlows, &QPushButton::clicked, this, &CmdWizardChoice::onWorkflowSelection);
    for (QToolButton* info : {ui->tbCurrentWorkFlowIcon, ui->tbCurrentWorkFlow, ui->tbInfoProduct})
        connect(info, &QToolButton::clicked, this, &CmdWizardChoice::onWorkflowInfoProduct);
    connect(ui->tbCurrentKey, &QToolButton::clicked, this, &CmdWizardChoice::onWorkflowInfoKey);
}

// Waits for the imports still running, as a function started with QtConcurrent::run cannot be
// cancelled; closing may thus take as long as reading the file. Results that processCompleted()
// has not fetched are freed here.
CmdWizardChoice::~CmdWizardChoice() {
    for (QFutureWatcher<WorkerDataDef*>* watcher : watchers) {
        // Cut off first: processCompleted() edits watchers and uses the scene, so it must not be
        // called once destruction has begun.
        disconnect(watcher, nullptr, this, nullptr);
        watcher->waitForFinished();
        if (watcher->future().resultCount() > 0) {
            // The unique_ptr frees only the record; its mesh is a raw pointer and is deleted
            // separately. The count is checked first because result() needs a result to be there.
            std::unique_ptr<WorkerDataDef> data(watcher->result());
            delete data->mesh;
        }
        delete watcher;
    }
}

Object3D* CmdWizardChoice::model(int kind) const {
    // The models are the scene's elements of their names, whoever put them there (an import on this
    // page, an opened project, a restored backup): a pointer kept here would outlive a document reset
    // and could match a new element at a reused address.
    if (kind < 0 || kind > 2 || !scene) return nullptr;
    return scene->getObject3D(QLatin1String(kModelNames[kind]));
}

QToolButton* CmdWizardChoice::editButton(int kind) const {
    if (!ui) return nullptr;
    return kind == 0 ? ui->tbEditUpperModel : kind == 1 ? ui->tbEditLowerModel : ui->tbEditFaceModel;
}

// The step is done when a workflow is set and the one model it works on is in the scene: the face
// for a face mask, otherwise the scheme's arch. The opposite arch is not required. The answer is
// looked up on each call, so removing that model elsewhere makes the step undefined again.
bool CmdWizardChoice::isDefined() {
    if (!wizard || schemetraits::isNone(wizard->scheme())) return false;
    if (wizard->isFaceMaskScheme()) return model(2) != nullptr;
    return model(wizard->isUpperArchScheme() ? 0 : 1) != nullptr;
}

bool CmdWizardChoice::isCompleted() {
    return isDefined();
}

void CmdWizardChoice::initWithPreselections() {
    if (started) return;
    started = true;
    runCommand();
}

void CmdWizardChoice::leaveCommand() {
    // The workflow list covers the 3-D view, which the next step works in.
    if (ui) {
        // Button and work area are reset together. onWorkflowSelection() takes the page from the
        // button's state, so a button left checked over the 3-D view would be unchecked by the
        // next click, and the list would stay closed.
        setCheckedQuietly(ui->pbWorkFlows, false);
        ui->swWorkArea->setCurrentIndex(0);
    }
    Command::leaveCommand();
}

// Rebuilds the page from the wizard and the scene instead of remembered state, so models or a
// scheme that arrived by another way, such as an opened project, show up too.
void CmdWizardChoice::runCommand() {
    if (!ui) return;
    ui->stackedWidgetCommandUI->setCurrentIndex(1);
    refreshModelRows();
    refreshWorkingArch();
    refreshWorkflowInfo();
}

// --- models ---

void CmdWizardChoice::defineModel(int kind) {
    // The 3-D view comes forward before the question, so the user can see the model at stake; it
    // stays in front if the answer is no.
    ui->swWorkArea->setCurrentIndex(0);
    setCheckedQuietly(ui->pbWorkFlows, false);
    ui->pbWorkFlows->setVisible(true);
    if (model(kind)) {
        // QT_TR_NOOP only marks the texts for translation; tr(questions[kind]) looks them up at
        // run time. The index is in range here because model() returns null for a kind outside 0
        // to 2.
        static const char* const questions[] = {
            QT_TR_NOOP(
                "The upper arch is already defined. Are you sure to redefine this element?\nAll elements "
                "build later using this element will be deleted."),
            QT_TR_NOOP(
                "The lower arch is already defined. Are you sure to redefine this element?\nAll elements "
                "build later using this element will be deleted."),
            QT_TR_NOOP(
                "The face model is already defined. Are you sure to redefine this element?\nAll elements "
                "build later using this element will be deleted."),
        };
        if (!confirm(tr("Redefine element?"), tr(questions[kind]))) return;
    }
    // The model in place leaves the scene only when its successor has been read (processCompleted).
    importModel(kind);
}

// Asks for a file and starts reading it in the background. It returns before the model exists;
// processCompleted() does the rest.
void CmdWizardChoice::importModel(int type) {
    const QString caption = type == 0   ? tr("Open upper arch model")
                            : type == 1 ? tr("Open lower arch model")
                            : type == 2 ? tr("Open face model")
                                        : QString();
    const QString filter = QStringLiteral("Model files (*.stl *.ply *.obj *.off)");
    const QString place = mainWindow->lastDirectory();
    // A fileChooser, when set, replaces the dialog and gets the same three arguments, so an import
    // can run without a user.
    const QString path =
        fileChooser ? fileChooser(caption, place, filter) : askOpenFileName(caption, place, filter);
    // A cancelled dialog gives an empty path. Nothing has changed up to here, the last directory
    // included.
    if (path.isEmpty()) return;
    auto* watcher = new QFutureWatcher<WorkerDataDef*>;
    watchers.append(watcher);
    // Connected before setFuture(), or the end of a quick load could be missed.
    connect(watcher, &QFutureWatcher<WorkerDataDef*>::finished, this, &CmdWizardChoice::processCompleted);
    ++pendingLoads;
    watcher->setFuture(QtConcurrent::run(workPool(), workerDataDef, path, type));
    mainWindow->setBusy(true, tr("Importing\nmodel"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    mainWindow->setLastDirectory(path);
}

void CmdWizardChoice::processCompleted() {
    auto* watcher = static_cast<QFutureWatcher<WorkerDataDef*>*>(sender());
    // Taking the watcher off the list makes this the only place that handles its result; the
    // destructor frees whatever is still listed.
    if (!watcher || !watchers.removeOne(watcher)) return;
    std::unique_ptr<WorkerDataDef> data(watcher->future().resultCount() > 0 ? watcher->result() : nullptr);
    // The watcher is emitting the very signal that called this slot, so it must not be deleted on
    // the spot.
    watcher->deleteLater();
    --pendingLoads;
    // A mesh of a known kind enters the scene, and a record without one brings the warning. With
    // no record at all both branches are passed over, but the counter and the busy state are still
    // settled below.
    if (data && data->mesh && data->type >= 0 && data->type <= 2) {
        const QString name = QLatin1String(kModelNames[data->type]);
        // The scene would hand back an existing element of the name and drop the new mesh: the model in
        // place (this command's, or an opened project's) goes first.
        if (Object3D* previous = scene->getObject3D(name)) {
            removeElement(previous);
            // Sent only for a replacement, between removal and adding: a directly connected
            // listener finds no model of this kind in the scene at that moment.
            emit definitionChanged();
        }
        scene->addObject3D(data->mesh, name, true, false);
        // The mesh now belongs to the scene, so the record gives up its pointer.
        data->mesh = nullptr;
        // A model defined is a change of the document, the first one included: it is offered for saving.
        mainWindow->updateWindowTitle(QString(), false);
    } else if (data) {
        delete data->mesh;
        showWarning(tr("The model file could not be read."), QString());
    }
    // With two imports under way the first to end adds its model and leaves here with the count at
    // 1. The second brings it to 0, ends the busy state and emits definitionAdded() once for both.
    // That signal follows a failed read as well, so it marks the end of loading.
    if (pendingLoads > 0) return;
    mainWindow->setBusy(false, QString(), true, false);
    if (treeViewFrame) treeViewFrame->resetFromScene(wizard->isTadScheme(), false);
    emit definitionAdded();
    refreshModelRows();
}

void CmdWizardChoice::onEditUpperArch() {
    // Looked up at the click, as the element may have been replaced since the row was last drawn.
    mainWindow->startModelEditor(model(0), 0, 1);
}

void CmdWizardChoice::onEditLowerArch() {
    mainWindow->startModelEditor(model(1), 1, 1);
}

void CmdWizardChoice::onEditFace() {
    mainWindow->startModelEditor(model(2), 2, 1);
}

// --- workflow choice ---

bool CmdWizardChoice::hasDesign() {
    // Judged by name fragments. The imported models match none of the three texts here, so right
    // after an import they do not bring up the question by themselves.
    return hasAnyExpander() || scene->getFirstObject3DContaining(QStringLiteral("screw")) ||
           scene->getFirstObject3DContaining(QStringLiteral("armAdd_def_")) ||
           scene->getFirstObject3DContaining(QStringLiteral("tooth_"));
}

// Undoes the check that a click has already given a tile when the user then backs out.
void CmdWizardChoice::restoreWorkflowButtons() {
    const int current = wizard->scheme();
    // An exclusive group keeps its checked button checked: with no workflow no tile may stay checked.
    workflowGroup->setExclusive(false);
    for (int id = 0; id < tiles.size(); ++id) {
        const bool blocked = tiles[id]->blockSignals(true);
        // The ranges in kTiles do not overlap, so at most one tile is checked when exclusivity
        // returns. Scheme 14, for example, checks only tile 3 (10 and 14).
        tiles[id]->setChecked(inRanges(current, kTiles[id].current));
        tiles[id]->blockSignals(blocked);
    }
    workflowGroup->setExclusive(true);
}

// The order matters: dialog, test for no change, question, clearing, new scheme, refresh. Nothing
// in the document is changed here before the clearing, so a refusal needs only
// restoreWorkflowButtons().
void CmdWizardChoice::onChangeWizard(int buttonid) {
    if (buttonid < 0 || buttonid >= 30) return;
    const int current = wizard->scheme();
    int chosen = kTiles[buttonid].scheme;
    // A rejected dialog keeps the document as it is: the tiles show the current workflow again.
    if (buttonid == 0 || buttonid == 1 || buttonid == 7) {
        // Only acceptance is read from this dialog; the scheme remains the tile's, such as 19 for
        // id 7.
        K2710xxDDialog dialog(mainWindow, buttonid == 1);
        if (!dialog.exec()) {
            restoreWorkflowButtons();
            return;
        }
    } else if (buttonid == kK4902Id) {
        K4902DDialog dialog(current, mainWindow);
        if (!dialog.exec()) {
            restoreWorkflowButtons();
            return;
        }
        // Replaces the 51 from the table by the configuration picked in the dialog.
        chosen = dialog.getScheme();
    }
    // No tile needs restoring here: the one clicked is the one that stands for the current scheme.
    if (isUnchangedChoice(buttonid, chosen, current)) return;
    if (hasDesign()) {
        if (!confirm(
                tr("Change modeling workflow?"),
                tr("Are you sure to change the modeling workflow?\nMany elements already build using this "
                   "element will be deleted."))) {
            restoreWorkflowButtons();
            return;
        }
        // Must precede setScheme(), since it asks the wizard which arch the old scheme worked on
        // in order to bring back the saved one.
        clearWorkflowElements();
    }
    const Alignment alignment = kTiles[buttonid].alignment;
    for (QCheckBox* box : tadBoxes)
        box->setEnabled(alignment == TadAlignment);
    for (QCheckBox* box : distalizerBoxes)
        box->setEnabled(alignment == DistalizerAlignment);
    wizard->setScheme(chosen);
    // The project stores its workflow.
    mainWindow->updateWindowTitle(QString(), false);
    // Not blocked: the toggle slots run as for the user's toggle (and find the alignment current).
    if (alignment == TadAlignment) ui->cbTADS_ScanBody->setChecked(true);
    // The first scheme of a triple is the scan body one, so box and scheme agree: id 6 sets 16,
    // position 0. This holds only because setScheme() has already run; checked earlier, the box
    // would act on the old scheme.
    if (alignment == DistalizerAlignment) ui->cbTADS_ScanBody_DIST->setChecked(true);

    refreshModelRows();
    if (treeViewFrame) {
        treeViewFrame->resetFromScene(wizard->isTadScheme(), false);
        treeViewFrame->setGroupVisible(ExpanderGroup, wizard->hasExpander());
        // Indirect bonding swaps the groups of the tree: brackets and jigs are shown for it alone,
        // framework and supports for every other scheme.
        const bool bonding = wizard->scheme() == schemeid::kIndirectBonding;
        for (int group : {UpperBracketsGroup, UpperJigsGroup, LowerBracketsGroup, LowerJigsGroup})
            treeViewFrame->setGroupVisible(group, bonding);
        treeViewFrame->setGroupVisible(FrameWorkGroup, !bonding);
        treeViewFrame->setGroupVisible(SupportsGroup, !bonding);
    }
    refreshWorkingArch();
    refreshWorkflowInfo();
}

void CmdWizardChoice::restoreAlignmentBoxes(const QList<QCheckBox*>& boxes) {
    const bool states[] = {wizard->isScanbodyAligned(), wizard->isTadHeadsAligned(),
                           wizard->isManuallyAligned()};
    // Auto-exclusive boxes refuse to uncheck the checked one: exclusivity is off while they are set.
    for (int i = 0; i < boxes.size(); ++i) {
        // Blocked, or setting the boxes back would enter changeAlignment() again and could repeat
        // the question the user has just refused.
        const bool blocked = boxes[i]->blockSignals(true);
        boxes[i]->setAutoExclusive(false);
        boxes[i]->setChecked(states[i]);
        boxes[i]->blockSignals(blocked);
    }
    // A loop of its own, so that no box turns exclusive again while a sibling is still being set.
    for (QCheckBox* box : boxes)
        box->setAutoExclusive(true);
}

void CmdWizardChoice::onChangeTADSWizard(bool) {
    changeAlignment(false);
}

void CmdWizardChoice::onChangeDISTAWizard(bool) {
    changeAlignment(true);
}

void CmdWizardChoice::changeAlignment(bool distalizer) {
    const QList<QCheckBox*>& boxes = distalizer ? distalizerBoxes : tadBoxes;
    // Both slots call this directly, so sender() is still the toggled box. A sender that is not in
    // the list gives -1 and ends the call.
    const int position = boxes.indexOf(qobject_cast<QCheckBox*>(sender()));
    if (position < 0) return;
    // The box being unchecked by its sibling's check has nothing to do; the checked one acts.
    if (!boxes[position]->isChecked()) return;
    // The alignment of the present scheme in box order; -1 if it has none, which differs from
    // every position.
    const int current = wizard->isScanbodyAligned()   ? 0
                        : wizard->isTadHeadsAligned() ? 1
                        : wizard->isManuallyAligned() ? 2
                                                      : -1;
    if (position == current) return;
    // The test is for a screw alone, narrower than hasDesign(). With none in the scene the
    // alignment changes without a question and nothing is cleared.
    if (scene->getFirstObject3DContaining(QStringLiteral("screw"))) {
        if (!confirm(
                tr("Change TADs modeling workflow?"),
                tr("Are you sure to change the TADs modeling workflow?\nMany elements already build using "
                   "this element will be deleted."))) {
            restoreAlignmentBoxes(boxes);
            return;
        }
        clearWorkflowElements();
    }
    const Alignment group = distalizer ? DistalizerAlignment : TadAlignment;
    // The checked tile tells which triple applies, and its group being exclusive, at most one row
    // passes. With tile 15 checked, the manual box (position 2) sets 31; with tile 24 and scheme
    // 56, the heads box sets 57.
    for (int id = 0; id < 30; ++id) {
        if (kTiles[id].alignment != group || !tiles[id]->isChecked()) continue;
        wizard->setScheme(tripleScheme(id, position, wizard->scheme()));
    }
    refreshWorkflowInfo();
}

void CmdWizardChoice::onChangeActiveArch(int buttonid) {
    const int current = wizard->scheme();
    // Moves a scheme that exists for both arches to its counterpart; other schemes stay as they
    // are. No element is removed.
    if (schemetraits::hasArchChoice(current)) wizard->setScheme(schemetraits::onArch(current, buttonid != 0));
    refreshWorkflowInfo();
}

void CmdWizardChoice::onWorkflowSelection() {
    ui->swWorkArea->setCurrentIndex(ui->pbWorkFlows->isChecked() ? 1 : 0);
}

void CmdWizardChoice::openPage(const QUrl& page) {
    if (page.isEmpty()) return;
    // The desktop may have no handler for the address.
    if (!QDesktopServices::openUrl(page))
        showWarning(tr("The product page could not be opened."), page.toString());
}

void CmdWizardChoice::onWorkflowInfoProduct() {
    openPage(wizard->schemeWebPage());
}

void CmdWizardChoice::onWorkflowInfoKey() {
    openPage(wizard->schemeKeyWebPage());
}

// --- the design's elements ---

void CmdWizardChoice::removeElement(Object3D* element) {
    // Accepts null, so callers can pass on a lookup by name without first testing whether the
    // element exists.
    if (!element) return;
    scene->removeObject3D(element, false);
}

// Takes out what the design has added and leaves the imported models, except that a saved arch
// replaces the present one. Elements are found by name alone: a new kind of element must be listed
// here, or it outlives a change of workflow. The wizard must still hold the old scheme.
void CmdWizardChoice::clearWorkflowElements() {
    const auto removeNamed = [this](std::initializer_list<const char*> names) {
        for (const char* name : names)
            removeElement(scene->getObject3D(QLatin1String(name)));
    };
    // The text may stand anywhere in a name. Keep new fragments specific: one that also occurs in
    // "upperArch" or "lowerArch" would delete the model itself.
    const auto removeContaining = [this](std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            for (Object3D* element : scene->getObjects3DContaining(QLatin1String(text)))
                removeElement(element);
    };
    const auto removeAxesContaining = [this](const char* text) {
        for (Axis3D* axis : scene->getAxes3DContaining(QLatin1String(text)))
            scene->removeAxis3D(axis, false);
    };
    const auto removeCurvesContaining = [this](const char* text) {
        for (Curve3D* curve : scene->getCurves3DContaining(QLatin1String(text)))
            scene->removeCurve3D(curve, false);
    };
    const auto removeMarkersContaining = [this](const char* text) {
        for (Marker3D* marker : scene->getMarkers3DContaining(QLatin1String(text)))
            scene->removeMarker3D(marker, false);
    };
    const auto removeMarkersNamed = [this](std::initializer_list<const char*> names) {
        for (const char* name : names)
            scene->removeMarker3D(scene->getMarker3D(QLatin1String(name)), false);
    };

    removeNamed({"frameWork", "frameWork_refined"});
    removeExpanderObjects();
    removeContaining({"screw", "custom_ring", "fastener_"});
    removeAxesContaining("tad_axis");
    removeContaining({"tube_", "label_"});
    // The fragment "tube_" above already covers the first two names but not the "tubeg_" ones,
    // where a g comes before the underscore.
    removeNamed({"tube_left", "tube_right", "tubeg_left", "tubeg_right"});
    removeContaining({"tooth_"});
    removeCurvesContaining("marginLine_");
    removeAxesContaining("az_");
    removeMarkersContaining("bracketUsed_");
    removeMarkersContaining("toothUsed_");
    removeMarkersNamed({"upperTable", "lowerTable", "bracketSystem"});
    removeContaining({"jig_", "cut_", "bracket_", "transfer_bite_", "bite_"});
    removeCurvesContaining("bite_");
    removeContaining({"dd_arm", "connector_"});
    removeMarkersContaining("cHand_");
    removeMarkersContaining("conHand_");
    removeNamed({"DDBands_refined", "DDBands"});
    removeMarkersNamed({"DDscheme"});

    // The working arch saved before a change of it comes back in its place.
    const bool upperScheme = wizard->isUpperArchScheme();
    if (Object3D* backup = scene->getObject3D(upperScheme ? QStringLiteral("upperArch_orig")
                                                          : QStringLiteral("lowerArch_orig"))) {
        const QString name = wizard->workingArchName();
        // The altered arch goes first, so the name is free when the backup takes it. From then on
        // model() finds the backup as the arch.
        removeElement(scene->getObject3D(name));
        backup->name = name;
        backup->setVisible(true);
        backup->setAlpha(1.0f);
        // The alpha of 1.0 above and the tree's 100 both mean fully opaque; they are set together
        // so that view and tree agree.
        const bool upper = name.contains(QLatin1String("upper"));
        if (treeViewFrame)
            treeViewFrame->setGroupOpacity(upper ? UpperArchGroup : LowerArchGroup, 100, false);
    }

    removeNamed({"upper_undercut", "upper_refined", "lower_undercut", "lower_refined", "model_tag"});
    if (Axis3D* axis = scene->getAxis3D(QStringLiteral("model_axis"))) scene->removeAxis3D(axis, false);
    removeMarkersNamed({"refFrontPt", "refPogonionPt"});
    // Exact names, arm_0 to arm_6 with both ends included; a higher number would need a higher
    // bound.
    for (int arm = 0; arm <= 6; ++arm)
        scene->removeCurve3D(scene->getCurve3D(QStringLiteral("arm_%1").arg(arm)), false);
    removeContaining({"arm_def"});
    removeCurvesContaining("armAdd_");
    removeContaining({"armAdd_def"});
    removeCurvesContaining("bar_");
    removeContaining({"bar_def"});

    // These two sizes are reset along with the elements, so values adjusted for the removed design
    // do not carry over to the next one.
    wizard->processPrefs.tadsExtRadius = 2.15f;
    wizard->processPrefs.tadRingHeight = 1.0f;
    mainWindow->updateWindowTitle(QString(), false);
    scene->update();
    scene->printObjects(true, true, true, true);
}

// --- page refreshes ---

void CmdWizardChoice::refreshWorkflowInfo() {
    ui->tbCurrentWorkFlowIcon->setIcon(QIcon(wizard->schemeIcon()));
    const QString name = wizard->schemeName();
    if (name.isEmpty()) {
        ui->tbCurrentWorkFlow->setText(tr("Please select\na workflow"));
        ui->tbCurrentWorkFlow->setToolTip(QString());
    } else {
        ui->tbCurrentWorkFlow->setText(name);
        ui->tbCurrentWorkFlow->setToolTip(tr("Click here to get detailed information about this product"));
    }
    ui->tbInfoProduct->setVisible(wizard->hasSchemeKey());
    QString code;
    // schemeKey() returns the icon and fills code as it does so; the tooltip must therefore be set
    // after it.
    ui->tbCurrentKey->setIcon(QIcon(wizard->schemeKey(code)));
    ui->tbCurrentKey->setToolTip(code);
}

void CmdWizardChoice::refreshWorkingArch() {
    const int scheme = wizard->scheme();
    const bool paired = schemetraits::hasArchChoice(scheme);
    ui->rbWorkUpper->setEnabled(paired);
    ui->rbWorkLower->setEnabled(paired);
    // Without a workflow the upper button is checked as well. setChecked() emits no idClicked, so
    // this refresh does not come back through onChangeActiveArch().
    if (schemetraits::isLowerArch(scheme))
        ui->rbWorkLower->setChecked(true);
    else
        ui->rbWorkUpper->setChecked(true);
    ui->pbImportUpperArch->setEnabled(!schemetraits::isNone(scheme));
    ui->pbImportLowerArch->setEnabled(!schemetraits::isNone(scheme));
}

void CmdWizardChoice::refreshModelRows() {
    // A face mask shows the face row alone, any other scheme the two arch rows alone.
    const bool face = wizard->isFaceMaskScheme();
    ui->lbFaceImport->setVisible(face);
    ui->frFaceModel->setVisible(face);
    for (QWidget* row :
         {static_cast<QWidget*>(ui->lbMaxillaryImport), static_cast<QWidget*>(ui->lbMandibularImport),
          static_cast<QWidget*>(ui->frUpperModel), static_cast<QWidget*>(ui->frLowerModel)})
        row->setVisible(!face);
    const bool noWorkingArch = face || wizard->isBracketScheme() || wizard->isWexaScheme();
    ui->line_27->setVisible(!noWorkingArch);
    ui->frWorkArch->setVisible(!noWorkingArch);
    // The edit buttons mirror what the scene holds at this moment, so this must run again after a
    // model has been added or removed.
    for (int kind = 0; kind < 3; ++kind)
        editButton(kind)->setVisible(model(kind) != nullptr);
}
