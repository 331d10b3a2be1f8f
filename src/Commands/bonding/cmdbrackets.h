// CmdBrackets: the indirect-bonding command. On the segmented teeth of both arches it keeps one bracket,
// jig and cut model per tooth ("bracket_N", "jig_N", "cut_N") and lets the user choose which teeth carry a
// bracket ("bracketUsed_N"), which teeth enter the position analysis ("toothUsed_N"), each arch's height
// chart A..E ("upperTable" / "lowerTable", bracketmarkers.h) and the bracket system. Everything else it
// decides lives in the scene, so saving the project keeps it; the system lasts until the document is
// cleared.
//
// The main window creates one instance and keeps it. It runs as a workflow step (the Command step
// operations) or in direct mode from the annotation review (startDirectBrackets), which adds the save and
// back buttons. Its page is page 16 of the form; the positions table over the 3-D view (BondingForm)
// shows the chosen charts.
//
// Files: cmdbrackets.cpp (construction, step operations, direct mode), cmdbrackets_page.cpp (the page's
// lists, build, connections and take-down), cmdbrackets_usage.cpp (usage, analysis, chart and system
// slots with their rebuilds), cmdbrackets_editing.cpp (the bracket editor of one tooth and the arch-wide
// height adjustment after it). The tray export only logs.
//
// GUI thread only.
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Mesh.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class scBracketEditor;

struct WorkerExporter;

class CmdBrackets : public Command {
    Q_OBJECT

public:
    CmdBrackets(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                MainWindow* mainWindow);
    ~CmdBrackets() override;

    bool isCompleted() override;
    bool isDefined() override;
    bool postProcessing() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // Opens the page from the annotation review, with the save and back buttons.
    void startDirectBrackets();
    // The document is about to be cleared: an open page lets go of its widgets and scene elements, and
    // the bracket system goes back to the first, so a new or opened document starts there. In direct
    // mode the command is not the workflow's current step, so leaving the step never reaches it.
    void closeForDocumentReset();

    bool isPageOpen() const { return started; }
    bool isDirectMode() const { return directMode; }
    // The system of every placement, the editor and the post-processing, kept with the project; the
    // page's buttons show it.
    bool isFirstSystem() const;
    // True from the start of the tray export until its completion has written the files.
    bool isExportingTray() const { return trayWatcher != nullptr; }
    // The open bracket editor, null when none.
    scBracketEditor* bracketEditor() const { return editor.get(); }

protected slots:
    void runCommand() override;
    void onApply() override;

private slots:
    void onToggleBracket(bool mode);
    void onUseToothForAnalysis(bool mode);
    void onEditBracket(bool mode);
    void onUndoMovements();
    void onResetBracket();
    void onCloseEditor();
    void onToggleAdaptToTooth(bool mode);
    void onToggleBracketDistances(bool mode);
    void onMoveBracket();
    void onBracketChanged(float h, float delta);
    void onChangeBracketsHeight();
    void onToggleUpperScheme(bool mode);
    void onToggleLowerScheme(bool mode);
    void onChangeArch();
    void onChangeBracketSystem(bool mode);
    void onExportBracketTray();
    void exportBracketTrayCompleted();
    void onDirectSave();
    void onDirectBack();

private:
    // One placement's outputs, in the placer's order.
    // A placed tooth's parts until the scene takes them.
    struct PlacedTooth {
        QString tooth;
        std::unique_ptr<meshkernel::Mesh> bracket, jig, cut;
        bool collides = false;
    };
    struct Placement {
        std::vector<PlacedTooth> teeth;
        QStringList skipped;
    };
    enum class JigOpacity { FromGroup, FromOldJig };

    void buildBracketPage();
    void closeBracketPage();
    void refreshHeightTable(bool upper);
    void markModified();
    // The sender's tooth id and its index in the list; -1 when the sender is not one of the list.
    int senderIndex(const std::vector<QAbstractButton*>& list, QString* tooth) const;
    void onToggleScheme(bool upper);
    // Places the arch with the chart into placement (nothing for chart -1).
    void place(bool upper, int chart, Placement& placement) const;
    // Replaces the placed teeth's bracket, jig and cut models by the placement's meshes.
    void rebuildPlaced(Placement& placement, JigOpacity opacity, bool jigFollowsUsage);
    void reportSkipped(const QStringList& skipped);
    void uncheckTabsAndStrip(bool upper);
    // Deletes an open editor (restorePanel: the visibility panel back to both arches first).
    void closeBracketEditor(bool restorePanel);
    // Editing ends: no edit button checked, the definition page shown, menus and workflow bar enabled.
    void endEditing();

    std::unique_ptr<scBracketEditor> editor;
    Object3D* editedBracket = nullptr;
    Object3D* editedTooth = nullptr;
    std::vector<QAbstractButton*> toothButtons;
    std::vector<QAbstractButton*> bracketButtons;
    std::vector<QAbstractButton*> analysisButtons;
    std::vector<QAbstractButton*> editButtons;
    std::vector<QAbstractButton*> upperTabs;
    std::vector<QAbstractButton*> lowerTabs;
    std::vector<std::vector<QLabel*>> upperChartLabels;
    std::vector<std::vector<QLabel*>> lowerChartLabels;
    float editedHeight = 0.0f;
    float editedHeightDelta = 0.0f;
    QString editedToothId;
    Object3D* upperArchModel = nullptr;
    Object3D* lowerArchModel = nullptr;
    bool hasUpperArch = false;
    bool hasLowerArch = false;
    bool directMode = false;
    bool tabChangeFromAnalysis = false;

    // The connections buildBracketPage made, in its order: the per-widget ones, then the others.
    QList<QMetaObject::Connection> widgetConnections;
    QList<QMetaObject::Connection> pageConnections;
    QFutureWatcher<WorkerExporter*>* trayWatcher = nullptr;
};
