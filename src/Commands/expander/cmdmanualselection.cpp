// The page, the life cycle, the build parameters, clean and redefine of the band areas command.
#include "Commands/expander/cmdmanualselection.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "Commands/working_arch.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// Elements built from the band areas. They are removed by name when the areas or the parameters
// they came from change.
const QString kPreview = QStringLiteral("frameWork_preview");
const QString kDDBands = QStringLiteral("DDBands");
const QString kDDBandsRefined = QStringLiteral("DDBands_refined");

// The steps of the page: painting, and the area defined (only preview and redefine act).
constexpr int kPaintingStep = 1;
constexpr int kDefinedStep = 2;

}  // namespace

CmdManualSelection::CmdManualSelection(QAction* action, QPushButton* button, bool checkable, int codeA,
                                       int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A job still running completes into nothing: its completion finds this command gone. A command that
// was left has handed the scene's pick mode back already; another command may be painting by now.
CmdManualSelection::~CmdManualSelection() {
    disconnectPage();
    // The arch outlives the command: it must not keep the undercut colours as its own.
    hideUndercuts();
    // Framework jobs end their busy page for a command gone; the colouring's completion will not run.
    if (undercutsJobRunning && mainWindow) mainWindow->setBusy(false, QString(), true, false);
    if (!scene) return;
    if (Marker3D* marker = brushMarker()) scene->removeMarker3D(marker, false);
    if (started) scene->setContinuousPickMode(false);
}

// Hands out a newly allocated command that is tied to no action or button.
Command* createManualSelection(MainWindow* mainWindow) {
    return new CmdManualSelection(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- names and elements

int CmdManualSelection::kindOf(int mode) const {
    // 0 is the bands and 1 the extensions. Any other value, -1 by custom here, means the kind in
    // edit, read from the bands button: checked gives 0, unchecked gives 1. Without a page the
    // answer is 0.
    if (mode == 0 || mode == 1) return mode;
    return ui && !ui->pbBandsSelection->isChecked() ? 1 : 0;
}

// Each kind owns two numbers, 0 and 1 for the bands, 2 and 3 for the extensions. The same numbers
// name the stored areas in selectionNames, so the two lists must stay in step.
QStringList CmdManualSelection::bandNames(int mode) const {
    return kindOf(mode) == 0 ? QStringList{QStringLiteral("band_0"), QStringLiteral("band_1")}
                             : QStringList{QStringLiteral("band_2"), QStringLiteral("band_3")};
}

QStringList CmdManualSelection::selectionNames(int mode) const {
    return kindOf(mode) == 0 ? QStringList{QStringLiteral("selection_0"), QStringLiteral("selection_1")}
                             : QStringList{QStringLiteral("selection_2"), QStringLiteral("selection_3")};
}

Object3D* CmdManualSelection::workingArch() const {
    return workingArchOf(scene, wizard);
}

meshkernel::Mesh* CmdManualSelection::workingMesh() const {
    Object3D* arch = workingArch();
    return arch ? arch->mesh : nullptr;
}

// Looks at the marks on the arch itself, which may be strokes not yet stored. hasStoredArea asks
// for the stored elements instead.
bool CmdManualSelection::workingArchHasSelection() const {
    const meshkernel::Mesh* mesh = workingMesh();
    return mesh && hasSelectedFace(*mesh);
}

bool CmdManualSelection::hasAnyElement(const QStringList& names) const {
    if (!scene) return false;
    for (const QString& name : names)
        if (scene->getObject3D(name)) return true;
    return false;
}

// Counts both kinds: a stored extension area alone is enough to open the page in the defined step.
bool CmdManualSelection::hasStoredArea() const {
    return hasAnyElement(selectionNames(0)) || hasAnyElement(selectionNames(1));
}

void CmdManualSelection::removeElement(const QString& name) {
    if (scene) scene->removeObject3DNamed(name, false);
}

void CmdManualSelection::removeElements(const QStringList& names) {
    for (const QString& name : names)
        removeElement(name);
}

// A name without an element is passed over, so callers can list names that may not exist yet.
void CmdManualSelection::setElementVisible(const QString& name, bool visible) {
    if (Object3D* element = scene ? scene->getObject3D(name) : nullptr) element->setVisible(visible);
}

// Tells the later steps that they are out of date, in one of two ways: the two schemes named here
// have the wizard clean them, the others get the signal. Never both.
void CmdManualSelection::reportDefinitionChanged() {
    if (wizard && (wizard->isMirvoScheme() || wizard->isFourTadArmsScheme()))
        wizard->cleanLastSteps(1);
    else
        emit definitionChanged();
}

void CmdManualSelection::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdManualSelection::repaint() {
    if (scene) scene->update();
}

// ---------------------------------------------------------------- state queries

bool CmdManualSelection::isCompleted() {
    // In this scheme the painted bands are only an intermediate result, so the step counts as
    // complete once the DDBands element exists. In the other schemes one built band is enough, and
    // extensions alone do not complete it.
    if (wizard && wizard->isDigitalDistalizerScheme()) return scene && scene->getObject3D(kDDBands);
    return hasAnyElement(bandNames(0));
}

// Weaker than isCompleted: faces painted but not yet built count too, as long as the bands are the
// kind being worked on.
bool CmdManualSelection::isDefined() {
    return hasAnyElement(bandNames(0)) || (bandsMode && workingArchHasSelection());
}

// Reading clears the flag, so a change is reported once. A second call answers false until the
// selection changes again.
bool CmdManualSelection::isChanged() {
    const bool changed = selectionChanged;
    selectionChanged = false;
    return changed;
}

bool CmdManualSelection::needsPostProcessing() {
    return wizard && wizard->isDigitalDistalizerScheme();
}

// ---------------------------------------------------------------- page and life cycle

void CmdManualSelection::connectPage() {
    // runCommand may come again for a page that is still connected. Without this each signal would
    // run its slot twice, and a question would be asked twice.
    disconnectPage();
    using Self = CmdManualSelection;
    // The connections are kept so that disconnectPage can cut exactly these and leave other users
    // of the same widgets alone.
    pageConnections
        << connect(ui->pbBandsSelection, &QPushButton::clicked, this, &Self::onBandsSelection)
        << connect(ui->pbExtensionsSelection, &QPushButton::clicked, this, &Self::onExtensionsSelection)
        << connect(ui->hsLocalSelectionRadius, &QSlider::valueChanged, this, &Self::onLocalRadiusChanged)
        << connect(ui->hsLocalSelectionRadius, &QSlider::sliderPressed, this, &Self::onLocalRadiusEditing)
        << connect(ui->hsLocalSelectionRadius, &QSlider::sliderReleased, this, &Self::onLocalRadiusFinished)
        << connect(ui->pbDefaultRadius_Bands, &QPushButton::clicked, this, &Self::onRadiusDefault)
        << connect(ui->pbPrefRadius1_Bands, &QPushButton::clicked, this, &Self::onRadiusPref1)
        << connect(ui->pbPrefRadius2_Bands, &QPushButton::clicked, this, &Self::onRadiusPref2)
        << connect(ui->pbCleanSelection, &QPushButton::clicked, this, &Self::onCleanSelection)
        << connect(ui->dsbExtOffset_Bands, &QDoubleSpinBox::valueChanged, this, &Self::onChangeExtOff)
        << connect(ui->dsbIntOffset_Bands, &QDoubleSpinBox::valueChanged, this, &Self::onChangeIntOff)
        << connect(ui->dsbExtOffset_Extensions, &QDoubleSpinBox::valueChanged, this,
                   &Self::onChangeExtOff_Extensions)
        << connect(ui->dsbIntOffset_Extensions, &QDoubleSpinBox::valueChanged, this,
                   &Self::onChangeIntOff_Extensions)
        << connect(ui->cbDisableUndercutCorrection, &QCheckBox::toggled, this, &Self::onDisableUndercuts)
        << connect(ui->cbShowUndercuts, &QCheckBox::toggled, this, &Self::onShowUndercuts)
        << connect(ui->pbSavePrefs_Bands, &QPushButton::clicked, this, &Self::onSavePrefs)
        << connect(ui->pbResetPrefs_Bands, &QPushButton::clicked, this, &Self::onResetPrefs)
        << connect(ui->pbRedefineSelection, &QPushButton::clicked, this, &Self::onRedefine)
        << connect(ui->pbPreview_Bands, &QPushButton::clicked, this, &Self::onPreview)
        << connect(scene, &CustomOpenGLScene::pointPicked, this, &Self::onPointPicked)
        << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this, &Self::onPointContinuoslyEnd);
}

// Clearing the list makes a repeated call do nothing, which leaveCommand followed by the
// destructor relies on.
void CmdManualSelection::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdManualSelection::fillOffsets() {
    // With signals on, each setValue would run the change slot, which removes the preview and
    // writes the value back to the wizard, rounded to the decimals of the box.
    const auto fill = [](QDoubleSpinBox* box, float value) {
        const QSignalBlocker block(box);
        box->setValue(double(value));
    };
    fill(ui->dsbExtOffset_Bands, wizard->bandExtOffset());
    fill(ui->dsbIntOffset_Bands, wizard->bandIntOffset());
    fill(ui->dsbExtOffset_Extensions, wizard->extensionExtOffset());
    fill(ui->dsbIntOffset_Extensions, wizard->extensionIntOffset());
}

void CmdManualSelection::initWithPreselections() {
    // Only the first call opens the page; once the command has started, this does nothing.
    if (started) return;
    runCommand();
}

void CmdManualSelection::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    // The slots are live from here on, so the check boxes and kind buttons below are set quietly:
    // opening the page must not look like a user's change.
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageSelection);
    fillOffsets();
    setCheckedQuietly(ui->cbDisableUndercutCorrection, wizard->undercutsCorrectionDisabled());
    setCheckedQuietly(ui->cbShowUndercuts, undercutsShown());
    labelRadiusPresets(ui->pbPrefRadius1_Bands, ui->pbPrefRadius2_Bands);
    // kindOf(-1) reads the bands button, so the kind has to be set before showKindInEdit asks for
    // it.
    setCheckedQuietly(bandsMode ? ui->pbBandsSelection : ui->pbExtensionsSelection, true);
    // The slider did not move, so no signal brings its value; it is applied by hand.
    applyRadius(ui->hsLocalSelectionRadius->value());

    // Starts from an unmarked arch. showKindInEdit then replays the stored area of the kind in
    // edit, so marks left from elsewhere do not mix with it.
    clearArchSelection();
    rebuildMissingBands();
    showKindInEdit();
    showWorkingArchOnly();
    // An area already stored opens the page with painting off, and the user has to press redefine
    // before changing it. Only an empty step goes straight to painting.
    if (hasStoredArea()) {
        stopPainting();
        setUIforStep(kDefinedStep);
    } else {
        enterPainting();
    }
    repaint();
}

// The kind not in edit shows as its bands; the kind in edit as the marks of its stored area.
void CmdManualSelection::showKindInEdit() {
    // 1 - edit is the other kind. With the bands in edit (0), band_0, band_1 and all four
    // selection elements are hidden, band_2 and band_3 are shown, and the marks come from the
    // replay.
    const int edit = kindOf(-1);
    for (const QString& name : bandNames(edit) + selectionNames(edit) + selectionNames(1 - edit))
        setElementVisible(name, false);
    for (const QString& name : bandNames(1 - edit))
        setElementVisible(name, true);
    replaySelection();
}

// A command that never ran has no page or painting to close, so it only drops the brush marker and
// calls the base class.
void CmdManualSelection::leaveCommand() {
    if (started && ui && scene && wizard) {
        // Must come before clearArchSelection below: strokes not yet built exist only as marks on
        // the arch and would be lost.
        if (unbuiltStrokes) makeBands(-1);
        // The colouring is no part of the design: the arch leaves the step with its own colours.
        hideUndercuts();
        stopPainting();
        clearArchSelection();
        disconnectPage();
    }
    if (scene) {
        if (Marker3D* marker = brushMarker()) scene->removeMarker3D(marker, true);
    }
    Command::leaveCommand();
}

// Removes the results of both kinds, stored areas included, together with what was built from them
// and the marks on the arch.
void CmdManualSelection::cleanResults() {
    hideUndercuts();
    removeElements(bandNames(0) + bandNames(1) + selectionNames(0) + selectionNames(1));
    removeElements({kPreview, kDDBands, kDDBandsRefined});
    clearArchSelection();
    // The strokes are gone with the marks. Left set, the flag would make leaveCommand build bands
    // again for a cleaned step.
    unbuiltStrokes = false;
    repaint();
}

// Finishing: the kind in edit becomes its elements and painting stops.
void CmdManualSelection::finishArea() {
    if (!ui || !scene || !wizard) return;
    // Builds while the marks are still on the arch and the kind button still tells which kind they
    // belong to.
    makeBands(-1);
    stopPainting();
    setUIforStep(kDefinedStep);
    repaint();
}

void CmdManualSelection::onApply() {
    finishArea();
}

void CmdManualSelection::processCompleted() {
    finishArea();
}

// Strokes not yet built are dropped: the marks go back to the stored area of the kind in edit.
void CmdManualSelection::onCancel() {
    if (!ui || !scene || !wizard) return;
    // Clearing first matters: a replay onto the existing marks would leave the cancelled strokes
    // among them.
    clearArchSelection();
    replaySelection();
    unbuiltStrokes = false;
    // With nothing stored there is no defined area to go back to, so the page stays in painting.
    if (hasStoredArea()) {
        stopPainting();
        setUIforStep(kDefinedStep);
    }
    repaint();
}

// Sets the widgets only; the scene's pick mode is switched by enterPainting and stopPainting, so
// the step and the mode have to be changed together.
void CmdManualSelection::setUIforStep(int uiStepNumber) {
    step = uiStepNumber;
    const bool painting = uiStepNumber == kPaintingStep;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lb1_Bands, ui->lbBandsParameters, ui->lbExtensionsParameters, ui->lb5_Bands, ui->lb6_Bands,
             ui->lb5_Extensions, ui->lb6_Extensions, ui->hsLocalSelectionRadius, ui->pbDefaultRadius_Bands,
             ui->pbPrefRadius1_Bands, ui->pbPrefRadius2_Bands, ui->pbCleanSelection, ui->dsbExtOffset_Bands,
             ui->dsbIntOffset_Bands, ui->dsbExtOffset_Extensions, ui->dsbIntOffset_Extensions,
             ui->pbSavePrefs_Bands, ui->pbResetPrefs_Bands, ui->frUndercuts})
        w->setEnabled(painting);
    // Preview works in both steps, while redefine shows only once the area is defined.
    ui->pbPreview_Bands->setEnabled(true);
    ui->pbRedefineSelection->setVisible(!painting);
    ui->pbRedefineSelection->setEnabled(!painting);
}

// ---------------------------------------------------------------- painting on and off

void CmdManualSelection::enterPainting() {
    Object3D* arch = workingArch();
    // Remembers whether the arch was marked when painting began. onRedefine compares with it, so
    // it has to be read again on each entry.
    hadSelection = workingArchHasSelection();
    scene->setSelectionMode(false);
    // Picks are aimed at the working arch by its name, so that other elements do not take the
    // strokes.
    if (arch) scene->setPickTarget(arch->name);
    scene->setContinuousPickMode(true);
    setUIforStep(kPaintingStep);
    showWorkingArchOnly();
    // Without preferences the tip for the double click is shown.
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    scene->showCommandTip(threeButtons
                              ? tr("Usage tip: Select areas with the left mouse button and the Shift "
                                   "key. De-select areas with the left mouse button and the Control "
                                   "key.")
                              : tr("Usage tip: Double left mouse button click to select areas. Shift "
                                   "key pressed + Double left mouse button click to de-select "
                                   "areas."));
}

// Hands the pick mode back and closes a stroke in progress. The marks on the arch are not cleared
// here; leaveCommand does that itself afterwards.
void CmdManualSelection::stopPainting() {
    if (!scene) return;
    hideBrushMarker();
    scene->setContinuousPickMode(false);
    scene->hideCommandTip();
    brushState.endStroke();
}

void CmdManualSelection::showWorkingArchOnly() {
    if (!treeViewFrame || !wizard) return;
    // One of the two groups gets full opacity and the other none: for an upper arch group 0 gets
    // 100 and group 1 gets 0, otherwise the reverse.
    const bool upper = wizard->isUpperArchScheme();
    treeViewFrame->setGroupOpacity(0, upper ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(1, upper ? 0 : 100, true);
}

void CmdManualSelection::onRedefine() {
    if (!confirm(tr("Redefine bands?"),
                 tr("Are you sure to redefine the bands selection?\nAll elements build "
                    "later using this element will be deleted.")))
        return;
    // Only the kind in edit loses its elements. The marks on the arch stay, so the user goes on
    // from the old area instead of painting it anew; onCleanSelection is the one that clears them
    // too.
    removeElements(bandNames(-1) + selectionNames(-1));
    removeElement(kPreview);
    const bool distalizer = wizard->isDigitalDistalizerScheme();
    // The distalizer scheme reports only if the arch went from unmarked to marked, or back, since
    // painting began. With hadSelection false and faces marked now, it reports; with both true it
    // does not. This must run before enterPainting, which overwrites hadSelection.
    if (!distalizer || hadSelection != workingArchHasSelection()) reportDefinitionChanged();
    markModified();
    enterPainting();
    // isCompleted looks for DDBands in this scheme, so removing it makes the step incomplete
    // again.
    if (distalizer) removeElements({kDDBands, kDDBandsRefined});
    repaint();
}

// Clears faces and vertices alike and then refreshes the arch's display. Stored selection elements
// are not touched, so replaySelection can bring their marks back.
void CmdManualSelection::clearArchSelection() {
    Object3D* arch = workingArch();
    if (!arch) return;
    arch->mesh->deselectAllFaces();
    arch->mesh->deselectAllVertices();
    arch->refreshSelection(false, true);
}

void CmdManualSelection::onCleanSelection() {
    if (!confirm(tr("Clean selection?"), tr("Are you sure you want to delete this selection?"))) return;
    clearArchSelection();
    // The -1 limits this to the kind in edit: cleaning the bands keeps the extensions, and the
    // other way round.
    removeElements(bandNames(-1) + selectionNames(-1));
    removeElement(kPreview);
    if (wizard->isDigitalDistalizerScheme()) removeElements({kDDBands, kDDBandsRefined});
    // Nothing is left to build, so leaving the page must not start a build.
    unbuiltStrokes = false;
    reportDefinitionChanged();
    markModified();
    repaint();
}

// ---------------------------------------------------------------- build parameters

void CmdManualSelection::onChangeExtOff(double val) {
    // The preview was built with the old offset and would show a shape that no longer matches the
    // value.
    removeElement(kPreview);
    wizard->setBandExtOffset(float(val));
    // Here a new offset makes the later steps out of date, but only if there are marked faces it
    // applies to. The other schemes send no signal from this slot.
    if (wizard->isDigitalDistalizerScheme() && workingArchHasSelection()) emit definitionChanged();
    repaint();
}

void CmdManualSelection::onChangeIntOff(double val) {
    removeElement(kPreview);
    wizard->setBandIntOffset(float(val));
    if (wizard->isDigitalDistalizerScheme() && workingArchHasSelection()) emit definitionChanged();
    repaint();
}

// The extension offsets drop the preview like those of the bands, but do not report a changed
// definition in any scheme.
void CmdManualSelection::onChangeExtOff_Extensions(double val) {
    removeElement(kPreview);
    wizard->setExtensionExtOffset(float(val));
    repaint();
}

void CmdManualSelection::onChangeIntOff_Extensions(double val) {
    removeElement(kPreview);
    wizard->setExtensionIntOffset(float(val));
    repaint();
}

void CmdManualSelection::onDisableUndercuts(bool mode) {
    // Only switching the correction off is questioned; switching it on again goes straight
    // through.
    if (mode &&
        !confirm(tr("Disable undercuts corrections?"),
                 tr("Are you sure you want to disable the undercut corrections?\nThe structure may not "
                    "fit into position."))) {
        // The box is already checked when the slot runs, so a refusal has to take the tick back.
        // Done quietly, since the signal would enter this slot again with false and remove the
        // preview.
        setCheckedQuietly(ui->cbDisableUndercutCorrection, false);
        return;
    }
    removeElement(kPreview);
    wizard->setUndercutsCorrectionDisabled(mode);
    repaint();
}

void CmdManualSelection::onSavePrefs() {
    if (confirm(tr("Save preferences values?"),
                tr("Are you sure you want to save the values in the preferences?")))
        wizard->saveLocalPrefs();
}

// Two questions with different weight: no to the first leaves everything as it is, while no to the
// second still resets, only with factory false.
void CmdManualSelection::onResetPrefs() {
    if (!confirm(tr("Reset preferences values?"),
                 tr("Are you sure you want to reset the preference values?")))
        return;
    const bool factory = confirm(tr("Reset to factory defaults?"),
                                 tr("Do you want to reset the parameters to factory defaults?"));
    wizard->loadLocalPrefs(factory);
    // The wizard holds the loaded values, and the boxes are filled from it without running their
    // change slots.
    fillOffsets();
}
