// The first step of the design workflow: the project start page (pageWizardStart) and the workflow list
// (pageWorkFlow of the work area). There the user defines and redefines the upper arch, lower arch and
// face models from mesh files, opens a defined model in the model editor, chooses one of thirty
// workflows (the Wizard's scheme), the TAD alignment of the TAD-supported workflows and the working arch
// of the workflows that exist for either arch, and opens the chosen product's page.
//
// Workflow tiles: the thirty tile buttons stand in workflowGroup (exclusive) under the ids 0 to 29 from
// construction on. A choice asks what its product needs (the grey-key confirmation for ids 0, 1 and 7,
// the Mini Quillon configuration for id 24; shown even when the workflow stays), does nothing when the
// choice counts as unchanged, and asks "Change modeling workflow?" before it clears a design in progress
// (clearWorkflowElements). A rejected dialog or a cancelled question keeps the document and the scheme,
// and the tiles show the current workflow again: no workflow means no checked tile.
//
// Models: a definition asks for a file and reads it on the application pool (workerDataDef); the main
// window is busy meanwhile. Redefining asks first, but the old model leaves the scene only when the new
// mesh has arrived: a cancelled file dialog or an unreadable file keeps it. The models are the scene
// elements "upperArch", "lowerArch" and "face"; an element of that name that the command did not define
// (an opened project's) is replaced the same way.
//
// The Wizard makes one, with the review step, and keeps it as its "Workflow" step: entering the step shows
// the start page, leaving it brings the 3-D view back over the workflow list. GUI thread only; the
// destructor waits for the loads still running and frees what they return.
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <functional>

#include "Commands/command.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QToolButton;
class QUrl;
struct WorkerDataDef;

class CmdWizardChoice : public Command {
    Q_OBJECT

public:
    CmdWizardChoice(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                    MainWindow* mainWindow);
    ~CmdWizardChoice() override;

    // The model file dialog: caption, starting place, filter; the chosen path or empty. By default the
    // application's file dialog.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& place, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }

    // The element defined for kind 0 (upper arch), 1 (lower arch) or 2 (face); null when none is, or
    // when the scene no longer holds it.
    Object3D* model(int kind) const;
    QButtonGroup* workflowButtons() const { return workflowGroup; }
    bool isLoading() const { return pendingLoads > 0; }

    // A workflow is chosen and the models it rests on are defined (the face for the face mask, else the
    // working arch).
    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;

    // Removes every element of the design; the models stay, except that a saved working arch
    // ("upperArch_orig", "lowerArch_orig") replaces the working arch. Asks nothing.
    void clearWorkflowElements();

public slots:
    void runCommand() override;

protected slots:
    void processCompleted() override;

public slots:
    void onDefineUpperArch() { defineModel(0); }
    void onDefineLowerArch() { defineModel(1); }
    void onDefineFace() { defineModel(2); }
    void onEditUpperArch();
    void onEditLowerArch();
    void onEditFace();
    void onChangeWizard(int buttonid);
    void onChangeTADSWizard(bool);
    void onChangeDISTAWizard(bool);
    // 0 the upper-arch variant of the workflow, anything else the lower-arch one.
    void onChangeActiveArch(int buttonid);
    void onWorkflowSelection();
    void onWorkflowInfoProduct();
    void onWorkflowInfoKey();

private:
    void defineModel(int kind);
    void importModel(int type);
    void refreshWorkflowInfo();
    void refreshWorkingArch();
    void refreshModelRows();
    // Every tile checked exactly when the current scheme belongs to it, signals blocked.
    void restoreWorkflowButtons();
    // The group's boxes from the current scheme's alignment, signals blocked.
    void restoreAlignmentBoxes(const QList<QCheckBox*>& boxes);
    // The alignment toggles of both groups; distalizer chooses the group.
    void changeAlignment(bool distalizer);
    bool hasDesign();
    void openPage(const QUrl& page);
    void removeElement(Object3D* element);
    QToolButton* editButton(int kind) const;

    int pendingLoads = 0;
    QButtonGroup* workflowGroup = nullptr;
    QButtonGroup* archGroup = nullptr;

    QList<QToolButton*> tiles;  // by id
    QList<QCheckBox*> tadBoxes;
    QList<QCheckBox*> distalizerBoxes;
    FileChooser fileChooser;
    // Every load still running, so the destructor can wait for it.
    QList<QFutureWatcher<WorkerDataDef*>*> watchers;
};
