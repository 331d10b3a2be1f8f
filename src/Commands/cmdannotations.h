// The review step: arranges the scene for reviewing a project by its workflow scheme (which groups are
// shown and how transparent, which rows the visibility panel offers, the view, the cross sections of
// segmented teeth and the brackets of indirect bonding) and runs the annotation page, where the reviewer
// lists, adds, accepts, rejects and deletes the project's notes and exports or imports them as an
// annotation file.
//
// The Wizard owns the notes and this command; the command owns only a note being added until it is
// confirmed. The page is live between startEditing and endEditing: the connections made at the start are
// the only ones, and every change to the notes emits definitionChanged() and marks the document modified.
// Note texts are plain text on the page and in the files.
//
// cmdannotations.cpp: class, review start, page wiring and edit mode; cmdannotations_edit.cpp: adding,
// selecting and reviewing notes; cmdannotations_file.cpp: the annotation file.
//
// GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class note;

class CmdAnnotations : public Command {
    Q_OBJECT

public:
    CmdAnnotations(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                   MainWindow* mainWindow);
    ~CmdAnnotations() override;

    bool isCompleted() override { return true; }
    bool isDefined() override { return true; }
    // The review start; a second call while started only writes a trace line.
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override {}

    // The visibility panel's annotation editing switched on or off (through the main window).
    void setEditMode(bool on);

    // The annotation file without the dialogs. Export: the document counts as saved only once the file
    // is written; a failure is reported and leaves any earlier file as it was. Import: a file that cannot
    // be read whole is refused with a message and the notes stay; a sound file replaces them all (an
    // empty one after a question). True when written or replaced.
    bool exportNotes(const QString& path);
    bool importNotes(const QString& path);

    // The list text of a note: "? " or "⚠ " before the title of an open question or warning.
    static QString entryText(const note* n);

private slots:
    void onApply() override;
    void onAddQuestion();
    void onAddWarning();
    void onConfirmNewAnnotation();
    void onCancelNewAnnotation();
    void onAddNoteEdited();
    void onAddNoteEdited(QString text);
    void onAcceptAnnotation();
    void onRejectAnnotation();
    void onRemoveAnnotation();
    void onEditNoteText();
    void onEditNote(int id);
    void onSaveNotes();
    void onLoadNotes();
    void onEnableViewerUI(bool mode);
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onBack();
    void onBondingEdit();

private:
    // Review start, by scheme.
    void arrangeWexa();
    void arrangeBonding();
    void arrangeDistalizer();
    void arrangeDefault();
    void arrangeBondingParts();

    void startEditing();
    void endEditing();
    void dropConnections();
    void fillList();
    void beginNewNote(int type);
    // Takes the pending note out of the scene and deletes it; false when there was none.
    bool dropNewNote();
    void discardNewNote();
    // Add buttons, list and import enabled, export while there are notes.
    void enableListControls();
    // The empty page without rows, otherwise the edit page with row 0 shown.
    void showFirstNote();
    // Makes the row current without a second pass through onEditNote and shows its note.
    void selectRow(int row);
    void showReviewState(const note* n);
    void review(int status, const QString& question, const QString& informative);
    void markModified();

    note* currentNote = nullptr;
    note* newNote = nullptr;
    bool pointPicked = false;

    QList<QMetaObject::Connection> pageConnections;
};
