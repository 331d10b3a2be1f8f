// The expander positioner: puts the palatal expander body of the scheme's family into the arch. The user
// picks a model variant of the family; the command places it against the palate from the expander
// reference point ("expRefPts", left by the orientation step) and, in TAD schemes, the screws
// ("screw_0" .. "screw_3"), keeps it in editing as the scene object "Expander" (green, not stored in the
// project) with its clearance boxes, collision partners and seven handles, and finishes it into the named
// parts of its position (body, connectors, arm exit points, supports) that the arms and the framework read.
//
//   createRPEPositioner(window)        the step's command, its model lists filled for the scheme
//   runCommand()                       the page; places the first expander at a position without one,
//                                      shows a finished one
//   positions                          schemeExpanderPositions (builders/expandervariants.h): the single
//                                      expander at 0 (the mini schemes' at 3 or 4), the pairs, 5-7 in
//                                      schemes 39-41; the page starts at the first
//   onChangeExpander()                 the four position buttons: finishes the edited expander, opens the
//                                      position's (placing one where there is none)
//   applyRPE()                         the edited expander finished; false, with a scene message, while
//                                      it collides in a single-expander scheme with the checks on
//   editExpander(select), redefineExpander()
//                                      a finished expander back into editing, rebuilt at its pose
//   expanderModelName / expanderModelIndex / fillExpanderSelector, expanderModelMesh ...
//                                      the variants (builders/expandervariants.h)
//   placeExpander(model, withCollision)  a fresh catalogue body placed from scratch
//                                      (builders/expanderplacement.h); false, with a message and nothing
//                                      changed, without the reference point, a screw the position's rule
//                                      reads, or the working arch
//   onExpanderChanged(model)           the selector: the single expander swapped, a pair swapped together
//   handler* slots, onMovementChange   the handles' read-outs and the typed moves (Sagittal negated)
//   isDefined()                        every position has an expander, in editing or finished
//   isCompleted()                      every position has a finished body
//   leaveCommand()                     finishes the edited expander (a refused one stays in editing)
//   cleanResults()                     every expander part out of the scene
//
// The arch is the scene's working arch (Wizard::workingArchName), taken at the start, where its KD-tree is
// built for the collision test that runs at every handle move; the command owns no scene element and
// forgets the edited expander and the arch when the scene destroys them. Questions go through
// Command::confirm. The page also shows the reference plane "RPE_RefPlane" (not stored) with its
// millimetre grid, edits the Wizard's arm parameters, saves or resets them and switches the security
// checks (cmdrpepositioner_reference.cpp). GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "3DObjects/Object3DWatcher.h"
#include "Commands/command.h"
#include "Commands/positioning/movementfields.h"
#include "catalogue/expanderpoints.h"

class Handler3D;
struct ExpanderVariant;
namespace meshkernel {
class KDtree;
}

class CmdRPEPositioner : public Command, private Object3DWatcher {
    Q_OBJECT

public:
    CmdRPEPositioner(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                     MainWindow* mainWindow);
    ~CmdRPEPositioner() override;

    bool isDefined() override;
    bool isCompleted() override;
    // Entering the step runs the command once; leaving it allows the next entry.
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // --- positions and life cycle ---
    // The edited expander finished into the parts of the current position; false when there is none to
    // finish or it was refused (it then stays in editing).
    bool applyRPE();
    void editExpander(bool selectInSelector);
    // The positions of the scheme and the code a position button gives in it.
    std::vector<int> positions() const;
    int buttonPosition(const QObject* button) const;

    // --- model variants ---
    // Model names are "expander_" followed by the model code.
    static constexpr int kCodeStart = 9;
    // "" outside the current position's list.
    QString expanderModelName(int index) const;
    // The first entry of the current position's list the whole name matches, the name read as plain text
    // (never as a pattern); -1 for none or an empty name.
    int expanderModelIndex(const QString& name) const;
    // A finished expander's scene name as its list has it: "exp-r_" + code gives "expander_" + code.
    static QString listedModelName(const QString& sceneName);
    // 8 stands for the current position; any other position also selects its expander's model.
    void fillExpanderSelector(int position);
    std::unique_ptr<meshkernel::Mesh> expanderModelMesh(int index) const;
    std::vector<ClearanceBox> expanderClearanceBoxes(int index) const;
    std::unique_ptr<meshkernel::Mesh> expanderConnectorsMesh(int index) const;
    std::unique_ptr<meshkernel::Mesh> expanderHandlerPoints(int index) const;
    std::unique_ptr<meshkernel::Mesh> expanderSupportsMesh() const;
    QString preactivationText(int index) const;

    // --- placement ---
    bool placeExpander(int model, bool setUpCollision);

    // --- handles and read-outs ---
    static QString handlerKindLabel(int kind);
    void updateReadouts(int kind, float dx, float value, float dz);

    int position() const { return expanderPosition; }
    Object3D* editedExpander() const { return activeExpander; }
    const QStringList& firstModelNames() const { return modelNames; }
    const QStringList& otherModelNames() const { return secondModelNames; }
    int defaultModel() const { return defaultModelIndex; }
    // Whether the next swap offers to lower the expander onto the arch again.
    bool asksVerticalCorrection() const { return askVerticalCorrection; }
    void setAskVerticalCorrection(bool ask) { askVerticalCorrection = ask; }

public slots:
    void runCommand() override;
    // Finishes the edited expander; a refused one stays in editing and the scene says why.
    void onApply() override;
    void setUIforStep(int step);
    void setMovementUI(int type);
    // The selector: in the single-expander schemes the swap asks about the vertical position again.
    void onExpanderChanged(int model);
    void onExpanderChangedInternal(int model);
    void onChangeExpander();
    void redefineExpander();
    void onResetExpanderPosition();
    void handlerSelected(int hid);
    void handlerTranslation(int hid, float val);
    void handlerRotation(int hid, float rad);
    void handlerMovement(int hid, float dx, float dy, float dz);
    void handlerMovementCompleted(int hid);
    // A typed move through the field's handle: the difference to the value shown; nothing for a change
    // that is not finite.
    void onMovementChange(double value);
    // --- reference plane, arm parameters, checks ---
    void onRefGrid(bool enabled);
    void onRefPlaneChange(bool);
    // The sender's parameter into the Wizard; the expander in editing rebuilt at its pose.
    void onChangeArmParams(double value);
    // mode true disables the checks, after a question.
    void onToggleSecurityChecks(bool mode);
    void onSavePrefs();
    void onResetPrefs();

protected:
    void objectDestroyed(Object3D* object) override;
    void setActiveExpander(Object3D* object);
    void loadModelLists();
    int initialPosition() const;
    // The list of a position: the K3811 names off the anterior position in schemes 39-41.
    const QStringList& modelList(int position) const;
    static int modelIndexIn(const QStringList& list, const QString& name);
    ExpanderVariant variant() const;
    // The working arch taken at the start, or looked up when there is none.
    Object3D* archModel() const;
    void takeArchModel();
    // The buttons of the positions, their checks following `position`.
    void checkPositionButtons(int position);
    void showPositionButtons();
    // An expander move made: the GPU records into the mesh, which the scene's queries read.
    void commitExpanderMove();
    // The edited expander and its handles out of the scene.
    void removeActiveExpander();
    // The body into the scene as the edited expander; with collision it gets its boxes and partners
    // (starting from `collisions`) and the handles.
    void installExpander(std::unique_ptr<meshkernel::Mesh> body, int model,
                         const std::vector<ClearanceBox>& boxes, bool withCollision,
                         const QStringList& collisions);
    void createHandlers();
    void removeHandlers();
    void connectPage();
    void connectReferencePage();
    void disconnectPage();
    // 0 occlusal, 1 sagittal, 2 coronal; replaces the one shown. None without the reference point.
    void showReferencePlane(int kind);
    void removeReferencePlane();
    std::array<QPushButton*, 3> referencePlaneButtons() const;
    // The parameter fields and the checks box from the Wizard, all enabled.
    void showReferenceControls();
    void showArmParams();
    void markModified();

    int defaultModelIndex = 0;
    QStringList modelNames;
    QStringList secondModelNames;
    Object3D* activeExpander = nullptr;
    int activeModel = -1;  // the edited expander's variant
    Object3D* archObject = nullptr;
    // A partner tested instead of the arch; none here.
    Object3D* collisionObject = nullptr;
    // The read-outs' texts in this class's translation context.
    static const movementfields::ReadoutTexts& readoutTexts();
    movementfields::Readouts readouts{readoutTexts()};
    Handler3D* handleTrnX = nullptr;
    Handler3D* handleTrnY = nullptr;
    Handler3D* handleTrnZ = nullptr;
    Handler3D* handleRotXY = nullptr;
    Handler3D* handleRotYZ = nullptr;
    Handler3D* handleRotZX = nullptr;
    Handler3D* handleViewPan = nullptr;
    bool askVerticalCorrection = false;
    int expanderPosition = 0;
    // A pair's model changed while its partner had no expander: the partner is placed with it.
    int unplacedPartner = -1;
    int unplacedPartnerModel = -1;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createRPEPositioner(MainWindow* mainWindow);
