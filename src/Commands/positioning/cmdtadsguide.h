// The guide bands of a TAD guide: the user paints, with a spherical brush, the areas of the working arch on
// which the guide rests; when painting stops they become the side areas and their smoothed band bodies.
// Its page is pageTADSGuide (page 25) of the main window form. No workflow step makes this command yet:
// it is made and driven on its own.
//
//   createTadsGuide(window)   the command; the caller owns it
//   runCommand()              page 25, its connections, the brush over the working arch; painting off.
//                             The preview, export and support-arm buttons stay disabled: this command has
//                             no operations for them (onPreview only logs).
//   onSelectBands()           the checked "Edit bands definition" paints (the bands go), unchecked builds
//                             the bands (makeBands)
//   onPointPicked(p), onPointContinuoslyEnd()
//                             one brush point, the end of a stroke (the scene's continuous picking). The
//                             first point after bands were made removes them and the results.
//   makeBands()               from the painted faces (a face is painted when its three vertices are), less
//                             the areas already stored: "selection_guide_0" (barycentre x <= 0) and
//                             "selection_guide_1" (x > 0), hidden and stored, made once and then kept;
//                             "band_guide_<i>", smoothed and subdivided, blue, hidden, not stored, numbered
//                             over the sides that received areas. Nothing painted: nothing done.
//                             Returns isCompleted().
//   onCleanBands()            asks, then clears the painting and removes the bands and "guide"; the
//                             stored areas stay
//   previewCompleted(job)     shows a built guide preview as "guide_preview" (not stored), restores the
//                             visibility panel and ends the busy page; a record without a result keeps the
//                             previous preview and warns
//   isCompleted()             a "band_guide_<i>" exists
//   cleanResults()            the bands, the preview and "guide" out of the scene
//
// The slider gives the brush radius in tenths of a percent of a quarter of the arch's bounding-sphere
// radius. Questions go through Command::confirm. GUI thread only.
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
struct WorkerMakeFramework;

class CmdTADSGuide : public Command {
    Q_OBJECT

public:
    CmdTADSGuide(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                 MainWindow* mainWindow);
    ~CmdTADSGuide() override;

    static constexpr int kPageIndex = 25;

    bool makeBands();
    void removeBands();

    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // The completion of a guide preview job; it owns the record.
    void previewCompleted(std::unique_ptr<WorkerMakeFramework> job);

    // The working arch the brush paints on, looked up afresh (a new document replaces it); null when absent.
    Object3D* target() const;
    meshkernel::Mesh* targetMesh() const;
    // For the tests: the brush cursor, the brush's squared radius, the nearest vertex of the running
    // stroke (-1 between strokes), and whether bands were made since the last brush point.
    Marker3D* brushMarker() const;
    float brushRadius2() const { return brush.radius2(); }
    int lastBrushVertex() const { return brush.lastSeedVertex(); }
    bool areResultsShown() const { return resultsShown; }

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onCancel() override;
    void onPreview() override;
    void onSelectBands();
    void onCleanBands();
    void onPointPicked(meshkernel::point p);
    void onPointContinuoslyEnd();
    void onLocalRadiusChanged(int val);
    void onLocalRadiusEditing();
    void onLocalRadiusFinished();
    void onRadiusDefault();
    void onRadiusPref1();
    void onRadiusPref2();

private:
    // Painting on or off as the button says, with the page following.
    void setPainting(bool on);
    void applyRadius(int sliderValue);
    void setPresetRadius(int percent);
    void placeBrushOnViewAxis();
    void showPreviewVisibility();
    void removeElement(const QString& name);
    void markModified();
    void repaint();
    void connectPage();
    void disconnectPage();

    BrushSelection brush;
    BrushCursor cursor{QStringLiteral("guideBrush")};
    bool resultsShown = false;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createTadsGuide(MainWindow* mainWindow);
