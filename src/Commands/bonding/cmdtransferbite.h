// The transfer bite of one arch for indirect bonding: the arch's bite body minus its model, with an
// opening per used bracket. Its page edits the bite curve, resets it from the brackets, sets the holes
// offset, builds the bite on the thread pool (Finalize) and exports it.
//
// Scene names (%1 "upper" or "lower"): "transfer_bite_%1" the result, "bite_%1" the bite body (also the
// editor's and its curve's name), "bite_def_%1" the curve definition held as a mesh's vertex list,
// "%1_undercut" the model, "cut_NN" and the marker "bracketUsed_NN" per tooth.
//
// Finalize is enabled exactly while the arch has no transfer bite; Export is its opposite; Sculpture
// stays disabled. No menu creates the command: the Wizard makes it as the bonding workflow's transfer bite
// step, whose entry runs the page.
//
// A build registers its stop flag (buildstop.h), so a quit stops it. Destroying the command mid-build
// stops the build, waits for it and frees its record without adding anything to the scene.
#pragma once

#include <QFutureWatcher>
#include <QString>
#include <memory>
#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class scCurve;
struct WorkerMakeTransferBite;

class CmdTransferBite : public Command {
    Q_OBJECT

public:
    CmdTransferBite(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                    MainWindow* mainWindow);
    ~CmdTransferBite() override;

    void initWithPreselections() override;
    void leaveCommand() override;
    bool isBuilding() const { return watcher != nullptr; }
    bool isEditing() const { return biteEditor != nullptr; }

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onMakePreview();
    void processCompleted() override;
    void onChangeArch();
    void onEditTransferBite(bool mode);
    void onResetTransferBite();
    void onExportTransferBite();
    void onSculptTransferBite();
    void onChangeHoleOffset(double val);

private:
    QString archName(const char* pattern) const;
    Object3D* archObject(const char* pattern) const;
    void updateArchView();
    void enableArchPanel();
    void startBiteCurveEditor(const QString& name, const std::vector<meshkernel::point>& definition,
                              const QString& curveName);
    void finishBiteCurveEditor();
    void uncheckEdit();
    void setFinalizeEnabled(bool enabled);
    void removeTransferBite();
    // False, with a message, when the arch has no bite definition to edit.
    bool needBiteDefinition();
    void connectPage();
    void disconnectPage();

    bool upper = true;
    std::unique_ptr<scCurve> biteEditor;
    float holeOffset = 0.0f;
    QFutureWatcher<WorkerMakeTransferBite*>* watcher = nullptr;
    WorkerMakeTransferBite* building = nullptr;  // the running build's record, owned by its future
    QList<QMetaObject::Connection> pageConnections;
};
