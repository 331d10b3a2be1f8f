// The band areas of a framework: the user paints, with a spherical brush, the areas of the working arch
// that become the framework's bands and band extensions, turns them into scene elements and asks for the
// framework preview. Its page is pageSelection of the main window form.
//
// Kinds: bands (mode 0) and extensions (mode 1) are painted one at a time; -1 names the kind whose button
// is checked. The kind in edit is the vertex and face selection of the working arch's mesh; the other
// kind lives in its elements only.
//
// Elements per kind (bands / extensions): "selection_0"/"selection_2" (x <= 0) and "selection_1"/
// "selection_3" (x > 0), the painted patches, hidden and stored in the project; "band_0" "band_1" /
// "band_2" "band_3", their smoothed bodies numbered in that order over the sides that exist, not stored;
// the preview "frameWork_preview", not stored. In the digital-distalizer scheme the post-processing
// builds "DDBands" (stored) from the band selections alone.
//
// Life cycle: initWithPreselections() runs runCommand() once per start. A start shows the page, builds
// the band elements of a kind that has selection elements but no bands (an opened project), marks the
// stored area of the kind in edit on the arch and then either paints (no area yet) or shows the areas
// (redefine to paint again). Leaving builds the kind in edit when strokes were painted since it was last
// built, then drops the marks, the brush and the page connections.
//
// Undercuts: "Show undercuts" colours the working arch's undercuts on the pool (undercuts.h) and draws
// its vertex colours; switching off gives the scan's own colours back (or none, as it came), and so do
// leaving the step, cleaning the results and deleting the command, which uncheck the box.
//
// Questions go through Command::confirm; refusals of the preview job are shown as warnings.
//
// Files: cmdmanualselection.cpp (page, life cycle, parameters, clean and redefine),
// cmdmanualselection_brush.cpp (radius, brush strokes), cmdmanualselection_bands.cpp (band elements,
// kinds, the preview and post-processing jobs), cmdmanualselection_undercuts.cpp (the undercut colouring).
//
// GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "Commands/brushcursor.h"
#include "Commands/brushselection.h"
#include "Commands/command.h"
#include "MeshKernel/Color.h"
#include "MeshKernel/Vec.h"

class Marker3D;
struct WorkerMakeFramework;
struct WorkerUndercuts;

class CmdManualSelection : public Command {
    Q_OBJECT

public:
    CmdManualSelection(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                       MainWindow* mainWindow);
    ~CmdManualSelection() override;

    // The element names of a kind.
    QStringList bandNames(int mode) const;
    QStringList selectionNames(int mode) const;

    // Builds the elements of a kind from the face selection of the working arch; nothing when no face is
    // selected. Bands report definitionAdded() and mark the document modified; extensions do neither.
    // Returns true in the digital-distalizer scheme, else isCompleted().
    bool makeBands(int mode);
    // Marks on the working arch the stored area of the kind in edit; marks already set stay.
    void replaySelection();

    // Band elements exist (digital-distalizer scheme: "DDBands" does for isCompleted).
    bool isCompleted() override;
    // Band elements exist, or bands are being painted and some face is selected.
    bool isDefined() override;
    // Whether a stroke ended since the last question; asking clears it.
    bool isChanged() override;
    bool needsPostProcessing() override;
    // Digital-distalizer scheme: starts the "DDBands" job; false, with a warning, when it is refused.
    bool postProcessing() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // For the tests: the painting step (1) or not, the brush cursor, a job under way, the undercuts
    // coloured (or being computed).
    int uiStep() const { return step; }
    Marker3D* brushMarker() const;
    bool isJobRunning() const { return jobRunning; }
    bool undercutsShown() const { return scanColours.has_value(); }
    const BrushSelection& brush() const { return brushState; }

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
    void onBandsSelection();
    void onExtensionsSelection();
    void onPointPicked(meshkernel::point p);
    void onPointContinuoslyEnd();
    void onLocalRadiusChanged(int val);
    void onLocalRadiusEditing();
    void onLocalRadiusFinished();
    void onChangeExtOff(double val);
    void onChangeIntOff(double val);
    void onChangeExtOff_Extensions(double val);
    void onChangeIntOff_Extensions(double val);
    void onDisableUndercuts(bool mode);
    void onSavePrefs();
    void onResetPrefs();
    void onShowUndercuts(bool mode);
    void onRadiusDefault();
    void onRadiusPref1();
    void onRadiusPref2();

private:
    // The completions of the two jobs, on the GUI thread; they own the record.
    void previewCompleted(std::unique_ptr<WorkerMakeFramework> job);
    void postProcessCompleted(std::unique_ptr<WorkerMakeFramework> job);
    void undercutsCompleted(std::unique_ptr<WorkerUndercuts> job);
    // Gives the arch the colours it had before the colouring; nothing when none was shown.
    void switchOffUndercuts();
    // The box unchecked and the colouring switched off: a project saved afterwards keeps the scan's colours.
    void hideUndercuts();
    // Collects and launches a framework job; false, with the refusal shown, when none started.
    bool startFrameworkJob(bool bandsOnly);
    void endJob();

    // 0 bands, 1 extensions; -1 the kind whose button is checked.
    int kindOf(int mode) const;
    // The scene's arch named by the workflow, looked up afresh: a new document or a redefined model
    // replaces it.
    Object3D* workingArch() const;
    meshkernel::Mesh* workingMesh() const;
    bool workingArchHasSelection() const;
    // Steps 2 to 7 of makeBands: the elements of a kind from the current face selection.
    void buildElements(int kind);
    void replayKind(int kind);
    // Band elements for a kind that has selection elements but none (an opened project), quietly.
    void rebuildMissingBands();
    bool hasAnyElement(const QStringList& names) const;
    bool hasStoredArea() const;
    void clearArchSelection();
    void showKindInEdit();
    void switchKind(bool toBands);

    void enterPainting();
    void stopPainting();
    void finishArea();
    void placeBrushOnViewAxis();
    void hideBrushMarker();
    void applyRadius(int sliderValue);
    void setPresetRadius(int percent);
    void showWorkingArchOnly();
    void showPreviewVisibility();

    void removeElements(const QStringList& names);
    void removeElement(const QString& name);
    void setElementVisible(const QString& name, bool visible);
    void reportDefinitionChanged();
    void markModified();
    void repaint();
    void fillOffsets();
    void connectPage();
    void disconnectPage();

    BrushSelection brushState;
    BrushCursor cursor{QStringLiteral("bandsBrush")};
    bool selectionChanged = false;
    bool resetOnNextPick = false;
    bool bandsMode = true;
    bool hadSelection = false;
    // Strokes painted since the kind in edit was last built.
    bool unbuiltStrokes = false;
    bool jobRunning = false;
    // The running job is the undercut colouring, whose busy page ends with its completion.
    bool undercutsJobRunning = false;
    int step = 0;
    // While the undercuts are coloured (or being computed): the arch's own colours and its mesh.
    std::optional<std::vector<meshkernel::Color>> scanColours;
    const meshkernel::Mesh* colouredMesh = nullptr;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createManualSelection(MainWindow* mainWindow);
