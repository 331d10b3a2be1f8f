// The main window form's arms and hooks page (5) and supports and tubes page (6): the scrolled content,
// widgets, creation order, layouts and grid cells, flags and ranges, the exclusive groups, how the pages
// lay out on screen, and their texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Both pages' tests share this fixture. The ui and window members they use come from FormPageTest,
// and the arrays below turn widgets named one by one into tables indexed by arm number, so a loop
// over n from 0 to 7 reaches the frame, the label and the button of the same arm.
class ArmsAndSupportsPages : public FormPageTest {
protected:
    // The call must name FormPageTest, because this overload hides the base one and an unqualified
    // call would recurse without end. The default height of 700 matters to the two scrolling
    // tests: they expect the column to be shorter than the page's content, so a much taller
    // default would make their scroll bar checks fail.
    void showPage(QWidget* page, QSize size = {1200, 700}) { FormPageTest::showPage(page, size); }
    // The position in the array is the arm number, and the tests combine this array with
    // armLabels() and armButtons() at the same index. Each call builds a new array of pointers;
    // the widgets themselves stay owned by the form. The order here is numeric and says nothing
    // about creation order, which is 0, 3, 6, 1, 4, 5, 2, 7.
    std::array<QFrame*, 8> armFrames() const {
        return {ui.frArm0, ui.frArm1, ui.frArm2, ui.frArm3, ui.frArm4, ui.frArm5, ui.frArm6, ui.frArm7};
    }
    std::array<QLabel*, 8> armLabels() const {
        return {ui.lbArm0, ui.lbArm1, ui.lbArm2, ui.lbArm3, ui.lbArm4, ui.lbArm5, ui.lbArm6, ui.lbArm7};
    }
    std::array<QPushButton*, 8> armButtons() const {
        return {ui.pbArm0, ui.pbArm1, ui.pbArm2, ui.pbArm3, ui.pbArm4, ui.pbArm5, ui.pbArm6, ui.pbArm7};
    }
};

// A maximum size: the width is capped at 290 pixels and the height is left free. The frames that
// carry it stop growing at 290 even when the column offers more, which the scrolling test measures
// on the shown page.
const QSize kNarrow(290, kUnlimitedSize);
const QSize kUnlimited(kUnlimitedSize, kUnlimitedSize);
const QSize kStyled(0, -1);  // the height comes from the button's own style sheet rule
// A spacer is a QLayoutItem and not a QObject, so an item list has no object to name for it and
// holds a null pointer in its place. The constant is typed as QObject* so that it can stand beside
// widgets and layouts in the same list. A spacer's size hint and policies are checked apart,
// through expectSpacer.
QObject* const kSpacer = nullptr;
// This rule goes with buttons whose caption has two lines, such as "Append\nsegment" or
// "Add\ntube". Being in em, the height follows the font instead of a fixed number of pixels.
const QString kTall = "QPushButton{min-height: 2em;}";
const QString kWhite = "color: rgb(255, 255, 255);";
// The main window style sheet draws every separator line one pixel thick.
const QSize kHorizontalLine(kUnlimitedSize, 1);
const QSize kVerticalLine(1, kUnlimitedSize);

// ---------------------------------------------------------------- page 5

TEST_F(ArmsAndSupportsPages, ArmsPageHoldsItsWidgetsInCreationOrder) {
    // QStackedWidget addresses its pages by index, so a page inserted ahead of this one would
    // shift it and make this check fail even if nothing on the page itself had changed.
    EXPECT_EQ(ui.stackedWidgetCommandUI->widget(5), ui.pageArms);
    // The content's expected parent in the table is the scroll area's viewport and not the scroll
    // area, because QScrollArea::setWidget reparents the widget it receives to the viewport.
    QWidget* const content = ui.scrollAreaWidgetArms;
    QWidget* const more = ui.frAdditionalsArms;
    // Each row gives the widget, its object name, its class and its parent, then, where they
    // matter, its minimum and maximum size. The rows are grouped for reading and do not carry the
    // creation order: lb1_Arms stands second among the parameters here but is created fifth. The
    // childWidgetNames checks further down pin that order.
    std::vector<SizedWidgetRow> rows = {
        {ui.pageArms, "pageArms", "QWidget", ui.stackedWidgetCommandUI},
        {ui.scrollAreaArms, "scrollAreaArms", "QScrollArea", ui.pageArms},
        {content, "scrollAreaWidgetArms", "QWidget", ui.scrollAreaArms->viewport()},
        {ui.frArms, "frArms", "QFrame", content, {0, 0}, kNarrow},
        {ui.tbRPEIcon_Arms, "tbRPEIcon_Arms", "QToolButton", ui.frArms},
        {ui.line_43, "line_43", "QFrame", ui.frArms, {0, 0}, kHorizontalLine},
        {ui.frArmsParams, "frArmsParams", "QFrame", content, {0, 0}, kNarrow},
        {ui.lb0_Arms, "lb0_Arms", "QLabel", ui.frArmsParams},
        {ui.lb1_Arms, "lb1_Arms", "QLabel", ui.frArmsParams},
        {ui.dsbArmsDiameter_Arms, "dsbArmsDiameter_Arms", "QDoubleSpinBox", ui.frArmsParams},
        {ui.lb3_Arms, "lb3_Arms", "QLabel", ui.frArmsParams},
        {ui.dsbMinDistance_Arms, "dsbMinDistance_Arms", "QDoubleSpinBox", ui.frArmsParams},
        {ui.lb4_Arms, "lb4_Arms", "QLabel", ui.frArmsParams},
        {ui.dsbTArmsWidth_Arms, "dsbTArmsWidth_Arms", "QDoubleSpinBox", ui.frArmsParams},
        {more, "frAdditionalsArms", "QFrame", content, {0, 0}, kNarrow},
        {ui.line_AdditionalArms_0, "line_AdditionalArms_0", "QFrame", more, {0, 0}, kHorizontalLine},
        {ui.label_AdditionalArms, "label_AdditionalArms", "QLabel", more},
        {ui.line_AdditionalArms_1, "line_AdditionalArms_1", "QFrame", more, {0, 0}, kHorizontalLine},
        {ui.lwAdditionalsArms, "lwAdditionalsArms", "QListWidget", more, {0, 100}},
        {ui.line_AdditionalArms_2, "line_AdditionalArms_2", "QFrame", more, {0, 0}, kHorizontalLine},
        {ui.pbAddArm, "pbAddArm", "QPushButton", more, kStyled},
        {ui.pbAddConformedArm, "pbAddConformedArm", "QPushButton", more, kStyled},
        {ui.pbAddShortArm, "pbAddShortArm", "QPushButton", more, kStyled},
        {ui.frAddArmsOptions, "frAddArmsOptions", "QFrame", more},
        {ui.pbRemoveArm, "pbRemoveArm", "QPushButton", ui.frAddArmsOptions},
        {ui.lbAdditionalArmDiameter, "lbAdditionalArmDiameter", "QLabel", ui.frAddArmsOptions},
        {ui.dsbCurrentArmDiameter, "dsbCurrentArmDiameter", "QDoubleSpinBox", ui.frAddArmsOptions},
        {ui.lbAdditionalArmDistances, "lbAdditionalArmDistances", "QLabel", ui.frAddArmsOptions},
        {ui.dsbMinAddArmDistance, "dsbMinAddArmDistance", "QDoubleSpinBox", ui.frAddArmsOptions},
        {ui.pbFlexibilityAdd, "pbFlexibilityAdd", "QPushButton", ui.frAddArmsOptions, kStyled},
        {ui.pbFlexibilitySub, "pbFlexibilitySub", "QPushButton", ui.frAddArmsOptions, kStyled},
        {ui.frHooks, "frHooks", "QFrame", more},
        {ui.line_5, "line_5", "QFrame", more, {0, 0}, kHorizontalLine},
        {ui.frPreviewFrame, "frPreviewFrame", "QFrame", content},
        {ui.pbPreview_Arms, "pbPreview_Arms", "QPushButton", ui.frPreviewFrame, {0, 0}, kUnlimited},
    };
    QWidget* const hooks = ui.frHooks;
    // The hook widgets are added in a second step, with frHooks as the parent of each. That frame
    // lies inside frAdditionalsArms, so these widgets are two frames below the scrolled content.
    rows.insert(rows.end(), {
                                {ui.label_37, "label_37", "QLabel", hooks},
                                {ui.pbPickHookPosition, "pbPickHookPosition", "QPushButton", hooks},
                                {ui.line_40, "line_40", "QFrame", hooks, {0, 0}, kHorizontalLine},
                                {ui.label_41, "label_41", "QLabel", hooks},
                                {ui.pbEditLeftHook, "pbEditLeftHook", "QPushButton", hooks},
                                {ui.pbFlipLeftHook, "pbFlipLeftHook", "QPushButton", hooks},
                                {ui.pbRemoveLeftHook, "pbRemoveLeftHook", "QPushButton", hooks},
                                {ui.pbConvertLeftHook, "pbConvertLeftHook", "QPushButton", hooks},
                                {ui.line_42, "line_42", "QFrame", hooks, {0, 0}, kVerticalLine},
                                {ui.label_42, "label_42", "QLabel", hooks},
                                {ui.pbFlipRightHook, "pbFlipRightHook", "QPushButton", hooks},
                                {ui.pbEditRightHook, "pbEditRightHook", "QPushButton", hooks},
                                {ui.pbRemoveRightHook, "pbRemoveRightHook", "QPushButton", hooks},
                                {ui.pbConvertRightHook, "pbConvertRightHook", "QPushButton", hooks},
                            });
    // Arm N is the frame frArmN holding the label lbArmN and the button pbArmN.
    std::array<QByteArray, 24> armNames;
    // Arm n fills the slots 3n, 3n + 1 and 3n + 2, so arm 5 uses 15, 16 and 17, and eight arms
    // fill the 24 slots exactly. The array has to own the names because constData() only hands out
    // a pointer into them: it must outlive the expectWidgets call, and no slot may change after
    // its row is added.
    for (int n = 0; n < 8; ++n) {
        armNames[3 * n] = "frArm" + QByteArray::number(n);
        armNames[3 * n + 1] = "lbArm" + QByteArray::number(n);
        armNames[3 * n + 2] = "pbArm" + QByteArray::number(n);
        rows.push_back({armFrames()[n], armNames[3 * n].constData(), "QFrame", ui.frArms});
        rows.push_back({armLabels()[n], armNames[3 * n + 1].constData(), "QLabel", armFrames()[n]});
        rows.push_back({armButtons()[n], armNames[3 * n + 2].constData(), "QPushButton", armFrames()[n]});
    }
    expectWidgets(&window, rows);

    // Qt appends a child to its parent's list when the child is created, so the order of these
    // names is the creation order. Only direct children appear: the content has four frames, and
    // what lies inside them is checked frame by frame below.
    EXPECT_EQ(childWidgetNames(content),
              QStringList({"frArms", "frArmsParams", "frAdditionalsArms", "frPreviewFrame"}));
    // The arms come in the order 0, 3, 6, 1, then the central row, then 2 and 7.
    EXPECT_EQ(childWidgetNames(ui.frArms),
              QStringList({"frArm0", "frArm3", "frArm6", "frArm1", "frArm4", "tbRPEIcon_Arms", "frArm5",
                           "frArm2", "frArm7", "line_43"}));
    // In all eight arms the label is created before the button. The expected names are read from
    // the widgets themselves, which is enough here because the rows above already tie each widget
    // to its literal name.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(childWidgetNames(armFrames()[n]),
                  QStringList({armLabels()[n]->objectName(), armButtons()[n]->objectName()}));
    // Creation order differs from the order on screen, where lb1_Arms stands in the first grid
    // row. It still matters, since Qt's default tab order follows construction:
    // dsbArmsDiameter_Arms, dsbMinDistance_Arms and dsbTArmsWidth_Arms are created in the order of
    // their grid rows 0, 1 and 2.
    EXPECT_EQ(childWidgetNames(ui.frArmsParams),
              QStringList({"lb0_Arms", "dsbArmsDiameter_Arms", "dsbMinDistance_Arms", "lb3_Arms", "lb1_Arms",
                           "lb4_Arms", "dsbTArmsWidth_Arms"}));
    EXPECT_EQ(childWidgetNames(more),
              QStringList({"line_AdditionalArms_0", "label_AdditionalArms", "line_AdditionalArms_1",
                           "lwAdditionalsArms", "line_AdditionalArms_2", "pbAddArm", "pbAddConformedArm",
                           "pbAddShortArm", "frAddArmsOptions", "frHooks", "line_5"}));
    // The remove button is created last although its grid cell is in row 0, above the others.
    // Moving a widget to another cell therefore leaves this list as it is, while moving its
    // construction changes the list and not the look of the page.
    EXPECT_EQ(
        childWidgetNames(ui.frAddArmsOptions),
        QStringList({"dsbCurrentArmDiameter", "dsbMinAddArmDistance", "lbAdditionalArmDiameter",
                     "pbFlexibilityAdd", "pbFlexibilitySub", "lbAdditionalArmDistances", "pbRemoveArm"}));
    EXPECT_EQ(childWidgetNames(ui.frHooks),
              QStringList({"label_37", "label_41", "pbEditLeftHook", "pbFlipLeftHook", "pbRemoveLeftHook",
                           "pbConvertLeftHook", "line_42", "label_42", "pbFlipRightHook", "pbEditRightHook",
                           "pbRemoveRightHook", "pbConvertRightHook", "pbPickHookPosition", "line_40"}));
}

TEST_F(ArmsAndSupportsPages, ArmsPageLayoutsAndCells) {
    // A row holds the layout, its name, the widget it is set on, the spacing, the margins as left,
    // top, right and bottom, the items from first to last, and the stretch factors. A null widget
    // marks a layout nested in another one: hlCentralArmsWidgets, for example, is itself an item
    // of gridLayoutArms. In verticalLayout_33 only the closing spacer has a stretch of 1, so spare
    // height goes below the frames instead of between them.
    std::vector<BoxLayoutRow> rows = {
        {ui.verticalLayout_2, "verticalLayout_2", ui.pageArms, 6, {0, 0, 0, 0}, {ui.scrollAreaArms}, {}},
        {ui.verticalLayout_33,
         "verticalLayout_33",
         ui.scrollAreaWidgetArms,
         6,
         {2, 0, 0, 0},
         {ui.frArms, ui.frArmsParams, ui.frAdditionalsArms, ui.frPreviewFrame, kSpacer},
         {0, 0, 0, 0, 1}},
        {ui.hlCentralArmsWidgets,
         "hlCentralArmsWidgets",
         nullptr,
         0,
         {0, 0, 0, 0},
         {ui.frArm4, ui.tbRPEIcon_Arms, ui.frArm5},
         {}},
        {ui.verticalLayout_20,
         "verticalLayout_20",
         ui.frArmsParams,
         6,
         {9, 9, 2, 9},
         {ui.lb0_Arms, ui.gridLayout_2},
         {}},
        {ui.verticalLayout_19,
         "verticalLayout_19",
         ui.frAdditionalsArms,
         6,
         {9, 9, 2, 9},
         {ui.line_AdditionalArms_0, ui.label_AdditionalArms, ui.line_AdditionalArms_1, ui.lwAdditionalsArms,
          ui.line_AdditionalArms_2, ui.horizontalLayout_87, ui.frAddArmsOptions, ui.frHooks, ui.line_5},
         {}},
        {ui.horizontalLayout_87,
         "horizontalLayout_87",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbAddArm, ui.pbAddConformedArm, ui.pbAddShortArm},
         {}},
        {ui.verticalLayout_101,
         "verticalLayout_101",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.label_41, ui.gridLayout_22},
         {}},
        {ui.verticalLayout_102,
         "verticalLayout_102",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.label_42, ui.gridLayout_23},
         {}},
        {ui.horizontalLayout_48,
         "horizontalLayout_48",
         ui.frPreviewFrame,
         6,
         {9, 6, 9, 6},
         {ui.pbPreview_Arms},
         {}},
    };
    // The index is the arm number, and the layouts' own numbers follow no such order, so the
    // pointers and the names below have to be kept in step by hand. Arm 4, for instance, uses
    // verticalLayout_34 in both lists.
    const std::array<QVBoxLayout*, 8> armLayouts = {
        ui.verticalLayout_85, ui.verticalLayout_90, ui.verticalLayout_95, ui.verticalLayout_96,
        ui.verticalLayout_34, ui.verticalLayout_48, ui.verticalLayout_91, ui.verticalLayout_94};
    const char* const armLayoutNames[] = {"verticalLayout_85", "verticalLayout_90", "verticalLayout_95",
                                          "verticalLayout_96", "verticalLayout_34", "verticalLayout_48",
                                          "verticalLayout_91", "verticalLayout_94"};
    for (int n = 0; n < 8; ++n) {
        // The side arms keep the frame layout's margins and sit between two spacers, beside the picture.
        const bool side = n == 4 || n == 5;
        // Arm 0 gives the two items lbArm0 and pbArm0. Arm 4 is a side arm and gives four: a
        // spacer, lbArm4, pbArm4 and a spacer, which keeps its label and button centred in height
        // beside the taller picture.
        std::vector<QObject*> items = {armLabels()[n], armButtons()[n]};
        if (side) items = {kSpacer, armLabels()[n], armButtons()[n], kSpacer};
        rows.push_back({armLayouts[n],
                        armLayoutNames[n],
                        armFrames()[n],
                        6,
                        side ? QMargins(11, 11, 11, 11) : QMargins(0, 0, 0, 0),
                        items,
                        {}});
        // The item list can only say that something without an object stands at these places, so
        // the spacers are examined here. In a side arm's four items they are at index 0 and 3; the
        // other arms have two items and no spacer, hence the condition.
        if (side) {
            expectSpacer(armLayouts[n]->itemAt(0), {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
            expectSpacer(armLayouts[n]->itemAt(3), {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
        }
    }
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // Index 4 is the item after the four frames. Its size hint is 0 wide, so the spacer never
    // widens the column, and its vertical policy is Expanding, so it takes the height the frames
    // leave over.
    expectSpacer(ui.verticalLayout_33->itemAt(4), {0, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);

    // After the two spacings and the margins, each cell gives its item, row, column and, where it
    // covers more than one cell, its row and column span. gridLayoutArms has four columns: frArm0
    // at column 0 and frArm1 at column 2 each span two and so share row 0 in halves, while the
    // central row spans all four. No cell lies in rows 1 and 2, which the scrolling test relies
    // on.
    const GridRow grids[] = {
        {ui.gridLayoutArms,
         "gridLayoutArms",
         ui.frArms,
         6,
         6,
         {9, 9, 2, 9},
         {{ui.frArm0, 0, 0, 1, 2},
          {ui.frArm3, 4, 2, 1, 2},
          {ui.frArm6, 5, 0, 1, 2},
          {ui.frArm1, 0, 2, 1, 2},
          {ui.hlCentralArmsWidgets, 3, 0, 1, 4},
          {ui.frArm2, 4, 0, 1, 2},
          {ui.frArm7, 5, 2, 1, 2},
          {ui.line_43, 6, 0, 1, 4}}},
        {ui.gridLayout_2,
         "gridLayout_2",
         nullptr,
         6,
         6,
         {0, 0, 0, 0},
         {{ui.dsbArmsDiameter_Arms, 0, 1},
          {ui.dsbMinDistance_Arms, 1, 1},
          {ui.lb3_Arms, 1, 0},
          {ui.lb1_Arms, 0, 0},
          {ui.lb4_Arms, 2, 0},
          {ui.dsbTArmsWidth_Arms, 2, 1}}},
        {ui.gridLayout_4,
         "gridLayout_4",
         ui.frAddArmsOptions,
         6,
         6,
         {0, 0, 0, 0},
         {{ui.dsbCurrentArmDiameter, 1, 1},
          {ui.dsbMinAddArmDistance, 2, 1},
          {ui.lbAdditionalArmDiameter, 1, 0},
          {ui.pbFlexibilityAdd, 3, 0},
          {ui.pbFlexibilitySub, 3, 1},
          {ui.lbAdditionalArmDistances, 2, 0},
          {ui.pbRemoveArm, 0, 0, 1, 2}}},
        {ui.gridLayout_21,
         "gridLayout_21",
         ui.frHooks,
         5,
         6,
         {0, 0, 0, 0},
         {{ui.label_37, 0, 0},
          {ui.verticalLayout_101, 3, 0},
          {ui.line_42, 3, 1},
          {ui.verticalLayout_102, 3, 2},
          {ui.pbPickHookPosition, 1, 0, 1, 3},
          {ui.line_40, 2, 0, 1, 3}}},
        {ui.gridLayout_22,
         "gridLayout_22",
         nullptr,
         6,
         6,
         {0, 0, 0, 0},
         {{ui.pbEditLeftHook, 0, 0},
          {ui.pbFlipLeftHook, 0, 1},
          {ui.pbRemoveLeftHook, 1, 0},
          {ui.pbConvertLeftHook, 1, 1}}},
        {ui.gridLayout_23,
         "gridLayout_23",
         nullptr,
         6,
         6,
         {0, 0, 0, 0},
         {{ui.pbFlipRightHook, 0, 1},
          {ui.pbEditRightHook, 0, 0},
          {ui.pbRemoveRightHook, 1, 0},
          {ui.pbConvertRightHook, 1, 1}}},
    };
    for (const GridRow& g : grids)
        expectGrid(g);
}

TEST_F(ArmsAndSupportsPages, ArmsPagePropertiesFlagsAndRanges) {
    QScrollArea* scroll = ui.scrollAreaArms;
    EXPECT_EQ(scroll->widget(), ui.scrollAreaWidgetArms);
    // With widgetResizable the scroll area sets the content's size itself, so a size given to the
    // content when it is built does not last. That is why the content's position is checked below
    // but not its size.
    EXPECT_TRUE(scroll->widgetResizable());
    // With this bar off there is nothing to drag when the content is wider than the viewport, so
    // the page relies on its widgets being narrow enough for the column.
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The content is built at 292 x 1171, but the scroll area sizes it as soon as it receives it.
    EXPECT_EQ(ui.scrollAreaWidgetArms->pos(), QPoint(0, 0));
    expectSizePolicy(scroll, QSizePolicy::Preferred, QSizePolicy::Expanding);
    expectSizePolicy(ui.lwAdditionalsArms, QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A Fixed vertical policy holds a button at the height of its size hint, so spare height on
    // the page goes elsewhere. The scrolling test checks the effect on the three add buttons.
    for (QWidget* add : {ui.pbAddArm, ui.pbAddConformedArm, ui.pbAddShortArm, ui.pbPreview_Arms})
        expectSizePolicy(add, QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QWidget* segment : {ui.pbFlexibilityAdd, ui.pbFlexibilitySub})
        expectSizePolicy(segment, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Long entries are cut off at the list's edge instead of bringing up a horizontal bar. The
    // list starts empty because the form itself puts no entries in it.
    EXPECT_EQ(ui.lwAdditionalsArms->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(ui.lwAdditionalsArms->count(), 0);

    // NoFrame draws no border whatever the shadow, so Raised and Plain look the same on those
    // frames, yet both values are pinned. line_42 is the only vertical line: it separates the left
    // hook's column from the right hook's.
    std::vector<FrameRow> frames = {
        {ui.scrollAreaArms, QFrame::NoFrame, QFrame::Plain},
        {ui.frArms, QFrame::NoFrame, QFrame::Plain},
        {ui.frArmsParams, QFrame::NoFrame, QFrame::Raised},
        {ui.frAdditionalsArms, QFrame::NoFrame, QFrame::Raised},
        {ui.frAddArmsOptions, QFrame::NoFrame, QFrame::Plain},
        {ui.frHooks, QFrame::NoFrame, QFrame::Plain},
        {ui.frPreviewFrame, QFrame::NoFrame, QFrame::Plain},
        {ui.line_42, QFrame::VLine, QFrame::Sunken},
    };
    // The six horizontal separators share one shape and one shadow, so they are added in a loop.
    // The arm frames follow in the same way, and the whole list is then checked in one call.
    for (QFrame* line : {ui.line_43, ui.line_AdditionalArms_0, ui.line_AdditionalArms_1,
                         ui.line_AdditionalArms_2, ui.line_40, ui.line_5})
        frames.push_back({line, QFrame::HLine, QFrame::Sunken});
    for (QFrame* arm : armFrames())
        frames.push_back({arm, QFrame::NoFrame, QFrame::Plain});
    expectFrames(frames);
    // These captions stand above their buttons: one for each arm and one for each hook. The object
    // name is added to the message because a failure inside the loop would not otherwise tell
    // which label is wrong.
    for (QLabel* caption : {ui.lbArm0, ui.lbArm1, ui.lbArm2, ui.lbArm3, ui.lbArm4, ui.lbArm5, ui.lbArm6,
                            ui.lbArm7, ui.label_41, ui.label_42})
        EXPECT_EQ(caption->alignment(), Qt::AlignCenter) << caption->objectName().toStdString();

    // These three captions have three lines, such as "Add\nlinear\narm", so their minimum is 2.8
    // em where the two-line segment buttons have 2 em.
    const QString add = "QPushButton{min-height: 2.8em;}";
    expectStyleSheets(
        ui.pageArms,
        {
            {ui.pageArms,
             "QWidget#scrollAreaWidgetArms,\nQFrame#frPreviewFrame  { background:transparent; }"},
            {ui.tbRPEIcon_Arms, kWhite},
            {ui.pbAddArm, add},
            {ui.pbAddConformedArm, add},
            {ui.pbAddShortArm, add},
            {ui.pbFlexibilityAdd, kTall},
            {ui.pbFlexibilitySub, kTall},
        });
    // Only the two hook edit buttons are checkable, and no button of the page is auto-exclusive.
    expectButtonFlags(ui.pageArms,
                      {{ui.pbEditLeftHook, true, false, false}, {ui.pbEditRightHook, true, false, false}});
    // The listed widgets are the exceptions: these three spin boxes start disabled and the rest of
    // the page starts enabled. The false that ends their rows in the next table says the same from
    // the spin box side, so both places have to change together.
    expectEnabledBut(ui.pageArms, {ui.dsbArmsDiameter_Arms, ui.dsbMinDistance_Arms, ui.dsbTArmsWidth_Arms});
    // The numbers are minimum, maximum, step and starting value, so dsbArmsDiameter_Arms runs from
    // 0.8 to 3.0 in steps of 0.1 and starts at 1.6. QDoubleSpinBox clamps a value to the range in
    // force when it is set, so a start above the default maximum, or a range changed afterwards,
    // could end up different from what was written.
    expectSpinBoxes({
        {ui.dsbArmsDiameter_Arms, 0.8, 3.0, 0.1, 1.6, false},
        {ui.dsbMinDistance_Arms, 0.5, 5.0, 0.1, 1.0, false},
        {ui.dsbTArmsWidth_Arms, 2.2, 3.2, 0.1, 2.2, false},
        {ui.dsbCurrentArmDiameter, 0.8, 3.0, 0.1, 1.0},
        {ui.dsbMinAddArmDistance, 0.0, 5.0, 0.1, 0.0},
    });

    QToolButton* picture = ui.tbRPEIcon_Arms;
    EXPECT_EQ(picture->iconSize(), QSize(90, 90));
    EXPECT_EQ(picture->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // This one is an ASSERT because the line after it has no meaning without an icon. That line is
    // still needed: an icon made from a file name is not null even when the file cannot be read,
    // and only asking for a pixmap shows that the picture really loads.
    ASSERT_FALSE(picture->icon().isNull());
    EXPECT_FALSE(picture->icon().pixmap(90, 90).isNull());
}

// The two edit buttons are checkable but not exclusive, so both can be down at once. The clicks
// leave the states on/off, on/on and then off/on, which shows that releasing the left one does not
// touch the right one.
TEST_F(ArmsAndSupportsPages, HookEditButtonsToggleIndependently) {
    ui.pbEditLeftHook->click();
    ui.pbEditRightHook->click();
    EXPECT_TRUE(ui.pbEditLeftHook->isChecked());
    EXPECT_TRUE(ui.pbEditRightHook->isChecked());
    ui.pbEditLeftHook->click();
    EXPECT_FALSE(ui.pbEditLeftHook->isChecked());
    EXPECT_TRUE(ui.pbEditRightHook->isChecked());
    // The flip button is not checkable, so a click triggers it without leaving it pressed. This is
    // the contrast to the edit buttons beside it.
    ui.pbFlipLeftHook->click();
    EXPECT_FALSE(ui.pbFlipLeftHook->isChecked());
}

TEST_F(ArmsAndSupportsPages, ArmsPageScrollsItsContentAndKeepsItsHeights) {
    // The page has to be shown before anything is measured: widths, heights and scroll bar
    // visibility are only settled once the layouts have run on a visible page.
    showPage(ui.pageArms);
    QScrollArea* scroll = ui.scrollAreaArms;
    QWidget* content = ui.scrollAreaWidgetArms;
    // The command column is shorter than the content: it scrolls vertically, never horizontally, and the
    // content is as wide as the viewport, or as its own minimum where that is wider.
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    // The viewport's width depends on how wide the style draws the vertical bar, so it is read and
    // not written as a number. The larger of the two values is expected because a resizable scroll
    // area never shrinks its content below the content's minimum size hint.
    EXPECT_EQ(content->width(), std::max(scroll->viewport()->width(), content->minimumSizeHint().width()));
    EXPECT_GT(content->height(), scroll->viewport()->height());
    // Only an upper bound can be checked while the bar is visible, since the bar takes part of the
    // column and may leave the frames less than their 290 pixels.
    for (QWidget* frame : {static_cast<QWidget*>(ui.frArms), static_cast<QWidget*>(ui.frArmsParams),
                           static_cast<QWidget*>(ui.frAdditionalsArms)})
        EXPECT_LE(frame->width(), 290) << frame->objectName().toStdString();
    // The 2 pixels are the left margin of verticalLayout_33, whose other margins are 0. The
    // preview frame has no width cap, so it fills what remains.
    EXPECT_EQ(ui.frPreviewFrame->width(), content->width() - 2);

    // Without the scroll bar the column is wider than the frames may be: they stop at 290 pixels while the
    // preview frame takes the whole width.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar widens the viewport, and the events this causes have to be handled before the
    // new widths are read; otherwise the checks below could still see the old layout.
    QApplication::processEvents();
    // With the bar gone the numbers no longer depend on the style. The column gives the content
    // 300 pixels, the left margin leaves 298, the preview frame takes them all and the three
    // capped frames stop at 290.
    EXPECT_EQ(content->width(), 300);
    for (QWidget* frame : {static_cast<QWidget*>(ui.frArms), static_cast<QWidget*>(ui.frArmsParams),
                           static_cast<QWidget*>(ui.frAdditionalsArms)})
        EXPECT_EQ(frame->width(), 290) << frame->objectName().toStdString();
    EXPECT_EQ(ui.frPreviewFrame->width(), 298);

    // Grid rows 1 and 2 are empty and take no height: the central row follows the anterior arms.
    EXPECT_EQ(ui.gridLayoutArms->cellRect(3, 0).top() - ui.gridLayoutArms->cellRect(0, 0).bottom() - 1, 6);
    // Both rectangles are in the coordinates of frArms, because the grid is set on that frame and
    // frArm0 is its child, so they can be compared directly. The frame may end above the cell's
    // edge but must not reach into the gap below it.
    EXPECT_LE(ui.frArm0->geometry().bottom(), ui.gridLayoutArms->cellRect(0, 0).bottom());

    // The minimum size of the list is 0 by 100, so even when it is empty the column cannot squeeze
    // it below 100 pixels.
    EXPECT_GE(ui.lwAdditionalsArms->height(), 100);
    // The add and segment buttons keep the minimum of their own style sheet rule (2.8 em and 2 em, which
    // replaces the form's 47 and 34 pixels when the rule is applied) and never grow past their size hint.
    for (QPushButton* b :
         {ui.pbAddArm, ui.pbAddConformedArm, ui.pbAddShortArm, ui.pbFlexibilityAdd, ui.pbFlexibilitySub}) {
        // Without the trace, a failure inside the loop would report the line but not which of the
        // five buttons caused it.
        SCOPED_TRACE(b->objectName().toStdString());
        // The heights are compared with the button's own font and size hint and not with pixel
        // counts, so the test holds for whatever font is in use. The minimum has to exceed one
        // line of text, and the real height has to lie between that minimum and the size hint.
        EXPECT_GT(b->minimumHeight(), b->fontMetrics().height());
        EXPECT_GE(b->height(), b->minimumHeight());
        EXPECT_LE(b->height(), b->sizeHint().height());
    }
    // The order follows from the two rules: with an em of 10 pixels, 2.8 em gives 28 and 2 em
    // gives 20. Swapping the rules between the add and the segment buttons would pass the loop
    // above but fail here.
    EXPECT_GT(ui.pbAddArm->minimumHeight(), ui.pbFlexibilityAdd->minimumHeight());
}

// ---------------------------------------------------------------- page 6

TEST_F(ArmsAndSupportsPages, SupportsPageHoldsItsWidgetsInCreationOrder) {
    // As with the arms page, the index in the stack is pinned, so reordering the pages shows up
    // here.
    EXPECT_EQ(ui.stackedWidgetCommandUI->widget(6), ui.pageSupports);
    QWidget* const content = ui.scrollAreaWidgetSupports;
    QWidget* const tubes = ui.frTubes_supports;
    QWidget* const generic = ui.gbTubeGeneric;
    // No frame of this page has a width cap, unlike three of the arms page. kStyled marks just the
    // two buttons that carry their own height rule, pbPickTubePosition_supports and
    // pbMoveTubeLeft_supports; each is the left button of its grid row.
    expectWidgets(
        &window,
        {
            {ui.pageSupports, "pageSupports", "QWidget", ui.stackedWidgetCommandUI},
            {ui.scrollAreaSupports, "scrollAreaSupports", "QScrollArea", ui.pageSupports},
            {content, "scrollAreaWidgetSupports", "QWidget", ui.scrollAreaSupports->viewport()},
            {ui.frSupports, "frSupports", "QFrame", content},
            {ui.pbSupport1, "pbSupport1", "QPushButton", ui.frSupports},
            {ui.tbRPEIcon_Bars, "tbRPEIcon_Bars", "QToolButton", ui.frSupports},
            {ui.lbSupport1, "lbSupport1", "QLabel", ui.frSupports},
            {ui.frTadRingSupport, "frTadRingSupport", "QFrame", ui.frSupports},
            {ui.cbRingSupport, "cbRingSupport", "QCheckBox", ui.frTadRingSupport},
            {ui.pbSupport0, "pbSupport0", "QPushButton", ui.frSupports},
            {ui.lbSupport0, "lbSupport0", "QLabel", ui.frSupports},
            {ui.frParams_supports, "frParams_supports", "QFrame", content},
            {ui.dsbSupportsDiameter_Supports, "dsbSupportsDiameter_Supports", "QDoubleSpinBox",
             ui.frParams_supports},
            {ui.pbResetPrefs_Supports, "pbResetPrefs_Supports", "QPushButton", ui.frParams_supports},
            {ui.pbSavePrefs_Supports, "pbSavePrefs_Supports", "QPushButton", ui.frParams_supports},
            {ui.lb1_Bars, "lb1_Bars", "QLabel", ui.frParams_supports},
            {ui.lb0_Bars, "lb0_Bars", "QLabel", ui.frParams_supports},
            {tubes, "frTubes_supports", "QFrame", content},
            {ui.frRingChoice_supports, "frRingChoice_supports", "QFrame", tubes},
            {ui.lbRingChoice, "lbRingChoice", "QLabel", ui.frRingChoice_supports},
            {ui.cbRingStandard_supports, "cbRingStandard_supports", "QCheckBox", ui.frRingChoice_supports},
            {ui.cbRingTolerant_supports, "cbRingTolerant_supports", "QCheckBox", ui.frRingChoice_supports},
            {ui.cbRingOvalized_supports, "cbRingOvalized_supports", "QCheckBox", ui.frRingChoice_supports},
            {ui.line_41, "line_41", "QFrame", tubes, {0, 0}, kHorizontalLine},
            {ui.lbTubeTitle, "lbTubeTitle", "QLabel", tubes},
            {ui.frTubeType, "frTubeType", "QFrame", tubes},
            {ui.rbTavroTubes, "rbTavroTubes", "QRadioButton", ui.frTubeType},
            {ui.rbGenericTubes, "rbGenericTubes", "QRadioButton", ui.frTubeType},
            {ui.pbPickTubePosition_supports, "pbPickTubePosition_supports", "QPushButton", tubes, kStyled},
            {ui.pbRemoveTubes_supports, "pbRemoveTubes_supports", "QPushButton", tubes},
            {ui.pbMoveTubeLeft_supports, "pbMoveTubeLeft_supports", "QPushButton", tubes, kStyled},
            {ui.pbMoveTubeRight_supports, "pbMoveTubeRight_supports", "QPushButton", tubes},
            {generic, "gbTubeGeneric", "QGroupBox", tubes},
            {ui.lbTubeLenght, "lbTubeLenght", "QLabel", generic},
            {ui.dsbTubeLenght, "dsbTubeLenght", "QDoubleSpinBox", generic},
            {ui.lbTubeWidth, "lbTubeWidth", "QLabel", generic},
            {ui.dsbTubeWidth, "dsbTubeWidth", "QDoubleSpinBox", generic},
            {ui.lbTubeHeight, "lbTubeHeight", "QLabel", generic},
            {ui.dsbTubeHeight, "dsbTubeHeight", "QDoubleSpinBox", generic},
            {ui.lbTubeFilletRadius, "lbTubeFilletRadius", "QLabel", generic},
            {ui.dsbTubeFilletRadius, "dsbTubeFilletRadius", "QDoubleSpinBox", generic},
            {ui.cbTubeHoled, "cbTubeHoled", "QCheckBox", generic},
            {ui.frTubeHole, "frTubeHole", "QFrame", generic},
            {ui.rbTubeHoleRect, "rbTubeHoleRect", "QRadioButton", ui.frTubeHole},
            {ui.rbTubeHoleCyl, "rbTubeHoleCyl", "QRadioButton", ui.frTubeHole},
            {ui.lbTubeHoleWidth, "lbTubeHoleWidth", "QLabel", generic},
            {ui.dsbTubeHoleWidth, "dsbTubeHoleWidth", "QDoubleSpinBox", generic},
            {ui.lbTubeHoleHeight, "lbTubeHoleHeight", "QLabel", generic},
            {ui.dsbTubeHoleHeight, "dsbTubeHoleHeight", "QDoubleSpinBox", generic},
            {ui.frPreview_Supports, "frPreview_Supports", "QFrame", content},
            {ui.pbPreview_Supports, "pbPreview_Supports", "QPushButton", ui.frPreview_Supports},
        });
    // The four frames are created in the order in which verticalLayout_104 stacks them. Inside the
    // frames the two orders part, so the lists below have to be read against construction and not
    // against the screen.
    EXPECT_EQ(childWidgetNames(content),
              QStringList({"frSupports", "frParams_supports", "frTubes_supports", "frPreview_Supports"}));
    EXPECT_EQ(childWidgetNames(ui.frSupports), QStringList({"pbSupport1", "tbRPEIcon_Bars", "lbSupport1",
                                                            "frTadRingSupport", "pbSupport0", "lbSupport0"}));
    EXPECT_EQ(childWidgetNames(ui.frParams_supports),
              QStringList({"dsbSupportsDiameter_Supports", "pbResetPrefs_Supports", "pbSavePrefs_Supports",
                           "lb1_Bars", "lb0_Bars"}));
    EXPECT_EQ(childWidgetNames(tubes),
              QStringList({"frRingChoice_supports", "line_41", "lbTubeTitle", "frTubeType",
                           "pbPickTubePosition_supports", "pbRemoveTubes_supports", "pbMoveTubeLeft_supports",
                           "pbMoveTubeRight_supports", "gbTubeGeneric"}));
    // lbTubeFilletRadius comes first although it lies in grid row 3, and lbTubeLenght, from row 0,
    // comes second. The texts table follows this same order, so recreating these widgets in
    // another order affects both places.
    EXPECT_EQ(childWidgetNames(generic),
              QStringList({"lbTubeFilletRadius", "lbTubeLenght", "dsbTubeWidth", "lbTubeHeight",
                           "dsbTubeFilletRadius", "dsbTubeHoleHeight", "dsbTubeHeight", "dsbTubeHoleWidth",
                           "lbTubeWidth", "lbTubeHoleHeight", "lbTubeHoleWidth", "dsbTubeLenght",
                           "cbTubeHoled", "frTubeHole"}));
}

TEST_F(ArmsAndSupportsPages, SupportsPageLayoutsAndCells) {
    // The columns are those of the arms page's table. Layouts with a null widget are nested:
    // horizontalLayout_23 lies in glSupports, horizontalLayout_72 in gridLayout_25 and
    // horizontalLayout_31 in verticalLayout_14. A margin of -1 stands for a side that the form
    // leaves unset.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_4,
         "verticalLayout_4",
         ui.pageSupports,
         6,
         {0, 0, 0, 0},
         {ui.scrollAreaSupports},
         {}},
        {ui.verticalLayout_104,
         "verticalLayout_104",
         ui.scrollAreaWidgetSupports,
         6,
         {0, 0, 0, 0},
         {ui.frSupports, ui.frParams_supports, ui.frTubes_supports, ui.frPreview_Supports, kSpacer},
         {}},
        {ui.horizontalLayout_23, "horizontalLayout_23", nullptr, 6, {0, 0, 0, 0}, {ui.tbRPEIcon_Bars}, {}},
        {ui.hlTADAntSupp,
         "hlTADAntSupp",
         ui.frTadRingSupport,
         6,
         {0, 0, 0, 0},
         {kSpacer, ui.cbRingSupport, kSpacer},
         {}},
        {ui.verticalLayout_103,
         "verticalLayout_103",
         ui.frTubes_supports,
         6,
         {9, 9, 9, 9},
         {ui.frRingChoice_supports, ui.line_41, ui.lbTubeTitle, ui.frTubeType, ui.glTubeTools,
          ui.gbTubeGeneric},
         {}},
        {ui.verticalLayout_14,
         "verticalLayout_14",
         ui.frRingChoice_supports,
         6,
         {0, 0, 0, 0},
         {ui.lbRingChoice, ui.horizontalLayout_31},
         {}},
        {ui.horizontalLayout_31,
         "horizontalLayout_31",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.cbRingStandard_supports, ui.cbRingTolerant_supports, ui.cbRingOvalized_supports},
         {}},
        {ui.horizontalLayout_70,
         "horizontalLayout_70",
         ui.frTubeType,
         6,
         {0, 0, 0, 0},
         {ui.rbTavroTubes, ui.rbGenericTubes},
         {}},
        {ui.horizontalLayout_72,
         "horizontalLayout_72",
         nullptr,
         3,
         {0, 0, 0, 0},
         {ui.cbTubeHoled, ui.frTubeHole},
         {}},
        // The sides left to Qt take the style's margin of a layout on a widget.
        {ui.verticalLayout_105,
         "verticalLayout_105",
         ui.frTubeHole,
         12,
         {-1, 0, -1, 0},
         {ui.rbTubeHoleRect, ui.rbTubeHoleCyl},
         {}},
        {ui.horizontalLayout_2,
         "horizontalLayout_2",
         ui.frPreview_Supports,
         6,
         {9, 6, 9, 0},
         {ui.pbPreview_Supports},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    const QStyle* style = ui.frTubeHole->style();
    // contentsMargins() replaces an unset side with the style's own metric, so the expected number
    // is asked from the same style for the same widget. This keeps the check valid under any
    // style, where a literal would tie it to one.
    EXPECT_EQ(ui.verticalLayout_105->contentsMargins().left(),
              style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, ui.frTubeHole));
    EXPECT_EQ(ui.verticalLayout_105->contentsMargins().right(),
              style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, ui.frTubeHole));
    // Index 4 again follows the four frames. This expanding spacer collects the spare height, so
    // the frames stay together at the top.
    expectSpacer(ui.verticalLayout_104->itemAt(4), {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
    // The check box is item 1, between two spacers that ask for no width but expand. They share
    // the spare width, which keeps the box in the middle of its frame.
    for (int at : {0, 2})
        expectSpacer(ui.hlTADAntSupp->itemAt(at), {0, 0}, QSizePolicy::Expanding, QSizePolicy::Minimum);

    // glSupports leaves row 4 without a cell and gridLayout_25 leaves out rows 5 and 6, which the
    // scrolling test depends on. In gridLayout_25 labels take column 0 and spin boxes column 1,
    // and the hole options span both columns in row 4.
    const GridRow grids[] = {
        {ui.glSupports,
         "glSupports",
         ui.frSupports,
         6,
         6,
         {9, 9, 9, 9},
         {{ui.pbSupport1, 5, 0, 1, 4},
          {ui.horizontalLayout_23, 3, 1, 1, 2},
          {ui.lbSupport1, 6, 1, 1, 2},
          {ui.frTadRingSupport, 0, 0, 1, 4},
          {ui.pbSupport0, 2, 0, 1, 4},
          {ui.lbSupport0, 1, 1, 1, 2}}},
        {ui.gridLayout_3,
         "gridLayout_3",
         ui.frParams_supports,
         6,
         6,
         {9, 9, 9, 9},
         {{ui.dsbSupportsDiameter_Supports, 1, 1},
          {ui.pbResetPrefs_Supports, 2, 1},
          {ui.pbSavePrefs_Supports, 2, 0},
          {ui.lb1_Bars, 1, 0},
          {ui.lb0_Bars, 0, 0, 1, 2}}},
        {ui.glTubeTools,
         "glTubeTools",
         nullptr,
         6,
         6,
         {0, 0, 0, 0},
         {{ui.pbPickTubePosition_supports, 0, 0},
          {ui.pbRemoveTubes_supports, 0, 1},
          {ui.pbMoveTubeLeft_supports, 1, 0},
          {ui.pbMoveTubeRight_supports, 1, 1}}},
        {ui.gridLayout_25,
         "gridLayout_25",
         ui.gbTubeGeneric,
         6,
         6,
         {11, 11, 11, 11},
         {{ui.lbTubeFilletRadius, 3, 0},
          {ui.lbTubeLenght, 0, 0},
          {ui.dsbTubeWidth, 1, 1},
          {ui.lbTubeHeight, 2, 0},
          {ui.dsbTubeFilletRadius, 3, 1},
          {ui.dsbTubeHoleHeight, 8, 1},
          {ui.dsbTubeHeight, 2, 1},
          {ui.dsbTubeHoleWidth, 7, 1},
          {ui.lbTubeWidth, 1, 0},
          {ui.lbTubeHoleHeight, 8, 0},
          {ui.lbTubeHoleWidth, 7, 0},
          {ui.dsbTubeLenght, 0, 1},
          {ui.horizontalLayout_72, 4, 0, 1, 2}}},
    };
    for (const GridRow& g : grids)
        expectGrid(g);
}

TEST_F(ArmsAndSupportsPages, SupportsPageStartsWithNothingChosenAndItsRanges) {
    QScrollArea* scroll = ui.scrollAreaSupports;
    EXPECT_EQ(scroll->widget(), ui.scrollAreaWidgetSupports);
    EXPECT_TRUE(scroll->widgetResizable());
    // QScrollArea::setWidget turns autoFillBackground on for the widget it receives. The false
    // expected of the content below therefore has to be reached after the content has been handed
    // over, so that order matters when the form's setup changes.
    EXPECT_TRUE(scroll->autoFillBackground());
    // The content draws no background of its own; built at 298 x 1007, it is sized by the scroll area.
    EXPECT_FALSE(ui.scrollAreaWidgetSupports->autoFillBackground());
    // The content's top left corner coincides with the viewport's, so the page starts unscrolled.
    EXPECT_EQ(ui.scrollAreaWidgetSupports->pos(), QPoint(0, 0));

    expectFrames({
        {scroll, QFrame::NoFrame, QFrame::Plain},
        {ui.frSupports, QFrame::NoFrame, QFrame::Plain},
        {ui.frTadRingSupport, QFrame::NoFrame, QFrame::Plain},
        {ui.frParams_supports, QFrame::NoFrame, QFrame::Plain},
        {ui.frTubes_supports, QFrame::NoFrame, QFrame::Plain},
        {ui.frRingChoice_supports, QFrame::NoFrame, QFrame::Raised},
        {ui.line_41, QFrame::HLine, QFrame::Sunken},
        {ui.frTubeType, QFrame::NoFrame, QFrame::Plain},
        {ui.frTubeHole, QFrame::NoFrame, QFrame::Plain},
        {ui.frPreview_Supports, QFrame::NoFrame, QFrame::Plain},
    });
    EXPECT_EQ(ui.lbSupport0->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.lbSupport1->alignment(), Qt::AlignCenter);
    // Of each pair of tube buttons only the left one has a height rule. As the two buttons of a
    // pair share a row of glTubeTools, the rule on the left one also sets the least height of that
    // row.
    expectStyleSheets(ui.pageSupports,
                      {
                          {ui.pageSupports, "QWidget#scrollAreaWidgetSupports { background:transparent; }"},
                          {ui.tbRPEIcon_Bars, kWhite},
                          {ui.pbPickTubePosition_supports, kTall},
                          {ui.pbMoveTubeLeft_supports, kTall},
                      });
    // The three flags are checkable, checked and auto-exclusive. Check boxes are not exclusive by
    // default, so the three ring boxes need the last flag to behave like radio buttons, while the
    // two move buttons can be switched on and off freely.
    expectButtonFlags(ui.pageSupports, {
                                           {ui.cbRingStandard_supports, true, false, true},
                                           {ui.cbRingTolerant_supports, true, false, true},
                                           {ui.cbRingOvalized_supports, true, false, true},
                                           {ui.pbMoveTubeLeft_supports, true, false, false},
                                           {ui.pbMoveTubeRight_supports, true, false, false},
                                       });
    // The empty list means there is no exception: every widget of this page starts enabled, where
    // the arms page starts with three spin boxes disabled.
    expectEnabledBut(ui.pageSupports, {});
    // The diameter and the fillet radius start inside their range; the other five start at their
    // minimum. The 99.99 of the two hole sizes is also QDoubleSpinBox's default maximum, so it
    // does not show whether the form sets an upper limit for them.
    expectSpinBoxes({
        {ui.dsbSupportsDiameter_Supports, 1.0, 2.0, 0.1, 1.6},
        {ui.dsbTubeLenght, 3.5, 10.0, 0.1, 3.5},
        {ui.dsbTubeWidth, 2.0, 5.0, 0.1, 2.0},
        {ui.dsbTubeHeight, 2.0, 5.0, 0.1, 2.0},
        {ui.dsbTubeFilletRadius, 0.1, 0.8, 0.1, 0.3},
        {ui.dsbTubeHoleWidth, 0.5, 99.99, 0.1, 0.5},
        {ui.dsbTubeHoleHeight, 0.5, 99.99, 0.1, 0.5},
    });

    // The picture is the arms page's: the same icon object, drawn the same way.
    QToolButton* picture = ui.tbRPEIcon_Bars;
    // Copies of a QIcon share one cache key, while an icon loaded a second time from the same file
    // gets a key of its own. The equality therefore needs the form to hand one icon to both
    // buttons.
    EXPECT_EQ(picture->icon().cacheKey(), ui.tbRPEIcon_Arms->icon().cacheKey());
    EXPECT_EQ(picture->iconSize(), QSize(90, 90));
    EXPECT_EQ(picture->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// Auto-exclusive buttons exclude one another only among siblings of the same parent. The rings,
// the tube types and the hole shapes each have a frame of their own, and moving two of these
// groups into one parent would make a choice in one clear the choice in the other.
TEST_F(ArmsAndSupportsPages, RingTubeAndHoleChoicesExcludeWithinTheirOwnGroup) {
    // The position in this array is the number that checkedRing returns and that the click list
    // below uses: 0 is standard, 1 tolerant and 2 ovalized.
    QCheckBox* const rings[] = {ui.cbRingStandard_supports, ui.cbRingTolerant_supports,
                                ui.cbRingOvalized_supports};
    // Returns the index of the one checked ring, -1 when none is checked and -2 when more than one
    // is. With rings 0 and 2 both checked, found ends at 2 and count at 2, so the result is -2 and
    // cannot be mistaken for a valid single choice.
    auto checkedRing = [&] {
        int found = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (rings[i]->isChecked()) found = i, ++count;
        return count > 1 ? -2 : found;
    };
    EXPECT_EQ(checkedRing(), -1);
    // The repeated numbers test that clicking the ring already chosen does not clear it, as it
    // would in an ordinary check box. The other steps move the choice from 1 to 2 and then to 0.
    // The last click leaves ring 0 chosen, which a check further down counts on.
    for (int click : {1, 1, 2, 0, 0}) {
        rings[click]->click();
        EXPECT_EQ(checkedRing(), click);
    }

    // Both radio groups start empty. A click can never bring that state back, because an exclusive
    // group keeps one button checked once it has one, so this has to be tested before the first
    // click.
    EXPECT_FALSE(ui.rbTavroTubes->isChecked() || ui.rbGenericTubes->isChecked());
    EXPECT_FALSE(ui.rbTubeHoleRect->isChecked() || ui.rbTubeHoleCyl->isChecked());
    ui.rbGenericTubes->click();
    ui.rbTubeHoleRect->click();
    // Both buttons are radio buttons, yet both stay checked, because their parents differ:
    // frTubeType for the one and frTubeHole for the other.
    EXPECT_TRUE(ui.rbGenericTubes->isChecked() && ui.rbTubeHoleRect->isChecked());
    ui.rbTubeHoleCyl->click();
    EXPECT_TRUE(ui.rbGenericTubes->isChecked());
    EXPECT_FALSE(ui.rbTubeHoleRect->isChecked());
    // The second click lands on a button that is already checked and must leave it so. The hole
    // shape chosen before has to survive the change of tube type, and so does the ring.
    ui.rbTavroTubes->click();
    ui.rbTavroTubes->click();
    EXPECT_TRUE(ui.rbTavroTubes->isChecked() && ui.rbTubeHoleCyl->isChecked());
    EXPECT_FALSE(ui.rbGenericTubes->isChecked());
    // Ring 0 is still chosen from the last click of the loop above, so none of the radio button
    // clicks reached the ring group.
    EXPECT_EQ(checkedRing(), 0);

    // The anterior support, the holed tube and the two move buttons are on-off switches of their own.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui.cbRingSupport, ui.cbTubeHoled, ui.pbMoveTubeLeft_supports, ui.pbMoveTubeRight_supports})
        b->click();
    EXPECT_TRUE(ui.cbRingSupport->isChecked() && ui.cbTubeHoled->isChecked());
    EXPECT_TRUE(ui.pbMoveTubeLeft_supports->isChecked() && ui.pbMoveTubeRight_supports->isChecked());
    // Releasing one move button leaves the other pressed, which rules out any link between them in
    // either direction: they were both switched on, and one can go off alone.
    ui.pbMoveTubeLeft_supports->click();
    EXPECT_FALSE(ui.pbMoveTubeLeft_supports->isChecked());
    EXPECT_TRUE(ui.pbMoveTubeRight_supports->isChecked());
}

TEST_F(ArmsAndSupportsPages, SupportsPageScrollsAndItsEmptyRowsTakeNoHeight) {
    showPage(ui.pageSupports);
    QScrollArea* scroll = ui.scrollAreaSupports;
    // The content has exactly the viewport's width, so its minimum width has to fit beside the
    // scroll bar. The arms page allows for a wider minimum at this point; a wide caption or spin
    // box added here would break the equality.
    EXPECT_EQ(ui.scrollAreaWidgetSupports->width(), scroll->viewport()->width());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(ui.scrollAreaWidgetSupports->height(), scroll->viewport()->height());
    // Row 4 of the schematic and rows 5 and 6 of the generic sizes are empty.
    EXPECT_EQ(ui.glSupports->cellRect(5, 0).top() - ui.glSupports->cellRect(3, 1).bottom() - 1, 6);
    // QRect's bottom() is the last pixel inside the rectangle, hence the extra 1: a row ending at
    // pixel 199 and another starting at 206 are 206 - 199 - 1 = 6 apart. That is one spacing of
    // the grid. If the empty rows between them added their own, the gap would be 18 here, and 12
    // in the schematic with its single empty row.
    EXPECT_EQ(ui.gridLayout_25->cellRect(7, 0).top() - ui.gridLayout_25->cellRect(4, 0).bottom() - 1, 6);
    // The caption has two lines, so the button has to be at least twice the font's line height for
    // both to fit.
    EXPECT_GE(ui.pbPickTubePosition_supports->height(),
              2 * ui.pbPickTubePosition_supports->fontMetrics().height());
}

// ---------------------------------------------------------------- texts

const std::vector<TextRow> kArmsTexts = {
    {"lbArm0", "Anterior right"},
    {"pbArm0", "Edit"},
    {"lbArm3", "Posterior left"},
    {"pbArm3", "Edit"},
    {"lbArm6", "Optional right"},
    {"pbArm6", "Edit"},
    {"lbArm1", "Anterior left"},
    {"pbArm1", "Edit"},
    {"lbArm4", "Right\nside"},
    {"pbArm4", "Edit"},
    {"tbRPEIcon_Arms", "K2710"},
    {"lbArm5", "Left\nside"},
    {"pbArm5", "Edit"},
    {"lbArm2", "Posterior right"},
    {"pbArm2", "Edit"},
    {"lbArm7", "Optional left"},
    {"pbArm7", "Edit"},
    {"lb0_Arms", "Arm parameters"},
    {"dsbArmsDiameter_Arms", "", "", "mm"},
    {"dsbMinDistance_Arms", "", "", "mm"},
    {"lb3_Arms", "Distance from model"},
    {"lb1_Arms", "Diameter"},
    {"lb4_Arms", "Width TAD arm's"},
    {"dsbTArmsWidth_Arms", "", "", "mm"},
    {"label_AdditionalArms", "Additional arms"},
    {"pbAddArm", "Add\nlinear\narm"},
    {"pbAddConformedArm", "Add\nconformed\narm"},
    {"pbAddShortArm", "Add\nshort\narm"},
    {"dsbCurrentArmDiameter", "", "", "mm"},
    {"dsbMinAddArmDistance", "", "", "mm"},
    {"lbAdditionalArmDiameter", "Arm diameter"},
    {"pbFlexibilityAdd", "Append\nsegment"},
    {"pbFlexibilitySub", "Remove\nlast segment"},
    {"lbAdditionalArmDistances", "Distance from model"},
    {"pbRemoveArm", "Remove arm"},
    {"label_37", "Delaire hooks"},
    {"label_41", "Left hook"},
    {"pbEditLeftHook", "Move", "Move and orient the hook"},
    {"pbFlipLeftHook", "Flip", "Flip the hook"},
    {"pbRemoveLeftHook", "Remove", "Remove the hook"},
    {"pbConvertLeftHook", "Convert", "Convert the hook as additional arm"},
    {"label_42", "Right hook"},
    {"pbFlipRightHook", "Flip", "Flip the hook"},
    {"pbEditRightHook", "Move", "Move and orient the hook"},
    {"pbRemoveRightHook", "Remove", "Remove the hook"},
    {"pbConvertRightHook", "Convert", "Convert the hook as additional arm"},
    {"pbPickHookPosition", "Add or redefine hook"},
    {"pbPreview_Arms", "Framework preview"},
};

// Each row gives the object name, its text and, where present, its tool tip and a spin box's
// suffix. The order is part of the test: it has to match the order in which the form asks for its
// translations. The captions are also the keys of the translation lookup, so a changed spelling
// must be carried over exactly. Names and captions may differ: cbRingStandard_supports reads
// "Accurate", and "Standard" belongs to cbRingTolerant_supports.
const std::vector<TextRow> kSupportsTexts = {
    {"pbSupport1", "Edit"},
    {"tbRPEIcon_Bars", "K2710"},
    {"lbSupport1", "Support 2"},
    {"cbRingSupport", "Anterior support"},
    {"pbSupport0", "Edit"},
    {"lbSupport0", "Support 1"},
    {"dsbSupportsDiameter_Supports", "", "", "mm"},
    {"pbResetPrefs_Supports", "Reset preferences"},
    {"pbSavePrefs_Supports", "Save preference"},
    {"lb1_Bars", "Diameter"},
    {"lb0_Bars", "Support parameters"},
    {"lbRingChoice", "Choice of ring type"},
    {"cbRingStandard_supports", "Accurate"},
    {"cbRingTolerant_supports", "Standard"},
    {"cbRingOvalized_supports", "Ovalized"},
    {"lbTubeTitle", "Tubes"},
    {"rbTavroTubes", "Tavro tubes"},
    {"rbGenericTubes", "Generic tubes"},
    {"pbPickTubePosition_supports", "Add\ntube"},
    {"pbRemoveTubes_supports", "Remove\ntubes"},
    {"pbMoveTubeLeft_supports", "Move\nleft tube"},
    {"pbMoveTubeRight_supports", "Move\nright tube"},
    {"gbTubeGeneric", "Generic tubes sizes"},
    {"lbTubeFilletRadius", "Fillet radius"},
    {"lbTubeLenght", "Lenght"},
    {"dsbTubeWidth", "", "", "mm"},
    {"lbTubeHeight", "Section height"},
    {"dsbTubeFilletRadius", "", "", "mm"},
    {"dsbTubeHoleHeight", "", "", "mm"},
    {"dsbTubeHeight", "", "", "mm"},
    {"dsbTubeHoleWidth", "", "", "mm"},
    {"lbTubeWidth", "Section width"},
    {"lbTubeHoleHeight", "Hole height"},
    {"lbTubeHoleWidth", "Hole width"},
    {"dsbTubeLenght", "", "", "mm"},
    {"cbTubeHoled", "Tube holed"},
    {"rbTubeHoleRect", "Rectangular"},
    {"rbTubeHoleCyl", "Cylindrical"},
    {"pbPreview_Supports", "Framework preview"},
};

// This test does not use the fixture but builds its own MarkedForm, whose texts are compared
// through expectMarkedTexts. The first half checks what each widget shows, the second half the
// order in which the form asks for the texts.
TEST(ArmsAndSupportsPageTexts, EveryTextComesFromTheTranslationLayerInItsOrder) {
    MarkedForm form;
    QMainWindow& window = form.window;
    Ui_MainWindow& ui = form.ui;
    expectMarkedTexts(&window, kArmsTexts);
    expectMarkedTexts(&window, kSupportsTexts);
    // Lists, frames and lines carry no tool tip.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.lwAdditionalsArms, ui.frArms, ui.frHooks, ui.line_43,
                                                      ui.frSupports, ui.frTubeHole, ui.line_41})
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();

    // The recorder is created for the MainWindow context, the one under which the form looks up
    // its texts.
    RecordingTranslator recorder("MainWindow");
    // The recorder is installed only around the retranslateUi call, so its list comes from that
    // one pass over the finished form. It is removed again before the checks, since it is a local
    // object that must not stay in use by the application.
    QCoreApplication::installTranslator(&recorder);
    ui.retranslateUi(&window);
    QCoreApplication::removeTranslator(&recorder);
    // retranslateUi goes through the whole form, so the list also holds the texts of other pages.
    // Each page's texts need only appear as one run within it, which leaves the test unaffected by
    // changes elsewhere in the form but makes it fail if a text of this page is missing or out of
    // order.
    EXPECT_TRUE(containsRun(recorder.sources(), sourcesInOrder(kArmsTexts)));
    EXPECT_TRUE(containsRun(recorder.sources(), sourcesInOrder(kSupportsTexts)));
}

}  // namespace
