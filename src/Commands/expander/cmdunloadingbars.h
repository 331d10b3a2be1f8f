// The unloading bars of the Wexa design: at most two swept bars on each arch, each first defined by two
// end points double-clicked on the arch in edit, then shaped in the swept-body editor (scCurve): section
// handles, sections inserted on the bar and removed with Shift on their point handle, segments added at
// either end, one corner radius for all sections, undo and redo of handle drags. Its page is
// pageUnloadingBars of the main window form.
//
// Elements (N the bar: 0 upper right, 1 upper left, 2 lower left, 3 lower right, builders/unloadingbar.h):
// the curve and the body "bar_N" (the editor's), the hidden definition "bar_def_N" (seven rows, its mesh's
// vertex list; the only record of the shape while no editor is open), the pick markers "Pick0" and "Pick1"
// while a bar is defined, and the internal models "upper_internal" and "lower_internal" (hidden).
//
// Internal models: moving on from the step post-processes it. The job (builders/workers/wexajob.h) unites
// each arch's refined model, closed with a base, with the arch's unloading area shells ("udisc",
// "ldisc") and its bar bodies; an arch with neither gets no model. Opening a bar in the editor (asked
// first once the models exist) or removing a bar deletes them. The step is completed while an internal
// model exists; it is defined while a bar or an area shell exists.
//
// Picks lock the workflow navigation until the second point, a switch of bar or arch, or leaving.
// Questions go through Command::confirm.
//
// Files: cmdunloadingbars.cpp (page, life cycle, arch and bar switches, view), cmdunloadingbars_editor.cpp
// (end-point picks, editor, removal, editing slots), cmdunloadingbars_models.cpp (the internal models).
// GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>
#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class Marker3D;
class scCurve;
struct WorkerMakeWexa;

class CmdUnloadingBars : public Command {
    Q_OBJECT

public:
    CmdUnloadingBars(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                     MainWindow* mainWindow);
    ~CmdUnloadingBars() override;

    bool isDefined() override;
    // An internal model exists.
    bool isCompleted() override;
    // Starts the internal-model job; true while it runs (its completion reports the step done).
    bool postProcessing() override;
    void initWithPreselections() override;
    // Closes the editor, ends a pending pick sequence and disconnects the page.
    void leaveCommand() override;
    // The internal models go; the bars stay.
    void cleanResults() override;

    // For the tests.
    int currentBarIndex() const { return currentBar; }
    int pickedCount() const { return pickCount; }
    scCurve* editor() const { return barEditor.get(); }
    bool isUpperArchActive() const { return upperArchActive; }
    bool isJobRunning() const { return jobRunning; }

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onCancel() override;
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onPickCurvePoint(meshkernel::point p, QString curvename);
    void onPickHandlerPoint(QString handler_name, Qt::KeyboardModifiers modifiers);
    void curveChanged();
    void onChangeArch(bool);
    void onChangeBar(bool);
    void onRemoveBar();
    void onAddSegment();
    void onChangeFilletRadius(double radius);
    void onUndoChange();
    void onRedoChange();
    void onUndoEnabled(bool mode);
    void onRedoEnabled(bool mode);

private:
    // The bar waiting for its end points is given up with its markers.
    void cancelPick() override;
    void setupArchView();
    void updateBarTitle();
    void editCurrentBar();
    // False, with a log line and no editor, for a definition that is not seven rows of three sections or
    // more.
    bool openBarEditor(const QString& editorName, meshkernel::Mesh* definition, const QString& curveName);
    void finishBarEdit();
    void removeInternalModels(bool fitView);
    bool hasInternalModels() const;

    // Object and point picking on for the end points of the bar in edit, with its prompt.
    void startDefinition();
    // Picking off, markers gone, pickCount 0; the navigation given back when the picks had locked it.
    void stopPicking();
    void releaseNavigation();
    void buildInitialBar();
    void removePickMarkers();
    void setArchGroupShown();
    void showEditTips();
    void markModified();
    void connectPage();
    void disconnectPage();

    void postProcessCompleted(std::unique_ptr<WorkerMakeWexa> record);

    bool upperArchActive = true;
    bool lowerArchActive = false;
    int firstBarIndex = 0;
    int currentBar = -1;
    Object3D* activeArchObject = nullptr;
    std::unique_ptr<scCurve> barEditor;
    float barHalfWidth;
    float barHalfHeight;
    // The end points of the bar in edit are being picked.
    bool defining = false;
    int pickCount = 0;
    Marker3D* startPickMarker = nullptr;
    Marker3D* endPickMarker = nullptr;
    bool jobRunning = false;
    QList<QMetaObject::Connection> editorConnections;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createUnloadingBars(MainWindow* mainWindow);
