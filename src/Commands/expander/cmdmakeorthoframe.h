// The framework step: the whole design gathered into one build record, built on the pool by the scheme's
// builder, and shown with its supports; the build options that discard and rebuild it; the export of the
// framework, with the arch models when asked, as mesh files or as a case file. Its page is
// pageOrthoFramework of the main window form; the tool tabs below the page's controls are built here.
//
// Elements: "frameWork" and "supports", the built framework and its supports body (replaced by every
// build); "frameWork_refined", the sculpted framework, which the result view and the export prefer;
// "use_retention", the hidden persistent marker whose presence means retentions on, its position carrying
// (diameter, height, 0); "label_" + text, the framework label (frameworklabel.h); "name_" + text, the
// hidden persistent marker of the model label; "analog_0" .. "analog_5", the TAD analogs shown while the
// arch models are to be exported, never stored.
//
// A rebuild drops the sculpt: it asks first when one exists, and a refusal builds nothing. Questions go
// through Command::confirm, the case dialog through the case answerer when one is set.
//
// Tubes ("Tavro tubes" tab): "tube_left" and "tube_right", catalogue tubes set by one pick on the
// vestibular side of the built framework and moved with handles; the framework mesh stays as it is, the
// export cuts their seats when the tubes are on. A second press of the pick button cancels the pick.
//
// Stand-in until local changes land: "Sculpture" starts the window's local changes.
//
// Files: cmdmakeorthoframe.cpp (page, options, views), cmdmakeorthoframe_build.cpp (the build request and
// its completion), cmdmakeorthoframe_export.cpp (the export), cmdmakeorthoframe_label.cpp (label, model
// label, analogs), cmdmakeorthoframe_tubes.cpp (the tubes). GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <atomic>
#include <memory>

#include "Commands/command.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "dialogs/productdialogs.h"

class Marker3D;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QWidget;
class ObjectTransformer;
struct WorkerExporter;
template <typename T>
class QFutureWatcher;

class CmdMakeOrthoFrame : public Command {
    Q_OBJECT

public:
    CmdMakeOrthoFrame(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                      MainWindow* mainWindow);
    ~CmdMakeOrthoFrame() override;

    // "frameWork" exists.
    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    // Removes "frameWork", "frameWork_refined" and "supports"; a build under way is stopped and its
    // result, however late, dropped.
    void cleanResults() override;

    // Starts one build behind the busy page; nothing starts when a sculpt exists and the user keeps it,
    // or when the design lacks an element the build needs (the warning names it).
    void makeFramework();
    // The build's completion on the GUI thread: the busy page ends; the result replaces "frameWork" and
    // "supports", or, null, leaves the scene as it was and shows the record's reason.
    void buildCompleted(std::unique_ptr<WorkerMakeFramework> job);
    // Removes the built objects, shows the TAD rings and the construction view.
    void discardFramework();
    // Shows the framework (the sculpt before the plain one) when built, else the parts it is built from.
    void showResultView();
    // Each of "Sculpture", "ModelLabel", "Analogs" enabled when it is `name`, or when not exclusive.
    void setToolTabsEnabled(const QString& name, bool exclusive);
    // 0 mesh files, 1 case file; any other value does nothing.
    void exportImplementation(int exp_scheme = 0);
    // While a tube position is picked: the page's build controls, the tube edit and remove buttons, the
    // step bar, the navigation and the menu bar locked; false gives them back.
    void lockForTubePicking(bool locked);
    // Escape or Cancel: a tube's pick ends as its button's second click ends it, a tube's move as its
    // button does, keeping the place reached.
    void cancelPick() override;

    // The page's states that the build reads.
    FrameworkPageState pageState() const;
    void setCaseAnswerer(PellamAnswerer answer) { caseAnswerer = std::move(answer); }

    // For the tests.
    bool isJobRunning() const { return jobRunning || exportWatcher; }
    QTabWidget* tools() const { return toolTabs; }
    QCheckBox* retentions() const { return retentionsCheck; }
    QDoubleSpinBox* retentionDiameter() const { return retentionDiameterSpin; }
    QDoubleSpinBox* retentionHeight() const { return retentionHeightSpin; }
    QDoubleSpinBox* analogOffset() const { return analogOffsetSpin; }
    QDoubleSpinBox* holesCompensation() const { return holesCompensationSpin; }
    QCheckBox* tubes() const { return tubesCheck; }
    QPushButton* pickTube() const { return pickTubeButton; }
    QPushButton* removeTubes() const { return removeTubesButton; }
    QPushButton* editLeftTube() const { return editLeftTubeButton; }
    QPushButton* editRightTube() const { return editRightTubeButton; }
    ObjectTransformer* tubeMover() const { return tubeTransformer.get(); }
    // The text of the last export's report; empty before one.
    QString lastExportReport() const { return exportReport; }
    QLineEdit* label() const { return labelEdit; }
    QPushButton* removeLabel() const { return removeLabelButton; }
    QLineEdit* modelLabel() const { return modelLabelEdit; }
    QPushButton* removeModelLabel() const { return removeModelLabelButton; }

    // --- label, model label, analogs ---
    // Every object whose name contains "label" out, repainting when there was one.
    void removeLabels();
    // The label of the text (the warning sign added while the checks are disabled) replaces the old one.
    void buildLabel(const QString& text);
    // Creates, renames or (empty text) removes the model-label marker.
    void setModelLabel(const QString& text);
    // The six analogs out; with show, one at each screw there is.
    void updateAnalogs(bool show);

public slots:
    void runCommand() override;

private slots:
    void onChangeRing();
    void onEnableCommonTadsDirection();
    void onToggleExportCompacted(bool state);
    void onToggleRetentions(bool mode);
    void onRetentionChangeValue(double);
    void onHolesCompensationChanged(double value);
    void onFrameToolsChanged(int idx);
    void onRefineFrameWork();
    void onExportFramework();
    void onExportPellam3DK();
    void onToggleExportArches(bool state);
    void onToggleExportArchesSupports(bool state);
    // The texts are read from their edits; one holding "_" is refused.
    void onLabelChanges(const QString&);
    void onRemoveLabel(bool);
    void onModelLabelChanges(const QString&);
    void onRemoveModelLabel(bool);
    void onToggleTubes(bool mode);
    void onPickTubePosition();
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onEditTube(bool mode);
    void onRemoveTubes();

private:
    void buildToolTabs();
    void connectPage();
    void disconnectPage();
    void showRingType();
    // The overview's model and preactivation.
    void showModel();
    // The overview's sizes: the ones a build made with, else the workflow's.
    void showParameters(const WorkerMakeFramework* built = nullptr);
    // The result-view panel state, shared with the export's completion.
    void showResultPanel();
    void exportCompleted();
    void endExport();
    bool hasFramework() const;
    void removeObject(const QString& name);
    void markModified();
    void updateRetentionMarker();
    // The "use_retention" marker's values into the retention controls.
    void restoreRetentions();
    void connectLabelTabs();
    // The label and model-label edits from the scene.
    void restoreLabels();
    Marker3D* modelLabelMarker() const;
    // A text holding "_" goes back to the accepted one, with a scene message: true.
    bool refuseUnderscore(QLineEdit* edit, const QString& accepted);
    // Tubes.
    QList<QMetaObject::Connection> connectTubeControls();
    // The tube controls from the tubes in the scene: on when there is one.
    void showTubeControls();
    // The moved tube's geometry committed and the handles gone.
    void endTubeMove();
    // A pending pick is cancelled and a move ended, with the page given back (leaving, export, sculpt).
    void stopTubeActions();

    // The page owns the tabs; the window may take the page down before the command goes.
    QPointer<QTabWidget> toolTabs;
    QMap<QString, int> toolTabIndex;
    int labelTabIndex = -1;
    int modelLabelTabIndex = -1;
    QLineEdit* labelEdit = nullptr;
    QPushButton* removeLabelButton = nullptr;
    QLineEdit* modelLabelEdit = nullptr;
    QPushButton* removeModelLabelButton = nullptr;
    QString acceptedLabel;
    QString acceptedModelLabel;
    QCheckBox* tubesCheck = nullptr;
    QPushButton* pickTubeButton = nullptr;
    QPushButton* removeTubesButton = nullptr;
    QPushButton* editLeftTubeButton = nullptr;
    QPushButton* editRightTubeButton = nullptr;
    QPushButton* sculptButton = nullptr;
    QDoubleSpinBox* analogOffsetSpin = nullptr;
    QCheckBox* retentionsCheck = nullptr;
    QDoubleSpinBox* retentionDiameterSpin = nullptr;
    QDoubleSpinBox* retentionHeightSpin = nullptr;
    QWidget* retentionWidget = nullptr;
    QDoubleSpinBox* holesCompensationSpin = nullptr;
    QWidget* holesCompensationRow = nullptr;
    std::unique_ptr<ObjectTransformer> tubeTransformer;
    bool tubePickingClosed = true;
    bool tubeMoveLocked = false;

    bool jobRunning = false;
    // The running build's stop flag, valid until its completion; the build was cleaned away meanwhile.
    std::atomic<bool>* buildStop = nullptr;
    bool buildCancelled = false;
    QFutureWatcher<WorkerExporter*>* exportWatcher = nullptr;
    bool exportingCaseFile = false;
    PellamAnswerer caseAnswerer;
    QString exportReport;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createMakeOrthoFrame(MainWindow* mainWindow);
