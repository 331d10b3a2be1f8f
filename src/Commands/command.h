// The base of every tool. A command knows the main window, its form, the 3-D scene and the workflow, may be
// bound to a menu action and a page button, and is started through them or driven by the Wizard from
// step to step.
//
// Binding: a checkable action (or a button of a command built checkable) calls startCommand(checked);
// any other calls pre_runCommand(), which runs runCommand(). A command that may only run after another
// has finished calls RunNeedPreRunCompletition() from its pre_runCommand(): the main window's
// commandCompleted() then runs it once.
//
// The workflow asks isCompleted() and isDefined(), enters a step with initWithPreselections(), leaves it
// with leaveCommand(), post-processes when needsPostProcessing(), and calls cleanResults() on later steps
// when a definition changes. The base answers "not defined, not completed" and does nothing else beyond
// its debug lines: subclasses override what they need.
//
// Shared helpers for the subclasses: styled message boxes and the manifold check (command_messages.cpp),
// and the naming, lookup and display of expander, connector, handle, support and TAD-ring elements
// (command_elements.cpp).
//
// Commands have no Qt parent; their creator deletes them. The pointed-to objects are not owned.
// GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

#include "Commands/wizardlocalprefs.h"
#include "MeshKernel/Vec.h"
#include "documents/frolixdata.h"
#include "documents/note.h"

class Curve3D;
class CustomOpenGLScene;
class HelpOnScene;
class MainWindow;
class Object3D;
class Preferences;
class QAction;
class QPushButton;
class QWidget;
class Tools3D;
class TreeViewFrame;
class Ui_MainWindow;
class UndoRedoObject3DStack;
class Wizard;
namespace meshkernel {
class Mesh;
}

class Command : public QObject {
    Q_OBJECT

public:
    // Either binding may be null. For the action its own checkable state decides how it starts the
    // command; for the button the checkable argument does.
    Command(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
            MainWindow* mainWindow);
    // A command deleted while its pick holds the navigation gives it back and takes its way out along.
    ~Command() override;

    virtual bool needsPostProcessing();
    virtual bool isChanged();
    virtual bool isCompleted();
    virtual bool isDefined();
    // Emits completedPostProcessing() before it returns true.
    virtual bool postProcessing();
    virtual void specialUiRefresh();
    // Only the first call after construction or leaveCommand() does anything.
    virtual void initWithPreselections();
    virtual void leaveCommand();
    virtual void cleanResults();
    virtual void localPrefsChanged();

    // Enables or disables whichever of the action and the button is bound.
    void setEnabled(bool enabled);
    // While picks are awaited or a job runs: hides the form's frameNavigation keeping its layout space and
    // disables the step bar (wizardframe) and the menu bar; false shows and enables them again and gives
    // the space back. Nothing without a form.
    void lockNavigation(bool locked);
    // The hold of this command's picks or moves on the navigation: true locks it once, false gives it back
    // only while this command holds it. A hold for picks offers the way out below; an editing session
    // that ends by its own page (offerExit false) does not.
    void holdNavigation(bool held, bool offerExit = true);
    bool holdsNavigation() const { return navigationHeld; }
    // The way out of a held pick: Escape anywhere in the main window and the Cancel button shown in the
    // place of the hidden navigation call it. The command drops its pick (cancelPick) and the navigation
    // comes back. Nothing, and false, when this command holds no pick or while the busy page shows a
    // running job.
    bool endPickByUser();

    // --- message boxes: modal, styled, titled "3DTavro Viewer" ---
    void showWarning(QString text, QString informativeText);
    // True for Ok.
    bool askConfirmation(QString text, QString informativeText);
    // The questions of the destructive and resetting actions go through confirm(): the answerer when one
    // is set (tests answer there), else askConfirmation.
    using Confirmation = std::function<bool(const QString& text, const QString& informativeText)>;
    void setConfirmation(Confirmation answer) { confirmation = std::move(answer); }
    bool confirm(const QString& text, const QString& informativeText);
    // The two- and three-choice questions go through one answerer the same way: when one is set it gets
    // the button texts in order and returns the 1-based place of the chosen one, 0 for a closed box.
    using ChoiceAnswer =
        std::function<int(const QString& text, const QString& informativeText, const QStringList& choices)>;
    void setChoiceAnswer(ChoiceAnswer answer) { choiceAnswer = std::move(answer); }
    // True when the first button was clicked.
    bool askTwoChoices(QString text, QString informativeText, QString firstText, QString secondText);
    // 1, 2 or 3 for the clicked button; 0 when the box was closed otherwise.
    int askThreeChoices(QString text, QString informativeText, QString firstText, QString secondText,
                        QString thirdText);
    // icon as QMessageBox::Icon (0 none .. 4 question); Information offers Ok and Cancel, any other Ok
    // alone. True for Ok.
    static bool showMessageBox(QWidget* parent, QString text, QString informativeText, int icon);
    // The application's save dialog; under an application object of another kind (tests, tools) Qt's
    // own non-native dialog. Empty when cancelled.
    static QString askSaveFileName(const QString& caption, const QString& suggestion, const QString& filter);
    // The application's open dialog, likewise. Empty when cancelled.
    static QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter);

    // True, with a scene message, when the object's mesh is not manifold; the caller then refuses it.
    bool checkNotManifold(Object3D* object);

    // --- expander, connector, handle, support and TAD-ring elements ---
    // Positions: 0 central; 1 and 5 anterior; 2 posterior; 3 and 6 left; 4 and 7 right; anything else
    // central. handlerPoint and handlersPlaneNormal also take 8, the position of the current scheme.
    static QString expanderObjectPrefix(int position);
    static QString handlersObjectName(int position);
    static QString connectorsObjectName(int position);
    // 3 left, 4 right, anything else the central supports.
    static QString supportsObjectName(int side);
    // An expander body of some position: the position's prefix, then the model code. A name that only
    // holds "exp" somewhere (a label "Alexpo") is none.
    static bool isExpanderObjectName(const QString& name);
    // The expander bodies of every position, in scene order.
    std::vector<Object3D*> expanderObjects();

    // 4 for a right mini scheme, 3 for a left one, else 0.
    int expanderPositionForScheme();
    Object3D* findExpanderObject(int position);
    QString expanderObjectName(int position);
    // The placed expander's model code (its name after the prefix, "_" read as "-"); "" when none.
    QString expanderModelCode(int position);
    bool hasAnyExpander();
    // How many activations make a millimetre for a placed expander of the position, or "None".
    QString activationSchemeText(int position);
    Object3D* findHandlersObject(int position);
    Object3D* findConnectorsObject(int position);
    Object3D* findSupportsObject(int side);
    void removeHandlersObject(int position);
    void removeConnectorsObject(int position);
    // Every expander body, handle, connector and side support element.
    void removeExpanderObjects();
    void setExpandersVisible(bool visible);
    void setExpandersOpacity(float alpha);
    void setConnectorsVisible(bool visible);
    // Handle `index` of the position and its normal; on the TAD schemes whose rings rise above the
    // standard height the point is moved back along direction. Unchanged outputs when the handle is
    // missing.
    void handlerPoint(int index, meshkernel::point& point, meshkernel::point& normal, int position,
                      meshkernel::point direction);
    // The unit normal of the first three handle points, or the expander's frame Y axis.
    meshkernel::point handlersPlaneNormal(int position);
    // The hand-made ring's radius when there is one, else the project's; reduced for the inner clearance.
    float tadRingRadius(bool reduced);
    void showTadRings();
    void hideTadRings();

signals:
    // The open command's hand-over of a loaded project to the workflow, in this order.
    void prefsLoaded(ProcessPrefs prefs);
    void notesLoaded(QList<note*> notes);
    void frolixLoaded(FrolixData data);
    void wizardLoaded(int optcode);
    void definitionChanged();
    void definitionAdded();
    void completedPostProcessing();

protected slots:
    virtual void pre_runCommand();
    virtual void RunNeedPreRunCompletition();
    virtual void pre_runCompleted();
    virtual void runCommand();
    virtual void startCommand(bool mode);
    virtual void processCompleted();
    virtual void onApply();
    virtual void onCancel();
    virtual void onPreview();

protected:
    // What the command's pick leaves behind when the user ends it: pick modes, prompt, half-made markers,
    // controls taken away for the pick. The base switches object and point picking off and hides the scene
    // message; endPickByUser gives the navigation back afterwards if the override did not.
    virtual void cancelPick();
    // Called from cancelPick when the user chose to stay (a question declined): the pick goes on, with its
    // hold and its way out.
    void keepPick() { pickKept = true; }
    // The picks are over but what follows them (a job, an edit with its own end) keeps the window locked:
    // the way out goes, the lock stays until lockNavigation(false).
    void withdrawPickExit() { releasePickExit(); }
    // The form leaves the two preferred radius presets of a brush page empty: they show the percentages of
    // the largest radius they set, as the preferences stand now.
    void labelRadiusPresets(QPushButton* first, QPushButton* second);

    Tools3D* tools3D = nullptr;
    MainWindow* mainWindow = nullptr;
    Wizard* wizard = nullptr;
    TreeViewFrame* treeViewFrame = nullptr;
    Ui_MainWindow* ui = nullptr;
    Preferences* preferences = nullptr;
    CustomOpenGLScene* scene = nullptr;
    UndoRedoObject3DStack* undoStack = nullptr;
    HelpOnScene* helpOnScene = nullptr;
    QAction* action = nullptr;
    QPushButton* button = nullptr;
    // Stored for the subclasses; nothing here reads them.
    int codeB = 0;
    int codeA = 0;
    int auxIndex = -1;
    bool started = false;
    // Set by a subclass constructor when its step must be post-processed before it is left.
    bool postProcessingRequired = false;

private:
    QMetaObject::Connection deferredStart;
    bool navigationHeld = false;
    bool pickKept = false;
    // The window's Escape shortcut and Cancel button end this command's pick while it holds one
    // (command_pickexit.cpp).
    void offerPickExit();
    void releasePickExit();
    Confirmation confirmation;
    ChoiceAnswer choiceAnswer;

    // --- framework structure, arm definitions and TAD bars (command_structure.cpp, command_arms.cpp,
    // command_tadbars.cpp) ---
public:
    // Whether the selected band and extension areas ("selection_" elements) and the additional arms
    // ("armAdd_" curves) form exactly two separate pieces. Reads the scene only.
    bool isStructureCollapsible();

    // The control polyline of arm `arm` from S (direction d) to E, stored as the hidden element
    // "arm_def<arm>_<current scheme>" (replacing an earlier one) and returned, also through points.
    // b and c are the start and end offsets, N the normal at the end side, frame the screw frame at the
    // TAD end (origin, X, Y, Z: 12 floats; the arm between two screws takes both frames, 24). scheme < 0
    // means the current scheme; it picks the shape, the name always uses the current scheme. isShort
    // tells whether a TAD shape took its short form; the distalizer shape turns d. A TAD shape handed too
    // short a frame builds nothing (empty result, scene untouched).
    std::vector<meshkernel::point> makeArmDefinition(std::vector<meshkernel::point>& points, int arm,
                                                     meshkernel::point S, meshkernel::point& d,
                                                     meshkernel::point E, float b, float c,
                                                     meshkernel::point N, std::span<const float> frame,
                                                     bool& isShort, int scheme, Object3D* model,
                                                     float armRadius);
    // Arms the framework build treats as part of the framework, and arms that end at TAD screws, in the
    // current scheme.
    bool isFrameworkArm(int arm);
    bool isTadArm(int arm);

    // The centre line of the support bar between screws bar and bar + 1: the curve "bar_0" for bar 0,
    // else "bar_1" with its six definition points in the hidden element "bar_def_1". Without rebuild an
    // existing definition only shows the bar. Needs both screws and both arm definitions (the far
    // screw's frame in those of arms 4 and above); without them nothing is built or removed.
    void makeTadBar(int bar, Object3D* model, bool rebuild);
    // The scene holds "screw_<n>".
    bool hasScrew(int n);

protected:
    // The steps of isStructureCollapsible: whether one group's areas and arms form a single piece, and
    // whether an arm comes within reach of any other arm of the list.
    static bool isGroupConnected(const QList<Object3D*>& selections, const QList<Curve3D*>& arms);
    static bool touchesAnyArm(const Curve3D* arm, const QList<Curve3D*>& arms);

    // The steps of makeTadBar: the bar's offset from a screw's centre; the direction in which the bar
    // leaves a screw, kept at least 55 degrees from the arm; a bar segment shortened in front of the
    // model; the bar end beside a screw, with the unit direction of its offset.
    float screwRingRadius(int screw);
    static meshkernel::point barDepartureDirection(const meshkernel::Mesh* definition,
                                                   meshkernel::point direction, meshkernel::point axis);
    static float limitBarSegment(Object3D* model, meshkernel::point origin, meshkernel::point direction,
                                 float length);
    static meshkernel::point barEndPoint(int arm, const meshkernel::Mesh* definition,
                                         const meshkernel::Mesh* screw, float radius, bool flip,
                                         meshkernel::point& offsetDirection);
};
