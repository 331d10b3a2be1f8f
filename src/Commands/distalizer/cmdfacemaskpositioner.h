// The face-mask step: on the face model ("face") the user places the bar, the front and chin supports,
// their shape templates and holders, and optionally a sensor slot, with the face-mask editor (scFaceMask,
// named "facemask"); the command then builds the custom front support "FM_Upper", the chin support
// "FM_Lower" (both blue) and the hidden face-support model "FM_FaceSupport" on the application pool
// (builders/workers/facemasksupports.h) and exports them. Its page is pageFaceMaskPositioner (19).
//
//   runCommand        the page, the three build values from the Wizard, the editor opened (its refusal
//                     reason shown on the scene), the centre sensor position checked, the page connected
//   onMakeModels      closes the editor (its parts stay), refuses with the missing elements' names, else
//                     starts the job behind the busy page; makeModelsCompleted puts the results in place
//   onRedefineMask    asks (Command::confirm), then removes the results and reopens the editor
//   onResetMask       a fresh editor: results cleaned, sensor slot off, sensor offset 1
//   onExportMask      up to three files, each named by exportPartName ("_FaceSupport", "_FrontSupport",
//                     "_ChinSupport"); a message names the files written, and in a warning the files not
//                     written and each written part that is not closed or not manifold
//   onApply           disconnects the page and closes the editor
//
// The step is defined while the editor's stored frames exist and completed while "FM_FaceSupport" does.
// GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "Commands/command.h"

class scFaceMask;
struct WorkerFaceMask;

class CmdFaceMaskPositioner : public Command {
    Q_OBJECT

public:
    CmdFaceMaskPositioner(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                          MainWindow* mainWindow);
    ~CmdFaceMaskPositioner() override;

    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    // The three results go; the templates stay.
    void cleanResults() override;

    // For the tests.
    scFaceMask* editor() const { return maskEditor.get(); }
    bool isMaskDefined() const { return maskDefined; }
    bool isJobRunning() const { return jobRunning; }
    // The job's completion on the GUI thread (the launcher passes the record).
    void makeModelsCompleted(std::unique_ptr<WorkerFaceMask> record);
    // The files a last export did not write.
    const QStringList& lastExportFailures() const { return exportFailures; }
    // The last export's report: the files written and not written, and the parts that are not closed
    // solids; empty before one.
    const QString& lastExportReport() const { return exportReport; }

public slots:
    void runCommand() override;
    void onApply() override;
    void onDefinitionState(bool state);
    void onResetMask();
    void onRedefineMask();
    void onChangedOffset(double value);
    void onChangedFrontThickness(double value);
    void onChangedChinThickness(double value);
    void onChangedSensorSlot(bool mode);
    void onChangedSensorOffset(double value);
    void onChangedSensorPosition(bool mode);
    void onMakeModels();
    void onExportMask();

private:
    void createMaskEditor();
    void closeMaskEditor();
    void updateButtons();
    void connectPage();
    void disconnectPage();
    void removeResults();

    std::unique_ptr<scFaceMask> maskEditor;
    QMetaObject::Connection definedConnection;
    bool maskDefined = false;
    bool jobRunning = false;
    QStringList exportFailures;
    QString exportReport;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createFaceMaskPositioner(MainWindow* mainWindow);
