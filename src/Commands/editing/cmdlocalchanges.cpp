/*
 * Runs a brush editing session on one mesh, either the refined bands or framework opened through
 * startEditing, or the command's own page opened through runCommand; startedExternally tells the
 * two apart. Opening fills the per-vertex arrays in initEditBuffers before setupPage connects the
 * brushes, sliders and buttons. Those arrays share the vertex indices of editedMesh, so they must
 * be refilled when the mesh is replaced. Stroke undo and redo write the mesh first and refresh the
 * working copies from it. Every session ends in closeEditing, which restores the scene and page
 * around releaseEditing.
 */
#include "Commands/editing/cmdlocalchanges.h"

#include <easylogging++.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/subdiv.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

constexpr int kPage = 11;
// Loop subdivision refines the bands and the framework and smooths them at once.
constexpr int kRefineScheme = 1;
// The radius slider counts hundredths of a millimetre above 0.1 mm; 40 is the set-up's 0.5 mm.
constexpr int kSetupRadiusSlider = 40;
constexpr float kSetupRadius = 0.5f;
constexpr int kSetupIntensitySlider = 45;

// Hidden while the bands are edited; closing the session shows again those that were visible at
// the start.
const QStringList kHiddenDistalizerParts = {
    "dd_arm_1", "dd_arm_2", "bracket_13", "bracket_14", "bracket_23", "bracket_24",   "jig_13",
    "jig_14",   "jig_16",   "jig_23",     "jig_24",     "jig_26",     "connector_16", "connector_26"};
const QStringList kMolarTubes = {"bracket_16", "bracket_26"};

// A copy of the source refined once, with the normals the reference surface needs.
std::unique_ptr<meshkernel::Mesh> refinedCopy(const meshkernel::Mesh& source) {
    // The source stays untouched, since only the copy is refined. Loop subdivision adds one vertex
    // per edge and makes four faces of each: a tetrahedron with 4 vertices, 6 edges and 4 faces
    // becomes 10 vertices and 16 faces. Equal sources therefore give equal vertex counts, which
    // startEditing and initEditBuffers compare.
    auto copy = std::make_unique<meshkernel::Mesh>(&source, false, false);
    meshkernel::subdiv(copy.get(), kRefineScheme);
    copy->need_normals();
    return copy;
}

}  // namespace

// editMode chooses the shapes the command stands for: 1 the internal upper and lower shapes, 2 the
// "wexa" object. It decides what isCompleted looks for and which controls the command's own page
// shows.
CmdLocalChanges::CmdLocalChanges(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                 MainWindow* mainWindow, int editMode)
    : Command(action, button, checkable, codeA, codeB, mainWindow), editMode(editMode) {}

// Frees what the session holds without going through closeEditing, which also works on the scene
// and the page.
CmdLocalChanges::~CmdLocalChanges() {
    releaseEditing();
}

Command* createInternalShapes(MainWindow* mainWindow) {
    return new CmdLocalChanges(nullptr, nullptr, false, 0, 0, mainWindow, 1);
}

// ---------------------------------------------------------------- opening

void CmdLocalChanges::startEditing(float offset, bool bands) {
    // Every check comes before the first change to the session's state or the scene, so a refused
    // start leaves nothing to put back.
    if (!scene || !ui) return;
    if (isEditing()) {
        LOG(WARNING) << "Local changes: already editing " << editedName.toStdString();
        return;
    }
    const QString source = bands ? QStringLiteral("DDBands") : QStringLiteral("frameWork");
    const QString edited = bands ? QStringLiteral("DDBands_refined") : QStringLiteral("frameWork_refined");
    Object3D* sourceObject = scene->getObject3D(source);
    if (!sourceObject || !sourceObject->mesh || sourceObject->mesh->vertices.empty()) {
        LOG(WARNING) << "Local changes: no " << source.toStdString() << " to refine";
        showWarning(tr("The local changes cannot start."),
                    tr("The scene holds no \"%1\" to refine.").arg(source));
        return;
    }
    // The brushes read the reference arrays by the refined copy's vertex indices: a copy that no longer
    // matches the refined source (the source was rebuilt since) would be held against the wrong places.
    std::unique_ptr<meshkernel::Mesh> reference = refinedCopy(*sourceObject->mesh);
    // An existing refined copy is edited further when its vertex count equals that of a fresh
    // refinement. A missing one is no error: it is made below.
    Object3D* refined = scene->getObject3D(edited);
    if (refined && (!refined->mesh || refined->mesh->vertices.size() != reference->vertices.size())) {
        const qsizetype have = refined->mesh ? qsizetype(refined->mesh->vertices.size()) : 0;
        LOG(WARNING) << "Local changes: " << edited.toStdString() << " has " << have
                     << " vertices, the refined " << source.toStdString() << " "
                     << reference->vertices.size();
        showWarning(tr("The refined copy does not match its source."),
                    tr("\"%1\" has %2 vertices, the refined \"%3\" has %4: it was made from an earlier "
                       "shape. Remove it or rebuild the shape before refining again.")
                        .arg(edited)
                        .arg(have)
                        .arg(source)
                        .arg(reference->vertices.size()));
        return;
    }

    // From here on the start can no longer be refused, and the session's state is written.
    started = true;
    startedExternally = true;
    distalizerBands = bands;
    freezeOffset = offset;
    depthLimit = -0.01f;
    normalSign = 1.0f;
    sourceName = source;
    editedName = edited;
    changed = false;
    tubesMoved = false;
    // closeEditing returns to this page; -1 stands for no page.
    returnPage = ui->stackedWidgetCommandUI->currentIndex();

    sourceObject->setVisible(false);
    // Decides what Cancel does: an object that existed gets its starting mesh back, while one made
    // for this session is removed.
    refinedExisted = refined != nullptr;
    if (refined) {
        // Two separate ways back are kept: the scene's undo stack gets a record for after the
        // session, and meshAtStart serves Cancel within it.
        if (undoStack) undoStack->addMeshChange(refined, QStringLiteral("Local Changes"), 0);
        meshAtStart = std::make_unique<meshkernel::Mesh>(*refined->mesh);
        refined->setVisible(true);
        editedObject = refined;
    } else {
        // The copy is the reference itself, so the two correspond vertex for vertex.
        auto copy = std::make_unique<meshkernel::Mesh>(*reference);
        // release() hands the mesh over to the scene, so it must not be freed here.
        editedObject = scene->addObject3D(copy.release(), edited, false, false);
        editedObject->setColor(QColor(202, 53, 83, 255));
        // A new object in the scene is a change in itself, even if no stroke follows.
        changed = true;
    }
    // Saves initEditBuffers from refining the source a second time.
    pendingReference = std::move(reference);

    partsHidden.clear();
    if (bands) {
        for (const QString& name : kHiddenDistalizerParts)
            if (Object3D* part = scene->getObject3D(name); part && part->isVisible()) {
                // Only parts that were visible are noted, so a part already hidden before the
                // session stays hidden after it.
                part->setVisible(false);
                partsHidden << name;
            }
        for (const QString& name : kMolarTubes)
            if (Object3D* tube = scene->getObject3D(name)) tube->setVisible(true);
    } else if (treeViewFrame && wizard) {
        // The frame is emptied, refilled from the scene and then limited to the groups wanted
        // here. closeEditing turns the annotations on again and refills the frame under the same
        // condition.
        treeViewFrame->setAnnotationsEnabled(false);
        treeViewFrame->setHelp(false, QString());
        treeViewFrame->resetFrameWorkObject();
        treeViewFrame->resetSupportsObject();
        treeViewFrame->resetFromScene(wizard->isTadScheme(), false);
        treeViewFrame->setGroupVisible(ExpanderGroup, wizard->hasExpander());
        const bool tads = wizard->isTadScheme();
        treeViewFrame->enableGroups(true, true, true, false, tads, tads, false, false, false, false, false,
                                    false, false, false, false, true);
        treeViewFrame->setGroupOpacity(FrameWorkGroup, 100, true);
    }

    // The order matters: initEditBuffers sizes and zeroes frozenVertices, so marks set before it
    // would be lost. setupPage comes last because it opens the session to the user.
    initEditBuffers();
    markFrozenAreas();
    setupPage();
}

void CmdLocalChanges::runCommand() {
    if (!scene || !ui) return;
    // An open session of either kind is closed first, so its marker, shortcuts and hidden parts do
    // not stay behind.
    if (isEditing()) closeEditing();
    started = true;
    startedExternally = false;
    changed = false;
    normalSign = 1.0f;
    depthLimit = -0.01f;
    // The set-up turns the upper arch button on.
    upperArchActive = true;
    lowerArchActive = false;
    updateViewMode();
    // Works on whatever editedObject holds by now. With none it leaves the arrays alone, and
    // setupPage then opens the page with its tools disabled.
    initEditBuffers();
    setupPage();
}

void CmdLocalChanges::initWithPreselections() {
    // started is also set by startEditing, so a running external session is not replaced here.
    if (!started) runCommand();
}

bool CmdLocalChanges::isDefined() {
    return isCompleted();
}

// For the internal shapes one arch is enough. An editMode other than 1 and 2 is never complete.
bool CmdLocalChanges::isCompleted() {
    if (!scene) return false;
    if (editMode == 1)
        return scene->getObject3D(QStringLiteral("upper_internal")) ||
               scene->getObject3D(QStringLiteral("lower_internal"));
    return editMode == 2 && scene->getObject3D(QStringLiteral("wexa"));
}

void CmdLocalChanges::leaveCommand() {
    // An external session is left open here; it ends by Apply or Cancel on its page.
    if (started && !startedExternally) closeEditing();
    Command::leaveCommand();
}

// ---------------------------------------------------------------- buffers

void CmdLocalChanges::initEditBuffers() {
    if (!editedObject || !editedObject->mesh) {
        // Without an object to edit the waiting reference has no use and must not reach a later
        // session.
        pendingReference.reset();
        return;
    }
    editedMesh = editedObject->mesh;
    // The normals must be there before the copies below are taken, or workingNormals would start
    // out without them.
    editedMesh->need_normals();
    vertexTree = editedObject->getKDtree();
    editedMesh->need_vertex_neighbors();
    const std::size_t n = editedMesh->vertices.size();
    editedMesh->flags.resize(n, 0);
    // The brushes work on these copies; undo and redo refill them from the mesh.
    workingPositions = editedMesh->vertices;
    workingNormals = editedMesh->normals;
    // The reference prepared by startEditing is used up here. If there is none in an external
    // session, the source is refined again.
    std::unique_ptr<meshkernel::Mesh> reference = std::move(pendingReference);
    if (startedExternally && !reference)
        if (Object3D* source = scene->getObject3D(sourceName); source && source->mesh)
            reference = refinedCopy(*source->mesh);
    // The reference is taken only when it matches vertex for vertex. Otherwise, and always on the
    // command's own page, the mesh as it stands now becomes its own reference. Either way
    // referencePositions ends up with n entries.
    if (startedExternally && reference && reference->vertices.size() == n) {
        referencePositions = std::move(reference->vertices);
        referenceNormals = std::move(reference->normals);
    } else {
        referencePositions = editedMesh->vertices;
        referenceNormals = editedMesh->normals;
    }
    // One byte per vertex: no vertex starts out as modified or frozen.
    modifiedVertices.assign(n, 0);
    frozenVertices.assign(n, 0);
    stepPositions.clear();
}

void CmdLocalChanges::clearEditBuffers() {
    // Swapping with an empty temporary releases the memory, which clear() would keep; these arrays
    // grow with the mesh.
    for (std::vector<meshkernel::point>* v :
         {&workingPositions, &referencePositions, &workingNormals, &referenceNormals, &stepPositions})
        std::vector<meshkernel::point>().swap(*v);
    std::vector<std::uint8_t>().swap(modifiedVertices);
    std::vector<std::uint8_t>().swap(frozenVertices);
}

// ---------------------------------------------------------------- page

void CmdLocalChanges::setupPage() {
    // Can run again on an open page: it first drops the old connections, so a click or a pick does
    // not reach its handler twice. Values are then mostly set before their signals are connected,
    // which keeps the set-up from running the handlers.
    if (!scene || !ui) return;
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
    // The brush's connection is held apart from the page's list and so needs its own disconnect.
    disconnect(brushConnection);

    // The session ends by its page's own buttons, never by Escape.
    if (startedExternally) holdNavigation(true, false);
    // Without preferences the tip for the double click is shown.
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    scene->showCommandTip(threeButtons
                              ? tr("Usage tip: Left mouse button and the Shift key to start the "
                                   "smoothing. Change brush size and intensity with the sliders.")
                              : tr("Usage tip: Double left mouse button click to start the smoothing. "
                                   "Change brush size and intensity with the sliders."));

    ui->frLocalTubes->setVisible(startedExternally);
    ui->frLocalChanges->setVisible(startedExternally);
    ui->frArchSelector->setVisible(editMode == 1 && !startedExternally);
    ui->pbExportInternalModels->setVisible(!startedExternally);
    ui->cbShowWexaPreviewMode->setVisible(editMode == 2 && !startedExternally);
    {
        // Clears the check box without telling anything that listens to its toggled signal.
        const QSignalBlocker block(ui->cbShowArchesModels);
        ui->cbShowArchesModels->setChecked(false);
    }

    if (startedExternally) {
        // The framework command puts its tubes check box into frame_3 of its page.
        auto* tubesCheck = ui->frame_3->findChild<QCheckBox*>(QStringLiteral("m_cbEnableTubes"));
        // The tube buttons show only if the framework page has the check box and it is ticked; a
        // missing box counts as unticked.
        const bool tubes = tubesCheck && tubesCheck->isChecked();
        for (QPushButton* b : {ui->pbTubeLeft_LocalChanges, ui->pbTubeRight_LocalChanges}) {
            const QSignalBlocker block(b);
            b->setChecked(false);
            b->setVisible(tubes);
        }
        // A tube button can be pressed only if its tube is in the scene.
        ui->pbTubeLeft_LocalChanges->setEnabled(scene->getObject3D(QStringLiteral("tube_left")) != nullptr);
        ui->pbTubeRight_LocalChanges->setEnabled(scene->getObject3D(QStringLiteral("tube_right")) != nullptr);
    }

    localPrefsChanged();

    // The marker of an earlier set-up would otherwise stay in the scene with nothing pointing at
    // it.
    if (brushMarker) scene->removeMarker3D(brushMarker, false);
    brushMarker = scene->addMarker3D(meshkernel::point(0, 0, 0), 1.0f, QColor(Qt::green),
                                     scene->uniqueMarker3DName(QStringLiteral("LocalSmoothSphere")),
                                     QString(), QString(), 0.2f);
    brushMarker->setVisible(false);
    // The sphere keeps its size in the model rather than on screen, so it can show the brush's
    // reach. It takes no picks, so they go to the surface beneath it.
    brushMarker->setFixedScreenSize(false);
    brushMarker->setPickable(false);

    brushConnection =
        connect(scene, &CustomOpenGLScene::pointPicked, this, &CmdLocalChanges::onPointPickedSmooth);
    pageConnections << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this,
                               &CmdLocalChanges::onPointContinuoslyEnd)
                    << connect(ui->pbApplyChanges, &QPushButton::clicked, this, &CmdLocalChanges::onApply)
                    << connect(ui->pbCancelChanges, &QPushButton::clicked, this, &CmdLocalChanges::onCancel);

    // The stack belongs to one object, so each set-up starts a new, empty one. Deleting the old
    // QObject also drops its remaining connections. With no object to edit the stack gets null.
    delete localUndoStack;
    localUndoStack = new UndoRedoLocalDataStack(editedObject);
    ui->pbUndoLocalChange->setEnabled(false);
    ui->pbRedoLocalChange->setEnabled(false);
    pageConnections << connect(localUndoStack, &UndoRedoLocalDataStack::canUndoSignal, this,
                               &CmdLocalChanges::onUndoEnabled)
                    << connect(localUndoStack, &UndoRedoLocalDataStack::canRedoSignal, this,
                               &CmdLocalChanges::onRedoEnabled)
                    << connect(ui->pbUndoLocalChange, &QPushButton::clicked, this, &CmdLocalChanges::onUndo)
                    << connect(ui->pbRedoLocalChange, &QPushButton::clicked, this, &CmdLocalChanges::onRedo);

    // The old shortcuts go before new ones are made: Qt treats two enabled shortcuts with the same
    // key in one window as ambiguous and would not emit activated.
    delete undoShortcut;
    delete redoShortcut;
    undoShortcut = new QShortcut(QKeySequence::Undo, mainWindow, nullptr, nullptr, Qt::WindowShortcut);
    redoShortcut = new QShortcut(QKeySequence::Redo, mainWindow, nullptr, nullptr, Qt::WindowShortcut);
    pageConnections << connect(undoShortcut, &QShortcut::activated, this, &CmdLocalChanges::onUndo)
                    << connect(redoShortcut, &QShortcut::activated, this, &CmdLocalChanges::onRedo);

    pageConnections << connect(ui->pbDefaultRadius_LocalChanges, &QPushButton::clicked, this,
                               &CmdLocalChanges::onRadiusDefault)
                    << connect(ui->pbPrefRadius1_LocalChanges, &QPushButton::clicked, this,
                               &CmdLocalChanges::onRadiusPref1)
                    << connect(ui->pbPrefRadius2_LocalChanges, &QPushButton::clicked, this,
                               &CmdLocalChanges::onRadiusPref2);
    labelRadiusPresets(ui->pbPrefRadius1_LocalChanges, ui->pbPrefRadius2_LocalChanges);

    // The radius starts at 0.5 mm while the slider goes to the default preset, connected only afterwards:
    // the first move of the slider brings the two in line.
    brushMarker->setRadius(kSetupRadius);
    // The square of the radius, 0.25, so that distances can be compared without a square root.
    brushRadius2 = kSetupRadius * kSetupRadius;
    ui->hsLocalSmoothRadius->setValue(kSetupRadiusSlider);
    const QString radius = QStringLiteral("%1mm").arg(double(kSetupRadius), 0, 'f', 1);
    ui->hsLocalSmoothRadius->setToolTip(radius);
    ui->lbRadiusValue->setText(radius);
    brushMarker->setVisible(false);
    // The cast cuts off the fraction: a preset of 33 gives 46.2 and the slider goes to 46.
    if (preferences) ui->hsLocalSmoothRadius->setValue(int(float(preferences->getSelectionDefault()) * 1.4f));
    brushMarker->setVisible(false);
    scene->update(QRectF());
    pageConnections << connect(ui->hsLocalSmoothRadius, &QSlider::valueChanged, this,
                               &CmdLocalChanges::onLocalRadiusChanged)
                    << connect(ui->hsLocalSmoothRadius, &QSlider::sliderPressed, this,
                               &CmdLocalChanges::onLocalRadiusEditing)
                    << connect(ui->hsLocalSmoothRadius, &QSlider::sliderReleased, this,
                               &CmdLocalChanges::onLocalRadiusFinished);

    // The strength of 0.045 belongs to the slider position 45 set below, and both must be set here
    // because the slider is not connected yet.
    smoothPasses = 5.0f;
    smoothStrength = 0.045f;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->hsLocalSmoothStrength, ui->lbStrenghValue, ui->lbSmoothing})
        w->setVisible(true);
    ui->hsLocalSmoothStrength->setValue(kSetupIntensitySlider);
    ui->hsLocalSmoothStrength->setToolTip(QString::number(kSetupIntensitySlider));
    ui->lbStrenghValue->setText(QString::number(kSetupIntensitySlider));
    pageConnections << connect(ui->hsLocalSmoothStrength, &QSlider::valueChanged, this,
                               &CmdLocalChanges::onSmoothingChanged);

    displacementStep = 0.1f;
    // The page opens with the smoothing tool, so the displacement controls are prepared but
    // hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->hsLocalAddRemoveStrength, ui->lbDisplacementValue,
                                                      ui->lbDisplacement})
        w->setVisible(false);
    ui->hsLocalAddRemoveStrength->setValue(kSetupIntensitySlider);
    const QString step = QStringLiteral("%1mm").arg(double(displacementStep), 0, 'f', 2);
    ui->hsLocalAddRemoveStrength->setToolTip(step);
    ui->lbDisplacementValue->setText(step);
    pageConnections << connect(ui->hsLocalAddRemoveStrength, &QSlider::valueChanged, this,
                               &CmdLocalChanges::onDisplacementChanged);

    {
        // The buttons are set to the starting tool silently; the matching state follows by hand.
        const QSignalBlocker smooth(ui->pbSmoothTool);
        const QSignalBlocker sculpt(ui->pbAddRemoveTool);
        ui->pbSmoothTool->setChecked(true);
        ui->pbAddRemoveTool->setChecked(false);
    }
    // Zero means neither adding nor removing material, as fits the smoothing tool.
    sculptSign = 0.0f;
    strokeActive = false;
    ui->lbAddMaterial->setVisible(false);
    ui->lbRemoveMaterial->setVisible(false);
    pageConnections << connect(ui->pbSmoothTool, &QPushButton::clicked, this, &CmdLocalChanges::onLocalSmooth)
                    << connect(ui->pbAddRemoveTool, &QPushButton::clicked, this,
                               &CmdLocalChanges::onLocalAddRemove);

    // The arch, export and preview controls serve the command's own page only, so an external
    // session leaves them unconnected.
    if (!startedExternally) {
        {
            const QSignalBlocker upper(ui->pbUpperActiveArch);
            ui->pbUpperActiveArch->setChecked(true);
        }
        pageConnections << connect(ui->pbUpperActiveArch, &QPushButton::clicked, this,
                                   &CmdLocalChanges::onChangeArch)
                        << connect(ui->pbLowerActiveArch, &QPushButton::clicked, this,
                                   &CmdLocalChanges::onChangeArch)
                        << connect(ui->pbExportInternalModels, &QPushButton::clicked, this,
                                   &CmdLocalChanges::onExportModels)
                        << connect(ui->cbShowWexaPreviewMode, &QCheckBox::toggled, this,
                                   &CmdLocalChanges::onChangeViewMode)
                        << connect(ui->cbShowArchesModels, &QCheckBox::toggled, this,
                                   &CmdLocalChanges::onShowArchesModels);
    }

    // Comes after the widgets are set up, because it also opens or closes picking in the scene.
    enableTools(editedObject != nullptr);

    pageConnections << connect(ui->pbTubeLeft_LocalChanges, &QPushButton::clicked, this,
                               &CmdLocalChanges::onEditTube)
                    << connect(ui->pbTubeRight_LocalChanges, &QPushButton::clicked, this,
                               &CmdLocalChanges::onEditTube);
    ui->stackedWidgetCommandUI->setCurrentIndex(kPage);
    // Shows the page at once. Waiting events, clicks included, can run their handlers inside this
    // call, so it stays the last step here, and this method the last step of its callers.
    QApplication::processEvents();
}

// Without an object to edit the page stays open (the arch buttons may find the other shape) but no
// brush acts and no pick is taken.
void CmdLocalChanges::enableTools(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->frLocalCommands, ui->frLocalChangesParams, ui->frLocalUndoRedo})
        w->setEnabled(on);
    // editedObject is read only when on is true, so a caller passing true must have an object.
    scene->setPickTarget(on ? editedObject->name : QString());
    scene->setContinuousPickMode(on);
}

// ---------------------------------------------------------------- leaving

void CmdLocalChanges::onApply() {
    // Acts only in an external session. The strokes are in the object already, so applying means
    // giving up the starting mesh and closing.
    if (!isEditing() || !startedExternally) return;
    meshAtStart.reset();
    closeEditing();
    // closeEditing leaves changed and tubesMoved as they are, so they can still be read after it.
    if (changed || tubesMoved) markModified();
    changed = false;
}

void CmdLocalChanges::onCancel() {
    if (!isEditing() || !startedExternally) return;
    // The tube is let go while the session and its object still exist.
    dropTube();
    if (refinedExisted) {
        // The object gets back the mesh saved at the start, and release() passes its ownership on.
        if (meshAtStart) editedObject->updateMesh(true, meshAtStart.release(), false);
    } else {
        scene->removeObject3D(editedObject, false);
        // The object has left the scene, so the pointer is cleared before closeEditing, which
        // would otherwise call clearMeshAdjacency through it.
        editedObject = nullptr;
        // With the copy gone, the source hidden at the start is shown again.
        if (Object3D* source = scene->getObject3D(sourceName)) source->setVisible(true);
    }
    closeEditing();
    // The moved tubes stay where they were put: no stack holds their place.
    if (tubesMoved) markModified();
    changed = false;
}

void CmdLocalChanges::markModified() {
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Called by closeEditing and again by the destructor. Each deleted pointer is set to null and the
// vectors may already be empty, so the second call finds nothing left to free.
void CmdLocalChanges::releaseEditing() {
    commitTube();
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
    disconnect(brushConnection);
    delete localUndoStack;
    localUndoStack = nullptr;
    delete undoShortcut;
    undoShortcut = nullptr;
    delete redoShortcut;
    redoShortcut = nullptr;
    clearEditBuffers();
    pendingReference.reset();
    meshAtStart.reset();
}

// The common end of both kinds of session. startedExternally and returnPage are reset only at the
// bottom because the steps above still read them. changed and tubesMoved stay for onApply and
// onCancel.
void CmdLocalChanges::closeEditing() {
    dropTube();
    releaseEditing();
    if (scene) {
        if (brushMarker) scene->removeMarker3D(brushMarker, false);
        scene->setContinuousPickMode(false);
        scene->setPickTarget(QString());
        scene->hideCommandTip();
    }
    brushMarker = nullptr;
    // Drops the neighbour tables built for the brushes, while the object pointer is still set.
    if (editedObject) editedObject->clearMeshAdjacency();
    editedObject = nullptr;
    editedMesh = nullptr;
    vertexTree = nullptr;
    strokeActive = false;
    sculptSign = 0.0f;
    if (startedExternally && scene && ui) {
        // The parts are looked up by name again, so one that was removed during the session is
        // simply passed over.
        for (const QString& name : partsHidden)
            if (Object3D* part = scene->getObject3D(name)) part->setVisible(true);
        partsHidden.clear();
        if (!distalizerBands && treeViewFrame && wizard) {
            // The counterpart of what startEditing did to the frame for the framework; editing the
            // bands did not touch it.
            treeViewFrame->setAnnotationsEnabled(true);
            treeViewFrame->resetFromScene(wizard->isTadScheme(), false);
        }
        holdNavigation(false);
        if (returnPage >= 0) ui->stackedWidgetCommandUI->setCurrentIndex(returnPage);
    }
    // The preview of the Wexa model pointed the framework row at it.
    if (!startedExternally && editMode == 2 && treeViewFrame) treeViewFrame->resetFrameWorkObject();
    if (scene) scene->update(QRectF());
    startedExternally = false;
    started = false;
    returnPage = -1;
}

// ---------------------------------------------------------------- stroke undo and redo

void CmdLocalChanges::onUndo() {
    // Not during a stroke: the refill that follows would overwrite the working copies the brush is
    // using. When the stack reports that nothing was undone, the copies are left alone.
    if (localUndoStack && editedObject && !strokeActive && localUndoStack->undo()) refillWorkingCopies();
}

void CmdLocalChanges::onRedo() {
    if (localUndoStack && editedObject && !strokeActive && localUndoStack->redo()) refillWorkingCopies();
}

// The replay wrote the mesh and renewed its KD-tree: the brushes go on from the mesh as it is now.
void CmdLocalChanges::refillWorkingCopies() {
    // All three belong together: positions without the matching normals or tree would let the next
    // stroke start from a state the mesh no longer has.
    workingPositions = editedObject->mesh->vertices;
    workingNormals = editedObject->mesh->normals;
    vertexTree = editedObject->getKDtree();
    scene->update(QRectF());
}

void CmdLocalChanges::onUndoEnabled(bool mode) {
    // Taking back every stroke turns the button off but leaves changed as it is.
    ui->pbUndoLocalChange->setEnabled(mode);
    // A stroke was recorded or one was put back.
    if (mode) changed = true;
}

void CmdLocalChanges::onRedoEnabled(bool mode) {
    ui->pbRedoLocalChange->setEnabled(mode);
}
