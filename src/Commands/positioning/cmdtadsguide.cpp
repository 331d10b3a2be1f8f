// The page, the life cycle, the brush radius, cleaning and the preview completion of the TAD guide bands.
#include "Commands/positioning/cmdtadsguide.h"

#include <easylogging++.h>

#include <QColor>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolTip>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "Commands/working_arch.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkrecord.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

const QString kPreview = QStringLiteral("guide_preview");
const QString kGuide = QStringLiteral("guide");
const QColor kPreviewColour(0, 53, 83, 255);
constexpr float kPreviewAlpha = 0.6f;

}  // namespace

CmdTADSGuide::CmdTADSGuide(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                           MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A command that was left has handed the scene's picking back already; another command may pick by now.
CmdTADSGuide::~CmdTADSGuide() {
    // The slots are cut off first, so that no signal of the page or the scene reaches a command
    // that is being taken down.
    disconnectPage();
    if (!scene) return;
    if (Marker3D* marker = brushMarker()) scene->removeMarker3D(marker, false);
    if (started) scene->setContinuousPickMode(false);
}

Command* createTadsGuide(MainWindow* mainWindow) {
    return new CmdTADSGuide(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- elements and state

Object3D* CmdTADSGuide::target() const {
    return workingArchOf(scene, wizard);
}

// Null both without a working arch and when that arch has no mesh; callers test the result before
// use.
meshkernel::Mesh* CmdTADSGuide::targetMesh() const {
    Object3D* arch = target();
    return arch ? arch->mesh : nullptr;
}

Marker3D* CmdTADSGuide::brushMarker() const {
    return cursor.marker(scene);
}

// Either band: a project reader that rebuilds the bands from the stored areas keeps their side numbers.
bool CmdTADSGuide::isCompleted() {
    return scene && (scene->getObject3D(QStringLiteral("band_guide_0")) ||
                     scene->getObject3D(QStringLiteral("band_guide_1")));
}

void CmdTADSGuide::removeElement(const QString& name) {
    if (scene) scene->removeObject3DNamed(name, false);
}

void CmdTADSGuide::removeBands() {
    removeElement(QStringLiteral("band_guide_0"));
    removeElement(QStringLiteral("band_guide_1"));
}

// The painting on the arch and the stored "selection_guide_" areas are left alone, so makeBands
// still leaves those areas out of later bands.
void CmdTADSGuide::cleanResults() {
    removeBands();
    removeElement(kPreview);
    removeElement(kGuide);
    repaint();
}

void CmdTADSGuide::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdTADSGuide::repaint() {
    if (scene) scene->update();
}

// ---------------------------------------------------------------- page and life cycle

void CmdTADSGuide::connectPage() {
    // Dropping earlier connections first lets this be called again without a slot running twice
    // for one signal.
    disconnectPage();
    using Self = CmdTADSGuide;
    QSlider* slider = ui->hsTGLocalSelectionRadius;
    // The connections are kept in a list so that disconnectPage can undo exactly these. The
    // scene's picking signals are among them, and they would otherwise go on painting after the
    // command is left.
    pageConnections << connect(ui->pbSelectBandsGuide, &QPushButton::clicked, this, &Self::onSelectBands)
                    << connect(slider, &QSlider::valueChanged, this, &Self::onLocalRadiusChanged)
                    << connect(slider, &QSlider::sliderPressed, this, &Self::onLocalRadiusEditing)
                    << connect(slider, &QSlider::sliderReleased, this, &Self::onLocalRadiusFinished)
                    << connect(ui->pbTGDefaultRadius_Bands, &QPushButton::clicked, this,
                               &Self::onRadiusDefault)
                    << connect(ui->pbTGPrefRadius1_Bands, &QPushButton::clicked, this, &Self::onRadiusPref1)
                    << connect(ui->pbTGPrefRadius2_Bands, &QPushButton::clicked, this, &Self::onRadiusPref2)
                    << connect(ui->pbCleanBandsGuide, &QPushButton::clicked, this, &Self::onCleanBands)
                    << connect(scene, &CustomOpenGLScene::pointPicked, this, &Self::onPointPicked)
                    << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this,
                               &Self::onPointContinuoslyEnd);
}

void CmdTADSGuide::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdTADSGuide::initWithPreselections() {
    // A command that is already running keeps its page and painting state instead of being set up
    // again.
    if (started) return;
    runCommand();
}

void CmdTADSGuide::runCommand() {
    if (!ui || !scene || !wizard) return;
    // leaveCommand and the destructor read this flag to decide whether there is picking to hand
    // back.
    started = true;
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentIndex(kPageIndex);
    // Nothing builds a preview, an export or a support arm yet: their buttons must not look usable.
    for (QPushButton* b : {ui->pbPreviewGuide, ui->pbExportGuide, ui->pbDefineArmGuide, ui->pbEditArmGuide,
                           ui->pbDeleteArmGuide})
        b->setEnabled(false);
    // The form leaves the preset buttons empty: they show the percentages they set.
    if (preferences) {
        ui->pbTGPrefRadius1_Bands->setText(QStringLiteral("%1%").arg(preferences->getSelectionPref1()));
        ui->pbTGPrefRadius2_Bands->setText(QStringLiteral("%1%").arg(preferences->getSelectionPref2()));
    }
    const int value = ui->hsTGLocalSelectionRadius->value();
    // The slider keeps its value between runs and sends no signal here, so the radius is applied
    // by hand. It must come before the tooltip and the cursor, which both read it from the brush.
    // The brush keeps the square, hence the roots: 4 stands for a radius of 2.
    applyRadius(value);
    ui->hsTGLocalSelectionRadius->setToolTip(brushToolTip(value, std::sqrt(brush.radius2())));
    cursor.ensure(scene, std::sqrt(brush.radius2()));
    // The button must agree with the painting state set next, because onSelectBands, onApply and
    // onCancel all decide by it.
    setCheckedQuietly(ui->pbSelectBandsGuide, false);
    setPainting(false);
    repaint();
}

// Switches the page and the scene together: the band editor is usable while painting, the support
// and tools groups while not. The pick target is looked up on each call, since the arch object may
// have been replaced.
void CmdTADSGuide::setPainting(bool on) {
    ui->frTGBandsEditor->setEnabled(on);
    ui->gbGuideSupport->setEnabled(!on);
    ui->gbGuideTools->setEnabled(!on);
    Object3D* arch = target();
    scene->setPickTarget(arch ? arch->name : QString());
    scene->setContinuousPickMode(on);
    // Ending the stroke here keeps the next painting from continuing from the last point of this
    // one.
    if (!on) {
        cursor.hide(scene);
        brush.endStroke();
    }
}

// Runs after the click has changed the button, so the checked state is the new one. Painting is
// switched off before makeBands, which therefore works on a finished stroke. Bands are removed at
// the start of painting because they no longer match the area once it changes.
void CmdTADSGuide::onSelectBands() {
    const bool on = ui->pbSelectBandsGuide->isChecked();
    setPainting(on);
    if (on)
        removeBands();
    else
        makeBands();
    repaint();
}

// Painting that is still on becomes its bands, as unchecking the button would make them.
void CmdTADSGuide::onApply() {
    if (!ui || !scene || !ui->pbSelectBandsGuide->isChecked()) return;
    // onSelectBands reads the button, so it must be unchecked first for the call to take the
    // branch that makes the bands.
    setCheckedQuietly(ui->pbSelectBandsGuide, false);
    onSelectBands();
}

// Painting stops; the strokes stay painted on the arch until the bands are made or cleaned.
void CmdTADSGuide::onCancel() {
    if (!ui || !scene || !ui->pbSelectBandsGuide->isChecked()) return;
    setCheckedQuietly(ui->pbSelectBandsGuide, false);
    // Calls setPainting directly and not onSelectBands, which would build the bands.
    setPainting(false);
    repaint();
}

void CmdTADSGuide::onPreview() {
    LOG(INFO) << "TAD guide: the guide preview is not built yet";
}

void CmdTADSGuide::leaveCommand() {
    if (started && ui && scene) {
        // The bands are made before the connections go. setPainting(false) then runs even if
        // painting was off already, so that continuous picking is handed back in either case.
        onApply();
        setPainting(false);
        disconnectPage();
    }
    if (scene) {
        if (Marker3D* marker = brushMarker()) scene->removeMarker3D(marker, true);
    }
    Command::leaveCommand();
}

// ---------------------------------------------------------------- cleaning

void CmdTADSGuide::onCleanBands() {
    // Refusing the question leaves the painting and the bands as they are.
    if (!confirm(tr("Clean selection?"), tr("Are you sure you want to delete this selection?"))) return;
    // The painting is nothing but the selection on the arch's mesh, so deselecting its faces and
    // vertices erases it; the refresh then updates what is shown.
    if (Object3D* arch = target()) {
        arch->mesh->deselectAllFaces();
        arch->mesh->deselectAllVertices();
        arch->refreshSelection(false, true);
    }
    removeBands();
    removeElement(kGuide);
    emit definitionChanged();
    markModified();
    repaint();
}

// ---------------------------------------------------------------- brush radius

void CmdTADSGuide::applyRadius(int sliderValue) {
    meshkernel::Mesh* mesh = targetMesh();
    if (!mesh) return;
    // The sphere is computed on demand, so it must be requested before its radius is read.
    mesh->need_bounding_sphere();
    // With a sphere radius of 40 the full scale is a quarter, 10; a slider value of 250 means 25
    // percent, so the brush radius is 2.5.
    const float radius = brushRadius(mesh->bounding_sphere.r, sliderValue);
    brush.setRadius(radius);
    // On the first run the marker may not exist yet; runCommand then creates it with this radius.
    if (Marker3D* marker = brushMarker()) marker->setRadius(radius);
}

// Shows the brush at its present size in the middle of the view, so the user can judge the radius
// while the mouse is on the slider and not on the arch.
void CmdTADSGuide::placeBrushOnViewAxis() {
    meshkernel::Mesh* mesh = targetMesh();
    if (!mesh) return;
    cursor.showOnViewAxis(scene, *mesh, std::sqrt(brush.radius2()));
    repaint();
}

void CmdTADSGuide::onLocalRadiusChanged(int val) {
    if (!targetMesh()) return;
    // Applied before the text is made, so that the tooltip gives the new radius.
    applyRadius(val);
    const QString text = brushToolTip(val, std::sqrt(brush.radius2()));
    QSlider* slider = ui->hsTGLocalSelectionRadius;
    slider->setToolTip(text);
    // Shown explicitly, because a tooltip that is merely set waits for the mouse to rest on the
    // slider.
    QToolTip::showText(QCursor::pos(), text, slider, QRect());
    placeBrushOnViewAxis();
}

void CmdTADSGuide::onLocalRadiusEditing() {
    // Pressing the handle shows the current size before the value has changed.
    placeBrushOnViewAxis();
}

void CmdTADSGuide::onLocalRadiusFinished() {
    cursor.hide(scene);
    repaint();
}

// The slider's connection runs onLocalRadiusChanged.
void CmdTADSGuide::setPresetRadius(int percent) {
    // The slider counts tenths of a percent, so 25 percent is set as 250. If it already stands
    // there, Qt sends no change signal and the radius stays as it is.
    ui->hsTGLocalSelectionRadius->setValue(10 * percent);
    // The change has put the brush on the view axis, and a value set by code brings no
    // sliderReleased to hide it again.
    cursor.hide(scene);
    repaint();
}

void CmdTADSGuide::onRadiusDefault() {
    if (preferences) setPresetRadius(preferences->getSelectionDefault());
}

void CmdTADSGuide::onRadiusPref1() {
    if (preferences) setPresetRadius(preferences->getSelectionPref1());
}

void CmdTADSGuide::onRadiusPref2() {
    if (preferences) setPresetRadius(preferences->getSelectionPref2());
}

// ---------------------------------------------------------------- preview

void CmdTADSGuide::previewCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    // Decided before the mesh is released to the scene: release empties the pointer, and the
    // result is needed again for the warning at the end.
    const bool built = job && job->frameworkMesh;
    if (built && scene) {
        // The previous preview goes only when a new one is there to replace it.
        removeElement(kPreview);
        Object3D* preview = scene->addObject3D(job->frameworkMesh.release(), kPreview, false, false);
        preview->setColor(kPreviewColour);
        preview->setAlpha(kPreviewAlpha);
        preview->setFlatShading(false);
        preview->persistent = false;
        markModified();
    }
    // Copied out because the record is destroyed before the warning is shown.
    const QString error = job ? job->error : QString();
    repaint();
    job.reset();
    showPreviewVisibility();
    markModified();
    // The busy state ends for a failed build too, and before the warning, so the message does not
    // appear over a busy page.
    if (mainWindow) mainWindow->setBusy(false, QString(), true, false);
    // A build that gave nothing is said so: the busy page ending alone would pass for a preview.
    if (!built)
        showWarning(tr("The guide preview has not been built."),
                    error.isEmpty() ? tr("The build gave no guide.") : error);
}

void CmdTADSGuide::showPreviewVisibility() {
    if (!treeViewFrame || !wizard) return;
    const bool tads = wizard->isTadScheme();
    // Half opacity applies when no preferences are available.
    const int archOpacity = preferences ? preferences->getPreviewArchesOpacity() : 50;
    // The panel is rebuilt first, so that it knows a newly added preview before groups are enabled
    // and opacities set.
    treeViewFrame->resetFromScene(tads, false);
    treeViewFrame->enableGroups(true, true, true, true, tads, false, false, false, false, false, false, false,
                                false, false, false, true);
    // An arch outside the scheme gets opacity 0: in an upper-only scheme group 0 takes the chosen
    // opacity and group 1 takes 0.
    treeViewFrame->setGroupOpacity(0, wizard->isUpperArchScheme() ? archOpacity : 0, true);
    treeViewFrame->setGroupOpacity(1, wizard->isLowerArchScheme() ? archOpacity : 0, true);
    treeViewFrame->setGroupOpacity(2, 20, true);
    // Group 4 is enabled above for TAD schemes alone, so its opacity is set under the same
    // condition.
    if (tads) treeViewFrame->setGroupOpacity(4, 100, true);
}
