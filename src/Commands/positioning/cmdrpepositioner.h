// The expander positioner: puts the palatal expander body of the scheme's family into the arch. The user
// picks a model variant of the family; the command places it against the palate from the expander
// reference point ("expRefPts", left by the orientation step) and, in TAD schemes, the screws
// ("screw_0" .. "screw_3"), and keeps it in editing as the scene object "Expander" (green, not stored in
// the project) with its clearance boxes, collision partners and seven handles.
//
//   createRPEPositioner(window)        the step's command, its model lists filled for the scheme
//   runCommand()                       the page; places the first expander at a position without one
//   expanderModelName / expanderModelIndex / fillExpanderSelector
//                                      the lists behind the selector (modelNames; secondModelNames, the
//                                      K3811 used off the anterior position in schemes 39-41)
//   expanderModelMesh, expanderClearanceBoxes, expanderConnectorsMesh, expanderHandlerPoints,
//   expanderSupportsMesh               the catalogue parts of a variant at the current position
//                                      (builders/expandervariants.h); null or empty where it has none
//   preactivationText(index)           "None", "4 activations = 1mm" or "5 activations = 1mm"
//   placeExpander(model, withCollision)  a fresh catalogue body placed from scratch
//                                      (builders/expanderplacement.h); false, with a message and nothing
//                                      changed, without the reference point, a screw the position's rule
//                                      reads, or the working arch
//   onExpanderChangedInternal(model)   the edited expander swapped for another variant at the same pose,
//                                      lowered onto the arch again when the user agrees
//   onResetExpanderPosition()          the edited expander placed again from scratch
//   isDefined(), isCompleted()         an expander stands at the position, in editing or finished
//
// The arch is the scene's working arch (Wizard::workingArchName), looked up at each use; the command owns
// no scene element and forgets the edited expander when the scene destroys it. Questions go through
// Command::confirm. Finishing an expander into its named parts, the position buttons, the handle
// read-outs, the reference plane and the parameters belong to the rest of the page. GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "3DObjects/Object3DWatcher.h"
#include "Commands/command.h"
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
    void setMovementUI(int type);
    // The selector: in the single-expander schemes the swap asks about the vertical position again.
    void onExpanderChanged(int model);
    void onExpanderChangedInternal(int model);
    void onResetExpanderPosition();

protected:
    void objectDestroyed(Object3D* object) override;
    void setActiveExpander(Object3D* object);
    void loadModelLists();
    int initialPosition() const;
    // The list of a position: the K3811 names off the anterior position in schemes 39-41.
    const QStringList& modelList(int position) const;
    static int modelIndexIn(const QStringList& list, const QString& name);
    ExpanderVariant variant() const;
    Object3D* archModel() const;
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
    void disconnectPage();
    void markModified();

    int defaultModelIndex = 0;
    QStringList modelNames;
    QStringList secondModelNames;
    Object3D* activeExpander = nullptr;
    int activeModel = -1;  // the edited expander's variant
    // A partner tested instead of the arch; none here.
    Object3D* collisionObject = nullptr;
    int readoutMode = 0;
    float readoutValues[3] = {0, 0, 0};
    Handler3D* handleTrnX = nullptr;
    Handler3D* handleTrnY = nullptr;
    Handler3D* handleTrnZ = nullptr;
    Handler3D* handleRotXY = nullptr;
    Handler3D* handleRotYZ = nullptr;
    Handler3D* handleRotZX = nullptr;
    Handler3D* handleViewPan = nullptr;
    bool askVerticalCorrection = false;
    int expanderPosition = 0;
    QList<QMetaObject::Connection> pageConnections;
};

Command* createRPEPositioner(MainWindow* mainWindow);
