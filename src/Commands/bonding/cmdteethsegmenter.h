// CmdTeethSegmentation: turns the scanned arches into teeth. On page 16 the user chooses teeth, runs a
// sequence that asks for a buccal and a lingual point per tooth and places the tooth template there,
// opens a segmented tooth in the tooth editor to move its crown with its axis or its margin line, removes
// segmented teeth and marks teeth as used. Each tooth lives in the scene as "tooth_N" (crown, its mesh
// frame the tooth's working frame), "marginLine_N", "az_N" and the flags "toothUsed_N" and
// "bracketUsed_N"; the bracket tools find them by these names.
//
// Construction: createTeethSegmentation (below) gives the command its template library over the arch
// models and their KD-trees, which must outlive the command's use of them. runCommand shows the page and
// makes its connections.
//
// Files: cmdteethsegmenter.cpp (construction, page, tooth choice, removal, usage, visibility),
// cmdteethsegmenter_sequence.cpp (the point-picking sequence and the identification),
// cmdteethsegmenter_editor.cpp (the tooth editor: axis and margin line).
//
// GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"
#include "catalogue/toothtemplates.h"

class QAbstractButton;
class QPushButton;
class QToolButton;

// The record of a bracket job whose completion the command takes; the command reads nothing from it.
struct WorkerBrackets {};

class CmdTeethSegmentation : public Command {
    Q_OBJECT

public:
    CmdTeethSegmentation(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                         MainWindow* mainWindow);
    ~CmdTeethSegmentation() override;

    // The prompt for a tooth with `picked` points already given.
    static QString pickPrompt(const QString& tooth, int picked);
    // Deletes the tooth's crown, margin line, axis, bracket, jig, cut and flags, without repainting.
    static void removeToothElements(CustomOpenGLScene* scene, const QString& tooth);

    // The workflow step: entering it shows the page; leaving it ends a running sequence or edit and drops
    // the page's connections.
    void initWithPreselections() override;
    void leaveCommand() override;
    // The workflow goes on once a tooth is segmented (crown and margin line): the steps after this one
    // work on the teeth there are, and say which they miss.
    bool isDefined() override;
    bool isCompleted() override;

    // What the factory sets up.
    void setTemplates(std::unique_ptr<ToothTemplateLibrary> library) { templates = std::move(library); }
    // Points the library at the arches the scene holds now, the scene's "upperArch" and "lowerArch" with
    // their KD-trees (built here on first use). Called before each placement and recut: the step is made
    // with the workflow, before the arches are defined or as a project opens, and a redefinition replaces
    // them.
    void bindTemplatesToArches();
    void setSelectionMode(int mode) { selectionMode = mode; }
    int getSelectionMode() const { return selectionMode; }
    // Fills the four lists from the page, in the page's tooth order.
    void collectButtons();

    bool isSequenceRunning() const { return currentTooth >= 0; }
    QString sequenceTooth() const;
    int pickedPointCount() const { return pickedPoints; }
    const QStringList& queue() const { return toothQueue; }
    QString editedTooth() const { return editToothId; }

private slots:
    void runCommand() override;
    void onApply() override;
    void postProcessCompleted();
    void onChangeArch();
    void onEditTooth(bool mode);
    void onCloseEdit();
    void onSelectTooth(bool mode);
    void onRemoveTooth(bool mode);
    void onUseTooth(bool mode);
    void onSegmentation(bool mode);
    void onSkipTooth();
    void onPrevTooth();
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void updateMarginLinePos(QString hid, meshkernel::point p);
    void onEditWCS(bool mode);
    void onEditMarginLine(bool mode);
    void updateSegmentedTeethExt(bool upper, bool teeth, bool marginline, bool brackets, bool jigs,
                                 bool axis);
    void updateSegmentedTeeth(bool upper, bool lower);
    void updateSegmentationView(bool on_sequence);
    void toggleSegmentedTooth(QString tooth_id, bool show_mesh, bool show_marginline, bool show_axis,
                              bool rebuild_axis = false);

private:
    // The sequence stops as its button does, the teeth segmented so far staying; the tooth editor closes
    // as its close button does.
    void cancelPick() override;
    // Opens the editor on the tooth (mode true) or closes it.
    void editTooth(const QString& tooth, bool mode);
    bool isSelectionValid() const;
    bool hasPendingTooth() const;
    void applyStartButtonRule();
    bool identifyTooth();
    void removeToothPoints();
    void showSequenceArch(bool upper);
    // definitionChanged() and the document marked modified.
    void changed();
    void markModified();
    void repaint();
    // The tooth number at the end of the sender's name and its index in the list; -1 when not in it.
    int senderIndex(const QList<QAbstractButton*>& list, QString* tooth) const;
    int indexOfTooth(const QString& tooth) const;
    // The arch groups of the visibility panel for one arch shown, or for the present arches.
    void showArchGroups(bool upper);
    void showPresentArchGroups();
    void prompt();
    // The sequence past its end: stopped, with the start button unchecked.
    void endSequence();
    void addFlag(const QString& name);
    void rebuildAxis(const QString& tooth, Object3D* crown, bool hidden);
    void disconnectPage();

    QList<QAbstractButton*> removeButtons;
    QList<QAbstractButton*> selectButtons;
    QList<QAbstractButton*> useButtons;
    QList<QAbstractButton*> editButtons;
    int selectionMode = 0;
    int currentTooth = -1;
    int pickedPoints = 0;
    QStringList toothQueue;
    QList<QAbstractButton*> queueButtons;
    bool hasUpperArch = false;
    bool hasLowerArch = false;
    QString editToothId;
    bool marginLineModified = false;
    std::unique_ptr<ToothTemplateLibrary> templates;

    QList<QMetaObject::Connection> pageConnections;
    QMetaObject::Connection pickConnection;
    QMetaObject::Connection editConnection;
};

// The command over the scene's "upperArch" and "lowerArch": the template library on their meshes and
// KD-trees, the page's button lists with the upper arch first, selection mode 0. The caller owns it.
CmdTeethSegmentation* createTeethSegmentation(MainWindow* mainWindow);
