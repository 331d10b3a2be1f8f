// The page, the life cycle and the holes of the retainer holes command.
#include "Commands/expander/cmdretainerholes.h"

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <set>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// Lets the user place, resize, move and delete the retainer's holes. The scene's markers are the
// record; the page's list is a view of them, rebuilt on each run. Adding and moving share one
// path: a slot sets pending and puts the scene into picking, then the picked point ends the wait
// and creates the marker. List changes are made with signals blocked, and where a row becomes
// current onChangeRetainerHole is then called directly, so it runs once, on a settled list.
const QString kHolePrefix = QStringLiteral("rhole_");
// The same name is used by showPreview when it adds its object; if the two differed, the removals
// here would find nothing.
const QString kPreview = QStringLiteral("frameWork_preview");

// The marker's opacity once placed; it is created opaque.
constexpr float kHoleAlpha = 0.8f;

}  // namespace

CmdRetainerHoles::CmdRetainerHoles(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                   MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A preview still running completes into nothing: its completion finds this command gone.
CmdRetainerHoles::~CmdRetainerHoles() {
    disconnectPage();
}

Command* createRetainerHoles(MainWindow* mainWindow) {
    return new CmdRetainerHoles(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- hole names and markers

QString CmdRetainerHoles::holeMarkerName(int number, double radius) {
    // Six digits also absorb the rounding of a float radius: 0.45f widened to double is about
    // 0.449999988 and is still written as 0.45.
    return kHolePrefix + QStringLiteral("%1_%2").arg(number).arg(QString::number(radius, 'g', 6));
}

// Serves both spellings: "rhole_12_0.45" split at '_' and "Hole 12" split at a space each have 12
// as their second part. A translation of the list text therefore has to keep the number as its
// second word.
int CmdRetainerHoles::holeNumber(const QString& text, QChar separator) {
    const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
    if (parts.size() < 2) return -1;
    bool ok = false;
    const int number = parts[1].toInt(&ok);
    // toInt gives 0 on failure, so without the check of ok an unreadable name would pass for hole
    // 0.
    return ok && number >= 0 ? number : -1;
}

Marker3D* CmdRetainerHoles::holeMarker(int number) const {
    // Negative numbers are turned away here, so callers can pass currentHoleNumber() without first
    // checking that a row is selected.
    if (!scene || number < 0) return nullptr;
    const QString start = kHolePrefix + QString::number(number) + QLatin1Char('_');
    for (Marker3D* marker : scene->getMarkers3DContaining(kHolePrefix))
        if (marker->name.startsWith(start)) return marker;
    return nullptr;
}

std::vector<int> CmdRetainerHoles::holeNumbers() const {
    // The set sorts the numbers and drops duplicates. fillHoleList gets one row per number from
    // it, and freeHoleNumber depends on both properties.
    std::set<int> numbers;
    if (scene)
        for (const Marker3D* marker : scene->getMarkers3DContaining(kHolePrefix))
            if (const int n = holeNumber(marker->name, QLatin1Char('_')); n >= 0) numbers.insert(n);
    return {numbers.begin(), numbers.end()};
}

int CmdRetainerHoles::freeHoleNumber() const {
    const std::vector<int> taken = holeNumbers();
    int number = 0;
    // Walks the ascending numbers until one is skipped: for 0, 1, 3 the count reaches 2, meets 3
    // and stops, so 2 is free. With no holes the answer is 0, and with 0, 1, 2 it is 3.
    for (int n : taken) {
        if (n != number) break;
        ++number;
    }
    return number;
}

// The radius goes into the marker and into its name, so the two agree from the start; whoever
// changes one later must change the other, as onChangeCurrentHoleDiameter does.
Marker3D* CmdRetainerHoles::addHoleMarker(int number, const point& position, float radius) {
    Marker3D* marker = scene->addMarker3D(position, radius, QColor(Qt::darkYellow),
                                          holeMarkerName(number, double(radius)), QString(), QString(), 1.0f);
    marker->setPersistent(true);
    marker->setFixedScreenSize(false);
    marker->setAlpha(kHoleAlpha);
    return marker;
}

int CmdRetainerHoles::currentHoleNumber() const {
    const QListWidgetItem* item = ui->lwRetainerHoles->currentItem();
    // The row's text is the only link from the list to a marker, so the number is parsed back out
    // of it.
    return item ? holeNumber(item->text(), QLatin1Char(' ')) : -1;
}

// ---------------------------------------------------------------- state queries

bool CmdRetainerHoles::isDefined() {
    return scene && !scene->getMarkers3DContaining(kHolePrefix).isEmpty();
}

bool CmdRetainerHoles::isCompleted() {
    return pending == Pending::None;
}

// ---------------------------------------------------------------- page and life cycle

void CmdRetainerHoles::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdRetainerHoles::connectPage() {
    // Running the command again without leaving it would otherwise connect everything twice, and
    // one click would act twice.
    disconnectPage();
    using Self = CmdRetainerHoles;
    pageConnections
        << connect(ui->pbAddRetainerHole, &QPushButton::clicked, this, &Self::onAddHole)
        << connect(ui->pbRemoveRetainerHole, &QPushButton::clicked, this, &Self::onRemoveCurrentHole)
        << connect(ui->pbRemoveAllRetainerHoles, &QPushButton::clicked, this, &Self::onRemoveAllHoles)
        << connect(ui->pbRedefineRetainerHole, &QPushButton::clicked, this, &Self::onRedefineHole)
        << connect(ui->lwRetainerHoles, &QListWidget::currentItemChanged, this, &Self::onChangeRetainerHole)
        << connect(ui->dsbCurrentRetainerHoleDiameter, &QDoubleSpinBox::valueChanged, this,
                   &Self::onChangeCurrentHoleDiameter)
        << connect(ui->pbPreview_Retainer, &QPushButton::clicked, this, &Self::onPreview)
        << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this, &Self::onPointPickedOnMesh);
}

void CmdRetainerHoles::disconnectPage() {
    // Works from the stored handles, so connections that others have made to the same widgets and
    // scene stay in place.
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdRetainerHoles::initWithPreselections() {
    if (started) return;
    runCommand();
}

void CmdRetainerHoles::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageRetainerHoles);
    ui->pbAddRetainerHole->setEnabled(true);
    ui->pbPreview_Retainer->setEnabled(true);
    fillHoleList();
    // fillHoleList reaches this view only when there is a hole to select; this call covers the
    // empty list.
    showConstructionView();
    scene->update();
}

// The holes of an opened project (or of an earlier visit) by ascending number, the first one current.
void CmdRetainerHoles::fillHoleList() {
    {
        const QSignalBlocker block(ui->lwRetainerHoles);
        ui->lwRetainerHoles->clear();
        for (int number : holeNumbers())
            ui->lwRetainerHoles->addItem(tr("Hole %1").arg(number));
    }
    const bool any = ui->lwRetainerHoles->count() > 0;
    // With no holes the list itself stays enabled, but there is nothing to remove or resize.
    setHoleControlsEnabled(any, any, true);
    if (!any) return;
    {
        const QSignalBlocker block(ui->lwRetainerHoles);
        ui->lwRetainerHoles->setCurrentRow(0);
    }
    onChangeRetainerHole(ui->lwRetainerHoles->currentItem());
}

void CmdRetainerHoles::leaveCommand() {
    if (started && ui && scene && wizard) {
        // Needs the guard above, because endPick uses the page, the scene and the wizard without
        // checking them.
        cancelPick();
        disconnectPage();
        scene->hideMessage();
    }
    Command::leaveCommand();
}

void CmdRetainerHoles::cleanResults() {
    if (!scene) return;
    scene->removeObject3DNamed(kPreview, false);
    scene->update();
}

// ---------------------------------------------------------------- construction view

void CmdRetainerHoles::showConstructionView() {
    // Undoes showPreview: the markers and bands it hid come back and the preview object goes.
    // Nearly every edit of a hole ends here, so a preview does not outlive the design it was built
    // from.
    for (Marker3D* marker : scene->getMarkers3DContaining(kHolePrefix))
        marker->setVisible(true);
    scene->removeObject3DNamed(kPreview, false);
    for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band_")))
        band->setVisible(true);
    showWorkingArchAt(treeViewFrame, *wizard, 50);
}

// The Add button is not among these controls. It stays usable during a pick, and pressing it again
// while a new hole is awaited merely starts the same wait afresh.
void CmdRetainerHoles::setHoleControlsEnabled(bool remove, bool diameter, bool list) {
    ui->pbRemoveRetainerHole->setEnabled(remove);
    ui->pbRemoveAllRetainerHoles->setEnabled(remove);
    ui->pbRedefineRetainerHole->setEnabled(remove);
    ui->dsbCurrentRetainerHoleDiameter->setEnabled(diameter);
    ui->lwRetainerHoles->setEnabled(list);
}

// ---------------------------------------------------------------- picks

void CmdRetainerHoles::waitForPick(Pending kind, const QString& prompt) {
    // Every mode switched on here is switched off in endPick. A mode added to one must be added to
    // the other, or it would outlast the wait.
    pending = kind;
    scene->showMessage(prompt);
    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    holdNavigation(true);
}

void CmdRetainerHoles::cancelPick() {
    if (pending == Pending::None) return;
    // A radius of 0 marks a redefinition that began without a marker, so there is nothing to put
    // back. The marker has to be restored before endPick, which clears redefined.
    if (redefined && redefined->radius > 0.0f)
        addHoleMarker(redefined->number, redefined->position, redefined->radius);
    endPick();
}

void CmdRetainerHoles::endPick() {
    pending = Pending::None;
    redefined.reset();
    scene->hideMessage();
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    holdNavigation(false);
    // A hole being moved keeps its row while its marker is away, so the row count still includes
    // it.
    const bool any = ui->lwRetainerHoles->count() > 0;
    setHoleControlsEnabled(any, any, true);
    wizard->updateBar();
}

// A redefinition waiting for its pick keeps its hole out of the scene: a second wait would lose it.
void CmdRetainerHoles::onAddHole() {
    if (pending == Pending::Redefinition) return;
    waitForPick(Pending::NewHole,
                tr("Please edit the desired size and\nselect the point on the retainer surface"));
    setHoleControlsEnabled(false, true, false);
    showConstructionView();
}

// The face and the object are not examined: a hole may go on any picked surface.
void CmdRetainerHoles::onPointPickedOnMesh(point p, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    Q_UNUSED(obj_name);
    // The connection lasts as long as the page is connected, so picks can also arrive when no hole
    // is awaited.
    if (pending == Pending::None) return;
    // Must be read before endPick clears redefined. With holes 0, 2 and 5, moving 5 would
    // otherwise bring it back as 1, the lowest free number.
    const int number = redefined ? redefined->number : freeHoleNumber();
    endPick();
    // The box holds a diameter: 0.9 gives a radius of 0.45. During a redefinition the box is
    // disabled, so it still shows the size of the hole being moved.
    const double radius = ui->dsbCurrentRetainerHoleDiameter->value() * 0.5;
    addHoleMarker(number, p, float(radius));
    const QString text = tr("Hole %1").arg(number);
    // An existing row means the hole was moved and counts as a change; without one the hole is new
    // and gets a row of its own.
    const QList<QListWidgetItem*> same = ui->lwRetainerHoles->findItems(text, Qt::MatchExactly);
    if (!same.isEmpty()) {
        {
            const QSignalBlocker block(ui->lwRetainerHoles);
            ui->lwRetainerHoles->setCurrentItem(same.first());
        }
        onChangeRetainerHole(same.first());
        emit definitionChanged();
    } else {
        addHoleItem(text);
        emit definitionAdded();
    }
    markModified();
    setHoleControlsEnabled(true, true, true);
}

void CmdRetainerHoles::addHoleItem(const QString& text) {
    auto* item = new QListWidgetItem(text);
    {
        const QSignalBlocker block(ui->lwRetainerHoles);
        // A new row goes to the end even when its number fills a gap: after 0 and 2, hole 1 is
        // listed last until fillHoleList sorts the rows on the next run.
        ui->lwRetainerHoles->addItem(item);
        ui->lwRetainerHoles->setCurrentItem(item);
    }
    onChangeRetainerHole(item);
}

// ---------------------------------------------------------------- the current hole

void CmdRetainerHoles::onChangeRetainerHole(QListWidgetItem* item) {
    if (!item || !scene) return;
    const int number = holeNumber(item->text(), QLatin1Char(' '));
    // All markers go back to the plain colour first, so that at most one is red afterwards.
    for (Marker3D* marker : scene->getMarkers3DContaining(kHolePrefix))
        marker->setColor(QColor(Qt::darkYellow));
    if (Marker3D* marker = holeMarker(number)) {
        marker->setColor(QColor(Qt::red));
        // Without the blocker, showing the diameter would run onChangeCurrentHoleDiameter and mark
        // the project modified for a mere change of selection.
        const QSignalBlocker block(ui->dsbCurrentRetainerHoleDiameter);
        ui->dsbCurrentRetainerHoleDiameter->setValue(2.0 * double(marker->getRadius()));
    }
    showConstructionView();
    scene->update();
}

// A hole waiting for its new position has no marker: nothing in the scene changes.
void CmdRetainerHoles::onChangeCurrentHoleDiameter(double val) {
    Marker3D* marker = holeMarker(currentHoleNumber());
    if (!marker) return;
    const double radius = val * 0.5;
    marker->setRadius(float(radius));
    // The name carries the radius and has to follow it. Later lookups still succeed, since
    // holeMarker compares only the part up to the number.
    marker->name = holeMarkerName(currentHoleNumber(), radius);
    scene->update();
    emit definitionChanged();
    markModified();
    showConstructionView();
}

void CmdRetainerHoles::onRedefineHole() {
    const int number = currentHoleNumber();
    if (number < 0 || pending != Pending::None) return;
    if (!confirm(tr("Redefine the hole position?"),
                 tr("Are you sure to redefine the position of the currently selected hole?")))
        return;
    if (Marker3D* marker = holeMarker(number)) {
        // Copied before the marker is removed: cancelPick rebuilds the hole from this record
        // alone.
        redefined = RedefinedHole{number, marker->getPosition(), marker->getRadius()};
        scene->removeMarker3D(marker, false);
    } else {
        redefined = RedefinedHole{number, point(0, 0, 0), 0.0f};
    }
    waitForPick(Pending::Redefinition, tr("Please select the new hole position\non the retainer surface"));
    // Everything is locked, because the pick will use the diameter box and the row as they stand
    // now.
    setHoleControlsEnabled(false, false, false);
    emit definitionChanged();
    markModified();
    showConstructionView();
}

void CmdRetainerHoles::onRemoveCurrentHole() {
    QListWidgetItem* item = ui->lwRetainerHoles->currentItem();
    if (!item) return;
    if (!confirm(tr("Remove the hole?"), tr("Are you sure to delete the currently selected hole?"))) return;
    // The marker goes before the row, since its number is read from the current row.
    if (Marker3D* marker = holeMarker(currentHoleNumber())) scene->removeMarker3D(marker, false);
    {
        const QSignalBlocker block(ui->lwRetainerHoles);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete ui->lwRetainerHoles->takeItem(ui->lwRetainerHoles->row(item));
    }
    if (ui->lwRetainerHoles->count() > 0) {
        {
            const QSignalBlocker block(ui->lwRetainerHoles);
            ui->lwRetainerHoles->setCurrentRow(0);
        }
        onChangeRetainerHole(ui->lwRetainerHoles->item(0));
    } else {
        setHoleControlsEnabled(false, false, true);
    }
    emit definitionChanged();
    markModified();
    showConstructionView();
}

void CmdRetainerHoles::onRemoveAllHoles() {
    if (!confirm(tr("Remove all holes?"), tr("Are you sure to delete all the holes?"))) return;
    {
        const QSignalBlocker block(ui->lwRetainerHoles);
        ui->lwRetainerHoles->clear();
    }
    for (Marker3D* marker : scene->getMarkers3DContaining(kHolePrefix))
        scene->removeMarker3D(marker, false);
    setHoleControlsEnabled(false, false, true);
    emit definitionChanged();
    markModified();
    showConstructionView();
}

// ---------------------------------------------------------------- preview

// A preview while a pick is awaited would build the retainer without the hole being placed.
void CmdRetainerHoles::onPreview() {
    if (jobRunning || pending != Pending::None || !mainWindow || !wizard) return;
    // A refused start leaves the flag false, so the button can be tried again. After a successful
    // start it stays true until the completion clears it, which relies on that completion running
    // after this assignment.
    jobRunning = startRetainerPreview(*this, *mainWindow, *wizard, [this](bool) { jobRunning = false; });
}
