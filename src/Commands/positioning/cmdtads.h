// The TADs step of the TAD schemes: the user defines up to six TADs of the working arch (0 anterior right,
// 1 anterior left, 2 posterior right, 3 posterior left, 4 optional right, 5 optional left). In scan-body and
// TAD-head schemes one pick on the scan body or head starts an identification on the pool
// (builders/workers/tadidentification.h) that places the catalogue TAD model as "screw_<i>"; manual
// schemes place a custom ring at the pick instead.
//
//   createTads(window)           the step's command
//   runCommand()                 page 12 (pageTadsLocator) for the Wizard's scheme, its ring values and
//                                connections
//   onDetectTad()                a pick button: asks before redefining a defined TAD, removes its parts,
//                                switches picking on with the scheme's prompt and locks the page
//   onPointPickedOnMesh(p, f, n) only while page 12 shows and picking: a pick on an element whose name
//                                holds the working arch name (the additional reference model too) ends
//                                the picking and starts the identification; any other pick is ignored and
//                                picking goes on
//   onAbortIdentification()      ends the picking (picking off, prompt hidden) and restores the page
//   onResetScenario()            asks, then removes every TAD (the marker "PSM" stays)
//   isDefined()                  any "screw_<i>"
//   isCompleted()                TAD 0 or 1; in the four-TAD-arm schemes also TADs 2 and 3
//   cleanResults()               every TAD's screw, holder, custom ring and axis out of the scene
//   prompt(scheme, index)        the pick prompt ("" for none)
//
// Before the launch the GUI thread builds what the worker reads of the picked element (KD-tree, normals,
// neighbours); the completion adds the screw (colour 0, 79, 159), in scan-body schemes renews the marker
// "PSM" from the kept template, emits definitionAdded() and marks the document modified. Holders, axes,
// the axis controls and the manual rings and their editing belong to later work: those calls only log.
// Questions go through Command::confirm and Command::askThreeChoices. GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class QPushButton;
struct WorkerTads;

class CmdTADS : public Command {
    Q_OBJECT

public:
    CmdTADS(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
            MainWindow* mainWindow);
    ~CmdTADS() override;

    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    static constexpr int kPositions = 6;
    static constexpr int kPageIndex = 12;
    static QString prompt(int scheme, int index);

    int currentTad() const { return tadIndex; }
    bool isPicking() const { return picking; }
    bool isIdentifying() const { return identifying; }

public slots:
    void runCommand() override;

private slots:
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onDetectTad();
    void onAbortIdentification();
    void onResetScenario();

private:
    void processTADIdentificationCompleted(std::unique_ptr<WorkerTads> record);
    void updatePickButtons();
    void removeTadParts(int index, bool keepScrewAndRing);
    void updateOptionalPositions();
    void restorePage();
    void enablePageControls();
    void applyOpacityRule();
    void setPickingControlsEnabled(bool enabled);
    void endPicking();
    bool onTadsPage() const;
    QString additionalModelName() const;
    QString originalArchName() const;
    QList<QPushButton*> pickButtons() const;
    void connectPage();
    void disconnectPage();

    // Holders, axes and manual rings come later; until then these log.
    void addTadHolder(int index);
    void showTadAxis(int index, bool rebuild, bool show);
    void refreshAxisControls();
    void placeCustomRing(const meshkernel::point& p);
    void editCustomRing(int index);

    int schemeId = -1;
    int tadIndex = 0;
    bool picking = false;
    bool identifying = false;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createTads(MainWindow* mainWindow);
