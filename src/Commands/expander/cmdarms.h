// The arms of an expander framework: up to six fixed arms that join the expander's arm exit points (the
// handlers elements of the positioner) to the bands or to TAD screws, plus additional arms, shaped in a
// curve editor over the working arch. Its page is pageArms of the main window form.
//
// Elements: "arm_<n>" (n = 0..5), the visible curve of fixed arm n; "arm_def<n>_<scheme>", its hidden
// definition (Command::makeArmDefinition: control points as vertices, one direction per point in the
// colour list, a far screw's centre and axis after them, the screw frame as the mesh frame);
// "armAdd_<i>" and "armAdd_def_<i>_<radius>_<distance>", an additional arm; "Pick0", "Pick1", the markers
// of an additional arm's picked ends.
//
// Buttons: armOfButton(button) names the arm a page button edits and the expander position it reads, by
// scheme family; the frames of the buttons that name no arm are hidden. Clicking a button starts the
// arm's definition (an end-point pick on a band or, for arms 0 and 1 of TAD schemes, a screw), opens its
// editor, or, clicked again on the arm in edit, resets it (automatic TAD arms) or redefines it.
//
// Failures: a pick that breaks the arm's end rule, a pick the arm cannot be built from and a reset that
// lacks a screw or the expander's handlers show a scene message and change nothing. Questions go through
// Command::confirm.
//
// Additional arms are listed in lwAdditionalsArms as "Arm <i>" in plain name order (Arm 10 before Arm 2);
// a stored definition is given its curve again when the command starts, if its first point lies on a
// band (within its radius + 0.5 mm) or the scheme is a Mirvo one. Leaving between the picks of an
// addition drops the pending arm and gives the page back.
//
// The preview ("Framework preview") collects the design as the framework build does and shows what the
// scheme's builder makes of it; starting any arm, additional arm or hook removes it again.
//
// Hooks: "hook_left" and "hook_right", each a hidden Object3D of twelve control points with the hook's
// frame and the Curve3D of the same name; a click at x < 0 places the right hook, anything else the left
// one. onRemoveHooks has no control of its own.
//
// Files: cmdarms.cpp (page, life cycle, buttons, define, reset), cmdarms_picking.cpp (end-point picks),
// cmdarms_editing.cpp (the curve editor, points and segments), cmdarms_additional.cpp (the additional
// arms' list, parameters and restoration), cmdarms_preview.cpp (the preview),
// cmdarms_hooks.cpp (the hooks). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "Commands/command.h"
#include "Commands/pick_targets.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"
#include "builders/workers/frameworkrecord.h"

class Curve3D;
class Marker3D;
class ObjectTransformer;
class QAbstractButton;
class QListWidgetItem;
class scEditableCurve;

class CmdArms : public Command {
    Q_OBJECT

public:
    CmdArms(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
            MainWindow* mainWindow);
    ~CmdArms() override;

    // The arm a page button (0..7 for pbArm0..pbArm7) edits in the current scheme, -1 for none; position
    // is the expander position it reads (-1: the one already active).
    struct ArmTarget {
        int arm = -1;
        int position = -1;
    };
    ArmTarget armOfButton(int button);
    // Arms 0, 1, 4 and 5 of the two-TAD-arm schemes and every arm of the four-TAD-arm schemes, never in
    // the Mirvo schemes: their definitions are rebuilt from the screws rather than picked again.
    bool isResettable(int arm) const;

    // Every arm the scheme's buttons name, but the optional ones (pbArm6, pbArm7), has a definition.
    bool isDefined() override;
    // The same with no editor open.
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // For the tests and the later steps.
    int currentArm() const { return activeArm; }
    int currentPosition() const { return activePosition; }
    scEditableCurve* editor() const { return armEditor.get(); }
    bool isWaitingForPick() const { return waitingForPick; }
    bool isPreviewRunning() const { return previewRunning; }

    // "armAdd_def_<n>_<radius>_<distance>", the numbers as QString::arg writes them with six significant
    // digits.
    static QString additionalArmDefinitionName(int n, float radius, float distance);
    // Index, radius and distance of a definition name; a name without its distance reads with distance 0.
    // False for anything but those four or five parts.
    static bool parseAdditionalArmDefinition(const QString& name, int& index, float& radius, float& distance);
    // The index of a curve "armAdd_<n>" (0 when not a number) and of a list item "Arm <n>" (-1 for none).
    static int additionalArmIndex(const QString& curveName);
    static int itemArmIndex(const QListWidgetItem* item);

public slots:
    void runCommand() override;

protected slots:
    void onApply() override;
    void onCancel() override;
    // The framework preview of what is defined so far, built on the pool behind the busy page.
    void onPreview() override;
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onEditArm();
    // Selects the item's arm for editing; null, or the arm in edit again, ends the edit.
    void onChangeAdditionalArm(QListWidgetItem* item);
    void onAddArm();
    void onAddConformedArm();
    void onAddShortArm();
    void onRemoveArm();
    // Renames the definition after the two boxes without conforming the curve again; no control drives it.
    void onAdditionalArmConformedArmChange(double);
    void onAdditionalArmRadiusChange(double);
    void onAdditionalArmDistanceChange(double);
    void onAddSegment();
    void onSubSegment();
    void onPickHookPosition();
    void onEditHook(bool mode);
    void onRemoveHooks();
    void onRemoveHook();
    void onFlipHook();
    void onConvertHook();
    void curveChanged();
    void onPickCurvePoint(meshkernel::point p, QString curvename);
    void onPickHandlerPoint(QString handler_name, Qt::KeyboardModifiers modifiers);

protected:
    void cancelPick() override;
    // True when no later step has results to lose, or when the user lets them go.
    bool confirmLaterStepsRemoval(const QString& text, const QString& informativeText);

    // --- fixed arms (cmdarms.cpp) ---
    void defineArm(Curve3D*& curve, Object3D*& definition, int arm, QAbstractButton* button);
    void resetArm(int arm);
    // What a reset of the arm needs that the scene lacks, as the message to show; empty when nothing.
    QString resetRefusal(int arm);
    void makeTadBandArm(int arm, int handlerIndex, int screw, int position);
    void makeTadTadArm(int arm, int endScrew, int startScrew);
    // The built arm in its editor; false, with a message, when makeArmDefinition built nothing.
    bool openAutomaticArm(int arm, const std::vector<meshkernel::point>& points);
    void updateArmButtons();
    void refreshArmElements();
    QPushButton* armButton(int button) const;
    // The page button that shows arm `arm` (pbArm0..pbArm5; the optional ones follow 4 and 5).
    QPushButton* buttonOfArm(int arm) const;
    QString armPrompt(int arm) const;
    QString definitionName(int arm) const;
    static QString curveName(int arm);
    Object3D* armDefinition(int arm) const;
    // A screw's frame as makeArmDefinition takes it: origin, X, Y, Z.
    static std::array<float, 12> screwFrame(const meshkernel::Mesh* screw);
    void removeArmElements(int arm);

    // --- picks (cmdarms_picking.cpp) ---
    void pickFixedArmEnd(meshkernel::point p, QString obj_name);
    void pickAdditionalArmPoint(meshkernel::point p, QString obj_name);
    void buildAdditionalArm();
    // The picks are over: the interface is given back.
    void endPicking();
    void startPicking(const QString& prompt);
    // The end of the arm in definition goes on a TAD screw rather than on a band.
    bool fixedArmEndOnScrew() const;
    // The prompt waiting asks for the bands, the TAD screws or both (pickTargets).
    void awaitPickOn(bool bands, bool screws);
    // The normal of the working arch's vertex nearest to p; false when none lies within the tree's range.
    bool archNormalNear(const meshkernel::point& p, meshkernel::point& normal) const;
    void removePickMarkers();

    // --- the curve editor (cmdarms_editing.cpp) ---
    // A negative radius stands for the scheme's distance plus arm radius.
    void openArmEditor(const QString& id, const std::vector<meshkernel::point>& points, const QString& curve,
                       float radius);
    void closeArmEditor();
    // The direction list of a definition follows an inserted (insert) or removed control point.
    static void editDefinitionDirections(meshkernel::Mesh* mesh, bool insert, int index);
    // The same for an insertion after which the editor dropped points: `before` holds the points before it.
    static void followThinnedInsertion(meshkernel::Mesh* mesh, const std::vector<meshkernel::point>& before);
    Object3D* additionalArmDefinition(int index) const;
    // The editor goes without writing anything back.
    void dropArmEditor();

    // --- additional arms (cmdarms_additional.cpp) ---
    // The smallest index no "armAdd_" curve has.
    int freeAdditionalArmIndex() const;
    void rebuildAdditionalArmsList(bool restore);
    void updateAdditionalArmControls(bool alsoPreview);
    void setAdditionalArmPickLock(bool locked);
    void cancelAdditionalArm();
    void applyAdditionalArmParameters(float radius, float distance, bool conform);
    bool startsOnBand(const Object3D* definition, float radius);

    // --- the preview (cmdarms_preview.cpp) ---
    // Removes both preview elements; the working arch back at 50 %, the other at 0 %.
    void clearPreview();
    // The job's end on the GUI thread: the previews replaced, the busy page ended, the panel reset.
    void previewCompleted(std::unique_ptr<WorkerMakeFramework> job);

    // --- hooks (cmdarms_hooks.cpp) ---
    void stopHookEditing();
    bool confirmHookChange();
    void updateHookButtons(bool enable);
    // The hook placement of a pick while pickingHook is set.
    void placeHook(meshkernel::point p, const QString& objName);
    void cancelHookPlacement();
    void flipHook(const QString& side);
    void removeHook(const QString& side);
    void removeHooks(const QStringList& sides);
    void clearArmSelection();
    void setArmActionsEnabled(bool on);
    // "hook_left" or "hook_right" by the button that sent the signal; empty for any other sender.
    QString hookSideOfSender() const;
    static void transformHook(Object3D* hook, Curve3D* curve, const meshkernel::xform& x, bool frame,
                              bool points);

    Object3D* findWorkingArch() const;
    void markModified();
    void repaint();
    void fillParameters();
    void showSchemeArmFrames();
    void connectPage();
    void disconnectPage();

    Object3D* workingArch = nullptr;
    std::unique_ptr<scEditableCurve> armEditor;
    QList<QMetaObject::Connection> editorConnections;
    std::array<Curve3D*, 6> armCurves{};
    std::array<Object3D*, 6> armDefinitions{};
    int activeArm = -1;
    int activePosition = 0;
    int activeAdditionalArm = -1;
    bool pickingAdditionalArm = false;
    bool pickingHook = false;
    int pickCount = 0;
    Marker3D* startPickMarker = nullptr;
    Marker3D* endPickMarker = nullptr;
    QListWidgetItem* currentArmItem = nullptr;
    bool shortArmPending = false;
    bool conformedArmPending = false;
    bool addingAdditionalArm = false;
    // The first pick of the pending additional arm was on an arm's curve.
    bool startedOnArm = false;
    float ringRadius = 0.0f;
    std::unique_ptr<ObjectTransformer> hookTransformer;
    // A fixed arm waits for its end point: the navigation is locked meanwhile.
    bool waitingForPick = false;
    // The bands or screws that a fixed arm's end or an additional arm's start is asked on.
    PickTargets pickTargets;
    // curveChanged() moves the fixed ends itself, which rebuilds the curve again.
    bool holdingRingEnds = false;
    bool previewRunning = false;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createArms(MainWindow* mainWindow);
