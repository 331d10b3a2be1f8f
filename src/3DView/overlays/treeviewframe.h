// The visibility panel that floats over the 3-D view: one slider per element group (a percentage: every
// element of the group gets opacity value/100 and is visible while the value is above 0), and a tool
// strip with the annotation toggle, the annotation edit button and the help button.
//
// The scene creates exactly one panel and shows it through a graphics proxy at its top-left corner.
// Commands drive it: which rows exist, which are enabled, what the sliders read, which elements a row
// drives and whether annotations may be edited. The panel never decides what a workflow step needs. It
// finds elements by name through the scene at the moment it needs them and keeps no element pointers.
//
// Groups (TreeViewGroup) and what their rows drive, by element name (case-sensitive):
//    0 upper arch   upperArchName, the first element containing each extra upper entry, with
//                   teethFollowArches (slider only) the teeth containing "tooth_1"/"tooth_2"
//    1 lower arch   the same with lowerArchName, the extra lower entries and "tooth_3"/"tooth_4"
//    2 expander     every element whose name passes the expander test (setExpanderNameTest; until one is
//                   set, every element containing "exp")
//    3 framework    the override element, else "frameWork_refined" (then "frameWork" is hidden), else
//                   "frameWork"
//    4 TADs         every element containing the TADs prefix ("screw_" while it is empty)
//    5 fasteners    every element containing "fastener_"
//    6 supports     the override element, else "supports"
//    7, 9 brackets  containing "bracket_1"/"bracket_2" (upper), "bracket_3"/"bracket_4" (lower)
//    8, 10 jigs     containing "jig_1"/"jig_2", "jig_3"/"jig_4"
//   11-16           exactly "udisc", "bar_1", "bar_0", "ldisc", "bar_2", "bar_3"
// A bracket or jig changes visibility only while its tooth's "bracketUsed_<tooth>" marker exists; with
// keepRedJigs a jig in collision (drawn red) is left alone below 40 %.
//
// The operations taking row flags (setRowsVisible, enableGroups) take 15 families in this order: upper
// arch, lower arch, expander, framework, TADs, fasteners, supports, upper brackets, upper jigs, lower
// brackets, lower jigs, upper discharge area, lower discharge area, upper bars (both rows), lower bars.
//
// On/off mode: a moved slider snaps (signals blocked) to 0 or 100 around 50 for the arch, bracket, jig and
// expander rows, and to the row's min or max around their midpoint for the framework and supports rows.
// The TADs and fasteners rows never snap. A moved slider requests no redraw of its own.
//
// A group index outside 0..16 is ignored by the setters; getGroupOpacity gives 1.0 and isGroupVisible
// false for it.
//
// What lies above the view reaches the panel only through what the window connects: the edit button's
// switch goes out as annotationsEditModeChanged, and the workflow's current step comes in through
// setWorkflowStepSource (-1 while none is set). GUI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class CustomOpenGLScene;
class Object3D;
class QLabel;
class QSlider;
class Ui_TreeViewFrame;

enum TreeViewGroup : int {
    UpperArchGroup = 0,
    LowerArchGroup = 1,
    ExpanderGroup = 2,
    FrameWorkGroup = 3,
    TadsGroup = 4,
    FastenerGroup = 5,
    SupportsGroup = 6,
    UpperBracketsGroup = 7,
    UpperJigsGroup = 8,
    LowerBracketsGroup = 9,
    LowerJigsGroup = 10,
    UpperDischargesGroup = 11,
    UpperLeftBarGroup = 12,
    UpperRightBarGroup = 13,
    LowerDischargesGroup = 14,
    LowerLeftBarGroup = 15,
    LowerRightBarGroup = 16,
};

class TreeViewFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGroupCount = 17;

    // Created without a parent: the scene's graphics proxy owns the panel.
    explicit TreeViewFrame(CustomOpenGLScene* scene);
    ~TreeViewFrame() override;

    void setRowsVisible(bool upperArch, bool lowerArch, bool expander, bool frameWork, bool tads,
                        bool fasteners, bool supports, bool upperBrackets, bool upperJigs, bool lowerBrackets,
                        bool lowerJigs, bool upperDischarges, bool lowerDischarges, bool upperBars,
                        bool lowerBars);
    void setGroupVisible(int group, bool visible);
    void setGroupEnabled(int group, bool enabled);
    // Every label, every slider and the tool strip.
    void disableAll();
    // Enables and fills every row from what the scene holds (100 where the group's elements exist, else
    // 0; the framework and supports rows their max or min) without running the rows' slots. Shows the
    // TADs and fasteners rows exactly with showTadsRows and the discharge and bar rows exactly with
    // showDischargeAndBarRows; enables the tool strip.
    void resetFromScene(bool showTadsRows, bool showDischargeAndBarRows);
    // Every row whose elements exist reads what its first element shows (its opacity in percent, 0
    // while hidden); sliders only, signals blocked.
    void showSceneOpacities();
    // Enables the flagged rows whose elements exist (the discharge and bar rows on their flag alone) and
    // disables the others. With setValues the sliders move (100 or 0; the jig rows keep their value while
    // enabled; the framework and supports rows max or min) and their slots apply the values to the scene.
    void enableGroups(bool upperArch, bool lowerArch, bool expander, bool frameWork, bool tads,
                      bool fasteners, bool supports, bool upperBrackets, bool upperJigs, bool lowerBrackets,
                      bool lowerJigs, bool upperDischarges, bool lowerDischarges, bool upperBars,
                      bool lowerBars, bool setValues);
    // Moves the slider (clamped to 0..100) without running its slot or the on/off mode. With applyToScene
    // the unclamped percent goes to the group's elements (the arches without their teeth, no element
    // hidden for the framework, the supports not following it).
    void setGroupOpacity(int group, int percent, bool applyToScene);
    float getGroupOpacity(int group) const;
    bool isGroupVisible(int group) const;

    // Family 1 lower arch; 2 brackets, jigs and expander; 3 to 6 framework and supports; any other the
    // upper arch.
    void setSnapMode(int family, bool on);
    // The framework (supports) row drives this element with the on/off pair 40 and 100.
    void setFrameWorkObject(const QString& name);
    // The framework row drives this element, its on/off pair unchanged.
    void setFrameWorkObjectName(const QString& name) { frameWorkObjectName = name; }
    void resetFrameWorkObject();
    void setSupportsObject(const QString& name);
    void resetSupportsObject();
    void setTadsGroup(const QString& label, const QString& prefix);
    // Further elements that follow the arch rows (the first element containing each entry). With
    // hidePrevious the elements of the current lists are made transparent and hidden first.
    void setExtraArchObjects(const QStringList& upper, const QStringList& lower, bool hidePrevious);
    void setTeethFollowArches(bool on) { teethFollowArches = on; }
    void setKeepRedJigs(bool on) { keepRedJigs = on; }

    // Off also hides the annotations and leaves the toggle button checked.
    void setAnnotationsEnabled(bool on);
    void setEditAnnotationsEnabled(bool enabled);
    void setEditAnnotationsVisible(bool visible);
    // With alsoShow the button is also shown or hidden and checked (signals blocked); a shown button
    // that reads checked also shows the annotations, so the two never disagree.
    void setToggleAnnotationsEnabled(bool enabled, bool alsoShow);
    void setHelp(bool visible, const QString& url);
    // The workflow's current step index, asked for when a row's rule depends on it.
    void setWorkflowStepSource(std::function<int()> source) { workflowStepSource = std::move(source); }
    // Which element names are expander parts: the window gives the design's own rule, so that a name that
    // merely holds "exp" (a label "Alexpo") is not driven by the expander row.
    void setExpanderNameTest(std::function<bool(const QString&)> test) { expanderNameTest = std::move(test); }

    // The exact names of the arch elements; design tools point the rows at refined arches.
    QString upperArchName = "upperArch";
    QString lowerArchName = "lowerArch";

signals:
    // Whether the annotations are shown now.
    void toggleAnnotation(bool mode);
    // Annotation editing entered (true) or left: the window switches its annotations command.
    void annotationsEditModeChanged(bool mode);

public slots:
    // Enters (checked) or leaves annotation editing; the annotations command calls it directly too.
    void onEditAnnotations(bool mode);
    // The edit button is enabled only while the scene holds an object, no handle, no pick or selection
    // mode is on and annotations are enabled.
    void onSceneInteractionModeChanged();

private slots:
    void onUpperChange(int value);
    void onUpperBracketsChange(int value);
    void onUpperJigsChange(int value);
    void onLowerChange(int value);
    void onLowerBracketsChange(int value);
    void onLowerJigsChange(int value);
    void onUpperDischargedChange(int value);
    void onLowerDischargedChange(int value);
    void onUpperLeftBarChange(int value);
    void onUpperRightBarChange(int value);
    void onLowerLeftBarChange(int value);
    void onLowerRightBarChange(int value);
    void onExpanderChange(int value);
    void onFrameWorkChange(int value);
    void onSupportsChange(int value);
    void onTADSChange(int value);
    void onFastenerChange(int value);
    void onToggleAnnotations(bool mode);
    void onHelp();

private:
    struct Row {
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
    };

    static bool validGroup(int group) { return group >= 0 && group < kGroupCount; }
    // The groups of a family, in the family order of setRowsVisible and enableGroups.
    static std::vector<int> familyGroups(int family);

    // The notes' lines and labels, without telling anyone.
    void setAnnotationElementsVisible(bool visible);
    void archChange(int group, int value);
    void partsChange(int group, int value);
    void listChange(int group, int value);
    void singleChange(int group, int value);

    // The slider's tooltip reads its value; with show it also pops up at the mouse cursor.
    static void updateValueTip(QSlider* slider, bool show);
    // Moves the slider with its signals blocked.
    static void setSliderQuietly(QSlider* slider, int value);
    // The on/off value for a moved slider, put on the slider.
    static int snapToEnds(QSlider* slider, int value);
    static int snapToPair(QSlider* slider, int value, double min, double max);

    QString tadsFragment() const { return tadsPrefix.isEmpty() ? QStringLiteral("screw_") : tadsPrefix; }
    QString supportsName() const;
    // The framework row's element; with hidePlain a plain framework behind a refined one is hidden.
    Object3D* frameWorkElement(bool hidePlain) const;
    // The arch element and the first element containing each extra entry (entries matching nothing are
    // skipped).
    std::vector<Object3D*> archElements(int group) const;
    // Elements containing the first fragment, then those containing the second.
    std::vector<Object3D*> partElements(int group) const;
    std::vector<Object3D*> containing(const QString& fragment) const;
    bool anyContaining(const QString& fragment) const;
    // The expander row's elements: those containing "exp" that pass the expander test when one is set.
    std::vector<Object3D*> expanderElements() const;
    bool exists(const QString& name) const;
    // Brackets and jigs: the opacity always, the visibility only for teeth with a bracket in use; with
    // keepRedJigs a red jig is skipped below 40.
    void applyToParts(const std::vector<Object3D*>& parts, bool jigs, int value) const;
    void applyToGroup(int group, int value);
    // The elements a row drives, as setGroupOpacity applies to them.
    std::vector<Object3D*> groupElements(int group) const;
    void fillRow(int group, bool found, int value);
    void enableRow(int group, bool enabled);
    int workflowStep() const;

    std::function<int()> workflowStepSource;
    std::function<bool(const QString&)> expanderNameTest;

    Ui_TreeViewFrame* ui;
    CustomOpenGLScene* scene;
    std::array<Row, kGroupCount> rows;
    bool snapUpperArch = false;
    bool snapLowerArch = false;
    bool snapParts = false;
    bool snapFrameWorkSupports = true;
    bool showValueTip = true;
    QString tadsPrefix;
    QString helpUrl;
    bool annotationsEnabled = true;
    QString frameWorkObjectName;
    double frameWorkMin = 0;
    double frameWorkMax = 100;
    QString supportsObjectName;
    double supportsMin = 0;
    double supportsMax = 100;
    QStringList extraUpperObjects;
    QStringList extraLowerObjects;
    bool teethFollowArches = false;
    bool keepRedJigs = false;
};
