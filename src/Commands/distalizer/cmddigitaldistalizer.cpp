// The page, the life cycle and the type selection of the digital distalizer command.
#include "Commands/distalizer/cmddigitaldistalizer.h"

#include <easylogging++.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/editors/scDigitalDistalizerCurve.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/TriangleBVH.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketmarkers.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

const QString kSchemeMarker = QStringLiteral("DDscheme");
const QString kArch = QStringLiteral("upperArch");
// Bounds three things at once: the entries of the combo box, the type accepted from a stored
// marker and the id accepted by the type slot. Valid types therefore run from 0 to 5.
constexpr int kTypeCount = 6;

// A tooth counts as segmented only when both its mesh and its margin line are in the scene. The
// scene is dereferenced unchecked, so callers test it first.
bool hasSegmentedTooth(const CustomOpenGLScene* scene, const QString& tooth) {
    return scene->getObject3D("tooth_" + tooth) && scene->getCurve3D("marginLine_" + tooth);
}

}  // namespace

CmdDigitalDistalizer::CmdDigitalDistalizer(QAction* action, QPushButton* button, bool checkable, int codeA,
                                           int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

CmdDigitalDistalizer::~CmdDigitalDistalizer() {
    // The page's widgets can outlive the command, and QObject would drop the connections only
    // after this class's members are gone. Cutting them first keeps a late page signal from
    // reaching a half-destroyed object.
    disconnectPage();
    closeEditors();
}

Command* createDigitalDistalizer(MainWindow* mainWindow) {
    return new CmdDigitalDistalizer(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- names

QString CmdDigitalDistalizer::armName(int side) {
    // Side 1 is the left; any other value falls back to the right side. The same strings serve to
    // find, remove and check the element in the scene, so creation and lookup must both go through
    // these name functions.
    return side == 1 ? QStringLiteral("dd_arm_2") : QStringLiteral("dd_arm_1");
}

QString CmdDigitalDistalizer::connectorName(int side) {
    // Named after the molar, not the side index, so it has to stay in step with the "16" and "26"
    // that runCommand puts into tubeTeeth.
    return side == 1 ? QStringLiteral("connector_26") : QStringLiteral("connector_16");
}

QString CmdDigitalDistalizer::bendMarkerName(int side) {
    return side == 1 ? QStringLiteral("cHand_2") : QStringLiteral("cHand_1");
}

QString CmdDigitalDistalizer::conformedMarkerName(int side) {
    return side == 1 ? QStringLiteral("conHand_2") : QStringLiteral("conHand_1");
}

// ---------------------------------------------------------------- state queries

bool CmdDigitalDistalizer::sideHasTeeth(int side) const {
    return scene && hasSegmentedTooth(scene, attachTooth(side)) && hasSegmentedTooth(scene, tubeTooth(side));
}

bool CmdDigitalDistalizer::isDefined() {
    if (!scene) return false;
    for (int side : {0, 1})
        if (scene->getObject3D("bracket_" + tubeTooth(side))) return true;
    return false;
}

bool CmdDigitalDistalizer::isCompleted() {
    if (!scene) return false;
    // Sides without their teeth are skipped, not counted as failures. With only the right side
    // segmented, "dd_arm_1" and "connector_16" are enough for true; with no side segmented the
    // flag stays false and so does the result.
    bool any = false;
    for (int side : {0, 1}) {
        if (!sideHasTeeth(side)) continue;
        any = true;
        if (!scene->getObject3D(armName(side)) || !scene->getObject3D(connectorName(side))) return false;
    }
    return any;
}

void CmdDigitalDistalizer::cleanResults() {
    if (!scene) return;
    // Editors close before any part is removed, so none stays open on an object that has left the
    // scene.
    closeEditors();
    setEditorMode(false);
    // Both attachment candidates of each side are listed, premolar and canine, because the parts
    // may sit on either, whatever attachTeeth holds now.
    for (const char* tooth : {"13", "14", "16", "23", "24", "26"})
        for (const char* part : {"bracket_", "jig_", "cut_"})
            scene->removeObject3DNamed(QString::fromLatin1(part) + QString::fromLatin1(tooth), false);
    for (int side : {0, 1}) {
        scene->removeObject3DNamed(connectorName(side), false);
        scene->removeObject3DNamed(armName(side), false);
        for (const QString& name : {bendMarkerName(side), conformedMarkerName(side)})
            if (Marker3D* marker = scene->getMarker3D(name)) scene->removeMarker3D(marker, false);
    }
    scene->update();
}

// ---------------------------------------------------------------- page and life cycle

void CmdDigitalDistalizer::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdDigitalDistalizer::connectPage() {
    // Dropping the old connections first makes a repeated runCommand harmless: without it each
    // page signal would call its slot twice.
    disconnectPage();
    using Self = CmdDigitalDistalizer;
    pageConnections << connect(ui->cbDigitalDistalizerType, &QComboBox::currentIndexChanged, this,
                               &Self::onChangeDigitalDistalizerType);
    // toggled also fires when code changes the check state, so every programmatic setChecked on
    // these buttons has to block signals or it would run the editor slots.
    for (QPushButton* b : {ui->pbCPosteriorRight, ui->pbCPosteriorLeft})
        pageConnections << connect(b, &QPushButton::toggled, this, &Self::onEditTube);
    for (QPushButton* b : {ui->pbCAnteriorRight, ui->pbCAnteriorLeft})
        pageConnections << connect(b, &QPushButton::toggled, this, &Self::onEditAttach);
    for (QPushButton* b : {ui->pbCMiddleRight, ui->pbCMiddleLeft})
        pageConnections << connect(b, &QPushButton::toggled, this, &Self::onEditCurve);
    for (QPushButton* b : {ui->pbConformRight, ui->pbConformLeft})
        pageConnections << connect(b, &QPushButton::toggled, this, &Self::onChangeArmType);
    for (QDoubleSpinBox* box : {ui->dsbOffRight, ui->dsbOffLeft})
        pageConnections << connect(box, &QDoubleSpinBox::valueChanged, this, &Self::onChangeOffset);
    pageConnections << connect(ui->dsbDDGap, &QDoubleSpinBox::valueChanged, this, &Self::onChangeGap);
}

void CmdDigitalDistalizer::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdDigitalDistalizer::initWithPreselections() {
    // Entering again while the command is running would reset the page and look for sides to seat
    // a second time.
    if (started) return;
    runCommand();
}

void CmdDigitalDistalizer::fillTypeBox() {
    // Clearing the box and adding the first entry both move the current index, which would
    // otherwise count as the user choosing a type. A box that already has six entries is left
    // alone.
    const QSignalBlocker block(ui->cbDigitalDistalizerType);
    if (ui->cbDigitalDistalizerType->count() == kTypeCount) return;
    ui->cbDigitalDistalizerType->clear();
    for (int i = 0; i < kTypeCount; ++i)
        ui->cbDigitalDistalizerType->addItem(tr("Configuration %1").arg(i + 1));
}

// The attachment of a reopened project decides; otherwise the first premolar when it is segmented.
void CmdDigitalDistalizer::chooseTeeth() {
    const char* premolars[2] = {"14", "24"};
    const char* canines[2] = {"13", "23"};
    for (int side : {0, 1}) {
        const QString premolar = QString::fromLatin1(premolars[side]);
        const QString canine = QString::fromLatin1(canines[side]);
        // An existing bracket wins even if its tooth is no longer segmented; sideHasTeeth then
        // turns the side off. The canine is also the fallback when neither tooth is segmented, so
        // for the right side the message in runCommand then names 13.
        if (scene->getObject3D("bracket_" + premolar))
            attachTeeth[side] = premolar;
        else if (scene->getObject3D("bracket_" + canine))
            attachTeeth[side] = canine;
        else
            attachTeeth[side] = hasSegmentedTooth(scene, premolar) ? premolar : canine;
    }
}

void CmdDigitalDistalizer::setSideButtonsEnabled(int side, bool enabled) {
    const bool left = side == 1;
    // Covers just the three editor buttons. The conform button is set separately in restorePage,
    // and onChangeDigitalDistalizerType reads the anterior button's state back to learn which
    // sides can be refreshed.
    for (QWidget* w :
         {left ? ui->pbCAnteriorLeft : ui->pbCAnteriorRight, left ? ui->pbCMiddleLeft : ui->pbCMiddleRight,
          left ? ui->pbCPosteriorLeft : ui->pbCPosteriorRight})
        w->setEnabled(enabled);
}

// The page shows what the markers and preferences hold; a damaged value reads as unset.
void CmdDigitalDistalizer::restorePage() {
    schemeMarker = scene->getMarker3D(kSchemeMarker);
    ddType = 0;
    if (schemeMarker) {
        // The type is stored as a float in x and truncated after the range test: 4.0 gives type 4,
        // while 6.0, a negative number or NaN leaves type 0. Testing before the cast matters,
        // since converting a NaN or out-of-range float to int is undefined.
        const float x = schemeMarker->getPosition()[0];
        if (std::isfinite(x) && x >= 0.0f && x < float(kTypeCount)) ddType = int(x);
    }
    // Types three apart share their traits: 1 and 4 are not opaque, 2 and 5 have no gap.
    // onChangeDigitalDistalizerType repeats both conditions, so a change here must be made there
    // too.
    ddOpaque = ddType != 1 && ddType != 4;
    {
        const QSignalBlocker block(ui->cbDigitalDistalizerType);
        ui->cbDigitalDistalizerType->setCurrentIndex(ddType);
    }
    const bool gap = ddType != 2 && ddType != 5;
    ui->lbDDGap->setEnabled(gap);
    ui->dsbDDGap->setEnabled(gap);
    {
        const QSignalBlocker block(ui->dsbDDGap);
        ui->dsbDDGap->setValue(preferences ? double(preferences->getDDGap()) : 0.0);
    }
    for (int side : {0, 1}) {
        const bool left = side == 1;
        QPushButton* conform = left ? ui->pbConformLeft : ui->pbConformRight;
        QDoubleSpinBox* offset = left ? ui->dsbOffLeft : ui->dsbOffRight;
        QLabel* label = left ? ui->lbOffLeft : ui->lbOffRight;
        Marker3D* conformed = scene->getMarker3D(conformedMarkerName(side));
        if (conformed) {
            const float x = conformed->getPosition()[0];
            if (std::isfinite(x)) {
                // Signals are blocked because the value is only being shown; letting it through
                // could start an arm rebuild while the page is half restored. The spin box clamps
                // and rounds, and the marker then takes the box's value: a stored 12 in a box
                // limited to 5 would become 5 in both places. A non-finite value never reaches the
                // box, so the marker takes what the box already held.
                const QSignalBlocker block(offset);
                offset->setValue(double(x));
            } else {
                LOG(WARNING) << "Distalizer: the stored arm offset of side " << side << " is not a number";
            }
            // The marker holds what the page shows (a clamped or damaged value included).
            conformed->setPosition(meshkernel::point(float(offset->value()), 0, 0));
        }
        {
            const QSignalBlocker block(conform);
            conform->setChecked(conformed != nullptr);
        }
        // The offset can be edited only while the conformed marker exists, because that marker is
        // where the offset is kept.
        label->setEnabled(conformed != nullptr);
        offset->setEnabled(conformed != nullptr);
        if (Marker3D* bend = scene->getMarker3D(bendMarkerName(side))) {
            const meshkernel::point p = bend->getPosition();
            // The bend parameter sits in y for the right side and in z for the left, so only that
            // coordinate is tested. Resetting to -1 marks it as unset, since negative values mean
            // no bend has been chosen.
            if (!std::isfinite(p[left ? 2 : 1])) {
                LOG(WARNING) << "Distalizer: the stored bend of side " << side << " is not a number";
                bend->setPosition(meshkernel::point(-1, -1, -1));
            }
        }
        const bool teeth = sideHasTeeth(side);
        setSideButtonsEnabled(side, teeth);
        conform->setEnabled(teeth);
    }
}

void CmdDigitalDistalizer::runCommand() {
    // Nothing is marked as started without a page and a scene, so leaveCommand will not touch a
    // page that was never set up.
    if (!ui || !scene) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageDD);
    fillTypeBox();
    uncheckSideButtons();
    tubeTeeth = {QStringLiteral("16"), QStringLiteral("26")};
    toothOffset = 0.0f;
    // The order matters from here on: restorePage asks sideHasTeeth, which depends on the teeth
    // chosen here, and the page is connected only after its values are in place so that filling it
    // triggers no slot.
    chooseTeeth();
    archStructure();
    restorePage();
    connectPage();

    QStringList missing;
    for (int side : {0, 1})
        for (const QString& tooth : {attachTooth(side), tubeTooth(side)})
            if (!hasSegmentedTooth(scene, tooth)) missing << tooth;
    if (!missing.isEmpty())
        scene->showMessage(tr("These teeth are not segmented: %1.\nTheir side has no distalizer.")
                               .arg(missing.join(QStringLiteral(", "))),
                           true, false, false);

    // A side with its teeth and no tube yet is seated now.
    bool seat[2] = {false, false};
    // Only the tube decides. A reopened project that already has its tube keeps its parts as they
    // were saved, and the other side can still be seated on its own.
    for (int side : {0, 1})
        seat[side] = sideHasTeeth(side) && !scene->getObject3D("bracket_" + tubeTooth(side));
    // refreshSides takes left before right, while the array is indexed right (0) before left (1),
    // hence the swapped order.
    if (seat[0] || seat[1]) refreshSides(seat[1], seat[0]);
    // A tooth that took no part says so: the page would otherwise look as if it had nothing to do.
    QStringList unseated;
    // Only sides just attempted are checked. These had all their teeth, so a tooth listed here
    // cannot also be in the list of missing ones above.
    for (int side : {0, 1})
        if (seat[side])
            for (const QString& tooth : {tubeTooth(side), attachTooth(side)})
                if (!scene->getObject3D("bracket_" + tooth)) unseated << tooth;
    if (!unseated.isEmpty())
        scene->showMessage(
            tr("The distalizer could not be seated on these teeth: %1.\nCheck their segmentation.")
                .arg(unseated.join(QStringLiteral(", "))),
            true, false, false);
    scene->update();
}

void CmdDigitalDistalizer::leaveCommand() {
    // The page is put back only if the command really ran, but the arch structure is released in
    // either case.
    if (started && ui && scene) {
        closeEditors();
        uncheckSideButtons();
        setEditorMode(false);
        disconnectPage();
        scene->hideMessage();
    }
    // The structure was built from a pointer to archCopy, so it is released before the copy.
    archBVH.reset();
    archCopy.reset();
    archBVHMesh = nullptr;
    Command::leaveCommand();
}

void CmdDigitalDistalizer::onApply() {
    if (!ui) return;
    // Applying only ends the editing: parts, arms and page connections stay, so the user can go on
    // working on the page.
    closeEditors();
    uncheckSideButtons();
    setEditorMode(false);
}

// ---------------------------------------------------------------- editors and editor mode

void CmdDigitalDistalizer::uncheckSideButtons() {
    for (QPushButton* b : {ui->pbCAnteriorLeft, ui->pbCMiddleLeft, ui->pbCPosteriorLeft, ui->pbCAnteriorRight,
                           ui->pbCMiddleRight, ui->pbCPosteriorRight}) {
        // Blocked because toggled(false) would call the editor slots; the callers close the
        // editors and leave editor mode themselves.
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

void CmdDigitalDistalizer::closeEditors() {
    if (bracketEditor) {
        // The connection is cut before the editor is destroyed, so nothing it may emit on the way
        // out reaches this command. Buttons and editor mode are left untouched here; callers reset
        // them as well.
        disconnect(bracketEditorUpdates);
        bracketEditor.reset();
    }
    if (curveEditor) {
        disconnect(curveEditorUpdates);
        curveEditor.reset();
    }
}

void CmdDigitalDistalizer::setEditorMode(bool on) {
    editorMode = on;
    // Off gives the navigation back whoever hid it, as the page always has.
    if (on)
        holdNavigation(true);
    else
        lockNavigation(false);
}

void CmdDigitalDistalizer::cancelPick() {
    // Does nothing unless an editor holds the navigation, so a stray cancel cannot release a lock
    // set by someone else.
    if (!editorMode || !ui) return;
    closeEditors();
    uncheckSideButtons();
    setEditorMode(false);
}

// ---------------------------------------------------------------- arch structure

// The structure is built over a copy of the arch: a mesh replaced or freed behind our back can then make
// it outdated until the next check, never dangling. The check is cheap (the mesh, its counts and three
// vertices) since it runs before every arm build.
const meshkernel::TriangleBVH* CmdDigitalDistalizer::archStructure() {
    // The returned pointer belongs to the command and is valid only until the next call that
    // rebuilds the structure or until leaveCommand, so fetch it again for each use instead of
    // storing it.
    Object3D* arch = scene ? scene->getObject3D(kArch) : nullptr;
    if (!arch || !arch->mesh) {
        archBVH.reset();
        archCopy.reset();
        archBVHMesh = nullptr;
        return nullptr;
    }
    const meshkernel::Mesh* mesh = arch->mesh;
    auto same = [&] {
        if (!archBVH || !archCopy || archBVHMesh != mesh ||
            archCopy->vertices.size() != mesh->vertices.size() ||
            archCopy->faces.size() != mesh->faces.size())
            return false;
        const std::size_t n = mesh->vertices.size();
        // Samples the first, middle and last vertex: with 10 vertices these are 0, 5 and 9. For an
        // empty mesh n - 1 wraps around, but the n > 0 test keeps the index from being used. An
        // in-place edit is noticed when it changes a count or moves one of these three.
        for (std::size_t i : {std::size_t(0), n / 2, n - 1})
            if (n > 0 && !(archCopy->vertices[i] == mesh->vertices[i])) return false;
        return true;
    };
    if (!same()) {
        // The old structure refers to the old copy, so it goes before that copy is replaced.
        archBVH.reset();
        archCopy = std::make_unique<meshkernel::Mesh>(*mesh);
        archBVH = std::make_unique<meshkernel::TriangleBVH>(archCopy.get());
        archBVHMesh = mesh;
    }
    return archBVH.get();
}

// ---------------------------------------------------------------- type selection

void CmdDigitalDistalizer::onChangeDigitalDistalizerType(int id) {
    if (id < 0 || id >= kTypeCount) {
        LOG(WARNING) << "Distalizer: no configuration " << id;
        return;
    }
    ddType = id;
    // With a positive molar offset the first three configurations map to their counterparts three
    // higher, for example 1 to 4. runCommand sets the offset to 0, and then the id is used as it
    // is.
    if (id <= 2 && toothOffset > 0.0f) ddType = id + 3;
    uncheckSideButtons();
    closeEditors();
    setEditorMode(false);
    ddOpaque = ddType != 4 && ddType != 1;
    const bool gap = ddType != 2 && ddType != 5;
    ui->lbDDGap->setEnabled(gap);
    ui->dsbDDGap->setEnabled(gap);
    // The marker is replaced rather than moved, and the cached pointer is cleared so it never
    // refers to the removed one. The mapped type is stored, not the chosen index, so restorePage
    // brings back the same configuration.
    if (Marker3D* old = scene->getMarker3D(kSchemeMarker)) {
        scene->removeMarker3D(old, true);
        schemeMarker = nullptr;
    }
    schemeMarker = bracketmarkers::addFlagMarker(scene, kSchemeMarker, float(ddType));
    // Runs after the type, its flags and the marker are updated, so the sides are rebuilt with the
    // new configuration. Sides whose buttons are disabled for lack of teeth are left out.
    refreshSides(ui->pbCAnteriorLeft->isEnabled(), ui->pbCAnteriorRight->isEnabled());
    emit definitionChanged();
    markModified();
}
