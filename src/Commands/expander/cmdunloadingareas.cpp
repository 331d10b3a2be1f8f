// The page, the life cycle, the arch view, clean and redefine of the unloading areas command.
#include "Commands/expander/cmdunloadingareas.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// The steps of the page: painting, and the area built (only preview and redefine act).
constexpr int kPaintingStep = 1;
constexpr int kBuiltStep = 0;

// On the panel's scale of 0 to 100, not the 0 to 1 of an object's alpha.
constexpr int kDiscPercent = 60;

// The refined arch models that are painted on; workingModel picks one by the active arch.
const QString kUpperRefined = QStringLiteral("upper_refined");
const QString kLowerRefined = QStringLiteral("lower_refined");

bool exists(const CustomOpenGLScene* scene, const char* name) {
    return scene->getObject3D(QString::fromLatin1(name)) != nullptr;
}

// Turns alpha into the panel's percentage, so 0.5 gives 50, with the fraction cut off. An object
// that does not exist, or is to be hidden, gives 0.
int opacityPercent(const CustomOpenGLScene* scene, const char* name, bool hide) {
    const Object3D* o = scene->getObject3D(QString::fromLatin1(name));
    return o && !hide ? int(o->getAlpha() * 100.0f) : 0;
}

}  // namespace

CmdUnloadingAreas::CmdUnloadingAreas(QAction* action, QPushButton* button, bool checkable, int codeA,
                                     int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    // The lower arch is taken only if its button is checked; without a page the upper one is.
    // Exactly one of the two flags is true.
    upperArchActive = !(ui && ui->pbLowerActiveBands->isChecked());
    lowerArchActive = !upperArchActive;
    // Areas 0 and 1 belong to the upper arch, 2 and 3 to the lower, and the even one of each pair
    // is the principal area. A start on the lower arch therefore begins with area 2.
    principalArea = currentArea = upperArchActive ? 0 : 2;
}

// A job still running completes into nothing: its watcher goes with this command.
CmdUnloadingAreas::~CmdUnloadingAreas() {
    // The page is disconnected even when there is no scene. Continuous picking is switched off
    // only if this command ran, so that one which never started does not disturb the mode of
    // another.
    disconnectPage();
    if (!scene) return;
    if (Marker3D* marker = brushMarker()) scene->removeMarker3D(marker, false);
    if (started) scene->setContinuousPickMode(false);
}

Command* createUnloadingAreas(MainWindow* mainWindow) {
    return new CmdUnloadingAreas(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- names and elements

Object3D* CmdUnloadingAreas::workingModel() const {
    // A model without a mesh counts as missing, so a non-null result can be used without testing
    // its mesh again.
    if (!scene) return nullptr;
    Object3D* model = scene->getObject3D(upperArchActive ? kUpperRefined : kLowerRefined);
    return model && model->mesh ? model : nullptr;
}

meshkernel::Mesh* CmdUnloadingAreas::workingMesh() const {
    Object3D* model = workingModel();
    return model ? model->mesh : nullptr;
}

// One preview per arch, not per area: areas 0 and 1 share "udisc", 2 and 3 share "ldisc". Changing
// either area therefore drops the preview of both.
QString CmdUnloadingAreas::archPreviewName() const {
    return upperArchActive ? QStringLiteral("udisc") : QStringLiteral("ldisc");
}

// Searches by part of a name and returns the first match: "selection_" with area 2 looks for
// "selection_2". To remove them all the call has to be repeated, as cleanResults does.
Object3D* CmdUnloadingAreas::areaElement(const char* prefix, int area) const {
    return scene ? scene->getFirstObject3DContaining(QString::fromLatin1(prefix) + QString::number(area))
                 : nullptr;
}

bool CmdUnloadingAreas::hasAreaElements() const {
    for (int a = 0; a < 4; ++a)
        if (areaElement("selection_", a)) return true;
    return false;
}

void CmdUnloadingAreas::removeElement(const QString& name) {
    if (scene) scene->removeObject3DNamed(name, false);
}

void CmdUnloadingAreas::removeArchPreview() {
    removeElement(archPreviewName());
}

// Removes the band and selection of the area in edit along with the arch's preview; the band and
// selection of the other area stay.
void CmdUnloadingAreas::removeAreaObjects() {
    removeArchPreview();
    if (Object3D* band = areaElement("band_", currentArea)) scene->removeObject3D(band, false);
    if (Object3D* selection = areaElement("selection_", currentArea)) scene->removeObject3D(selection, false);
}

void CmdUnloadingAreas::updateBandVisibility() {
    if (!scene) return;
    const bool upperEdit = currentArea < 2;
    for (Object3D* o : scene->getObjects3DContaining(QStringLiteral("band"))) {
        const QStringList parts = o->name.split(QLatin1Char('_'));
        if (parts.size() < 2) continue;
        bool ok = false;
        const int a = parts[1].toInt(&ok);
        // A name whose second part is no number is no area of ours: it keeps its visibility.
        if (!ok) continue;
        // Shows the band of the other area on the same arch and hides the rest. With area 1 in
        // edit, "band_0" is shown, "band_1" is hidden as the one being worked on, and "band_2" as
        // part of the other arch.
        o->setVisible(a != currentArea && (a < 2) == upperEdit);
    }
}

void CmdUnloadingAreas::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdUnloadingAreas::repaint() {
    if (scene) scene->update();
}

// ---------------------------------------------------------------- state queries

bool CmdUnloadingAreas::isCompleted() {
    // At least one area must exist, and every arch that has one needs its preview. With areas 0
    // and 2 stored but only "udisc" built, the answer is false.
    if (!hasAreaElements()) return false;
    const bool upperAreas = areaElement("selection_", 0) || areaElement("selection_", 1);
    const bool lowerAreas = areaElement("selection_", 2) || areaElement("selection_", 3);
    return (!upperAreas || exists(scene, "udisc")) && (!lowerAreas || exists(scene, "ldisc"));
}

// Painted faces count as well, so the step is defined from the first stroke on the active arch,
// before any selection object is stored.
bool CmdUnloadingAreas::isDefined() {
    const meshkernel::Mesh* mesh = workingMesh();
    return hasAreaElements() || (mesh && hasSelectedFace(*mesh));
}

// Reading clears the flag: a second call returns false until the selection changes again, so a
// caller must keep the answer.
bool CmdUnloadingAreas::isChanged() {
    const bool changed = selectionChanged;
    selectionChanged = false;
    return changed;
}

bool CmdUnloadingAreas::needsPostProcessing() {
    return true;
}

// ---------------------------------------------------------------- page and life cycle

void CmdUnloadingAreas::connectPage() {
    // Old connections are cut first, so running the command again does not make each click count
    // twice.
    disconnectPage();
    using Self = CmdUnloadingAreas;
    pageConnections
        << connect(ui->pbUpperActiveBands, &QPushButton::clicked, this, &Self::onChangeArch)
        << connect(ui->pbLowerActiveBands, &QPushButton::clicked, this, &Self::onChangeArch)
        << connect(ui->pbPrincipalArea, &QPushButton::clicked, this, &Self::onChangeArea)
        << connect(ui->pbSecondaryArea, &QPushButton::clicked, this, &Self::onChangeArea)
        << connect(ui->hsLocalSelectionRadius_UBands, &QSlider::valueChanged, this,
                   &Self::onLocalRadiusChanged)
        << connect(ui->hsLocalSelectionRadius_UBands, &QSlider::sliderPressed, this,
                   &Self::onLocalRadiusEditing)
        << connect(ui->hsLocalSelectionRadius_UBands, &QSlider::sliderReleased, this,
                   &Self::onLocalRadiusFinished)
        << connect(ui->pbDefaultRadius_UBands, &QPushButton::clicked, this, &Self::onRadiusDefault)
        << connect(ui->pbPrefRadius1_UBands, &QPushButton::clicked, this, &Self::onRadiusPref1)
        << connect(ui->pbPrefRadius2_UBands, &QPushButton::clicked, this, &Self::onRadiusPref2)
        << connect(ui->pbCleanSelection_UBands, &QPushButton::clicked, this, &Self::onCleanSelection)
        << connect(ui->dsbOffset_UBands, &QDoubleSpinBox::valueChanged, this, &Self::onChangeExtOff)
        << connect(ui->pbPreview_UBands, &QPushButton::clicked, this, &Self::onPreview)
        << connect(ui->pbRedefineSelection_UBands, &QPushButton::clicked, this, &Self::onRedefine)
        << connect(scene, &CustomOpenGLScene::pointPicked, this, &Self::onPointPicked)
        << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this, &Self::onPointContinuoslyEnd);
}

void CmdUnloadingAreas::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdUnloadingAreas::initWithPreselections() {
    // Once the command has run, a later call must not reset the page.
    if (started) return;
    runCommand();
}

void CmdUnloadingAreas::runCommand() {
    if (!ui || !scene || !wizard) return;
    // Set as soon as the scene is going to be changed: leaveCommand and the destructor undo
    // picking only when this flag is true.
    started = true;
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageUnloadingArea);
    // Checked quietly, because these only show the current arch and area and are not a choice by
    // the user.
    setCheckedQuietly(upperArchActive ? ui->pbUpperActiveBands : ui->pbLowerActiveBands, true);
    setCheckedQuietly(currentArea % 2 == 0 ? ui->pbPrincipalArea : ui->pbSecondaryArea, true);
    labelRadiusPresets(ui->pbPrefRadius1_UBands, ui->pbPrefRadius2_UBands);
    // The arch view prepares the mesh's neighbour tables, selections and flags, so it comes before
    // the radius is applied and the area is entered.
    setupArchView(true, false);
    applyRadius(ui->hsLocalSelectionRadius_UBands->value());
    enterArea();
}

void CmdUnloadingAreas::leaveCommand() {
    // Cleans up only after a real start; the base class's part runs in either case.
    if (started && ui && scene && wizard) {
        // The area is finished first, while the page, the marker and the pick mode are still in
        // place. The slots are disconnected last.
        finishArea();
        hideBrushMarker();
        scene->setContinuousPickMode(false);
        scene->hideCommandTip();
        brushState.endStroke();
        disconnectPage();
        // The arch rows drive the arches again for the next step.
        if (treeViewFrame) {
            treeViewFrame->upperArchName = QStringLiteral("upperArch");
            treeViewFrame->lowerArchName = QStringLiteral("lowerArch");
        }
    }
    Command::leaveCommand();
}

void CmdUnloadingAreas::cleanResults() {
    if (!scene) return;
    for (int a = 0; a < 4; ++a) {
        // areaElement gives one match at a time, so the loop goes on until none is left for this
        // area.
        while (Object3D* band = areaElement("band_", a))
            scene->removeObject3D(band, false);
        while (Object3D* selection = areaElement("selection_", a))
            scene->removeObject3D(selection, false);
    }
    removeElement(QStringLiteral("udisc"));
    removeElement(QStringLiteral("ldisc"));
    // Clears the marks on the active arch's model only, as that is the one workingModel returns.
    clearModelSelection();
    repaint();
}

void CmdUnloadingAreas::onApply() {
    finishArea();
    repaint();
}

void CmdUnloadingAreas::processCompleted() {
    finishArea();
    repaint();
}

// Strokes not yet built are dropped: the marks go back to the stored area in edit.
void CmdUnloadingAreas::onCancel() {
    // The marks are cleared before the area is entered again, so that nothing of the dropped
    // strokes mixes with the stored ones.
    if (!ui || !scene || !wizard) return;
    clearModelSelection();
    enterArea();
}

// While painting, the brush and offset controls work and redefine is hidden; at any other step
// they are off and redefine appears. Preview is available in both cases.
void CmdUnloadingAreas::setUIforStep(int uiStepNumber) {
    step = uiStepNumber;
    const bool painting = uiStepNumber == kPaintingStep;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lb1_UBands, ui->lb5_UBands, ui->hsLocalSelectionRadius_UBands, ui->pbDefaultRadius_UBands,
             ui->pbPrefRadius1_UBands, ui->pbPrefRadius2_UBands, ui->pbCleanSelection_UBands,
             ui->dsbOffset_UBands})
        w->setEnabled(painting);
    ui->pbPreview_UBands->setEnabled(true);
    ui->pbRedefineSelection_UBands->setVisible(!painting);
    ui->pbRedefineSelection_UBands->setEnabled(!painting);
}

// ---------------------------------------------------------------- the arch view

void CmdUnloadingAreas::setupArchView(bool setView, bool hideBars) {
    qDebug() << "Start UnloadingAreas";
    scene->setObjectsVisibilityByName(false, {upperArchActive ? kUpperRefined : kLowerRefined});
    // Comes after the general visibility call, so that the choice made here for each area's band
    // is the one that lasts.
    updateBandVisibility();
    scene->setCurvesVisibilityByName(false, {});
    scene->setMarkersVisibilityByName(false, {});
    if (setView && tools3D) tools3D->workingView(upperArchActive);

    if (treeViewFrame) {
        TreeViewFrame& panel = *treeViewFrame;
        panel.setAnnotationsEnabled(false);
        panel.setHelp(false, QString());
        panel.setExtraArchObjects({}, {QStringLiteral("selection_2"), QStringLiteral("selection_3")}, false);
        // The row of the arch in edit is pointed at the refined model, while the other keeps its
        // ordinary arch. leaveCommand sets both names back, otherwise the row would go on driving
        // the refined model.
        panel.upperArchName = upperArchActive ? kUpperRefined : QStringLiteral("upperArch");
        panel.lowerArchName = lowerArchActive ? kLowerRefined : QStringLiteral("lowerArch");
        panel.resetFromScene(wizard->isTadScheme(), false);
        // A preview counts only for the arch in edit; one on the other arch gets opacity 0 and a
        // disabled group.
        const bool upperDisc = upperArchActive && exists(scene, "udisc");
        const bool lowerDisc = lowerArchActive && exists(scene, "ldisc");
        const bool upperBars = exists(scene, "bar_0") || exists(scene, "bar_1");
        const bool lowerBars = exists(scene, "bar_2") || exists(scene, "bar_3");
        panel.enableGroups(lowerArchActive, upperArchActive, false, false, false, false, false, false, false,
                           false, false, upperDisc, lowerDisc, upperBars, lowerBars, true);
        panel.setGroupVisible(ExpanderGroup, false);
        panel.setGroupVisible(SupportsGroup, false);
        for (int g = UpperDischargesGroup; g <= LowerRightBarGroup; ++g)
            panel.setGroupVisible(g, true);
        panel.setGroupOpacity(UpperArchGroup, upperArchActive ? 100 : 0, true);
        panel.setGroupOpacity(LowerArchGroup, lowerArchActive ? 100 : 0, true);
        // The shells keep the see-through look of the preview.
        panel.setGroupOpacity(UpperDischargesGroup, upperDisc ? kDiscPercent : 0, true);
        panel.setGroupOpacity(LowerDischargesGroup, lowerDisc ? kDiscPercent : 0, true);
        // Bars are numbered by area, groups by side: 0 is upper right, 1 upper left, 2 lower left
        // and 3 lower right, so the upper pair is not in the same order as the lower.
        const std::pair<int, const char*> bars[] = {{UpperLeftBarGroup, "bar_1"},
                                                    {UpperRightBarGroup, "bar_0"},
                                                    {LowerLeftBarGroup, "bar_2"},
                                                    {LowerRightBarGroup, "bar_3"}};
        for (const auto& [group, name] : bars) {
            // With hideBars the bars show as 0 but their groups stay enabled as long as the
            // objects exist, so the user can bring them back.
            panel.setGroupOpacity(group, opacityPercent(scene, name, hideBars), true);
            panel.setGroupEnabled(group, exists(scene, name));
        }
    }

    // The panel is set up even without a model; only the mesh preparation below depends on it.
    Object3D* model = workingModel();
    if (!model) return;
    model->setAlpha(1.0f);
    meshkernel::Mesh& mesh = *model->mesh;
    // Neighbour and face tables are built and the selections fitted to the mesh before painting
    // starts. The flags get one zero per vertex, so marks from an earlier pass do not carry over.
    mesh.need_vertex_neighbors();
    mesh.need_vertex_faces();
    mesh.fitSelections();
    mesh.flags.assign(mesh.vertices.size(), 0u);
}

// ---------------------------------------------------------------- clean and redefine

void CmdUnloadingAreas::clearModelSelection() {
    // Faces and vertices are marked separately and both have to be cleared; the refresh afterwards
    // brings the display in line with the mesh.
    Object3D* model = workingModel();
    if (!model) return;
    model->mesh->deselectAllFaces();
    model->mesh->deselectAllVertices();
    model->refreshSelection(false, true);
}

// Clears the painted marks and also what was built from them for this area, and reports the change
// so that later steps can react.
void CmdUnloadingAreas::onCleanSelection() {
    clearModelSelection();
    removeAreaObjects();
    emit definitionChanged();
    markModified();
    repaint();
}

// Swaps ordinary selection for continuous picking and aims it at the refined arch. The tip follows
// the mouse preference, because the gestures for painting differ; without preferences the
// double-click text is shown.
void CmdUnloadingAreas::startPainting() {
    scene->setSelectionMode(false);
    scene->setContinuousPickMode(true);
    if (Object3D* model = workingModel()) scene->setPickTarget(model->name);
    setUIforStep(kPaintingStep);
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    scene->showCommandTip(threeButtons
                              ? tr("Usage tip: Select areas with the left mouse button and the Shift key. "
                                   "De-select areas with the left mouse button and the Control key.")
                              : tr("Usage tip: Double left mouse button click for start the brush "
                                   "selection. Shift key pressed + Double left mouse button click for the "
                                   "brush de-selection."));
}

void CmdUnloadingAreas::onRedefine() {
    // A refusal leaves objects, step and pick mode as they were.
    if (!confirm(tr("Redefine unloading area?"),
                 tr("Are you sure to redefine the area selection?\nAll elements build later using this "
                    "element will be deleted.")))
        return;
    removeAreaObjects();
    removeArchPreview();
    emit definitionChanged();
    markModified();
    // Painting starts only after the old objects are gone; it also moves the page to the painting
    // step, which hides the redefine button.
    startPainting();
    repaint();
}

// The preview no longer fits the new offset, so it is dropped instead of being shown with the old
// one. The selection and the painted marks stay, and isCompleted is false until the preview has
// been built again.
void CmdUnloadingAreas::onChangeExtOff(double) {
    removeArchPreview();
    repaint();
}
