// The digital distalizer's transfer-bite step (page pageDDTransferBite): one bite curve per side, edited
// or reset from the molar; the clearance of the tube holes; the two optional retention holes; the transfer
// bites built on the thread pool (Finalize); the bands handed to the local changes (Sculpture); and the
// final models exported as mesh files or as one glTF scene with the work data.
//
// Sides: left is quadrant 2 (molar "26", suffix "upp_left"), right quadrant 1 ("16", "upp_right"); arrays
// below are indexed left 0, right 1. Scene names: "bite_def_upp_<side>" the curve definition (a faceless
// mesh), "bite_upp_<side>" its body, "transfer_bite_upp_<side>" the result, "upper_undercut" the model,
// "cut_16"/"cut_26" the tube cuts, the markers "DD_antHole" and "DD_postHole" the hole choices.
//
// Our choices where the workflow leaves them open:
// - entry reads the type from "DDscheme", the attachment teeth from the "bracket_" elements of the
//   anterior teeth, makes a missing bite definition with the bracket placer for a side with both teeth,
//   takes the holes offset from the preferences as the bonding transfer bite does, metal unless the type
//   is 1 or 4 (the half-transparent types), tubes on bands when "DDBands" exists, and the hole choices
//   from their markers;
// - Finalize locks the navigation, holds the scene read and registers its stop flag (buildstop.h); the
//   completion replaces the transfer bites, hides the bite bodies of the built sides and enables both
//   exports when every side with a bite has its transfer bite; a side that gave nothing is named with the
//   worker's reason;
// - the final models job is refused, with a message, without "upperArch"; its completion ends the busy
//   state and gives the navigation back, and names every file that failed or the glTF writer's reason;
// - leaving and applying close the bite editor; cleanResults removes the transfer bites; the step is
//   complete when each side with a bite has its transfer bite.
//
// Files: cmddistalizertransferbite.cpp (page, bites, holes), cmddistalizertransferbite_export.cpp (final
// models and export). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <array>
#include <memory>

#include "Commands/command.h"

class scCurve;
struct WorkerMakeDigitalDistalizerTransferBite;
struct WorkerDigitalDistalizerExporter;

class CmdDDTransferBite : public Command {
    Q_OBJECT

public:
    CmdDDTransferBite(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                      MainWindow* mainWindow);
    ~CmdDDTransferBite() override;

    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    bool isBuilding() const { return biteBuild != nullptr || finalBuild != nullptr; }
    bool isEditing() const { return biteEditor != nullptr; }
    int editedSide() const { return editedBite; }
    int type() const { return ddType; }
    bool isMetal() const { return metalMaterial; }
    bool hasTubesOnBands() const { return tubesOnBands; }
    const QString& attachTooth(bool left) const { return attachTeeth[left ? 0 : 1]; }
    bool sideHasBite(bool left) const { return hasBite[left ? 0 : 1]; }
    // What Sculpture hands to the local changes: the band internal offset (never below 0.004) + 0.15.
    float sculptOffset() const;

public slots:
    void runCommand() override;

protected slots:
    void onApply() override;

private slots:
    void onMakePreview();
    void onChangeHoleOffset(double value);
    void onEditLeftTransferBite(bool mode);
    void onEditRightTransferBite(bool mode);
    void onResetRightTransferBite();
    void onResetLeftTransferBite();
    void onExportResults();
    void onExportWebGL();
    void onSculptResults();
    void onToggleAnteriorHole(bool on);
    void onTogglePosteriorHole(bool on);

private:
    void connectPage();
    void disconnectPage();
    void readDesign();
    void closeBiteEditor();
    void openBiteEditor(bool left);
    void clearTransferBites();
    void editBite(bool left, bool mode);
    void resetBite(bool left);
    void toggleHole(const QString& markerName, bool on);
    // The discarding slots' buttons: Finalize on unless a bite is edited, both exports off.
    void afterDiscard();
    void uncheckEditButtons();
    void endBusy();
    void startFinalModels(int mode);
    void bitesCompleted(std::unique_ptr<WorkerMakeDigitalDistalizerTransferBite> record);
    void finalModelsCompleted(std::unique_ptr<WorkerDigitalDistalizerExporter> record);

    std::array<QString, 2> attachTeeth;
    std::array<QString, 2> tubeTeeth;
    int ddType = 0;
    std::array<bool, 2> hasBite{false, false};
    int editedBite = 0;  // 1 right, 2 left
    std::unique_ptr<scCurve> biteEditor;
    QMetaObject::Connection biteEditorChanges;
    float holesOffset = 0.0f;
    bool tubesOnBands = false;
    bool metalMaterial = true;
    bool anteriorHole = false;
    bool posteriorHole = false;

    // The running builds, owned by their pool jobs until the completion.
    WorkerMakeDigitalDistalizerTransferBite* biteBuild = nullptr;
    WorkerDigitalDistalizerExporter* finalBuild = nullptr;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createDistalizerTransferBite(MainWindow* mainWindow);
