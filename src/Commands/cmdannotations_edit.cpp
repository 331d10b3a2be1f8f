// CmdAnnotations: adding a note, selecting one, editing its text, accepting, rejecting and deleting.
#include <QListWidget>
#include <QSignalBlocker>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/cmdannotations.h"
#include "Commands/wizard.h"
#include "documents/note.h"
#include "forms/mainwindowform.h"

namespace {

// Page indexes of the stacked widget swAnnotationsEditor. They must follow the order of the pages
// in the form, since the pages are switched by number alone.
constexpr int kEditPage = 0;
constexpr int kAddPage = 1;
constexpr int kEmptyPage = 2;

}  // namespace

// --- adding ---

void CmdAnnotations::onAddQuestion() {
    beginNewNote(note::Question);
}

void CmdAnnotations::onAddWarning() {
    beginNewNote(note::Warning);
}

// Starts a pending note, which stays out of the wizard's list until onConfirmNewAnnotation. A note
// still pending from an earlier start is dropped first, otherwise its pointer would be overwritten
// and the object lost.
void CmdAnnotations::beginNewNote(int type) {
    dropNewNote();
    newNote = new note;
    newNote->setType(type);

    // With the list disabled, the user cannot select another row while a note is being added;
    // enableListControls lifts this on confirm, cancel or discard.
    ui->lwAnnotations->setEnabled(false);
    if (treeViewFrame) treeViewFrame->setToggleAnnotationsEnabled(false, false);
    // No listed note is current while adding, so the highlight goes off before the pointer is
    // cleared.
    if (currentNote) {
        currentNote->setHighlighted(false);
        currentNote = nullptr;
    }
    scene->setPickObjectMode(true);
    pointPicked = false;
    scene->showMessage(tr("Select a point on the models and\nfill the annotation fields"), true, false, true);
    ui->leAnnotationTitle->clear();
    ui->teNewAnnotation->clear();
    ui->swAnnotationsEditor->setCurrentIndex(kAddPage);
    // Confirm starts disabled because the fields have just been emptied and no point is picked;
    // onAddNoteEdited decides when it opens.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->pbConfirmAnnotation, ui->pbAddQuestion, ui->pbAddWarning,
                                         ui->pbImportAnnotations, ui->pbExportAnnotations})
        w->setEnabled(false);
}

void CmdAnnotations::onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    // A pick without an object name is ignored and picking goes on, so the user can try again.
    if (obj_name.isEmpty()) return;
    // One point per note: a second pick would leave the first line and badge behind in the scene.
    if (newNote && !pointPicked) {
        pointPicked = true;
        newNote->setPosition(p[0], p[1], p[2]);
        // The normal stays (0, 0, 0) if the scene finds no object of that name; the note is then
        // placed without a direction.
        meshkernel::point normal(0.0f, 0.0f, 0.0f);
        if (Object3D* picked = scene->getObject3D(obj_name)) picked->getAverageNormal(p, normal, 0.0f);
        newNote->setDirection(normal[0], normal[1], normal[2]);
        newNote->addToScene(scene, true);
        scene->update();
    }
    // Any named pick ends pick mode, even when there is no pending note to place.
    scene->hideMessage();
    scene->setPickObjectMode(false);
}

void CmdAnnotations::onAddNoteEdited() {
    // A new note needs a title, a text and a picked point; with any one of them absent it cannot
    // be confirmed.
    ui->pbConfirmAnnotation->setEnabled(!ui->leAnnotationTitle->text().isEmpty() &&
                                        !ui->teNewAnnotation->toPlainText().isEmpty() && pointPicked);
}

void CmdAnnotations::onAddNoteEdited(QString text) {
    Q_UNUSED(text);
    onAddNoteEdited();
}

void CmdAnnotations::onConfirmNewAnnotation() {
    if (newNote) {
        newNote->setTitle(ui->leAnnotationTitle->text());
        newNote->setText(ui->teNewAnnotation->toPlainText());
        // The wizard takes the note before the row is selected, because onEditNote looks it up
        // there by row number. With two notes present the new one gets row 2, and wizard->note(2)
        // must already find it.
        wizard->addNote(newNote);
        ui->lwAnnotations->addItem(entryText(newNote));
        currentNote = nullptr;
        // The note now belongs to the wizard. Clearing the pointer keeps a later dropNewNote from
        // deleting it.
        newNote = nullptr;
        selectRow(ui->lwAnnotations->count() - 1);
        pointPicked = false;
        markModified();
    }
    enableListControls();
    if (treeViewFrame) treeViewFrame->setToggleAnnotationsEnabled(true, false);
}

void CmdAnnotations::onCancelNewAnnotation() {
    if (!askConfirmation(tr("Delete the annotation?"), tr("Are you sure you want to delete the annotation?")))
        return;
    dropNewNote();
    scene->hideMessage();
    scene->setPickObjectMode(false);
    enableListControls();
    if (treeViewFrame) treeViewFrame->setToggleAnnotationsEnabled(true, false);
    showFirstNote();
}

// Removal from the scene comes before the delete, so that the scene is not left with parts of a
// deleted note. This also runs for a note whose point was never picked and which was therefore
// never added.
bool CmdAnnotations::dropNewNote() {
    if (!newNote) return false;
    newNote->removeFromScene(scene);
    delete newNote;
    newNote = nullptr;
    pointPicked = false;
    return true;
}

// Gives up a pending note without asking, unlike onCancelNewAnnotation. Scene message, pick mode
// and controls are reset only if there was such a note; the page and the highlight are reset in
// either case.
void CmdAnnotations::discardNewNote() {
    if (!ui) return;
    if (dropNewNote()) {
        scene->hideMessage();
        scene->setPickObjectMode(false);
        enableListControls();
    }
    ui->swAnnotationsEditor->setCurrentIndex(kEditPage);
    if (currentNote) currentNote->setHighlighted(false);
}

void CmdAnnotations::enableListControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->pbAddQuestion, ui->pbAddWarning, ui->lwAnnotations,
                                                      ui->pbImportAnnotations})
        w->setEnabled(true);
    ui->pbExportAnnotations->setEnabled(wizard->noteCount() > 0);
}

// --- selecting ---

void CmdAnnotations::showFirstNote() {
    if (ui->lwAnnotations->count() == 0) {
        currentNote = nullptr;
        ui->swAnnotationsEditor->setCurrentIndex(kEmptyPage);
        return;
    }
    ui->swAnnotationsEditor->setCurrentIndex(kEditPage);
    selectRow(0);
}

void CmdAnnotations::selectRow(int row) {
    {
        // Setting the row would emit the list's signals and could show the note twice, while
        // setting an already current row emits nothing. Blocking them and calling onEditNote
        // directly gives exactly one pass in both cases.
        const QSignalBlocker blocker(ui->lwAnnotations);
        ui->lwAnnotations->setCurrentRow(row);
    }
    onEditNote(row);
}

// The id is the list row, used unchanged as the index into the wizard's notes, so both must keep
// the same order. Where no note is found, the labels and the text are emptied and both review
// buttons are released.
void CmdAnnotations::onEditNote(int id) {
    ui->swAnnotationsEditor->setCurrentIndex(kEditPage);
    // The old note loses its highlight through currentNote, so that pointer must never outlive its
    // note; code that removes notes clears it first.
    if (currentNote) currentNote->setHighlighted(false);
    currentNote = wizard->note(id);
    if (currentNote) currentNote->setHighlighted(true);

    const note* n = currentNote;
    ui->lbAnnotationType->setText(!n                            ? QString()
                                  : n->type() == note::Question ? tr("Question")
                                                                : tr("Warning"));
    ui->lbAnnotationTitle->setText(n ? n->title() : QString());
    {
        // Filling the field is no edit. The text is shown as it was typed: markup stays literal.
        const QSignalBlocker blocker(ui->teEditAnnotation);
        ui->teEditAnnotation->setPlainText(n ? n->text() : QString());
    }
    showReviewState(n);
    scene->update();
}

// Sets both buttons from the note's status, so at most one is checked; without a note neither is.
void CmdAnnotations::showReviewState(const note* n) {
    const bool accepted = n && n->status() == note::Accepted;
    const bool rejected = n && n->status() == note::Rejected;
    ui->pbAcceptAnnotation->setChecked(accepted);
    ui->pbRejectAnnotation->setChecked(rejected);
    ui->pbAcceptAnnotation->setText(accepted ? tr("Accepted") : tr("Accept"));
    ui->pbRejectAnnotation->setText(rejected ? tr("Rejected") : tr("Reject"));
}

// --- reviewing ---

void CmdAnnotations::onAcceptAnnotation() {
    review(note::Accepted, tr("Accept this annotation?"),
           tr("Are you sure you want to accept this annotation?"));
}

void CmdAnnotations::onRejectAnnotation() {
    review(note::Rejected, tr("Reject this annotation?"),
           tr("Are you sure you want to reject this annotation?"));
}

// Shared path of accept and reject. The present status is not checked, so an accepted note can
// still be rejected and the other way round.
void CmdAnnotations::review(int status, const QString& question, const QString& informative) {
    const int row = ui->lwAnnotations->currentRow();
    note* n = wizard->note(row);
    // The click has already toggled the checkable button: after Cancel, or with no note, the buttons
    // show the note's status again.
    if (!n || !askConfirmation(question, informative)) {
        showReviewState(n);
        return;
    }
    n->setStatus(status, true);
    // The row text is built again because its mark depends on whether the note is still open.
    if (QListWidgetItem* item = ui->lwAnnotations->item(row)) item->setText(entryText(n));
    showReviewState(n);
    markModified();
    scene->update();
}

void CmdAnnotations::onRemoveAnnotation() {
    if (!askConfirmation(tr("Delete this annotation?"),
                         tr("Are you sure you want to delete this annotation?")))
        return;
    const int row = ui->lwAnnotations->currentRow();
    if (!wizard->note(row)) return;
    // Cleared before the removal, since onEditNote, reached through showFirstNote, would otherwise
    // switch off the highlight of a note that is gone.
    if (currentNote == wizard->note(row)) currentNote = nullptr;
    wizard->removeNote(row);
    QListWidgetItem* item = nullptr;
    {
        // Taking out the current row moves the selection and would emit a row change in the middle
        // of the removal; showFirstNote makes the selection afterwards.
        const QSignalBlocker blocker(ui->lwAnnotations);
        item = ui->lwAnnotations->takeItem(row);
    }
    markModified();
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete item;
    currentNote = nullptr;
    ui->pbExportAnnotations->setEnabled(wizard->noteCount() > 0);
    showFirstNote();
}

void CmdAnnotations::onEditNoteText() {
    note* n = wizard->note(ui->lwAnnotations->currentRow());
    if (!n) return;
    // The text goes straight into the note with no confirm step, which is why onEditNote blocks
    // the field's signals while filling it.
    n->setText(ui->teEditAnnotation->toPlainText());
    markModified();
}
