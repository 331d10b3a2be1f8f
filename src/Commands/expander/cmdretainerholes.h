// The round holes of a retainer: each hole is a marker on the retainer surface that the project keeps,
// named "rhole_<number>_<radius>" and listed on the page as "Hole <number>"; the framework build cuts a
// rounded cylinder of the marker's radius through the retainer there. Its page is pageRetainerHoles of
// the main window form.
//
// Numbers: the smallest one no hole carries, so a removed hole's number comes back; a hole is found by
// the exact number part of its name ("rhole_1_" never matches hole 10). The radius part is the radius
// written with at most six significant digits (number 0, diameter 0.9: "rhole_0_0.45").
//
// Flow: "Add hole" waits for a point picked on any object (the diameter may still change); "Redefine
// hole" takes the current hole's marker away and waits for its new position, which keeps the number and
// the diameter. While a pick is awaited the navigation is locked. Leaving while waiting ends the wait and
// puts a hole that was being redefined back where it was, so no hole is lost.
//
// The preview builds the retainer so far on the pool ("Retainer preview") and shows it as the see-through
// "frameWork_preview"; the retainer supports step shows its preview the same way (startRetainerPreview).
//
// Holes are optional: the step is completed whenever no pick is awaited. cleanResults removes the preview
// only, since the holes do not depend on the steps before them. Questions go through Command::confirm.
//
// Files: cmdretainerholes.cpp (page, life cycle, the holes), cmdretainerholes_preview.cpp (the preview
// shared with the retainer supports). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class Marker3D;
class QListWidgetItem;
class TreeViewFrame;

class CmdRetainerHoles : public Command {
    Q_OBJECT

public:
    CmdRetainerHoles(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                     MainWindow* mainWindow);
    ~CmdRetainerHoles() override;

    // A hole marker exists.
    bool isDefined() override;
    // No pick is awaited.
    bool isCompleted() override;
    void initWithPreselections() override;
    // Ends a pending pick (a hole being redefined goes back to its place), releases the navigation and
    // disconnects the page.
    void leaveCommand() override;
    // Removes the preview.
    void cleanResults() override;

    // "rhole_<number>_<radius>".
    static QString holeMarkerName(int number, double radius);
    // The number of a marker name or a list text: its second part split at `separator`, empty parts
    // skipped; -1 when it is not a non-negative number.
    static int holeNumber(const QString& text, QChar separator);
    // The marker of the hole, null when none.
    Marker3D* holeMarker(int number) const;
    // The numbers of the hole markers, ascending.
    std::vector<int> holeNumbers() const;
    bool isPickPending() const { return pending != Pending::None; }
    bool isJobRunning() const { return jobRunning; }

public slots:
    void runCommand() override;

private slots:
    void onAddHole();
    void onRemoveCurrentHole();
    void onRemoveAllHoles();
    void onRedefineHole();
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onChangeRetainerHole(QListWidgetItem* item);
    void onChangeCurrentHoleDiameter(double val);
    void onPreview() override;

private:
    // The pick waiting is given up; a hole waiting for its new place goes back where it was.
    void cancelPick() override;
    enum class Pending { None, NewHole, Redefinition };
    // The hole taken away by a redefinition, kept until its new position is picked.
    struct RedefinedHole {
        int number = -1;
        meshkernel::point position;
        float radius = 0.0f;
    };

    void showConstructionView();
    void addHoleItem(const QString& text);
    Marker3D* addHoleMarker(int number, const meshkernel::point& position, float radius);
    int freeHoleNumber() const;
    // The number of the current list item; -1 without one.
    int currentHoleNumber() const;
    void fillHoleList();
    void waitForPick(Pending kind, const QString& prompt);
    void endPick();
    void setHoleControlsEnabled(bool remove, bool diameter, bool list);
    void markModified();
    void connectPage();
    void disconnectPage();

    Pending pending = Pending::None;
    std::optional<RedefinedHole> redefined;
    bool jobRunning = false;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createRetainerHoles(MainWindow* mainWindow);

// --- the retainer preview of the retainer steps (cmdretainerholes_preview.cpp) ---
// Builds the retainer from the scene on the pool behind the busy page "Retainer preview". When it ends,
// on the GUI thread and while `command` lives: a built retainer replaces "frameWork_preview" (colour
// (202, 53, 83), opacity 0.6, creased at 30 degrees, not stored), the hole markers and band areas are
// hidden and the document is marked modified; the busy page ends, the visibility panel is reset to the
// arches at the preview opacity, a build without a retainer is shown as a warning, and then `done` runs
// with whether one was built. False when nothing started (the refusal is shown as a warning).
bool startRetainerPreview(Command& command, MainWindow& window, const Wizard& wizard,
                          std::function<void(bool built)> done);
// Group 0 (upper arch) and 1 (lower arch) at `percent` for the working arch and 0 for the other,
// applied to the scene.
void showWorkingArchAt(TreeViewFrame* panel, const Wizard& wizard, int percent);
