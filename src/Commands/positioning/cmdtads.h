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

#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class QPushButton;
struct WorkerTads;
struct WorkerAdditionalRef;
struct WorkerAdditionalRefAlign;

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

    // --- the additional reference model (cmdtads_reference.cpp) and its three-point alignment
    // (cmdtads_alignment.cpp) ---
    //   Import reads "upperArch_T_add"/"lowerArch_T_add" on the pool
    //   (builders/workers/additionalreference.h); the model in place stays until a new mesh has been read,
    //   and an unread file is reported. In scan-body schemes the import measures the alignment error and
    //   offers the alignment above 0.75 mm. The alignment mode (pbAlignRefModel checked) sets the model
    //   beside the arch and takes three pairs of picks; Register carries the model's picks onto the arch's,
    //   then refines by ICP on the pool. alignmentError: -1 nothing pending, 100001 in the mode with no
    //   registration applied since, else the last measured error (mm).
public:
    static constexpr float kAligning = 100001.0f;
    float currentAlignmentError() const { return alignmentError; }
    bool isReferenceJobRunning() const { return referenceJob; }
    // The registration's pool body; null runs workerAdditionalRefAlign. Tests hand in one of known outcome.
    using RegistrationJob = WorkerAdditionalRefAlign* (*)(WorkerAdditionalRefAlign*);
    void setRegistrationJob(RegistrationJob job) { registrationJob = job; }

private slots:
    void onImportAdditionalRefModel();
    void onEditAdditionalRefModel();
    void onRemoveAdditionalRefModel();
    void onRegisterAdditionalRefModel();
    void onAlignAdditionalRefModel();
    void onUndoLastPoint();
    void onResetAligment();

private:
    struct RefPick {
        bool onFixed = true;
        int index = 0;
    };
    void connectReferenceControls();
    void showReferenceControls();
    void setModelButtonsEnabled(bool enabled);
    void additionalRefImportCompleted(std::unique_ptr<WorkerAdditionalRef> record);
    void additionalRefRegistrationCompleted(std::unique_ptr<WorkerAdditionalRefAlign> record);
    void discardAdditionalModel();
    bool inAlignmentMode() const;
    void enterAlignmentMode();
    void leaveAlignmentMode(bool ask);
    void finishAlignmentMode(bool on);
    void showAlignmentPanel();
    void alignmentPick(const meshkernel::point& p, const QString& objectName);
    void addRefPointMarker(bool onFixed, const meshkernel::point& p);
    float alignmentRMS();

    std::vector<meshkernel::point> fixedRefPoints, movingRefPoints;
    QList<RefPick> refPointHistory;
    meshkernel::xform refPlacement;
    float alignmentError = -1.0f;
    bool referenceJob = false;
    RegistrationJob registrationJob = nullptr;
};

Command* createTads(MainWindow* mainWindow);
