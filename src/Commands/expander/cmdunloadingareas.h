// The unloading areas of a Wexa appliance: the user paints, with the spherical brush of the band areas,
// four areas on the refined arch models (a principal and a secondary one per arch), one at a time, each
// with its own thickness, and previews their shells. Its page is pageUnloadingArea of the main window form.
//
// Areas: 0 upper principal, 1 upper secondary, 2 lower principal, 3 lower secondary; the arch buttons and
// the area buttons choose the area in edit. The area in edit is the vertex and face selection of its
// refined model ("upper_refined" or "lower_refined"); the others live in their elements only.
//
// Elements (unloadingshell.h for the names): "selection_<n>_<t>", the painted faces of area n, hidden and
// stored; "band_<n>_<t>", its smoothed body, not stored, shown only as the other area of the arch in edit;
// "udisc" and "ldisc", the preview shells of the upper and lower arch, stored. A secondary area never
// covers the principal area of its arch. Any change to an area drops the preview of its arch.
//
// Life cycle: initWithPreselections() runs runCommand() once per start, which shows the page and enters
// the current area: a built area shows its marks (redefine to paint again), any other is painted.
// Leaving an area, the arch or the command builds the area in edit when it holds painted faces and has no
// elements. The preview runs on the pool (unloadingpreview.h) behind the busy page; postProcessing() runs
// it so that the workflow moves on once both arches with areas have their shells.
//
// Questions go through Command::confirm. Files: cmdunloadingareas.cpp (page, life cycle, view, clean and
// redefine), cmdunloadingareas_brush.cpp (radius, strokes), cmdunloadingareas_areas.cpp (elements,
// arches and areas, the preview). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>

#include "Commands/brushcursor.h"
#include "Commands/brushselection.h"
#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class Marker3D;
struct WorkerMakeWexa;

class CmdUnloadingAreas : public Command {
    Q_OBJECT

public:
    CmdUnloadingAreas(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                      MainWindow* mainWindow);
    ~CmdUnloadingAreas() override;

    // Builds the elements of the area in edit from the face selection of its refined model; nothing when
    // no face is selected. Returns isCompleted() (isDefined() without a refined model).
    bool makeBand();
    // Marks the stored area in edit on its refined model and sets the thickness box to its thickness.
    void replaySelection();

    // Some area has its elements and each arch with an area has its preview shell.
    bool isCompleted() override;
    // Some area has its elements, or the area in edit holds painted faces.
    bool isDefined() override;
    // Whether a stroke ended since the last question; asking clears it.
    bool isChanged() override;
    bool needsPostProcessing() override;
    // Builds the preview; its completion reports completedPostProcessing(). False when none started.
    bool postProcessing() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // For the tests.
    int area() const { return currentArea; }
    int uiStep() const { return step; }
    bool isJobRunning() const { return jobRunning; }
    Marker3D* brushMarker() const;
    // The refined model of the arch in edit, looked up afresh; null when the scene lacks it.
    Object3D* workingModel() const;

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onCancel() override;
    void onPreview() override;
    void processCompleted() override;
    void onCleanSelection();
    void setUIforStep(int uiStepNumber);
    void onRedefine();
    void onChangeArch(bool);
    void onChangeArea(bool);
    void onPointPicked(meshkernel::point p);
    void onPointContinuoslyEnd();
    void onLocalRadiusChanged(int val);
    void onLocalRadiusEditing();
    void onLocalRadiusFinished();
    void onChangeExtOff(double);
    void onRadiusDefault();
    void onRadiusPref1();
    void onRadiusPref2();

private:
    void previewCompleted(std::unique_ptr<WorkerMakeWexa> job);
    bool startPreview();

    meshkernel::Mesh* workingMesh() const;
    QString archPreviewName() const;
    // The first element whose name holds prefix + area; null when none.
    Object3D* areaElement(const char* prefix, int area) const;
    bool hasAreaElements() const;
    void removeAreaObjects();
    void removeArchPreview();
    void updateBandVisibility();
    void setupArchView(bool setView, bool hideBars);
    void finishArea();
    void enterArea();
    void startPainting();
    void clearModelSelection();
    // Marks (mark) or clears the refined-model vertex nearest to each vertex of the element, then the
    // face pass and the redraw of the selection.
    void markFromElement(const Object3D& element, bool mark);

    void hideBrushMarker();
    void placeBrushOnViewAxis();
    void applyRadius(int sliderValue);
    void setPresetRadius(int percent);

    void removeElement(const QString& name);
    void markModified();
    void repaint();
    void connectPage();
    void disconnectPage();

    int principalArea = 0;
    bool lowerArchActive = false;
    bool upperArchActive = true;
    int currentArea = 0;
    bool selectionChanged = false;
    bool resetOnNextPick = false;
    bool postProcessPending = false;
    bool jobRunning = false;
    int step = 0;
    BrushSelection brushState;
    BrushCursor cursor{QStringLiteral("unloadingBrush")};
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createUnloadingAreas(MainWindow* mainWindow);
