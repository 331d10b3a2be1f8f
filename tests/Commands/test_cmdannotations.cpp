// The annotations command on the real main window: the review start by scheme, adding, selecting,
// reviewing and deleting notes through the page, and the annotation file on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <limits>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/cmdannotations.h"
#include "Commands/wizard.h"
#include "bonding_form_checks.h"
#include "documents/annotationfile.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Page indices of ui->swAnnotationsEditor as the tests compare them with currentIndex(). They
// follow the page order in the form, so moving a page there means changing these numbers too.
constexpr int kEditPage = 0;
constexpr int kAddPage = 1;
constexpr int kEmptyPage = 2;

// Drives the command through the widgets of a real main window. Answers to message boxes go into
// boxes.queue() before the click that raises the question, because the box is answered while
// click() is still running; boxes.seen then holds the texts that were shown.
class AnnotationsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
        // Set before the assertion below on purpose: a fatal failure in SetUp skips the test body,
        // but TearDown still runs and uses the wizard.
        wizard = window->getWizard();
        // The workflow's own review command, which the window started on its only step: left first, so
        // that each test starts it on the scene it builds.
        command = qobject_cast<CmdAnnotations*>(wizard->currentCommand());
        ASSERT_NE(command, nullptr);
        command->leaveCommand();
    }
    void TearDown() override {
        // The workflow leaves its notes to the document reset.
        wizard->clearNotes();
        // Goes last, since ui, wizard and command were all obtained from the window of the base
        // fixture.
        MainWindowTest::TearDown();
    }

    // The name matters more than the shape: the review start decides by object name what is shown,
    // hidden or removed. The returned pointer lets a test look at the object after start().
    Object3D* add(const QString& name) {
        return scene()->addObject3D(octahedron({0, 0, 0}, 10), name, false, false);
    }
    // Five points in a plane; the four nearest the origin have the normals (0,0,1) three times and
    // (0,0,3), so a note pinned at the origin points along (0,0,1.5).
    void addArch() {
        // The scene takes the mesh over when the name is new to it, so call this once per test.
        auto* m = new meshkernel::Mesh;
        // Four vertices lie within 1 of the origin and the fifth lies 50 away. Its normal (1,0,0)
        // would tilt the mean if it were counted. The z values average to (1 + 1 + 1 + 3) / 4 =
        // 1.5.
        m->vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(-1, 0, 0), point(50, 0, 0)};
        m->normals = {point(0, 0, 1), point(0, 0, 1), point(0, 0, 1), point(0, 0, 3), point(1, 0, 0)};
        scene()->addObject3D(m, "upperArch", false, false);
    }
    // The start looks at the scene and the scheme as they are at that moment, so a test adds its
    // objects and sets the scheme before calling this.
    void start() {
        addArch();
        command->initWithPreselections();
    }
    // Needs a started review, as click() on a disabled button does nothing. The point comes before
    // the texts because the confirm button is judged again on a text edit, not on the pick; with
    // the order reversed the last click would have no effect.
    void addThroughPage(bool warning, const QString& title, const QString& text) {
        (warning ? ui->pbAddWarning : ui->pbAddQuestion)->click();
        // Emitting the scene's signal replaces a mouse pick in the view. An index of 0 with an
        // object name counts as a hit, whereas -1 with an empty name is a miss.
        emit scene()->pointPickedOnObject(point(0, 0, 0), 0, "upperArch");
        ui->leAnnotationTitle->setText(title);
        ui->teNewAnnotation->setPlainText(text);
        ui->pbConfirmAnnotation->click();
    }
    // Row texts in list order, with the badge in front: "? " for an open question, a warning sign
    // for an open warning, nothing once the note is accepted.
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < ui->lwAnnotations->count(); ++i)
            texts << ui->lwAnnotations->item(i)->text();
        return texts;
    }
    // Counts the axes in the scene, not the notes in the wizard. The axis of a note still being
    // written is counted from the moment its point is picked.
    int noteAxes() { return int(scene()->getAxes3DContaining("NoteAxis").size()); }
    // The unsaved state is read from the asterisk at the end of the window title.
    bool modified() const { return window->windowTitle().endsWith("*"); }
    // Takes the asterisk away without writing a project, so that a later modified() can be put
    // down to the step under test.
    void markSaved() { window->updateWindowTitle(QString(), true); }
    // A file that cannot be opened gives the same empty array as an empty file, so the tests
    // assert that the export succeeded before they compare bytes.
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An existing file is truncated. The bytes are flushed and the file closed when f goes out of
    // scope, so an import right after the call reads the full content. A failed assertion here
    // leaves this helper, not the calling test.
    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // For buttons that sit in the scene's tree view frame and are looked up there by object name.
    // The result is null if no child has that name.
    QToolButton* panelButton(const char* name) {
        return scene()->getTreeViewFrame()->findChild<QToolButton*>(name);
    }

    // These three are borrowed from the window and are valid from SetUp until the base TearDown;
    // nothing here deletes them.
    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    CmdAnnotations* command = nullptr;
};

// --- the review start ---

TEST_F(AnnotationsTest, StartingWithoutNotesShowsTheEmptyPage) {
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 3);
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kEmptyPage);
    EXPECT_FALSE(ui->pbExportAnnotations->isEnabled());
    EXPECT_TRUE(ui->pbAddQuestion->isEnabled());
    EXPECT_TRUE(ui->pageAnnotations->isEnabled());
}

TEST_F(AnnotationsTest, AnEmptySceneTurnsTheControlsOff) {
    // Called directly, because start() would put an arch into the scene.
    command->initWithPreselections();
    EXPECT_FALSE(panelButton("tbToggleAnnotations")->isEnabled());
    // The element type is spelled out because the widgets are of different classes and a bare
    // braced list would have no common type. isEnabled() is also false when a parent widget is
    // disabled, so this holds whether the command turns off the widget or its container.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->pbAddQuestion, ui->pbAddWarning, ui->lwAnnotations,
                                                      ui->pbImportAnnotations, ui->swAnnotationsEditor})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(AnnotationsTest, AFrameworkProjectShowsOnlyTheRefinedFramework) {
    Object3D* refined = add("frameWork_refined");
    Object3D* plain = add("frameWork");
    Object3D* band = add("band_16");
    // Starts out faint and hidden, so that being visible and opaque afterwards can come from
    // nothing but the review start.
    refined->setAlpha(0.3f);
    refined->setVisible(false);
    start();
    EXPECT_TRUE(refined->isVisible());
    EXPECT_EQ(refined->getAlpha(), 1.0f);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(band->isVisible());
    // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on its
    // parents being on screen.
    EXPECT_FALSE(ui->frameFeedBack->isHidden());
}

TEST_F(AnnotationsTest, AWexaProjectWithoutFrameworkHidesTheDesignParts) {
    wizard->setScheme(23);
    Object3D* band = add("band_16");
    Object3D* expander = add("expander_A1");
    // Arms and bars are curves, not meshes, so the start has to search both kinds of scene object
    // for design parts.
    Curve3D* arm = scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::gray, "arm_1", 2);
    Curve3D* bar = scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::gray, "bar_0", 2);
    start();
    EXPECT_FALSE(band->isVisible());
    EXPECT_FALSE(expander->isVisible());
    EXPECT_FALSE(arm->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(ui->frameFeedBack->isHidden());
}

TEST_F(AnnotationsTest, ABondingProjectShowsUsedBracketsAndTheStoredTables) {
    wizard->setScheme(42);
    add("lowerArch");
    // Brackets are matched to markers by the suffix of the name. The marker bracketUsed_13 below
    // keeps bracket_13 in view, while bracket_24 and jig_24 have no such marker and are hidden.
    Object3D* used = add("bracket_13");
    Object3D* unused = add("bracket_24");
    Object3D* unusedJig = add("jig_24");
    Object3D* tooth = add("tooth_13");
    add("transfer_bite_upper");
    scene()->addMarker3D(point(0, 0, 0), 1, Qt::red, "bracketUsed_13", "", "", 1);
    // The table is stored in the x coordinate of the marker. 2.7 marks row 2, so the fraction is
    // cut off and not rounded. The other table has no marker and therefore no marked row, which
    // reads as -1.
    scene()->addMarker3D(point(2.7f, 0, 0), 1, Qt::red, "lowerTable", "", "", 1);
    start();

    EXPECT_TRUE(used->isVisible());
    EXPECT_FALSE(unused->isVisible());
    EXPECT_FALSE(unusedJig->isVisible());
    // Removed from the scene, not just hidden, which is why no pointer to it was kept above.
    EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr);
    EXPECT_TRUE(tooth->crossing);
    EXPECT_EQ(tooth->getColor(), QColor(Qt::white));
    BondingForm* form = scene()->getBondingForm();
    EXPECT_EQ(markedRow(form, true), -1);
    EXPECT_EQ(markedRow(form, false), 2);
    EXPECT_FALSE(form->isHidden());
    EXPECT_FALSE(ui->pbEditBonding->isHidden());
}

// A stored chart outside A..E, or no number at all, marks no row of the positions table.
TEST_F(AnnotationsTest, ABondingProjectsStoredTableOutsideTheChartsMarksNoRow) {
    wizard->setScheme(42);
    add("lowerArch");
    scene()->addMarker3D(point(0, 0, 0), 1, Qt::red, "lowerTable", "", "", 1);
    // The arch once: the scene neither takes nor frees a mesh given under a name it holds already.
    addArch();
    // Charts A to E are rows 0 to 4. 9 and -1 fall outside, NaN is no number, and 4.5 is cut to 4,
    // the last valid row. With the valid value at the end, a row must still be marked after three
    // starts that marked none.
    for (float x : {9.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, 4.5f}) {
        SCOPED_TRACE(x);
        scene()->getMarker3D("lowerTable")->setPosition(point(x, 0, 0));
        command->initWithPreselections();
        EXPECT_EQ(markedRow(scene()->getBondingForm(), false), x == 4.5f ? 4 : -1);
        // Leaves the review so that the next pass makes a full new start with the moved marker.
        command->leaveCommand();
    }
}

// --- adding ---

TEST_F(AnnotationsTest, AQuestionIsPinnedWhereThePointWasPickedAndListed) {
    start();
    ui->pbAddQuestion->click();
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kAddPage);
    EXPECT_TRUE(scene()->isPickObjectMode());
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lwAnnotations, ui->pbAddQuestion, ui->pbAddWarning,
                                                      ui->pbImportAnnotations, ui->pbExportAnnotations})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    ui->leAnnotationTitle->setText("Contact");
    ui->teNewAnnotation->setPlainText("Too close to 16");
    // Both texts are filled in by now, so the missing point is the one thing that keeps the button
    // off.
    EXPECT_FALSE(ui->pbConfirmAnnotation->isEnabled()) << "no point yet";

    emit scene()->pointPickedOnObject(point(0, 0, 0), -1, QString());
    EXPECT_TRUE(scene()->isPickObjectMode()) << "a miss keeps picking on";
    emit scene()->pointPickedOnObject(point(0, 0, 0), 0, "upperArch");
    EXPECT_FALSE(scene()->isPickObjectMode());
    const QList<Axis3D*> axes = scene()->getAxes3DContaining("NoteAxis");
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(axes[0]->getLineWidth(), 3);
    EXPECT_EQ(axes[0]->getColor(), QColor(Qt::darkGray));
    // The mean normal is not normalised again: 8 x 1.5 long.
    EXPECT_FLOAT_EQ(axes[0]->getLength(), 12.0f);
    EXPECT_FALSE(ui->pbConfirmAnnotation->isEnabled()) << "judged again only on the next edit";

    // Pick mode ended with the first hit, so this second pick must add no further axis.
    emit scene()->pointPickedOnObject(point(1, 0, 0), 0, "upperArch");
    EXPECT_EQ(noteAxes(), 1) << "one point per note";

    // This edit makes the page judge the button again, now with a point and both texts present.
    ui->leAnnotationTitle->setText("Contact 16");
    ASSERT_TRUE(ui->pbConfirmAnnotation->isEnabled());
    // Directly before the confirmation, so that the asterisk checked at the end comes from adding
    // the note and not from building the scene.
    markSaved();
    ui->pbConfirmAnnotation->click();
    EXPECT_EQ(entries(), QStringList({"? Contact 16"}));
    EXPECT_EQ(ui->lwAnnotations->currentRow(), 0);
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kEditPage);
    EXPECT_EQ(ui->lbAnnotationType->text(), "Question");
    EXPECT_EQ(ui->lbAnnotationTitle->text(), "Contact 16");
    EXPECT_EQ(ui->teEditAnnotation->toPlainText(), "Too close to 16");
    EXPECT_TRUE(ui->pbExportAnnotations->isEnabled());
    EXPECT_TRUE(ui->lwAnnotations->isEnabled());
    EXPECT_EQ(wizard->noteCount(), 1);
    EXPECT_TRUE(modified());
}

TEST_F(AnnotationsTest, SelectingAnotherNoteMovesTheHighlight) {
    start();
    // A confirmed note becomes the current one. After both calls the second note has the
    // highlighted width 5 and the first is back at 3.
    addThroughPage(false, "Q", "q");
    addThroughPage(true, "W", "w");
    EXPECT_EQ(entries(), QStringList({"? Q", QString::fromUtf8("\u26A0 W")}));
    EXPECT_EQ(ui->lbAnnotationType->text(), "Warning");
    EXPECT_EQ(wizard->note(0)->axis->getLineWidth(), 3);
    EXPECT_EQ(wizard->note(1)->axis->getLineWidth(), 5);

    ui->lwAnnotations->setCurrentRow(0);
    EXPECT_EQ(wizard->note(0)->axis->getLineWidth(), 5);
    EXPECT_EQ(wizard->note(1)->axis->getLineWidth(), 3);
    EXPECT_EQ(ui->lbAnnotationTitle->text(), "Q");
}

TEST_F(AnnotationsTest, CancellingANewNoteAsksFirst) {
    start();
    ui->pbAddWarning->click();
    emit scene()->pointPickedOnObject(point(0, 0, 0), 0, "upperArch");
    // Cancel answers the question and not the note: the half-written note stays on the add page
    // and its axis stays in the scene.
    boxes.queue(QMessageBox::Cancel);
    ui->pbCancelAnnotation->click();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Delete the annotation?");
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kAddPage);
    EXPECT_EQ(noteAxes(), 1);

    // Now the pending note goes together with its axis. No other note exists, so the editor falls
    // back to the empty page.
    boxes.queue(QMessageBox::Ok);
    ui->pbCancelAnnotation->click();
    EXPECT_EQ(noteAxes(), 0);
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kEmptyPage);
    EXPECT_TRUE(ui->pbAddQuestion->isEnabled());
    EXPECT_FALSE(ui->pbExportAnnotations->isEnabled());
    EXPECT_EQ(wizard->noteCount(), 0);
}

// --- reviewing ---

TEST_F(AnnotationsTest, AcceptingAndRejectingAskAndChangeTheBadge) {
    start();
    addThroughPage(true, "Gap", "open");
    note* n = wizard->note(0);
    // Makes the check after the cancelled question meaningful: adding the note had already marked
    // the document as modified.
    markSaved();

    boxes.queue(QMessageBox::Cancel);
    // The button is checkable, so Qt toggles it before the handler runs. A cancelled question must
    // therefore set the button back to the note's real state.
    ui->pbAcceptAnnotation->click();
    EXPECT_EQ(n->status(), note::Open);
    EXPECT_FALSE(ui->pbAcceptAnnotation->isChecked()) << "the click's toggle is taken back";
    EXPECT_FALSE(modified());

    boxes.queue(QMessageBox::Ok);
    ui->pbAcceptAnnotation->click();
    EXPECT_EQ(boxes.seen.last().text, "Accept this annotation?");
    EXPECT_EQ(n->status(), note::Accepted);
    EXPECT_EQ(entries(), QStringList({"Gap"}));
    EXPECT_TRUE(ui->pbAcceptAnnotation->isChecked());
    EXPECT_EQ(ui->pbAcceptAnnotation->text(), "Accepted");
    EXPECT_EQ(ui->pbRejectAnnotation->text(), "Reject");
    EXPECT_EQ(n->axis->getColor(), QColor(Qt::green));
    EXPECT_TRUE(modified());

    // An accepted note can be rejected directly, without being opened again. The two buttons and
    // their captions must follow the status together, so the accept button loses both its check
    // and its "Accepted" text.
    boxes.queue(QMessageBox::Ok);
    ui->pbRejectAnnotation->click();
    EXPECT_EQ(n->status(), note::Rejected);
    EXPECT_FALSE(ui->pbAcceptAnnotation->isChecked());
    EXPECT_TRUE(ui->pbRejectAnnotation->isChecked());
    EXPECT_EQ(ui->pbAcceptAnnotation->text(), "Accept");
    EXPECT_EQ(ui->pbRejectAnnotation->text(), "Rejected");
    EXPECT_EQ(n->axis->getColor(), QColor(Qt::red));
}

TEST_F(AnnotationsTest, DeletingTheLastNoteEmptiesThePage) {
    start();
    addThroughPage(false, "Q", "q");
    boxes.queue(QMessageBox::Cancel);
    ui->pbRemoveAnnotation->click();
    EXPECT_EQ(wizard->noteCount(), 1);

    boxes.queue(QMessageBox::Ok);
    ui->pbRemoveAnnotation->click();
    EXPECT_EQ(boxes.seen.last().text, "Delete this annotation?");
    EXPECT_EQ(wizard->noteCount(), 0);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(noteAxes(), 0);
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kEmptyPage);
    EXPECT_FALSE(ui->pbExportAnnotations->isEnabled());
}

TEST_F(AnnotationsTest, NoteTextsStayPlainText) {
    // Tags and an entity together: passing through rich text at some point would drop the tags or
    // turn &amp; into a bare ampersand, and either would fail the comparison.
    const QString markup = "<b>bold</b> &amp; <i>x</i>";
    start();
    addThroughPage(false, "Markup", markup);
    EXPECT_EQ(wizard->note(0)->text(), markup);
    EXPECT_EQ(ui->teEditAnnotation->toPlainText(), markup);

    markSaved();
    // setPlainText() emits textChanged just as typing does, so the edit reaches the note without a
    // confirm button.
    ui->teEditAnnotation->setPlainText("<p>changed</p>");
    EXPECT_EQ(wizard->note(0)->text(), "<p>changed</p>");
    EXPECT_TRUE(modified());

    // Adding another note moves the selection away, so returning to row 0 has to load the text
    // from the note again.
    addThroughPage(false, "Other", "o");
    ui->lwAnnotations->setCurrentRow(0);
    EXPECT_EQ(ui->teEditAnnotation->toPlainText(), "<p>changed</p>");
    EXPECT_EQ(wizard->note(0)->text(), "<p>changed</p>") << "showing a note is no edit";
}

// --- page wiring and edit mode ---

TEST_F(AnnotationsTest, StartingAgainLeavesOneConnectionPerSignal) {
    start();
    addThroughPage(false, "Q", "q");
    // Edit mode while the review page is live starts editing a second time.
    command->setEditMode(true);
    boxes.queue(QMessageBox::Cancel);
    ui->pbRemoveAnnotation->click();
    // A second connection would run the delete handler twice for one click and show two boxes.
    EXPECT_EQ(boxes.seen.size(), 1);

    command->leaveCommand();
    command->initWithPreselections();
    boxes.queue(QMessageBox::Cancel);
    ui->pbRemoveAnnotation->click();
    // The list of seen boxes is not cleared in between: one from before the restart plus one after
    // it.
    EXPECT_EQ(boxes.seen.size(), 2);
    // The note also outlived leaving the command, as the wizard holds it and the new start fills
    // the list from there.
    EXPECT_EQ(entries(), QStringList({"? Q"}));
}

TEST_F(AnnotationsTest, ANoteLeftPendingIsDroppedAtTheNextStart) {
    start();
    ui->pbAddWarning->click();
    emit scene()->pointPickedOnObject(point(0, 0, 0), 0, "upperArch");
    // Leaves with a picked point but no confirmation, so the list and the add buttons are still
    // disabled from the add page. The next start has to drop the axis and turn them on again.
    command->leaveCommand();
    command->setEditMode(true);
    EXPECT_EQ(noteAxes(), 0);
    EXPECT_TRUE(ui->pbAddQuestion->isEnabled());
    EXPECT_TRUE(ui->lwAnnotations->isEnabled());
    EXPECT_EQ(wizard->noteCount(), 0);
}

TEST_F(AnnotationsTest, EditModeOffDropsAPendingNoteAndTheBondingPanel) {
    // Under this scheme edit mode also brings up the bonding panel and its button, and switching
    // the mode off has to put both away.
    wizard->setScheme(64);
    start();
    command->setEditMode(true);
    EXPECT_TRUE(ui->gbViewerInfo->isHidden());
    EXPECT_FALSE(ui->pbEditBonding->isHidden());
    EXPECT_FALSE(scene()->getBondingForm()->isHidden());

    ui->pbAddQuestion->click();
    emit scene()->pointPickedOnObject(point(0, 0, 0), 0, "upperArch");
    // The pending note is dropped without a question here, unlike with the cancel button; no
    // answer is queued for one.
    command->setEditMode(false);
    EXPECT_EQ(noteAxes(), 0);
    EXPECT_TRUE(ui->pbEditBonding->isHidden());
    EXPECT_TRUE(scene()->getBondingForm()->isHidden());
    EXPECT_EQ(ui->lwAnnotations->count(), 0) << "the page is left";
}

// --- the annotation file ---

TEST_F(AnnotationsTest, ExportedNotesComeBackInPlaceOfTheCurrentOnes) {
    start();
    addThroughPage(false, "First", "<b>one</b>");
    addThroughPage(true, "Second", "two");
    // Queued for the accept click two lines down. The row change in between is needed because the
    // second note is the current one.
    boxes.queue(QMessageBox::Ok);
    ui->lwAnnotations->setCurrentRow(0);
    ui->pbAcceptAnnotation->click();
    const QStringList exported = entries();
    // Calls the method directly with a path in the test's folder, which avoids a file dialog.
    ASSERT_TRUE(command->exportNotes(file("review.3dn")));
    EXPECT_TRUE(modified()) << "an export is not a save of the project";

    // A note that is not in the file. If the import appended instead of replacing, the scene would
    // hold five axes and not two.
    addThroughPage(false, "Third", "three");
    ASSERT_EQ(noteAxes(), 3);
    ASSERT_TRUE(command->importNotes(file("review.3dn")));
    EXPECT_EQ(entries(), exported);
    EXPECT_EQ(noteAxes(), 2) << "the replaced notes left the scene";
    EXPECT_EQ(wizard->note(0)->status(), note::Accepted);
    EXPECT_EQ(wizard->note(0)->text(), "<b>one</b>");
    EXPECT_EQ(ui->lwAnnotations->currentRow(), 0);
    EXPECT_EQ(wizard->note(0)->axis->getLineWidth(), 5);
    EXPECT_EQ(wizard->note(1)->axis->getLineWidth(), 3);
    EXPECT_TRUE(modified());

    // Equal bytes after a round trip show that whatever the file stores, the accepted status and
    // the markup text included, was read back unchanged.
    ASSERT_TRUE(command->exportNotes(file("again.3dn")));
    EXPECT_EQ(bytesOf(file("again.3dn")), bytesOf(file("review.3dn")));
}

TEST_F(AnnotationsTest, ExportingIsNotASaveOfTheProject) {
    start();
    addThroughPage(false, "Q", "q");
    ASSERT_TRUE(command->exportNotes(file("review.3dn")));
    EXPECT_TRUE(modified());

    // Exported: no reminder to export, but the unsaved document still asks before it goes.
    boxes.queue(QMessageBox::No);
    // The answer No keeps the window open, so the test can go on using it.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Exit from 3DTavro Viewer");

    // A later change needs exporting again.
    addThroughPage(true, "W", "w");
    boxes.seen.clear();
    boxes.queue(QMessageBox::Ok);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Annotations changed?");
}

TEST_F(AnnotationsTest, DamagedFilesAreRefusedAndTheNotesStay) {
    start();
    addThroughPage(false, "Kept", "k");
    ASSERT_TRUE(command->exportNotes(file("good.3dn")));
    const QByteArray good = bytesOf(file("good.3dn"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The file starts with 12 bytes: a 4-byte mark, a 4-byte word 00000019 and a 4-byte note
    // count. The cases are no bytes at all, the last three bytes missing, a zeroed mark with the
    // second word intact, and a count of 7FFFFFFF, which claims 2147483647 notes where one
    // follows.
    const Case cases[] = {
        {"empty.3dn", QByteArray()},
        {"cut.3dn", good.left(good.size() - 3)},
        {"magic.3dn", QByteArray::fromHex("0000000000000019") + good.mid(8)},
        {"count.3dn", good.left(8) + QByteArray::fromHex("7FFFFFFF") + good.mid(12)},
    };
    // Compared by address below: a refused import must leave the very same note object in place,
    // not an equal one rebuilt from a copy.
    note* kept = wizard->note(0);
    for (const Case& c : cases) {
        write(file(c.name), c.bytes);
        // Cleared in every pass, so that the count of one belongs to this file alone.
        boxes.seen.clear();
        EXPECT_FALSE(command->importNotes(file(c.name))) << c.name;
        ASSERT_EQ(boxes.seen.size(), 1) << c.name;
        EXPECT_EQ(boxes.seen[0].text, "The annotations file cannot be imported.") << c.name;
        EXPECT_EQ(wizard->noteCount(), 1) << c.name;
        EXPECT_EQ(wizard->note(0), kept) << c.name;
        EXPECT_EQ(entries(), QStringList({"? Kept"})) << c.name;
        EXPECT_EQ(noteAxes(), 1) << c.name;
    }
    EXPECT_FALSE(command->importNotes(file("missing.3dn")));
    EXPECT_EQ(wizard->note(0), kept);
}

TEST_F(AnnotationsTest, AnEmptyFileClearsTheNotesOnlyAfterAYes) {
    start();
    ASSERT_TRUE(command->exportNotes(file("none.3dn")));
    // Without notes the file is just its 12-byte header, and the last four bytes are the count 0.
    EXPECT_EQ(bytesOf(file("none.3dn")), QByteArray::fromHex("DADAC0C00000001900000000"));
    addThroughPage(false, "Q", "q");

    // An empty file is valid, but importing it would wipe the list, so the import asks first.
    // After Cancel it returns false just as for a damaged file, and the note stays.
    boxes.queue(QMessageBox::Cancel);
    EXPECT_FALSE(command->importNotes(file("none.3dn")));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Imported annotations file is empty?");
    EXPECT_EQ(wizard->noteCount(), 1);

    boxes.queue(QMessageBox::Ok);
    EXPECT_TRUE(command->importNotes(file("none.3dn")));
    EXPECT_EQ(wizard->noteCount(), 0);
    EXPECT_EQ(noteAxes(), 0);
    EXPECT_EQ(ui->swAnnotationsEditor->currentIndex(), kEmptyPage);
    EXPECT_FALSE(ui->pbExportAnnotations->isEnabled());
}

TEST_F(AnnotationsTest, CancellingTheReplaceQuestionKeepsTheNotes) {
    start();
    addThroughPage(false, "Q", "q");
    boxes.queue(QMessageBox::Cancel);
    // Goes through the button, which asks before replacing notes; importNotes() called directly
    // does not put this question.
    ui->pbImportAnnotations->click();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Import an annotations files?");
    EXPECT_EQ(wizard->noteCount(), 1);
}

TEST_F(AnnotationsTest, AFailedExportKeepsTheDocumentModifiedAndTheEarlierFile) {
    start();
    addThroughPage(false, "Q", "q");
    ASSERT_TRUE(modified());
    // The parent folders do not exist, and the export reports an error instead of creating them.
    EXPECT_FALSE(command->exportNotes(file("no/such/folder/review.3dn")));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The annotations could not be exported.");
    EXPECT_TRUE(modified());

    // A folder where the file should go cannot be replaced by it.
    QDir(dir.path()).mkdir("taken.3dn");
    EXPECT_FALSE(command->exportNotes(file("taken.3dn")));
    // The folder is still there, so the failed export did not remove what stood at the target
    // path.
    EXPECT_TRUE(QFileInfo(file("taken.3dn")).isDir());
    EXPECT_TRUE(modified());
}

}  // namespace
