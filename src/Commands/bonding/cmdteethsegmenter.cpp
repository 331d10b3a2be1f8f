// The segmentation command's construction, its page, the choice, removal and usage of teeth, the
// visibility of the segmented teeth and the completion of a bracket job.
#include "Commands/bonding/cmdteethsegmenter.h"
#include "Commands/checkquietly.h"

#include <QAbstractButton>
#include <QFutureWatcher>
#include <QPushButton>
#include <QStackedWidget>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/toothids.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using toothids::isUpperTooth;

namespace {

// Index of the segmentation page in stackedWidgetCommandUI; it must follow the order of the pages
// there.
constexpr int kSegmentationPage = 16;

}  // namespace

CmdTeethSegmentation::CmdTeethSegmentation(QAction* action, QPushButton* button, bool checkable, int codeA,
                                           int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

CmdTeethSegmentation::~CmdTeethSegmentation() {
    disconnectPage();
}

CmdTeethSegmentation* createTeethSegmentation(MainWindow* mainWindow) {
    auto* command = new CmdTeethSegmentation(nullptr, nullptr, false, 0, 0, mainWindow);
    auto library = std::make_unique<ToothTemplateLibrary>();
    // The templates stand on their z axis; the scene's arches on y (upper crowns towards -y, lower
    // towards +y), so the templates are turned about x onto the scene's vertical. The turn carries the
    // templates' axes as it carries their points: the crowns' frames stand on the scene's vertical too.
    meshkernel::xform archFrame;
    // Read as row and column, these entries give y' = z and z' = -y, so the templates' z axis (0,
    // 0, 1) becomes (0, 1, 0), the vertical direction set below. The determinant of this block is
    // +1, so the crowns are turned and not mirrored.
    archFrame(1, 1) = 0, archFrame(1, 2) = 1;
    archFrame(2, 1) = -1, archFrame(2, 2) = 0;
    library->setFrames(archFrame, archFrame);
    library->setVerticalDirection(point(0, 1, 0));
    // The arches are bound where a placement needs them: their search trees are not built for a step
    // that may never place a tooth (the workflow makes its steps as a project opens).
    command->setTemplates(std::move(library));
    command->collectButtons();
    // In mode 0 isSelectionValid and hasPendingTooth are both true without looking at any button,
    // so the start button is enabled for any choice of teeth.
    command->setSelectionMode(0);
    return command;
}

// Looks the arches up by name at each call, so a call after an arch was replaced binds the new
// one. An absent arch is passed as a null mesh with a null tree, and no tree is asked for then.
void CmdTeethSegmentation::bindTemplatesToArches() {
    if (!templates) return;
    Object3D* upper = scene ? scene->getObject3D(QStringLiteral("upperArch")) : nullptr;
    Object3D* lower = scene ? scene->getObject3D(QStringLiteral("lowerArch")) : nullptr;
    templates->setArches(upper ? upper->mesh : nullptr, upper ? upper->getKDtree() : nullptr,
                         lower ? lower->mesh : nullptr, lower ? lower->getKDtree() : nullptr);
}

// started is set by runCommand and cleared by onApply, so repeated calls within one session do not
// set up the page again.
void CmdTeethSegmentation::initWithPreselections() {
    if (started) return;
    runCommand();
}

// Ends the sequence or edit in progress and cuts the page's connections before the base class
// leaves the command.
void CmdTeethSegmentation::leaveCommand() {
    onApply();
    Command::leaveCommand();
}

// One tooth with both its crown and its margin line is enough. A crown alone does not count, nor
// does a margin line alone.
bool CmdTeethSegmentation::isDefined() {
    if (!scene) return false;
    for (const QString& t : toothids::pageToothOrder())
        if (scene->getObject3D(QStringLiteral("tooth_") + t) &&
            scene->getCurve3D(QStringLiteral("marginLine_") + t))
            return true;
    return false;
}

bool CmdTeethSegmentation::isCompleted() {
    return isDefined();
}

// Builds four parallel lists in which one index means the same tooth: for 13 the names are
// tbTooth13, tbToothA13, tbToothB13 and pbTooth13. All end in the tooth id, which is why the other
// methods can read it with right(2). The lists are cleared first, so without a page they stay
// empty and the loops over them do nothing.
void CmdTeethSegmentation::collectButtons() {
    removeButtons.clear();
    selectButtons.clear();
    useButtons.clear();
    editButtons.clear();
    if (!ui) return;
    QWidget* const page = ui->pageTeethSegmenter;
    for (const QString& t : toothids::pageToothOrder()) {
        auto* remove = page->findChild<QAbstractButton*>(QStringLiteral("tbTooth") + t);
        auto* select = page->findChild<QAbstractButton*>(QStringLiteral("tbToothA") + t);
        auto* use = page->findChild<QAbstractButton*>(QStringLiteral("tbToothB") + t);
        auto* edit = page->findChild<QAbstractButton*>(QStringLiteral("pbTooth") + t);
        if (!remove || !select || !use || !edit) continue;  // the lists stay parallel
        removeButtons << remove;
        selectButtons << select;
        useButtons << use;
        editButtons << edit;
    }
    hasUpperArch = scene && scene->getObject3D(QStringLiteral("upperArch"));
    hasLowerArch = scene && scene->getObject3D(QStringLiteral("lowerArch"));
    // -1 stands for no current tooth, for which sequenceTooth returns an empty string.
    currentTooth = -1;
    pickedPoints = 0;
    marginLineModified = false;
}

// The bounds check covers both a sequence that has not started and an index that has run past the
// end of the queue; both give an empty string.
QString CmdTeethSegmentation::sequenceTooth() const {
    return currentTooth >= 0 && currentTooth < toothQueue.size() ? toothQueue[currentTooth] : QString();
}

void CmdTeethSegmentation::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdTeethSegmentation::changed() {
    emit definitionChanged();
    markModified();
}

void CmdTeethSegmentation::repaint() {
    if (scene) scene->update();
}

// tooth is filled in even when the button is not in the list, so callers have to test the index
// before they use it. Without a button as sender the result is -1 and tooth is left alone.
int CmdTeethSegmentation::senderIndex(const QList<QAbstractButton*>& list, QString* tooth) const {
    auto* b = qobject_cast<QAbstractButton*>(sender());
    if (!b) return -1;
    if (tooth) *tooth = b->objectName().right(2);
    return int(list.indexOf(b));
}

// Searches removeButtons, but the index holds for all four lists because they are parallel. A
// tooth whose buttons were not all found on the page gives -1.
int CmdTeethSegmentation::indexOfTooth(const QString& tooth) const {
    for (int i = 0; i < removeButtons.size(); ++i)
        if (removeButtons[i]->objectName().right(2) == tooth) return i;
    return -1;
}

// Also drops the pick and edit connections, so no scene or edit signal reaches the command after
// it has left the page. Calling it twice does no harm: disconnecting a connection that is already
// gone has no effect.
void CmdTeethSegmentation::disconnectPage() {
    for (const QMetaObject::Connection& c : std::as_const(pageConnections))
        disconnect(c);
    pageConnections.clear();
    disconnect(pickConnection);
    disconnect(editConnection);
}

// Can run again on a page that is already set up: the old connections go first, as otherwise each
// signal would call its slot twice. The button states are then taken from the scene, and the
// signals are connected only after that.
void CmdTeethSegmentation::runCommand() {
    if (!scene || !ui) return;
    disconnectPage();
    started = true;
    // Looked up again because arches may have been added or removed since collectButtons ran.
    hasUpperArch = scene->getObject3D(QStringLiteral("upperArch")) != nullptr;
    hasLowerArch = scene->getObject3D(QStringLiteral("lowerArch")) != nullptr;

    ui->frBrackets->hide();
    // "Back to annotations" belongs to the bracket tool's direct session; a workflow step has nothing to go
    // back to through it.
    ui->pbBack->hide();
    ui->frTeethSegmenter->show();
    ui->frSkipToothDefinition->hide();
    ui->frEditTooth->setVisible(!editToothId.isEmpty());
    ui->stackedWidgetArches->setEnabled(true);

    for (int i = 0; i < removeButtons.size(); ++i) {
        const QString t = removeButtons[i]->objectName().right(2);
        const bool archPresent = isUpperTooth(t) ? hasUpperArch : hasLowerArch;
        // The margin line decides whether a tooth counts as segmented. Removing and choosing need
        // only the arch, while use and edit need a segmented tooth: with an upper arch and no
        // marginLine_13, tooth 13 can be chosen but not edited.
        const bool segmented = scene->getCurve3D(QStringLiteral("marginLine_") + t) != nullptr;
        for (QAbstractButton* b : {removeButtons[i], selectButtons[i], useButtons[i], editButtons[i]}) {
            b->setToolTip(QString());
            b->show();
        }
        removeButtons[i]->setEnabled(archPresent);
        setCheckedQuietly(removeButtons[i], segmented);
        selectButtons[i]->setEnabled(archPresent);
        setCheckedQuietly(selectButtons[i], segmented);
        useButtons[i]->setEnabled(segmented);
        setCheckedQuietly(useButtons[i], bracketmarkers::hasFlag(scene, QStringLiteral("toothUsed_") + t));
        editButtons[i]->setEnabled(segmented);
        setCheckedQuietly(editButtons[i], t == editToothId);
    }

    pageConnections << connect(ui->pbEditUpperArch, &QPushButton::clicked, this,
                               &CmdTeethSegmentation::onChangeArch);
    pageConnections << connect(ui->pbEditLowerArch, &QPushButton::clicked, this,
                               &CmdTeethSegmentation::onChangeArch);
    // toggled also fires when code changes the state, which onSelectTooth relies on to run the
    // partner tooth's slot. Code that must not start a slot uses setCheckedQuietly instead.
    for (QAbstractButton* b : std::as_const(selectButtons))
        pageConnections << connect(b, &QAbstractButton::toggled, this, &CmdTeethSegmentation::onSelectTooth);
    for (QAbstractButton* b : std::as_const(removeButtons))
        pageConnections << connect(b, &QAbstractButton::toggled, this, &CmdTeethSegmentation::onRemoveTooth);
    for (QAbstractButton* b : std::as_const(useButtons))
        pageConnections << connect(b, &QAbstractButton::toggled, this, &CmdTeethSegmentation::onUseTooth);
    for (QAbstractButton* b : std::as_const(editButtons))
        pageConnections << connect(b, &QAbstractButton::clicked, this, &CmdTeethSegmentation::onEditTooth);
    pageConnections << connect(ui->pbStartSegmentation, &QPushButton::toggled, this,
                               &CmdTeethSegmentation::onSegmentation);
    pageConnections << connect(ui->pbEditWCS, &QPushButton::toggled, this, &CmdTeethSegmentation::onEditWCS);
    pageConnections << connect(ui->pbEditMarginLine, &QPushButton::toggled, this,
                               &CmdTeethSegmentation::onEditMarginLine);
    pageConnections << connect(ui->pbSkipToothDefinition, &QPushButton::clicked, this,
                               &CmdTeethSegmentation::onSkipTooth);
    pageConnections << connect(ui->pbBackToothDefinition, &QPushButton::clicked, this,
                               &CmdTeethSegmentation::onPrevTooth);
    pageConnections << connect(ui->pbEditClose, &QPushButton::clicked, this,
                               &CmdTeethSegmentation::onCloseEdit);
    // The page's save button serves the bracket page too; here it saves the project as there.
    pageConnections << connect(ui->pbDirectSaveChanges, &QPushButton::clicked, this, [this] {
        if (mainWindow) mainWindow->saveDocument();
    });

    // Comes after the loop above, because the rule reads the checked state of the choice buttons.
    applyStartButtonRule();
    ui->stackedWidgetCommandUI->setCurrentIndex(kSegmentationPage);
}

// The start button is unchecked quietly and onSegmentation called directly, so the sequence is
// stopped exactly once. The connections are cut last, after the sequence and the edit have been
// closed, and clearing started lets initWithPreselections set up the page again.
void CmdTeethSegmentation::onApply() {
    if (isSequenceRunning()) {
        setCheckedQuietly(ui->pbStartSegmentation, false);
        onSegmentation(false);
    }
    if (!editToothId.isEmpty()) onCloseEdit();
    disconnectPage();
    started = false;
}

// --- start-button rule ---

bool CmdTeethSegmentation::isSelectionValid() const {
    // Mode 0 accepts any choice, and modes other than 0 and 1 accept none. Mode 1 looks only at
    // the teeth named below.
    if (selectionMode == 0) return true;
    if (selectionMode != 1) return false;
    auto checked = [this](const char* tooth) {
        const int i = indexOfTooth(QLatin1String(tooth));
        return i >= 0 && selectButtons[i]->isChecked();
    };
    // On each side the canine or first premolar must go together with the first molar, and at
    // least one side must be chosen. 13 with 16 is valid, and so is 14, 16, 23 and 26. 13, 16 and
    // 23 is not, because 23 lacks 26; 16 and 26 with only 13 fails on the left side too.
    const bool r = checked("13") || checked("14"), l = checked("23") || checked("24");
    const bool m16 = checked("16"), m26 = checked("26");
    if (!m16 && !m26) return false;
    return r == m16 && l == m26;
}

// Outside mode 0 a tooth is pending while it is chosen but has no margin line yet, so the start
// button goes off once all chosen teeth are segmented.
bool CmdTeethSegmentation::hasPendingTooth() const {
    if (selectionMode == 0) return true;
    for (QAbstractButton* b : selectButtons)
        if (b->isChecked() && !scene->getCurve3D(QStringLiteral("marginLine_") + b->objectName().right(2)))
            return true;
    return false;
}

void CmdTeethSegmentation::applyStartButtonRule() {
    if (ui) ui->pbStartSegmentation->setEnabled(isSelectionValid() && hasPendingTooth());
}

// --- choosing, removing and using teeth ---

void CmdTeethSegmentation::removeToothElements(CustomOpenGLScene* scene, const QString& tooth) {
    if (!scene) return;
    // Each element is looked up before its removal, so a tooth that was only partly built can be
    // cleared as well.
    if (Curve3D* c = scene->getCurve3D(QStringLiteral("marginLine_") + tooth)) scene->removeCurve3D(c, false);
    // The bracket, its jig and cut were built on this crown: they go with it.
    for (const char* family : {"tooth_", "bracket_", "jig_", "cut_"})
        scene->removeObject3DNamed(QLatin1String(family) + tooth, false);
    if (Axis3D* a = scene->getAxis3D(QStringLiteral("az_") + tooth)) scene->removeAxis3D(a, false);
    // The flags are kept apart from the models and have to be cleared too, or a tooth segmented
    // again later would start with the old usage.
    for (const char* flag : {"bracketUsed_", "toothUsed_"})
        bracketmarkers::setFlag(scene, QLatin1String(flag) + tooth, false);
}

// Unchecking a tooth removes what was built on it and leaves only its choice button enabled. The
// index and the tooth id are read at the start, before another button's signal can run this slot
// in between.
void CmdTeethSegmentation::onSelectTooth(bool mode) {
    QString t;
    const int i = senderIndex(selectButtons, &t);
    if (i < 0) return;
    if (mode) {
        // Of a canine and its first premolar only one takes part; the partner's slot runs as well.
        static const QList<QPair<QString, QString>> partners = {
            {"13", "14"}, {"14", "13"}, {"23", "24"}, {"24", "23"}};
        for (const auto& [tooth, partner] : partners)
            if (t == tooth) {
                const int p = indexOfTooth(partner);
                // Emits toggled only if the partner was checked. Checking 14 while 13 is chosen
                // runs this slot for 13 with mode false, which removes the elements of 13 before
                // the work on 14 goes on.
                if (p >= 0) selectButtons[p]->setChecked(false);
            }
    } else {
        removeToothElements(scene, t);
        editButtons[i]->setEnabled(false);
        removeButtons[i]->setEnabled(false);
        useButtons[i]->setEnabled(false);
        setCheckedQuietly(useButtons[i], false);
        setCheckedQuietly(removeButtons[i], false);
    }
    applyStartButtonRule();
    changed();
    repaint();
}

// The button is checked while its tooth is segmented, so a removal arrives as a change to
// unchecked. A refusal flips the button back quietly.
void CmdTeethSegmentation::onRemoveTooth(bool mode) {
    QString t;
    auto* b = qobject_cast<QAbstractButton*>(sender());
    const int i = senderIndex(removeButtons, &t);
    if (!b || i < 0) return;
    if (!confirm(tr("Remove this segmented tooth?"),
                 tr("Are you sure?\nAll elements build later using this element will be deleted."))) {
        setCheckedQuietly(b, !b->isChecked());
        applyStartButtonRule();
        return;
    }
    if (b->isChecked()) {
        // The tooth was not segmented: nothing to remove.
        setCheckedQuietly(b, false);
        return;
    }
    removeToothElements(scene, t);
    // mode is false from here on, since a checked button has returned above; these lines disable
    // and uncheck. The choice button is left checked, so outside mode 0 the tooth becomes pending
    // again.
    editButtons[i]->setEnabled(mode);
    useButtons[i]->setEnabled(mode);
    setCheckedQuietly(useButtons[i], mode);
    changed();
    repaint();
    // Has to follow the removal, because hasPendingTooth looks for the margin line.
    applyStartButtonRule();
}

void CmdTeethSegmentation::addFlag(const QString& name) {
    bracketmarkers::setFlag(scene, name, true);
}

void CmdTeethSegmentation::onUseTooth(bool mode) {
    QString t;
    // Only the tooth id is needed here; the index serves to reject senders that are not in the
    // list.
    if (senderIndex(useButtons, &t) < 0) return;
    bracketmarkers::setFlag(scene, QStringLiteral("toothUsed_") + t, mode);
    changed();
    repaint();
}

// --- visibility ---

void CmdTeethSegmentation::onChangeArch() {
    // Serves both arch buttons and reads the state of the upper one, so page 0 must be the upper
    // arch and page 1 the lower.
    ui->stackedWidgetArches->setCurrentIndex(ui->pbEditUpperArch->isChecked() ? 0 : 1);
}

// The two unnamed parameters are ignored. The upper arch covers quadrants 1 and 2, the lower arch
// 3 and 4.
void CmdTeethSegmentation::updateSegmentedTeethExt(bool upper, bool teeth, bool marginline, bool, bool,
                                                   bool axis) {
    // Matched by substring: "tooth_1" is every crown of quadrant 1.
    for (const QChar q : upper ? QStringLiteral("12") : QStringLiteral("34")) {
        for (Object3D* o : scene->getObjects3DContaining(QStringLiteral("tooth_") + q))
            o->setVisible(teeth);
        for (Curve3D* c : scene->getCurves3DContaining(QStringLiteral("marginLine_") + q))
            c->setVisible(marginline);
        for (Axis3D* a : scene->getAxes3DContaining(QStringLiteral("az_") + q))
            a->setVisible(axis);
    }
}

// The axes follow the crowns, while the margin lines of both arches are hidden in every case.
void CmdTeethSegmentation::updateSegmentedTeeth(bool upper, bool lower) {
    updateSegmentedTeethExt(true, upper, false, false, false, upper);
    updateSegmentedTeethExt(false, lower, false, false, false, lower);
}

// The crown must have a mesh; toggleSegmentedTooth checks this before the call. The old axis is
// removed first, so the name is free for the new one.
void CmdTeethSegmentation::rebuildAxis(const QString& tooth, Object3D* crown, bool hidden) {
    if (Axis3D* old = scene->getAxis3D(QStringLiteral("az_") + tooth)) scene->removeAxis3D(old, false);
    // The axis runs through the frame's origin, ten times the z vector to each side: with origin
    // (0, 5, 0) and z (0, 1, 0) it goes from (0, -5, 0) to (0, 15, 0).
    const point o = crown->mesh->getFrameOrigin(), z = crown->mesh->getFrameAxisZ();
    Axis3D* axis = scene->addAxis3DFromPoints(o - z * 10.0f, o + z * 10.0f, QColor(0, 0, 255), 1,
                                              QStringLiteral("az_") + tooth);
    if (!axis) return;
    axis->setSeeThrough(true);
    axis->setVisible(!hidden);
}

// Without a crown nothing changes, not even the margin line or an existing axis.
void CmdTeethSegmentation::toggleSegmentedTooth(QString tooth_id, bool show_mesh, bool show_marginline,
                                                bool show_axis, bool rebuild_axis) {
    Object3D* crown = scene->getObject3D(QStringLiteral("tooth_") + tooth_id);
    if (!crown) return;
    crown->setVisible(show_mesh);
    // The new axis starts hidden and gets its final visibility from show_axis below. It has to be
    // looked up after this call, which removes the old one.
    if (rebuild_axis && crown->mesh) rebuildAxis(tooth_id, crown, true);
    if (Curve3D* c = scene->getCurve3D(QStringLiteral("marginLine_") + tooth_id))
        c->setVisible(show_marginline);
    if (Axis3D* a = scene->getAxis3D(QStringLiteral("az_") + tooth_id)) a->setVisible(show_axis);
    repaint();
}

// Group 0 is the upper arch and group 1 the lower, with opacity in percent; one is shown in full
// and the other hidden.
void CmdTeethSegmentation::showArchGroups(bool upper) {
    treeViewFrame->setGroupOpacity(0, upper ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(1, upper ? 0 : 100, true);
}

// Goes by the flags last set in collectButtons or runCommand, not by a new look at the scene.
void CmdTeethSegmentation::showPresentArchGroups() {
    treeViewFrame->setGroupOpacity(0, hasUpperArch ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(1, hasLowerArch ? 100 : 0, true);
}

// --- completion of a bracket job ---

void CmdTeethSegmentation::postProcessCompleted() {
    // dynamic_cast also checks the watcher's result type, which qobject_cast cannot do for this
    // template. Any other sender, or a direct call, ends here.
    auto* watcher = dynamic_cast<QFutureWatcher<WorkerBrackets*>*>(sender());
    if (!watcher) return;
    disconnect(watcher, &QFutureWatcherBase::finished, this, &CmdTeethSegmentation::postProcessCompleted);
    WorkerBrackets* result = watcher->result();
    // Listeners hear of the change while the result still exists. completedPostProcessing goes out
    // last, when the result has been freed and the busy state has ended.
    changed();
    delete result;
    delete watcher;
    if (mainWindow) mainWindow->setBusy(false, QString(), true, false);
    emit completedPostProcessing();
}
