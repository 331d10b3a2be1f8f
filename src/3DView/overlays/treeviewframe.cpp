/*
 * Turns slider moves into opacity and visibility of scene elements looked up by name, and turns
 * the scene's state back into slider positions. A user's move enters through a per-row slot, which
 * hands its group index to a shared handler; that handler finds the elements, snaps the value if
 * the mode asks for it, refreshes the tip and writes to the scene. Commands enter through the
 * public setters, which either move sliders with signals blocked or, in enableGroups, let the
 * slots do the scene work. The rows table, indexed by TreeViewGroup, ties the two paths together.
 * Elements are looked up again on each use, so names, overrides and prefixes have to be set before
 * a fill or an enable call that should see them.
 */
#include "3DView/overlays/treeviewframe.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframeform.h"

namespace {

// The two name fragments of the bracket and jig groups, and whether the group holds jigs.
struct PartsGroup {
    // Both strings are substrings to search for, not full names: "bracket_1" also finds an element
    // called "bracket_14".
    const char* first;
    const char* second;
    bool jigs;
};

// Meant for groups 7 to 10. Any other index falls into the default and is treated as the lower
// jigs, so callers sort out the group first.
PartsGroup partsGroup(int group) {
    switch (group) {
        case UpperBracketsGroup:
            return {"bracket_1", "bracket_2", false};
        case UpperJigsGroup:
            return {"jig_1", "jig_2", true};
        case LowerBracketsGroup:
            return {"bracket_3", "bracket_4", false};
        default:
            return {"jig_3", "jig_4", true};
    }
}

// The exact element name of a discharge-area or bar group.
QString singleName(int group) {
    // Meant for groups 11 to 16; any other index would yield "bar_3". In groupElements the default
    // branch reaches this call with just those six, because the cases above it take 0 to 10.
    switch (group) {
        case UpperDischargesGroup:
            return QStringLiteral("udisc");
        case UpperLeftBarGroup:
            return QStringLiteral("bar_1");
        case UpperRightBarGroup:
            return QStringLiteral("bar_0");
        case LowerDischargesGroup:
            return QStringLiteral("ldisc");
        case LowerLeftBarGroup:
            return QStringLiteral("bar_2");
        default:
            return QStringLiteral("bar_3");
    }
}

// The rows of one arch, as the form stacks them under the arch's own row.
struct ArchSide {
    // Each field is a group index into rows, not a flag or a value.
    int arch, brackets, jigs, discharges, leftBar, rightBar;
};
// Index 0 is the upper arch and index 1 the lower one; the loops over side rely on this when they
// pick upperArchName or lowerArchName.
constexpr ArchSide kArchSides[2] = {{UpperArchGroup, UpperBracketsGroup, UpperJigsGroup, UpperDischargesGroup,
                                     UpperLeftBarGroup, UpperRightBarGroup},
                                    {LowerArchGroup, LowerBracketsGroup, LowerJigsGroup, LowerDischargesGroup,
                                     LowerLeftBarGroup, LowerRightBarGroup}};

// A value of 40 gives opacity 0.4 and a visible element; 0 gives opacity 0 and hides it as well.
// The object is used unchecked, so callers filter out null first.
void applyValue(Object3D* object, int value) {
    object->setAlpha(float(value) / 100.0f);
    object->setVisible(value > 0);
}

// An empty list does nothing. The list must hold no null pointers, which the element finders
// ensure by adding an element after testing it.
void applyValue(const std::vector<Object3D*>& objects, int value) {
    for (Object3D* object : objects)
        applyValue(object, value);
}

}  // namespace

// The scene must not be null: it is used without a check by the lookups behind nearly every row.
// The order matters: the form has to exist before rows can point into it, and rows has to be
// filled before setRowsVisible uses it.
TreeViewFrame::TreeViewFrame(CustomOpenGLScene* scene)
    : QWidget(nullptr), ui(new Ui_TreeViewFrame), scene(scene) {
    setAttribute(Qt::WA_TranslucentBackground);
    initTreeViewFrameResources();
    ui->setupUi(this);

    // The style sheet comes from the Qt resources. If it cannot be opened, the panel goes on
    // without it.
    QFile style(QStringLiteral(":/styles/Resources/styles/tavro_TreeView.qss"));
    if (style.open(QIODevice::ReadOnly | QIODevice::Text)) setStyleSheet(QString::fromUtf8(style.readAll()));

    // The position in this table is the group index, so the order must match TreeViewGroup
    // exactly. Swapping two entries would make a slider's commands and its slot act on different
    // rows.
    rows = {{
        {ui->lbUpper, ui->hsUpperOpacity},
        {ui->lbLower, ui->hsLowerOpacity},
        {ui->lbExpander, ui->hsExpanderOpacity},
        {ui->lbFrameWork, ui->hsFrameWorkOpacity},
        {ui->lbTADS, ui->hsTADS},
        {ui->lbFastener, ui->hsFastener},
        {ui->lbSupports, ui->hsSupportsOpacity},
        {ui->lbUpperBrackets, ui->hsUpperBracketsOpacity},
        {ui->lbUpperJigs, ui->hsUpperJigsOpacity},
        {ui->lbLowerBrackets, ui->hsLowerBracketsOpacity},
        {ui->lbLowerJigs, ui->hsLowerJigsOpacity},
        {ui->lbUpperDischarges, ui->hsUpperDischargesOpacity},
        {ui->lbUpperLeftBar, ui->hsUpperLeftBarOpacity},
        {ui->lbUpperRightBar, ui->hsUpperRightBarOpacity},
        {ui->lbLowerDischarges, ui->hsLowerDischargesOpacity},
        {ui->lbLowerLeftBar, ui->hsLowerLeftBarOpacity},
        {ui->lbLowerRightBar, ui->hsLowerRightBarOpacity},
    }};

    // Shows the first seven families, from the upper arch to the supports, and hides the part,
    // discharge and bar rows until a command asks for them.
    setRowsVisible(true, true, true, true, true, true, true, false, false, false, false, false, false, false,
                   false);

    // Connected after the rows are set up, so nothing done to the widgets above runs a slot.
    connect(ui->hsUpperOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onUpperChange);
    connect(ui->hsUpperBracketsOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onUpperBracketsChange);
    connect(ui->hsUpperJigsOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onUpperJigsChange);
    connect(ui->hsLowerOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onLowerChange);
    connect(ui->hsLowerBracketsOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onLowerBracketsChange);
    connect(ui->hsLowerJigsOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onLowerJigsChange);
    connect(ui->hsExpanderOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onExpanderChange);
    connect(ui->hsFrameWorkOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onFrameWorkChange);
    connect(ui->hsSupportsOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onSupportsChange);
    connect(ui->hsTADS, &QSlider::valueChanged, this, &TreeViewFrame::onTADSChange);
    connect(ui->hsFastener, &QSlider::valueChanged, this, &TreeViewFrame::onFastenerChange);
    // toggled also fires when code changes the checked state, which is why setChecked on this
    // button is wrapped in a QSignalBlocker elsewhere. The edit button uses clicked, which
    // setChecked does not emit.
    connect(ui->tbToggleAnnotations, &QToolButton::toggled, this, &TreeViewFrame::onToggleAnnotations);
    connect(ui->tbEditAnnotations, &QToolButton::clicked, this, &TreeViewFrame::onEditAnnotations);
    connect(ui->tbHelp, &QToolButton::clicked, this, &TreeViewFrame::onHelp);
    connect(ui->hsUpperDischargesOpacity, &QSlider::valueChanged, this,
            &TreeViewFrame::onUpperDischargedChange);
    connect(ui->hsUpperLeftBarOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onUpperLeftBarChange);
    connect(ui->hsUpperRightBarOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onUpperRightBarChange);
    connect(ui->hsLowerDischargesOpacity, &QSlider::valueChanged, this,
            &TreeViewFrame::onLowerDischargedChange);
    connect(ui->hsLowerLeftBarOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onLowerLeftBarChange);
    connect(ui->hsLowerRightBarOpacity, &QSlider::valueChanged, this, &TreeViewFrame::onLowerRightBarChange);
    connect(scene, &CustomOpenGLScene::interactionModeChanged, this,
            &TreeViewFrame::onSceneInteractionModeChanged);
}

// The panel owns ui, a plain pointer allocated in the constructor. The scene is not owned and is
// left alone.
TreeViewFrame::~TreeViewFrame() {
    delete ui;
}

// --- rows ---

std::vector<int> TreeViewFrame::familyGroups(int family) {
    // Families and groups part ways after 10, because a bar family covers two rows: family 12 is
    // group 14, family 13 is groups 12 and 13, and family 14 is groups 15 and 16.
    switch (family) {
        case 11:
            return {UpperDischargesGroup};
        case 12:
            return {LowerDischargesGroup};
        case 13:
            return {UpperLeftBarGroup, UpperRightBarGroup};
        case 14:
            return {LowerLeftBarGroup, LowerRightBarGroup};
        default:
            return {family};  // the first eleven families are groups 0 to 10
    }
}

void TreeViewFrame::setRowsVisible(bool upperArch, bool lowerArch, bool expander, bool frameWork, bool tads,
                                   bool fasteners, bool supports, bool upperBrackets, bool upperJigs,
                                   bool lowerBrackets, bool lowerJigs, bool upperDischarges,
                                   bool lowerDischarges, bool upperBars, bool lowerBars) {
    // The array order is the family order that familyGroups expects. The flags are all bool, so
    // the compiler will not notice two of them swapped.
    const bool flags[15] = {upperArch, lowerArch,       expander,        frameWork, tads,
                            fasteners, supports,        upperBrackets,   upperJigs, lowerBrackets,
                            lowerJigs, upperDischarges, lowerDischarges, upperBars, lowerBars};
    for (int family = 0; family < 15; ++family)
        for (int group : familyGroups(family))
            setGroupVisible(group, flags[family]);
}

// Shows or hides the row's widgets. The elements in the scene and the slider's value stay as they
// are.
void TreeViewFrame::setGroupVisible(int group, bool visible) {
    if (!validGroup(group)) return;
    rows[group].label->setVisible(visible);
    rows[group].slider->setVisible(visible);
}

void TreeViewFrame::setGroupEnabled(int group, bool enabled) {
    if (validGroup(group)) enableRow(group, enabled);
}

// Does no range check, and indexing rows out of range is undefined behaviour. Callers pass a
// checked or constant group; setGroupEnabled is the checked way in.
void TreeViewFrame::enableRow(int group, bool enabled) {
    rows[group].label->setEnabled(enabled);
    rows[group].slider->setEnabled(enabled);
}

// Slider values and scene elements keep their state; the rows just stop accepting input.
void TreeViewFrame::disableAll() {
    for (int group = 0; group < kGroupCount; ++group)
        enableRow(group, false);
    ui->frTools->setEnabled(false);
}

// With signals blocked the row's slot does not run, so the tooltip has to be refreshed here or it
// would keep the old number.
void TreeViewFrame::fillRow(int group, bool found, int value) {
    enableRow(group, found);
    setSliderQuietly(rows[group].slider, value);
    updateValueTip(rows[group].slider, false);
}

// Reads the arch names, overrides, TADs prefix and expander test as they stand, so set those
// first. Arch, bracket, jig, discharge, bar and expander rows read 100 when found and 0 when not,
// whatever opacity the elements really have; showSceneOpacities reads the real one.
void TreeViewFrame::resetFromScene(bool showTadsRows, bool showDischargeAndBarRows) {
    auto fillFound = [this](int group, bool found) { fillRow(group, found, found ? 100 : 0); };
    // The upper arch rows, then the lower ones.
    for (int side = 0; side < 2; ++side) {
        const ArchSide& rowsOf = kArchSides[side];
        fillFound(rowsOf.arch, exists(side == 0 ? upperArchName : lowerArchName));
        for (int group : {rowsOf.brackets, rowsOf.jigs})
            fillFound(group, !partElements(group).empty());
        // The discharge row counts as found when some name contains the fragment, whereas the bar
        // rows below ask for the exact name.
        fillFound(rowsOf.discharges, anyContaining(singleName(rowsOf.discharges)));
        for (int group : {rowsOf.leftBar, rowsOf.rightBar})
            fillFound(group, exists(singleName(group)));
    }
    fillFound(ExpanderGroup, !expanderElements().empty());
    // Passing true has a side effect: when a refined framework exists, the plain one is hidden
    // now. Apart from this, the method changes sliders and widgets, not elements.
    const bool frameWork = frameWorkElement(true) != nullptr;
    // A row without its element reads the minimum of its pair, which is 40 rather than 0 while an
    // override set by setFrameWorkObject is active.
    fillRow(FrameWorkGroup, frameWork, int(frameWork ? frameWorkMax : frameWorkMin));
    const bool supports = exists(supportsName());
    fillRow(SupportsGroup, supports, int(supports ? supportsMax : supportsMin));
    fillFound(TadsGroup, anyContaining(tadsFragment()));
    fillFound(FastenerGroup, anyContaining(QStringLiteral("fastener_")));

    for (int group : {TadsGroup, FastenerGroup})
        setGroupVisible(group, showTadsRows);
    // Families 11 to 14 are the discharge areas and the bars, together groups 11 to 16.
    for (int family = 11; family < 15; ++family)
        for (int group : familyGroups(family))
            setGroupVisible(group, showDischargeAndBarRows);
    ui->frTools->setEnabled(true);
}

void TreeViewFrame::enableGroups(bool upperArch, bool lowerArch, bool expander, bool frameWork, bool tads,
                                 bool fasteners, bool supports, bool upperBrackets, bool upperJigs,
                                 bool lowerBrackets, bool lowerJigs, bool upperDischarges,
                                 bool lowerDischarges, bool upperBars, bool lowerBars, bool setValues) {
    // The sliders move with their signals on, so their slots bring the values to the scene; the values
    // set here pop up no tips.
    showValueTip = false;
    // QSlider emits valueChanged only when the value really changes. A row already at its target
    // therefore runs no slot, and its elements are not written again. With setValues off, just the
    // enabled state changes.
    auto enable = [&](int group, bool enabled, int onValue, int offValue) {
        enableRow(group, enabled);
        if (setValues) rows[group].slider->setValue(enabled ? onValue : offValue);
    };
    auto enableParts = [&](int group, bool flag) {
        // A row without matching elements is disabled even when its flag is on, and with setValues
        // it drops to 0.
        const bool enabled = flag && !partElements(group).empty();
        // A jig row keeps what the user chose for it while it stays available.
        const int onValue = partsGroup(group).jigs ? rows[group].slider->value() : 100;
        // For an enabled jig row onValue is the slider's present value, so setValue changes
        // nothing and the jigs are left as they are. A jig row that was dropped to 0 while
        // unavailable comes back at 0.
        enable(group, enabled, onValue, 0);
    };

    // The upper arch rows, then the lower ones.
    const bool archFlags[2] = {upperArch, lowerArch}, bracketFlags[2] = {upperBrackets, lowerBrackets},
               jigFlags[2] = {upperJigs, lowerJigs}, dischargeFlags[2] = {upperDischarges, lowerDischarges},
               barFlags[2] = {upperBars, lowerBars};
    for (int side = 0; side < 2; ++side) {
        const ArchSide& rowsOf = kArchSides[side];
        enable(rowsOf.arch, archFlags[side] && exists(side == 0 ? upperArchName : lowerArchName), 100, 0);
        enableParts(rowsOf.brackets, bracketFlags[side]);
        enableParts(rowsOf.jigs, jigFlags[side]);
        enable(rowsOf.discharges, dischargeFlags[side], 100, 0);
        enable(rowsOf.leftBar, barFlags[side], 100, 0);
        enable(rowsOf.rightBar, barFlags[side], 100, 0);
    }
    enable(ExpanderGroup, expander && !expanderElements().empty(), 100, 0);
    const QString frameWorkName =
        frameWorkObjectName.isEmpty() ? QStringLiteral("frameWork") : frameWorkObjectName;
    // The framework row is set before the supports row. Its slot takes the supports down when the
    // framework reaches 0, so in the opposite order a value just given to the supports could be
    // undone.
    enable(FrameWorkGroup, frameWork && exists(frameWorkName), int(frameWorkMax), int(frameWorkMin));
    enable(SupportsGroup, supports && exists(supportsName()), int(supportsMax), int(supportsMin));
    enable(TadsGroup, tads && anyContaining(tadsFragment()), 100, 0);
    enable(FastenerGroup, fasteners && anyContaining(QStringLiteral("fastener_")), 100, 0);

    // The slots run directly inside setValue, so every one of them has finished before tips are
    // allowed again.
    showValueTip = true;
    ui->frTools->setEnabled(true);
}

// Because the slider moves quietly, the row's slot does not run; applyToGroup is what carries the
// value to the scene. Snapping is skipped too, so 30 stays 30 even in on/off mode.
void TreeViewFrame::setGroupOpacity(int group, int percent, bool applyToScene) {
    showValueTip = false;
    if (validGroup(group)) {
        setSliderQuietly(rows[group].slider, percent);
        updateValueTip(rows[group].slider, false);
        if (applyToScene) applyToGroup(group, percent);
    }
    showValueTip = true;
}

// The result is in percent, for example 75.0 and not 0.75, read from the slider and not from the
// scene.
float TreeViewFrame::getGroupOpacity(int group) const {
    return validGroup(group) ? float(rows[group].slider->value()) : 1.0f;
}

// Tells whether the slider stands above 0. It does not say whether the row itself is shown, nor
// whether the group has elements.
bool TreeViewFrame::isGroupVisible(int group) const {
    return validGroup(group) && rows[group].slider->value() > 0;
}

// --- settings of the rows ---

void TreeViewFrame::setSnapMode(int family, bool on) {
    switch (family) {
        case 1:
            snapLowerArch = on;
            break;
        case 2:
            snapParts = on;
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            snapFrameWorkSupports = on;
            break;
        default:
            snapUpperArch = on;
            break;
    }
}

namespace {

// An override element is driven between 40 and 100 %, the default one between 0 and 100 %.
void setOverride(QString& current, double& min, double& max, const QString& name, double newMin) {
    // An empty name means the default element. The slider and the elements are untouched, so the
    // caller follows up with a fill or a value. With a minimum of 40 the off position leaves the
    // element faintly visible instead of hiding it.
    current = name;
    min = newMin;
    max = 100;
}

}  // namespace

void TreeViewFrame::setFrameWorkObject(const QString& name) {
    setOverride(frameWorkObjectName, frameWorkMin, frameWorkMax, name, 40);
}

void TreeViewFrame::resetFrameWorkObject() {
    setOverride(frameWorkObjectName, frameWorkMin, frameWorkMax, QString(), 0);
}

void TreeViewFrame::setSupportsObject(const QString& name) {
    setOverride(supportsObjectName, supportsMin, supportsMax, name, 40);
}

void TreeViewFrame::resetSupportsObject() {
    setOverride(supportsObjectName, supportsMin, supportsMax, QString(), 0);
}

// An empty prefix falls back to "screw_" through tadsFragment. The row is not filled again for the
// new prefix.
void TreeViewFrame::setTadsGroup(const QString& label, const QString& prefix) {
    ui->lbTADS->setText(label);
    tadsPrefix = prefix;
}

void TreeViewFrame::setExtraArchObjects(const QStringList& upper, const QStringList& lower,
                                        bool hidePrevious) {
    // Has to run before the lists are replaced, since the old entries are the sole way to find the
    // old elements. Each entry hides the first element containing it; entries without a match are
    // skipped.
    if (hidePrevious)
        for (const QStringList* list : {&extraUpperObjects, &extraLowerObjects})
            for (const QString& entry : *list)
                if (Object3D* object = scene->getFirstObject3DContaining(entry)) applyValue(object, 0);
    // The new elements do not take over the slider's value here; they follow the next time a value
    // is applied to the arch row.
    extraUpperObjects = upper;
    extraLowerObjects = lower;
}

// --- annotation and help buttons ---

void TreeViewFrame::setAnnotationsEnabled(bool on) {
    annotationsEnabled = on;
    ui->tbEditAnnotations->setEnabled(on);
    ui->tbToggleAnnotations->setEnabled(on);
    // Turning annotations on just enables the buttons; hiding, the signal and the button reset
    // below belong to turning them off.
    if (on) return;
    // Called directly so that the annotations are hidden and toggleAnnotation(false) goes out
    // whatever state the button is in.
    onToggleAnnotations(false);
    // Blocked: an unchecked button would otherwise report "checked" and show the annotations again.
    const QSignalBlocker blocker(ui->tbToggleAnnotations);
    ui->tbToggleAnnotations->setChecked(true);
}

void TreeViewFrame::setEditAnnotationsEnabled(bool enabled) {
    ui->tbEditAnnotations->setEnabled(enabled);
}

void TreeViewFrame::setEditAnnotationsVisible(bool visible) {
    ui->tbEditAnnotations->setVisible(visible);
}

// Without alsoShow, the checked state and the annotations stay as they were. With it the
// annotations are shown through setAnnotationElementsVisible, so toggleAnnotation is not emitted.
void TreeViewFrame::setToggleAnnotationsEnabled(bool enabled, bool alsoShow) {
    ui->tbToggleAnnotations->setEnabled(enabled);
    if (!alsoShow) return;
    ui->tbToggleAnnotations->setVisible(enabled);
    const QSignalBlocker blocker(ui->tbToggleAnnotations);
    ui->tbToggleAnnotations->setChecked(true);
    // Annotations hidden before (an editor turned them off) would otherwise stay hidden behind a button
    // that says they are shown.
    if (enabled) setAnnotationElementsVisible(true);
}

void TreeViewFrame::setHelp(bool visible, const QString& url) {
    ui->tbHelp->setEnabled(visible);
    ui->tbHelp->setVisible(visible);
    helpUrl = url;
}

void TreeViewFrame::setAnnotationElementsVisible(bool visible) {
    for (Axis3D* axis : scene->getAxes3DContaining(QStringLiteral("NoteAxi")))
        axis->setVisible(visible);
    for (Label3D* label : scene->getLabels3DContaining(QStringLiteral("NoteLabel")))
        label->setVisible(visible);
}

// Changes the elements first and then emits, so listeners find the scene already updated.
void TreeViewFrame::onToggleAnnotations(bool mode) {
    setAnnotationElementsVisible(mode);
    emit toggleAnnotation(mode);
}

void TreeViewFrame::onEditAnnotations(bool mode) {
    if (mode) {
        // Annotations are edited where they can be seen.
        {
            // With the button's signal blocked, the direct call below runs the slot's work exactly
            // once. Relying on toggled would do nothing when the button was already checked.
            const QSignalBlocker blocker(ui->tbToggleAnnotations);
            ui->tbToggleAnnotations->setChecked(true);
        }
        onToggleAnnotations(true);
    } else {
        // Needed when a command ends editing instead of the button, which would otherwise stay
        // pressed.
        const QSignalBlocker blocker(ui->tbEditAnnotations);
        ui->tbEditAnnotations->setChecked(false);
    }
    // While editing, the toggle is locked so that the user cannot hide the annotations being
    // edited.
    ui->tbToggleAnnotations->setEnabled(!mode);
    emit annotationsEditModeChanged(mode);
}

// Works out the button's state afresh on each change of mode, so a state given by
// setEditAnnotationsEnabled lasts until the next such change.
void TreeViewFrame::onSceneInteractionModeChanged() {
    const bool free = scene->hasObjects3D(false) && !scene->hasHandlers() && !scene->isPickPointMode() &&
                      !scene->isContinuousPickMode() && !scene->isPickObjectMode() &&
                      !scene->isPickCurveMode() && !scene->isSelectionMode();
    ui->tbEditAnnotations->setEnabled(free && annotationsEnabled);
}

void TreeViewFrame::onHelp() {
    // An empty address makes the click do nothing.
    if (!helpUrl.isEmpty()) QDesktopServices::openUrl(QUrl(helpUrl, QUrl::TolerantMode));
}

// --- the slider rules ---

void TreeViewFrame::updateValueTip(QSlider* slider, bool show) {
    const QString tip = QStringLiteral("%1").arg(slider->value());
    slider->setToolTip(tip);
    if (show) QToolTip::showText(QCursor::pos(), tip, slider);
}

// The blocker restores the earlier signal state when it goes out of scope. Without it, a handler
// that snaps its own slider would set off its slot a second time.
void TreeViewFrame::setSliderQuietly(QSlider* slider, int value) {
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

// The midpoint goes down: 50 gives 0 and 51 gives 100. Callers must go on with the returned value,
// since the one they hold is the unsnapped one.
int TreeViewFrame::snapToEnds(QSlider* slider, int value) {
    const int snapped = value <= 50 ? 0 : 100;
    setSliderQuietly(slider, snapped);
    return snapped;
}

// The midpoint belongs to the minimum. For the pair 40 and 100 it is 70, so 70 gives 40 and 71
// gives 100; for 0 and 100 the split is at 50.
int TreeViewFrame::snapToPair(QSlider* slider, int value, double min, double max) {
    const int snapped = int(value > (min + max) / 2 ? max : min);
    setSliderQuietly(slider, snapped);
    return snapped;
}

QString TreeViewFrame::supportsName() const {
    return supportsObjectName.isEmpty() ? QStringLiteral("supports") : supportsObjectName;
}

Object3D* TreeViewFrame::frameWorkElement(bool hidePlain) const {
    // An override that matches no element gives null; there is no fall back to the default names.
    if (!frameWorkObjectName.isEmpty()) return scene->getObject3D(frameWorkObjectName);
    Object3D* plain = scene->getObject3D(QStringLiteral("frameWork"));
    Object3D* refined = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (!refined) return plain;
    // The refined framework replaces the plain one, which must not show through.
    if (hidePlain && plain) plain->setVisible(false);
    return refined;
}

std::vector<Object3D*> TreeViewFrame::archElements(int group) const {
    const bool upper = group == UpperArchGroup;
    std::vector<Object3D*> elements;
    // The arch comes first when it exists, so showSceneOpacities reads the row's value from it
    // rather than from an extra element.
    if (Object3D* arch = scene->getObject3D(upper ? upperArchName : lowerArchName)) elements.push_back(arch);
    for (const QString& entry : upper ? extraUpperObjects : extraLowerObjects)
        if (Object3D* extra = scene->getFirstObject3DContaining(entry)) elements.push_back(extra);
    return elements;
}

std::vector<Object3D*> TreeViewFrame::partElements(int group) const {
    const PartsGroup parts = partsGroup(group);
    std::vector<Object3D*> elements = containing(parts.first);
    const std::vector<Object3D*> second = containing(parts.second);
    elements.insert(elements.end(), second.begin(), second.end());
    return elements;
}

std::vector<Object3D*> TreeViewFrame::containing(const QString& fragment) const {
    return scene->collectObjects3DContaining(fragment);
}

std::vector<Object3D*> TreeViewFrame::expanderElements() const {
    // The search for "exp" comes before the test, so the test can narrow the list but not add a
    // name lacking that fragment.
    std::vector<Object3D*> elements = containing(QStringLiteral("exp"));
    if (expanderNameTest)
        std::erase_if(elements, [this](const Object3D* element) { return !expanderNameTest(element->name); });
    return elements;
}

bool TreeViewFrame::anyContaining(const QString& fragment) const {
    return scene->getFirstObject3DContaining(fragment) != nullptr;
}

bool TreeViewFrame::exists(const QString& name) const {
    return scene->getObject3D(name) != nullptr;
}

// Opacity and visibility are treated separately: a part whose tooth has no marker still gets its
// opacity but keeps its present visibility, so moving the slider cannot reveal it.
void TreeViewFrame::applyToParts(const std::vector<Object3D*>& parts, bool jigs, int value) const {
    for (Object3D* part : parts) {
        // A jig in collision keeps its warning colour in sight.
        if (jigs && keepRedJigs && part->getColor() == QColor(Qt::red) && value < 40) continue;
        // The last two characters of the name are taken as the tooth: "jig_14" gives "14" and
        // looks for the marker "bracketUsed_14".
        const QString tooth = part->name.right(2);
        const bool bracketUsed = scene->getMarker3D(QStringLiteral("bracketUsed_%1").arg(tooth)) != nullptr;
        part->setAlpha(float(value) / 100.0f);
        if (bracketUsed) part->setVisible(value > 0);
    }
}

// Shared by reading and applying, so that both work on the same elements.
std::vector<Object3D*> TreeViewFrame::groupElements(int group) const {
    // Turns a missing element into an empty list, which keeps null out of applyValue and lets
    // showSceneOpacities skip the row.
    auto one = [](Object3D* element) {
        return element ? std::vector<Object3D*>{element} : std::vector<Object3D*>{};
    };
    switch (group) {
        case UpperArchGroup:
        case LowerArchGroup:
            return archElements(group);
        case ExpanderGroup:
            return expanderElements();
        case TadsGroup:
            return containing(tadsFragment());
        case FastenerGroup:
            return containing(QStringLiteral("fastener"));
        case FrameWorkGroup:
            // Passes false so that merely reading the opacities does not hide the plain framework.
            return one(frameWorkElement(false));
        case SupportsGroup:
            return one(scene->getObject3D(supportsName()));
        case UpperBracketsGroup:
        case UpperJigsGroup:
        case LowerBracketsGroup:
        case LowerJigsGroup:
            return partElements(group);
        default:
            return one(scene->getObject3D(singleName(group)));
    }
}

// Brackets and jigs go through applyToParts for the marker and red jig rules; the other groups
// take opacity and visibility directly.
void TreeViewFrame::applyToGroup(int group, int value) {
    const std::vector<Object3D*> elements = groupElements(group);
    switch (group) {
        case UpperBracketsGroup:
        case UpperJigsGroup:
        case LowerBracketsGroup:
        case LowerJigsGroup:
            applyToParts(elements, partsGroup(group).jigs, value);
            break;
        default:
            applyValue(elements, value);
            break;
    }
}

void TreeViewFrame::showSceneOpacities() {
    for (int group = 0; group < kGroupCount; ++group) {
        const std::vector<Object3D*> elements = groupElements(group);
        // A row without elements keeps its old value and its enabled state.
        if (elements.empty()) continue;
        const float alpha = elements.front()->getAlpha();
        // The first element stands for the whole group. An opacity of 0.256 reads 26, a hidden
        // element reads 0 whatever its opacity, and a value that is not finite is caught before
        // lround, which has no defined result for it.
        const int value = elements.front()->isVisible() && std::isfinite(alpha)
                              ? std::clamp(int(std::lround(alpha * 100.0f)), 0, 100)
                              : 0;
        setSliderQuietly(rows[group].slider, value);
        updateValueTip(rows[group].slider, false);
    }
}

void TreeViewFrame::archChange(int group, int value) {
    const bool upper = group == UpperArchGroup;
    // Without the arch itself nothing happens: the extra elements do not move and the slider is
    // not snapped.
    if (!exists(upper ? upperArchName : lowerArchName)) return;
    QSlider* slider = rows[group].slider;
    // Snapping comes first, because the tip, the elements and the test for 100 below must all see
    // the final value.
    if (upper ? snapUpperArch : snapLowerArch) value = snapToEnds(slider, value);
    updateValueTip(slider, showValueTip);
    applyValue(archElements(group), value);
    if (!teethFollowArches) return;
    // The segmented teeth show faintly, and only while their arch is fully opaque.
    const char* fragments[2][2] = {{"tooth_3", "tooth_4"}, {"tooth_1", "tooth_2"}};
    // The bool serves as the index, so 1 is the upper arch here, the reverse of kArchSides: the
    // upper arch takes "tooth_1" and "tooth_2".
    for (const char* fragment : fragments[upper])
        for (Object3D* tooth : containing(fragment)) {
            // At 100 the teeth get opacity 0.15 and are shown; at 99 they are already transparent
            // and hidden.
            tooth->setAlpha(value == 100 ? 0.15f : 0.0f);
            tooth->setVisible(value == 100);
        }
}

void TreeViewFrame::partsChange(int group, int value) {
    const std::vector<Object3D*> parts = partElements(group);
    if (parts.empty()) return;
    QSlider* slider = rows[group].slider;
    // The brackets and jigs of both arches share this flag with the expander row.
    if (snapParts) value = snapToEnds(slider, value);
    updateValueTip(slider, showValueTip);
    applyToParts(parts, partsGroup(group).jigs, value);
}

void TreeViewFrame::listChange(int group, int value) {
    // Must be called for the expander, TADs or fastener group; any other index would drive the
    // fasteners.
    const std::vector<Object3D*> elements = group == ExpanderGroup ? expanderElements()
                                            : group == TadsGroup   ? containing(tadsFragment())
                                                                   : containing(QStringLiteral("fastener_"));
    if (elements.empty()) return;
    QSlider* slider = rows[group].slider;
    // The flag alone is not enough: the TADs and fastener rows pass here too and keep their smooth
    // range.
    if (group == ExpanderGroup && snapParts) value = snapToEnds(slider, value);
    updateValueTip(slider, showValueTip);
    applyValue(elements, value);
}

// Discharge and bar rows have no on/off mode, so the value goes to the element as it is.
void TreeViewFrame::singleChange(int group, int value) {
    Object3D* element = scene->getObject3D(singleName(group));
    if (!element) return;
    updateValueTip(rows[group].slider, showValueTip);
    applyValue(element, value);
}

void TreeViewFrame::onFrameWorkChange(int value) {
    // The refined framework, if there is one, takes over, and the plain one is hidden on every
    // move so that it cannot reappear behind it.
    Object3D* frameWork = frameWorkElement(true);
    if (!frameWork) return;
    QSlider* slider = rows[FrameWorkGroup].slider;
    // With the default pair, 50 becomes 0 and takes the supports along below. With a minimum of
    // 40, snapping cannot reach 0, so the supports stay.
    if (snapFrameWorkSupports) value = snapToPair(slider, value, frameWorkMin, frameWorkMax);
    updateValueTip(slider, showValueTip);
    applyValue(frameWork, value);
    // Supports cannot stand without their framework.
    if (value == 0) onSupportsChange(0);
}

void TreeViewFrame::onSupportsChange(int value) {
    Object3D* supports = scene->getObject3D(supportsName());
    if (!supports) return;
    // Has to be read before applyValue overwrites it; the test at the end needs the old opacity to
    // recognise supports that were off.
    const float before = supports->getAlpha();
    QSlider* slider = rows[SupportsGroup].slider;
    // When the framework calls in with 0, snapping also moves this slider to match. The
    // framework's own slider is moved in the same way on the return path.
    if (snapFrameWorkSupports) value = snapToPair(slider, value, supportsMin, supportsMax);
    updateValueTip(slider, showValueTip);
    applyValue(supports, value);
    // In the fifth workflow step the model tag and its label go with the supports.
    if (workflowStep() == 4) {
        if (Object3D* tag = scene->getObject3D(QStringLiteral("model_tag"))) tag->setVisible(value > 0);
        if (Object3D* label = scene->getFirstObject3DContaining(QStringLiteral("label_")))
            label->setVisible(value > 0);
    }
    // Supports coming back from full transparency bring their framework back with them.
    if (before == 0.0f && value > 0) onFrameWorkChange(value);
}

// Asks the source on every call instead of storing the step, so the answer is as current as the
// source.
int TreeViewFrame::workflowStep() const {
    return workflowStepSource ? workflowStepSource() : -1;
}

// This slot and those below it just add the group index; the rules for the value live in the
// shared handlers.
void TreeViewFrame::onUpperChange(int value) {
    archChange(UpperArchGroup, value);
}
void TreeViewFrame::onLowerChange(int value) {
    archChange(LowerArchGroup, value);
}
void TreeViewFrame::onUpperBracketsChange(int value) {
    partsChange(UpperBracketsGroup, value);
}
void TreeViewFrame::onUpperJigsChange(int value) {
    partsChange(UpperJigsGroup, value);
}
void TreeViewFrame::onLowerBracketsChange(int value) {
    partsChange(LowerBracketsGroup, value);
}
void TreeViewFrame::onLowerJigsChange(int value) {
    partsChange(LowerJigsGroup, value);
}
void TreeViewFrame::onExpanderChange(int value) {
    listChange(ExpanderGroup, value);
}
void TreeViewFrame::onTADSChange(int value) {
    listChange(TadsGroup, value);
}
void TreeViewFrame::onFastenerChange(int value) {
    listChange(FastenerGroup, value);
}
void TreeViewFrame::onUpperDischargedChange(int value) {
    singleChange(UpperDischargesGroup, value);
}
void TreeViewFrame::onLowerDischargedChange(int value) {
    singleChange(LowerDischargesGroup, value);
}
void TreeViewFrame::onUpperLeftBarChange(int value) {
    singleChange(UpperLeftBarGroup, value);
}
void TreeViewFrame::onUpperRightBarChange(int value) {
    singleChange(UpperRightBarGroup, value);
}
void TreeViewFrame::onLowerLeftBarChange(int value) {
    singleChange(LowerLeftBarGroup, value);
}
void TreeViewFrame::onLowerRightBarChange(int value) {
    singleChange(LowerRightBarGroup, value);
}
