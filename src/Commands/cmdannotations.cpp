/*
 * Arranges the scene for a review according to the workflow's scheme and runs the notes page
 * beside it. initWithPreselections sets objects, panel rows and camera, then hands over to
 * startEditing, which fills the page and makes its connections. setEditMode(true) enters at
 * startEditing directly and leaves the arrangement of objects alone. Both ways set `started`;
 * endEditing clears it, drops the connections and so lets the next review arrange the scene
 * afresh. The listed notes are read from the Wizard, while a new note stays pending here until it
 * is confirmed or dropped.
 */
#include "Commands/cmdannotations.h"

#include <QCoreApplication>
#include <QMessageLogger>
#include <QSet>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketmarkers.h"
#include "documents/note.h"
#include "documents/schemeids.h"
#include "forms/mainwindowform.h"

namespace {

void trace(const char* text) {
    QMessageLogger().debug() << text;
}

// Page indices of two different stacks: this one belongs to stackedWidgetCommandUI, kSceneViewPage
// to swWorkArea. They must follow the page order in the form.
constexpr int kAnnotationsPage = 3;
constexpr int kSceneViewPage = 0;
using schemeid::kDistalizer;
using schemeid::kIndirectBonding;
using schemeid::kWexa;

}  // namespace

CmdAnnotations::CmdAnnotations(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                               MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A note still pending belongs to this command; the Wizard's notes are its own.
CmdAnnotations::~CmdAnnotations() {
    // The connections go first, so no page or scene signal reaches a slot while the pending note
    // is being dropped.
    dropConnections();
    dropNewNote();
}

// An open question titled "Gap" reads "? Gap", an open note of another type gets the warning sign,
// and a note in any other status shows its title alone. Null gives an empty string.
QString CmdAnnotations::entryText(const note* n) {
    if (!n) return QString();
    if (n->status() != note::Open) return n->title();
    return (n->type() != note::Question ? QStringLiteral("\u26A0 ") : QStringLiteral("? ")) + n->title();
}

// --- review start ---

void CmdAnnotations::initWithPreselections() {
    // startEditing sets the flag too, so a review start while the page is already being edited
    // changes nothing.
    if (started) {
        trace("Already started Viewer");
        return;
    }
    started = true;
    trace("Start Viewer");
    if (!scene || !ui || !wizard || !treeViewFrame) return;

    ui->pbCloseAnnotations->hide();
    for (Object3D* o : scene->getObjects3DContaining(QStringLiteral("label")))
        o->setVisible(false);

    // The refined framework is preferred, and the plain one is then hidden so that the two are not
    // drawn over each other. With neither in the scene the pointer stays null, which selects the
    // branch showing the separate parts below.
    Object3D* frameWork = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (frameWork) {
        if (Object3D* plain = scene->getObject3D(QStringLiteral("frameWork"))) plain->setVisible(false);
    } else {
        frameWork = scene->getObject3D(QStringLiteral("frameWork"));
    }

    const int id = wizard->scheme();
    const bool bonding = id == kIndirectBonding;
    scene->showBondingForm(bonding, bonding);
    // The bracket page, and with it the tray export of the bracket-tray workflow, opens from here for
    // either bracket workflow.
    ui->pbEditBonding->setVisible(wizard->isBracketScheme());
    ui->frameFeedBack->setVisible(frameWork != nullptr);

    if (frameWork) {
        frameWork->setVisible(true);
        frameWork->setAlpha(1.0f);
        for (Object3D* o : scene->getObjects3DContaining(QStringLiteral("band_")))
            o->setVisible(false);
    } else {
        // Without a framework, kWexa hides the bands, arms, bars and expanders; kIndirectBonding
        // shows the first three but no expanders; the other schemes show them all.
        const bool show = id != kWexa;
        for (Object3D* o : scene->getObjects3DContaining(QStringLiteral("band_")))
            o->setVisible(show);
        for (const char* part : {"arm_", "armAdd_", "bar_"})
            for (Curve3D* c : scene->getCurves3DContaining(QLatin1String(part)))
                c->setVisible(show);
        setExpandersVisible(id != kIndirectBonding && id != kWexa);
        setExpandersOpacity(1.0f);
    }

    // The common starting state of the panel. It has to precede the arrange methods, since they
    // override parts of it: arrangeBonding turns the annotations off again, and arrangeWexa
    // reverses snap modes 0, 1 and 3.
    treeViewFrame->setAnnotationsEnabled(true);
    treeViewFrame->setHelp(false, QString());
    treeViewFrame->setEditAnnotationsEnabled(false);
    treeViewFrame->setEditAnnotationsVisible(false);
    treeViewFrame->resetFrameWorkObject();
    treeViewFrame->resetSupportsObject();
    treeViewFrame->setSnapMode(0, false);
    treeViewFrame->setSnapMode(1, false);
    treeViewFrame->setSnapMode(3, true);
    treeViewFrame->setSnapMode(6, true);

    if (id == kWexa)
        arrangeWexa();
    else if (id == kIndirectBonding)
        arrangeBonding();
    else if (id == kDistalizer)
        arrangeDistalizer();
    else
        arrangeDefault();
    // Whatever the arrangement left alone (the distalizer's parts, rows filled at full value) is drawn
    // with the opacity the project stored: the sliders say so.
    treeViewFrame->showSceneOpacities();

    if (tools3D) {
        if (id == kWexa || id == kIndirectBonding || id == kDistalizer) {
            tools3D->frontView();
            tools3D->fitView();
        } else {
            tools3D->workingView(wizard->isUpperArchScheme());
        }
    }

    const bool any = scene->hasObjects3D(false);
    treeViewFrame->setToggleAnnotationsEnabled(any, any);
    // Must run before startEditing: it switches the export button together with the other
    // controls, and startEditing then sets that button by whether there are notes.
    onEnableViewerUI(any);
    scene->update();
    // Comes last because it ends by processing pending events, which can run slots; the scene and
    // the panel have to be complete by then.
    startEditing();
}

void CmdAnnotations::arrangeWexa() {
    TreeViewFrame* panel = treeViewFrame;
    // The framework row is pointed at this object first, so that the opacity of 50 set at the end
    // applies to it.
    panel->setFrameWorkObject(QStringLiteral("wexa"));
    panel->setGroupVisible(SupportsGroup, false);
    // The flags are positional, one per row. enableGroups takes the same order with one flag more
    // at its end, so a row switched on here needs its flag in the same position there.
    panel->setRowsVisible(true, true, false, true, false, false, false, false, false, false, false, false,
                          false, false, false);
    panel->enableGroups(true, true, false, true, false, false, false, false, false, false, false, false,
                        false, false, false, true);
    panel->setSnapMode(0, true);
    panel->setSnapMode(1, true);
    panel->setSnapMode(3, false);
    panel->setGroupOpacity(UpperArchGroup, 100, true);
    panel->setGroupOpacity(LowerArchGroup, 100, true);
    panel->setGroupOpacity(FrameWorkGroup, 50, true);
}

void CmdAnnotations::arrangeBonding() {
    // Transfer bites belong to the design, not to the bracket review.
    QSet<Object3D*> bites;
    // The searches overlap: "transfer_bite_upper" also contains "bite_", and so does
    // "bite_def_upper". Collecting into a set first means each object is removed once, and no
    // pointer is used again after its removal.
    for (const char* part : {"transfer_bite_", "bite_def", "bite_"})
        for (Object3D* o : scene->getObjects3DContaining(QLatin1String(part)))
            bites.insert(o);
    for (Object3D* o : std::as_const(bites))
        scene->removeObject3D(o, false);
    for (Curve3D* c : scene->getCurves3DContaining(QStringLiteral("bite_")))
        scene->removeCurve3D(c, false);

    TreeViewFrame* panel = treeViewFrame;
    panel->setTeethFollowArches(true);
    panel->setAnnotationsEnabled(false);
    panel->setHelp(false, QString());
    panel->resetFromScene(wizard->isTadScheme(), false);
    panel->setGroupVisible(ExpanderGroup, false);
    panel->setGroupVisible(SupportsGroup, false);
    panel->setGroupVisible(FrameWorkGroup, false);
    panel->enableGroups(true, true, false, false, false, false, false, true, true, true, true, false, false,
                        false, false, true);
    // The row of an arch that is not in the scene starts at 0: with only a lower arch loaded,
    // upper is 0 and lower 100.
    panel->setGroupOpacity(UpperArchGroup, scene->getObject3D(QStringLiteral("upperArch")) ? 100 : 0, true);
    panel->setGroupOpacity(LowerArchGroup, scene->getObject3D(QStringLiteral("lowerArch")) ? 100 : 0, true);
    // Makes the jigs of used brackets visible, so the opacities of the bracket and jig rows are
    // set after it: brackets at 100, jigs at 0.
    arrangeBondingParts();
    panel->setGroupOpacity(UpperBracketsGroup, 100, true);
    panel->setGroupOpacity(UpperJigsGroup, 0, true);
    panel->setGroupOpacity(LowerBracketsGroup, 100, true);
    panel->setGroupOpacity(LowerJigsGroup, 0, true);
}

void CmdAnnotations::arrangeBondingParts() {
    for (Object3D* tooth : scene->getObjects3DContaining(QStringLiteral("tooth_"))) {
        bracketmarkers::showToothSections(tooth);
    }

    // A bracket is shown only where the bracket command placed one.
    for (Object3D* bracket : scene->getObjects3DContaining(QStringLiteral("bracket_"))) {
        // The last two characters of the name are the tooth code that ties the parts together:
        // "bracket_13" looks for the marker "bracketUsed_13" and the jig "jig_13". A name with
        // another ending would find neither.
        const QString code = bracket->name.right(2);
        const bool used = scene->getMarker3D(QStringLiteral("bracketUsed_%1").arg(code)) != nullptr;
        bracket->setPlasterLook(1.0f);
        bracket->setVisible(used);
        if (Object3D* jig = scene->getObject3D(QStringLiteral("jig_%1").arg(code))) jig->setVisible(used);
    }

    BondingForm* form = scene->getBondingForm();
    if (!form) return;
    if (scene->getObject3D(QStringLiteral("upperArch")))
        form->selectTab(true, bracketmarkers::chartOf(scene, true));
    // With both arches in the scene this call comes second, so the lower tab is the one selected
    // last.
    if (scene->getObject3D(QStringLiteral("lowerArch")))
        form->selectTab(false, bracketmarkers::chartOf(scene, false));
}

void CmdAnnotations::arrangeDistalizer() {
    static const QStringList kept = {"upperArch",  "connector_16", "connector_26", "dd_arm_1",   "dd_arm_2",
                                     "bracket_13", "bracket_23",   "bracket_14",   "bracket_24", "bracket_16",
                                     "bracket_26", "jig_13",       "jig_23",       "jig_14",     "jig_24"};
    scene->setObjectsVisibilityByName(false, kept);
    // Neither band name is in the kept list, so the bands are made visible by a step of their own,
    // which has to follow the visibility call above. The plain bands are used only when there are
    // no refined ones.
    Object3D* bands = scene->getObject3D(QStringLiteral("DDBands_refined"));
    if (!bands) bands = scene->getObject3D(QStringLiteral("DDBands"));
    if (bands) {
        bands->setPlasterLook(1.0f);
        bands->setVisible(true);
    }
}

void CmdAnnotations::arrangeDefault() {
    TreeViewFrame* panel = treeViewFrame;
    const bool tads = wizard->isTadScheme();
    // Fasteners count only for TADs that were not manually aligned. With manual alignment the TAD
    // row is shown at 100, while the fastener row is hidden, disabled and set to 0.
    const bool fasteners = tads && !wizard->isManuallyAligned();
    // Has to come before the calls below, which replace parts of what the reset set up.
    panel->resetFromScene(tads, false);
    panel->setGroupVisible(ExpanderGroup, wizard->hasExpander());
    panel->setGroupVisible(SupportsGroup, true);
    panel->setRowsVisible(true, true, true, true, tads, fasteners, true, false, false, false, false, false,
                          false, false, false);
    panel->enableGroups(true, true, true, true, tads, fasteners, true, false, false, false, false, false,
                        false, false, false, true);
    panel->setGroupOpacity(UpperArchGroup, wizard->isUpperArchScheme() ? 100 : 0, true);
    panel->setGroupOpacity(LowerArchGroup, wizard->isLowerArchScheme() ? 100 : 0, true);
    // The supports start at 0 although their row is shown and enabled, so the slider can bring
    // them in.
    panel->setGroupOpacity(SupportsGroup, 0, true);
    if (tads) {
        panel->setGroupOpacity(TadsGroup, 100, true);
        panel->setGroupOpacity(FastenerGroup, wizard->isManuallyAligned() ? 0 : 100, true);
    }
}

// --- leaving ---

void CmdAnnotations::leaveCommand() {
    // endEditing clears the flag, so leaving a second time does nothing, nor does leaving a page
    // that was never started.
    if (!started) return;
    trace("Leave Annotations");
    if (scene) {
        scene->hideMessage();
        scene->hideCommandTip();
        // The bonding review's positions table would float over the next step's view; the bracket
        // step shows its own.
        scene->showBondingForm(false, false);
    }
    endEditing();
}

// Ends the editing whether or not it was started, and leaves the message, the tip and the
// positions table as they are, unlike leaveCommand.
void CmdAnnotations::onApply() {
    endEditing();
}

// --- the live page ---

void CmdAnnotations::fillList() {
    ui->lwAnnotations->clear();
    // One row per note in the Wizard's order, closed notes included, so a row number is also the
    // note's index. Skipping or sorting entries here would break that match.
    for (const note* n : wizard->notes())
        ui->lwAnnotations->addItem(entryText(n));
}

void CmdAnnotations::startEditing() {
    if (!scene || !ui || !wizard) return;
    // Needed for the entry through setEditMode, which does not pass initWithPreselections: without
    // the flag leaveCommand would return early and the connections would stay.
    started = true;
    scene->showCommandTip(tr("Usage tip: Add or edit annotations."));
    // A note left pending when the page was left would otherwise stay in the scene with no owner, and the
    // controls that adding locked would stay locked.
    if (dropNewNote()) {
        scene->hideMessage();
        enableListControls();
        if (treeViewFrame) treeViewFrame->setToggleAnnotationsEnabled(true, false);
    }
    currentNote = nullptr;
    pointPicked = false;

    fillList();
    ui->leAnnotationTitle->clear();
    ui->teNewAnnotation->clear();
    ui->teEditAnnotation->clear();
    ui->lbAnnotationTitle->clear();
    ui->pbExportAnnotations->setEnabled(wizard->noteCount() > 0);

    // Starting again (the review start, then edit mode) must not double any connection.
    dropConnections();
    // Keeps the handle of every connection so that dropConnections can cut exactly these and leave
    // others between the same objects alone. A page connection made without this helper would
    // outlive the page and run its slot twice after the next start.
    auto link = [this](auto* sender, auto signal, auto slot) {
        pageConnections.append(connect(sender, signal, this, slot));
    };
    link(ui->pbEditBonding, &QPushButton::clicked, &CmdAnnotations::onBondingEdit);
    link(ui->pbAddQuestion, &QPushButton::clicked, &CmdAnnotations::onAddQuestion);
    link(ui->pbAddWarning, &QPushButton::clicked, &CmdAnnotations::onAddWarning);
    link(ui->pbConfirmAnnotation, &QPushButton::clicked, &CmdAnnotations::onConfirmNewAnnotation);
    link(ui->pbCancelAnnotation, &QPushButton::clicked, &CmdAnnotations::onCancelNewAnnotation);
    // The two text fields need different overloads of the slot: QLineEdit::textChanged passes the
    // text, QTextEdit::textChanged passes nothing.
    link(ui->leAnnotationTitle, &QLineEdit::textChanged,
         qOverload<QString>(&CmdAnnotations::onAddNoteEdited));
    link(ui->teNewAnnotation, &QTextEdit::textChanged, qOverload<>(&CmdAnnotations::onAddNoteEdited));
    link(ui->pbAcceptAnnotation, &QPushButton::clicked, &CmdAnnotations::onAcceptAnnotation);
    link(ui->pbRejectAnnotation, &QPushButton::clicked, &CmdAnnotations::onRejectAnnotation);
    link(ui->pbRemoveAnnotation, &QPushButton::clicked, &CmdAnnotations::onRemoveAnnotation);
    link(ui->teEditAnnotation, &QTextEdit::textChanged, &CmdAnnotations::onEditNoteText);
    link(ui->pbImportAnnotations, &QPushButton::clicked, &CmdAnnotations::onLoadNotes);
    link(ui->pbExportAnnotations, &QPushButton::clicked, &CmdAnnotations::onSaveNotes);
    link(ui->lwAnnotations, &QListWidget::currentRowChanged, &CmdAnnotations::onEditNote);
    link(scene, &CustomOpenGLScene::pointPickedOnObject, &CmdAnnotations::onPointPickedOnMesh);
    link(ui->pbCloseAnnotations, &QPushButton::clicked, &CmdAnnotations::onBack);

    showFirstNote();

    ui->swWorkArea->setCurrentIndex(kSceneViewPage);
    if (treeViewFrame)
        link(treeViewFrame, &TreeViewFrame::toggleAnnotation, &CmdAnnotations::onEnableViewerUI);

    // Disables the page as a whole when noOrderPlaced() is false. In Qt a disabled parent keeps
    // its children disabled, so onEnableViewerUI cannot bring controls on this page back.
    ui->pageAnnotations->setEnabled(wizard->noOrderPlaced());
    ui->stackedWidgetCommandUI->setCurrentIndex(kAnnotationsPage);
    // Shows the page at once, but also runs whatever input is waiting, so slots of this command
    // can be called from here. State set after this line would come too late for them.
    QCoreApplication::processEvents();
}

void CmdAnnotations::dropConnections() {
    for (const QMetaObject::Connection& c : std::as_const(pageConnections))
        disconnect(c);
    pageConnections.clear();
}

void CmdAnnotations::endEditing() {
    if (scene) scene->setPickObjectMode(false);
    // Before the list is cleared: clearing changes the current row, and a connection still alive
    // would call onEditNote for a list being emptied.
    dropConnections();
    if (ui) ui->lwAnnotations->clear();
    currentNote = nullptr;
    started = false;
}

void CmdAnnotations::setEditMode(bool on) {
    if (!ui || !scene || !wizard) return;
    if (on) {
        ui->gbViewerInfo->hide();
        // Either bracket workflow gets the positions table here, while the review start shows it
        // for kIndirectBonding alone.
        const bool brackets = wizard->isBracketScheme();
        ui->pbEditBonding->setVisible(brackets);
        scene->showBondingForm(brackets, brackets);
        startEditing();
    } else {
        ui->pbEditBonding->hide();
        scene->showBondingForm(false, false);
        // leaveCommand does not touch a pending note, so it is discarded first, while the page is
        // still connected.
        discardNewNote();
        leaveCommand();
    }
}

void CmdAnnotations::onEnableViewerUI(bool mode) {
    // The list type is spelled out because the controls are of different classes and would not
    // deduce to a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->pbAddQuestion, ui->pbAddWarning, ui->lbAnnotations, ui->lwAnnotations,
             ui->pbImportAnnotations, ui->pbExportAnnotations, ui->lbAnnotationType, ui->swAnnotationsEditor})
        w->setEnabled(mode);
}

void CmdAnnotations::onBack() {
    discardNewNote();
    if (treeViewFrame) treeViewFrame->onEditAnnotations(false);
}

void CmdAnnotations::onBondingEdit() {
    scene->hideMessage();
    scene->hideCommandTip();
    // Releases the pick mode and the connections before the bracket command takes over the scene,
    // so that its picks do not reach onPointPickedOnMesh. Cutting the connection that is running
    // this slot is allowed in Qt.
    endEditing();
    if (mainWindow) mainWindow->startDirectBrackets();
}

void CmdAnnotations::markModified() {
    emit definitionChanged();
    if (mainWindow) mainWindow->markAnnotationsChanged();
}
