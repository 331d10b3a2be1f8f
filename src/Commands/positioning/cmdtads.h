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
//   isCompleted()                TAD 0 or 1 (in the four-TAD-arm schemes also TADs 2 and 3), the arch
//                                prepared with them
//   cleanResults()               every TAD's screw, holder, custom ring and axis out of the scene, the
//                                unprepared arch back in place of the prepared one
//   prompt(scheme, index)        the pick prompt ("" for none)
//
// Before the launch the GUI thread builds what the worker reads of the picked element (KD-tree, normals,
// neighbours); the completion adds the screw (colour 0, 79, 159), in scan-body schemes renews the marker
// "PSM" from the kept template, adds the holder (scan-body schemes) and the axis, emits definitionAdded()
// and marks the document modified.
//
// Manual schemes: the pick places "custom_ring_<i>" with handles (Placing); onConfirmManualPosition()
// seats the hidden pin "screw_<i>" in it, which makes the TAD defined and gives it its axis. Leaving or
// applying while a ring is placed or edited confirms it the same way, so that no ring lacks its pin.
// Axes: "tad_axis_<i>" grey, or green when selected for the common direction "tads_axis" (average of the
// green axes) or "model_axis"; the controls are derived from the scene. Ring parameters live in the
// Wizard; in manual schemes they rebuild the custom rings at once. Leaving the step forward prepares the
// working arch on the pool (builders/workers/tadpreparation.h, postProcessing); postProcessCompleted()
// swaps the prepared arch in, which completes the step.
// Questions go through Command::confirm and Command::askThreeChoices. GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>

#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class ObjectTransformer;
class Object3D;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
struct WorkerPrepare;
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
    // The TADs the scheme needs: TAD 0 or 1; in the four-TAD-arm schemes also TADs 2 and 3.
    bool hasRequiredTads();
    // Starts the arch preparation on the pool under the busy page; false without a working arch.
    bool postProcessing() override;
    bool isPreparing() const { return preparing; }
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
    void onShowEditAxis(bool mode);
    void onToggleTadAxis(bool mode);
    void onChangeInsertDirection(bool mode);
    void onConfirmManualPosition();
    void onChangeCustomRing(double value);
    void onChangeRingHeight(double value);
    void onChangeRingHeight2(double value);
    void onConfirmRedefineRing();
    void onChangeRing();
    void onApply() override;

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
    // Escape or Cancel: the point of a TAD awaited (as the page's abort), a ring placed or edited, the
    // alignment of the additional model.
    void cancelPick() override;
    bool onTadsPage() const;
    QString additionalModelName() const;
    QString originalArchName() const;
    QList<QPushButton*> pickButtons() const;
    void connectPage();
    void disconnectPage();

    // --- holders and custom rings (cmdtads_rings.cpp) ---
public:
    // The ring (outer radius R, hole radius r, height h) about the z axis, centred on the origin; its
    // vertex_values hold R, r, h, which travel with it into the project file.
    static std::unique_ptr<meshkernel::Mesh> makeCustomRingMesh(float outerRadius, float holeRadius,
                                                                float height);
    // The pin seated in a custom ring: a shaft of pinRadius from z = 0 to pinLength, then a head of
    // headRadius 2.5 long, about the z axis, welded.
    static std::unique_ptr<meshkernel::Mesh> makeRingPinMesh(float pinRadius, float headRadius,
                                                             float pinLength);
    // "holer_<i>" in the frame of "screw_<i>" (the PSM holder while the marker "PSM" exists), not saved;
    // nothing without the screw.
    void addTadHolder(int index);
    // Rebuilds "custom_ring_<i>" with new values keeping its face on the arch, its pin and axis renewed;
    // nothing without the ring.
    void resizeCustomRing(int index, float outerRadius, float holeRadius, float height);
    // A custom ring is being placed or edited with the handles.
    bool isPlacingRing() const { return ringEditor != nullptr; }

private:
    // The ring at the pick on the arch, with its handles; false (nothing placed) without a surface normal.
    bool placeCustomRing(Object3D* arch, const meshkernel::point& p);
    void editCustomRing(int index);
    void addRingPin(Object3D* ring, int index);
    // The unprepared arch back under the working arch's name, shown.
    void restoreUnpreparedArch();
    void connectRingControls();

    // --- axes and the common insertion direction (cmdtads_axes.cpp) ---
public:
    // "tad_axis_<i>" from the frame of "screw_<i>"; show hides or shows it, recreate builds it anew.
    // True when the axis exists and is green (selected for the common direction).
    bool showTadAxis(int index, bool show, bool recreate);
    // "tads_axis" (average of the green axes, at least two) or "model_axis" anew.
    void updateCommonAxis();
    // The axis check boxes, the radio buttons and cbTadsAxis from the scene.
    void refreshAxisControls();

private:
    // The axis built anew from the screw, keeping its selection for the common direction.
    void renewTadAxis(int index);
    void setTadAxisInCommon(int index, bool on);
    void removeTadAxis(int index);
    // The question before a change that throws away the last step's results; true to go on.
    bool confirmStructureChange(const QString& text);
    QList<QCheckBox*> axisBoxes() const;

    // --- ring and arm parameters (cmdtads_params.cpp) ---
public:
    // The completion of the arch preparation: the prepared arch in place of the working arch, whose
    // unprepared copy is kept hidden. Nothing without a prepared mesh.
    void postProcessCompleted(std::unique_ptr<WorkerPrepare> record);

private:
    // The page's ring values from the Wizard (or the custom rings) and its frames for the scheme family.
    void fillRingControls();
    // The schemes whose ring height change removes the TAD arms.
    bool removesArmsOnHeightChange() const;
    // Asked before a height change while a framework exists; refused, the spin box takes back the
    // Wizard's height.
    bool confirmHeightChange(QDoubleSpinBox* box);

    std::unique_ptr<ObjectTransformer> ringEditor;

    int schemeId = -1;
    int tadIndex = 0;
    bool picking = false;
    bool identifying = false;
    bool preparing = false;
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
