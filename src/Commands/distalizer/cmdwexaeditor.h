// The Wexa editor step: between the internal shapes "upper_internal" and "lower_internal" the user draws
// two closed limit curves (scCurveOnMesh), from which the side surface "wexa_side" is built once
// (scWexaEditor); the surface can then be edited through its handles; moving on makes the final model
// "wexa" (yellow) on the application pool, and the internal shapes can be exported. Its page is
// pageWexaEditor2 (18); page 17 is not used.
//
// Elements (S = surfaceName = "wexa_side"): the curves S + "_cu", S + "_cl"; their stored definitions
// S + "_cu_def", S + "_cl_def" (hidden point meshes: the points, then one flag entry per point); the
// surface S and its control net S + "_def"; the final model "wexa".
//
//   onDefineCurveUpper/Lower  open their curve, close it when it is the open one, or switch curves; a
//                             closed curve is stored only when changed (then the results are cleaned)
//   updateSideSurface         builds S once both curves exist and are closed and S does not; a refusal
//                             of the surface editor is shown on the scene
//   onRedefineWexa            opens or closes the surface editor; a closed editor that changed the surface
//                             removes "wexa"; a refusal is shown and the button unchecked
//   postProcessing            the final-model job (builders/workers/wexajob.h) behind the busy page while
//                             the scene is held; due while S exists and "wexa" does not
//   onExportUnloadedModels    the internal shapes, named by exportPartName ("_upper", "_lower"); the
//                             files not written are named in a warning
//
// Leaving closes an open curve or surface editor as their buttons do. GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "Commands/command.h"

class scCurveOnMesh;
class scWexaEditor;
struct WorkerMakeWexa;

class CmdWexaEditor : public Command {
    Q_OBJECT

public:
    CmdWexaEditor(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                  MainWindow* mainWindow);
    ~CmdWexaEditor() override;

    bool isDefined() override;
    // The final model exists.
    bool isCompleted() override;
    bool needsPostProcessing() override;
    // Starts the final-model job; true while it runs.
    bool postProcessing() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    // The final model goes; curves and surface stay.
    void cleanResults() override;

    // For the tests.
    static const QString surfaceName;
    scCurveOnMesh* curveEditor() const { return limitCurveEditor.get(); }
    scWexaEditor* templateEditor() const { return surfaceEditor.get(); }
    bool isDefiningUpper() const { return definingUpper; }
    int editStage() const { return stage; }
    bool isJobRunning() const { return jobRunning; }
    const QStringList& lastExportFailures() const { return exportFailures; }
    // The job's completion on the GUI thread (the launcher passes the record).
    void postProcessCompleted(std::unique_ptr<WorkerMakeWexa> record);

public slots:
    void runCommand() override;
    void onApply() override;
    void onCancel() override;
    void onRedefineWexa();
    bool onApplyPostProcess();
    void onExportUnloadedModels();
    void onDefineCurveUpper();
    void onDefineCurveLower();
    void onToggleCurveTools(int n);
    void updateSideSurface();
    void updateUndoBotton(bool mode);
    void updateRedoBotton(bool mode);

private:
    void setEditStage(int stage);
    void startCurveDefinition(bool upper);
    void finishCurveDefinition();
    void startTemplateEditing();
    void finishTemplateEditing();
    void onDefineCurve(bool upper);
    void markModified();
    void disconnectAll(QList<QMetaObject::Connection>& connections);

    std::unique_ptr<scCurveOnMesh> limitCurveEditor;
    std::unique_ptr<scWexaEditor> surfaceEditor;
    bool definingUpper = true;
    int stage = 0;
    bool jobRunning = false;
    QStringList exportFailures;
    QList<QMetaObject::Connection> curveConnections;
    QList<QMetaObject::Connection> surfaceConnections;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createWexaEditor(MainWindow* mainWindow);
