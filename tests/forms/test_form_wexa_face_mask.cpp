// The main window form's two Wexa editor pages and the face mask page: widgets, layouts, spacers,
// groups, fields, creation order and texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <tuple>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"

namespace {

// The em unit follows the font, so these buttons keep their proportions when the font size
// changes. All nine push buttons on the second editor page carry this sheet; those on the first
// page do not.
const char* const kTall = "QPushButton{min-height: 2em;}";

using WexaPages = FormPageTest;
using FaceMaskPage = FormPageTest;

}  // namespace

// Checks both editor pages against tables that give names instead of pointers, then counts the
// widgets so that an extra one cannot slip in unnoticed.
TEST_F(WexaPages, WidgetsStandInTheirPlaces) {
    // The index in the stack is part of what is checked: inserting a page before this one shifts
    // it and the two pages after it.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageWexaEditor), 17);
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageWexaEditor2), 18);
    QWidget* const one = ui.pageWexaEditor;
    QWidget* const mode = ui.gbWexaEditor;
    expectWidgetRows(
        one, {
                 // The form's names, with the capital X; the translation gives them their texts.
                 {nullptr, "pbRedefine_weXa", "QPushButton", one, {ui.verticalLayout_40, 0}},
                 {nullptr, "pbReset_weXa", "QPushButton", one, {ui.verticalLayout_40, 1}},
                 {nullptr, "gbWexaEditor", "QGroupBox", one, {ui.verticalLayout_40, 2}},
                 {nullptr, "groupBox", "QGroupBox", one, {ui.verticalLayout_40, 3}},
                 {nullptr, "pbWexaTransform", "QPushButton", mode, {ui.verticalLayout_41, 0}},
                 {nullptr, "pbWexaDeform", "QPushButton", mode, {ui.verticalLayout_41, 1}},
                 {nullptr, "label_22", "QLabel", mode, {ui.verticalLayout_41, 2}},
                 {nullptr, "pbUndoWexaChange", "QPushButton", mode, {ui.horizontalLayout_44, 0}},
                 {nullptr, "pbRedoWexaChange", "QPushButton", mode, {ui.horizontalLayout_44, 1}},
                 {nullptr, "pbExportUnloadedModels", "QPushButton", ui.groupBox, {ui.verticalLayout_42, 0}},
             });
    // Object names are compared with their case, so a lookup by the spelling with a small x finds
    // nothing and returns null. Code that searches by name must use the capital X.
    EXPECT_EQ(one->findChild<QWidget*>("pbRedefine_wexa"), nullptr);
    EXPECT_EQ(one->findChild<QWidget*>("pbReset_wexa"), nullptr);

    QWidget* const two = ui.pageWexaEditor2;
    QWidget* const curve = ui.gbCurveTools;
    QWidget* const tmpl = ui.gbTemplateTools;
    // The last value in a row is the style sheet the widget must carry. Group boxes and the check
    // box leave it out, since kTall applies to push buttons.
    expectWidgetRows(
        two, {
                 {nullptr, "pbDefineUpperBound", "QPushButton", two, {ui.horizontalLayout_78, 0}, kTall},
                 {nullptr, "pbDefineLowerBound", "QPushButton", two, {ui.horizontalLayout_78, 1}, kTall},
                 {nullptr, "gbCurveTools", "QGroupBox", two, {ui.verticalLayout_118, 1}},
                 {nullptr, "pbEditTemplateSurface", "QPushButton", two, {ui.verticalLayout_118, 2}, kTall},
                 {nullptr, "gbTemplateTools", "QGroupBox", two, {ui.verticalLayout_118, 3}},
                 {nullptr, "gbExportUnloaded", "QGroupBox", two, {ui.verticalLayout_118, 4}},
                 {nullptr, "pbUndoCurvePoint", "QPushButton", curve, {ui.horizontalLayout_79, 0}, kTall},
                 {nullptr, "pbResetCurve", "QPushButton", curve, {ui.horizontalLayout_79, 1}, kTall},
                 {nullptr, "pbUndoEditPoint", "QPushButton", tmpl, {ui.horizontalLayout_80, 0}, kTall},
                 {nullptr, "pbRedoEditPoint", "QPushButton", tmpl, {ui.horizontalLayout_80, 1}, kTall},
                 {nullptr, "pbResetTemplate", "QPushButton", tmpl, {ui.verticalLayout_117, 1}, kTall},
                 {nullptr, "cbWexaDistances", "QCheckBox", tmpl, {ui.verticalLayout_117, 2}},
                 {nullptr,
                  "pbExportUnloadedModels_2",
                  "QPushButton",
                  ui.gbExportUnloaded,
                  {ui.verticalLayout_116, 0},
                  kTall},
             });
    // Nothing else lives on the two pages, and nothing on them has size limits or a size policy.
    EXPECT_EQ(one->findChildren<QWidget*>().size(), 10);
    // The search goes through all levels, so widgets inside the group boxes count as well. The
    // totals equal the table lengths, 10 and 13; a new widget needs both a new row and a higher
    // total.
    EXPECT_EQ(two->findChildren<QWidget*>().size(), 13);
    for (QWidget* page : {one, two}) {
        for (QWidget* w : page->findChildren<QWidget*>()) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            // Only the width is compared, because kTall gives its buttons a minimum height.
            EXPECT_EQ(w->minimumWidth(), 0);
            // Labels and group boxes have no icon property, so the variant itself is null and the
            // first half passes. For buttons the property exists, and the icon inside it has to be
            // empty.
            EXPECT_TRUE(w->property("icon").isNull() || w->property("icon").value<QIcon>().isNull());
        }
    }
}

TEST_F(WexaPages, LayoutsAndSpacersTakeTheSpareHeight) {
    QObject* const spacer = nullptr;
    // The two pages reach the same result differently. verticalLayout_40 gives its spacer a
    // stretch of 1, while verticalLayout_118 lists no stretch, so its spacer takes the spare
    // height through its expanding size policy alone.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_40,
         "verticalLayout_40",
         ui.pageWexaEditor,
         6,
         {11, 11, 11, 11},
         {ui.pbRedefine_weXa, ui.pbReset_weXa, ui.gbWexaEditor, ui.groupBox, spacer},
         {0, 0, 0, 0, 1}},
        {ui.verticalLayout_41,
         "verticalLayout_41",
         ui.gbWexaEditor,
         6,
         {11, 11, 11, 11},
         {ui.pbWexaTransform, ui.pbWexaDeform, ui.label_22, ui.horizontalLayout_44},
         {}},
        {ui.horizontalLayout_44,
         "horizontalLayout_44",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbUndoWexaChange, ui.pbRedoWexaChange},
         {}},
        {ui.verticalLayout_42,
         "verticalLayout_42",
         ui.groupBox,
         6,
         {11, 11, 11, 11},
         {ui.pbExportUnloadedModels},
         {}},
        {ui.verticalLayout_118,
         "verticalLayout_118",
         ui.pageWexaEditor2,
         6,
         {11, 11, 11, 11},
         {ui.horizontalLayout_78, ui.gbCurveTools, ui.pbEditTemplateSurface, ui.gbTemplateTools,
          ui.gbExportUnloaded, spacer},
         {}},
        {ui.horizontalLayout_78,
         "horizontalLayout_78",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbDefineUpperBound, ui.pbDefineLowerBound},
         {}},
        {ui.horizontalLayout_79,
         "horizontalLayout_79",
         ui.gbCurveTools,
         6,
         {11, 11, 11, 11},
         {ui.pbUndoCurvePoint, ui.pbResetCurve},
         {}},
        {ui.verticalLayout_117,
         "verticalLayout_117",
         ui.gbTemplateTools,
         6,
         {11, 11, 11, 11},
         {ui.horizontalLayout_80, ui.pbResetTemplate, ui.cbWexaDistances},
         {}},
        {ui.horizontalLayout_80,
         "horizontalLayout_80",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbUndoEditPoint, ui.pbRedoEditPoint},
         {}},
        {ui.verticalLayout_116,
         "verticalLayout_116",
         ui.gbExportUnloaded,
         6,
         {11, 11, 11, 11},
         {ui.pbExportUnloadedModels_2},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // The spacers are fetched by index, 4 after four items and 5 after five, and the pointers are
    // kept for measuring below. The second one prefers 451 pixels, which makes up much of that
    // page's preferred height.
    QSpacerItem* first = expectExpandingSpacer(ui.verticalLayout_40, 4, {20, 109});
    QSpacerItem* second = expectExpandingSpacer(ui.verticalLayout_118, 5, {20, 451});
    // Stops the test here if either spacer is absent, since the loop below would otherwise follow
    // a null pointer.
    ASSERT_TRUE(first && second);

    // The spacers' heights count in the pages' preferred heights, and each takes the spare height.
    window.show();
    // Each tuple holds a page, its layout, its spacer and the spacer's preferred height. Both
    // tuples must have exactly the same type for the braced list to compile, so a page with
    // another kind of outer layout would need a cast.
    for (auto [page, layout, spacer, hint] :
         {std::tuple{ui.pageWexaEditor, ui.verticalLayout_40, first, 109},
          std::tuple{ui.pageWexaEditor2, ui.verticalLayout_118, second, 451}}) {
        SCOPED_TRACE(layout->objectName().toStdString());
        // The page has to be current and the pending events handled before measuring, so that
        // styles and layout requests have taken effect and the size hint is final.
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        QApplication::processEvents();
        const int preferred = layout->sizeHint().height();
        // The 22 is the top and bottom margin of 11 each. Spacer and margins alone make 109 + 22 =
        // 131 on the first page and 451 + 22 = 473 on the second, so anything above that comes
        // from the controls and proves that the spacer's height is counted too.
        EXPECT_GT(preferred, hint + 22);
        // Setting the geometry on the layout directly avoids any limit from the window's size.
        // With 100 pixels more than preferred, the spacers must measure 209 and 551, which leaves
        // nothing for the controls to take.
        layout->setGeometry(QRect(0, 0, 300, preferred + 100));
        EXPECT_EQ(spacer->geometry().height(), hint + 100);
    }
}

TEST_F(WexaPages, ModeButtonsAreExclusiveAndTheBoundaryButtonsAreNot) {
    // The three flags are checkable, checked at the start and auto-exclusive. Only the two mode
    // buttons have the last one set, and nothing starts checked.
    expectButtonRows({
        {ui.pbWexaTransform, true, false, true},
        {ui.pbWexaDeform, true, false, true},
        {ui.pbDefineUpperBound, true, false, false},
        {ui.pbDefineLowerBound, true, false, false},
        {ui.pbEditTemplateSurface, true, false, false},
        {ui.cbWexaDistances, true, false, false},
        {ui.pbRedefine_weXa, false, false, false},
        {ui.pbUndoCurvePoint, false, false, false},
        {ui.pbExportUnloadedModels_2, false, false, false},
    });
    ui.pbWexaTransform->click();
    EXPECT_TRUE(ui.pbWexaTransform->isChecked());
    // Both mode buttons have gbWexaEditor as parent, which is what lets auto-exclusion link them.
    // Moving one to another parent would break the pair without any error.
    ui.pbWexaDeform->click();
    EXPECT_TRUE(ui.pbWexaDeform->isChecked());
    EXPECT_FALSE(ui.pbWexaTransform->isChecked());
    ui.pbWexaDeform->click();  // the checked mode stays checked
    EXPECT_TRUE(ui.pbWexaDeform->isChecked());

    // Both boundary buttons may be off, and the form alone lets both be on.
    ui.pbDefineUpperBound->click();
    // The second click turns the button off again, which an auto-exclusive button would refuse. It
    // is also how a user can leave boundary drawing with neither button on.
    ui.pbDefineUpperBound->click();
    EXPECT_FALSE(ui.pbDefineUpperBound->isChecked() || ui.pbDefineLowerBound->isChecked());
    ui.pbDefineUpperBound->click();
    // The first button stays on after this click, so a tool that wants one boundary at a time has
    // to clear the other button itself.
    ui.pbDefineLowerBound->click();
    EXPECT_TRUE(ui.pbDefineUpperBound->isChecked() && ui.pbDefineLowerBound->isChecked());
}

TEST_F(WexaPages, ToolBoxesStartDisabledWhileTheExportsAreEnabled) {
    EXPECT_FALSE(ui.gbCurveTools->isEnabled());
    EXPECT_FALSE(ui.gbTemplateTools->isEnabled());
    // The list mixes push buttons and a check box, so each pointer is cast to give the braced list
    // a single type. The widgets report disabled because isEnabled() takes a disabled parent into
    // account, not because the form disabled them one by one.
    for (QWidget* inside :
         {static_cast<QWidget*>(ui.pbUndoCurvePoint), static_cast<QWidget*>(ui.pbResetCurve),
          static_cast<QWidget*>(ui.pbUndoEditPoint), static_cast<QWidget*>(ui.pbRedoEditPoint),
          static_cast<QWidget*>(ui.pbResetTemplate), static_cast<QWidget*>(ui.cbWexaDistances)})
        EXPECT_FALSE(inside->isEnabled()) << inside->objectName().toStdString();
    // These buttons stand outside the two disabled boxes, so they can be used from the start.
    // pbEditTemplateSurface is among them even though it sits between those boxes on the page.
    for (QWidget* on : {ui.pbEditTemplateSurface, ui.pbExportUnloadedModels, ui.pbExportUnloadedModels_2,
                        ui.pbDefineUpperBound, ui.pbDefineLowerBound, ui.pbWexaTransform, ui.pbRedefine_weXa})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_TRUE(ui.gbExportUnloaded->isEnabled());
    // Enabling a box is all the tool needs to free its buttons.
    ui.gbCurveTools->setEnabled(true);
    // A child that was not disabled by itself follows its parent back to enabled. If the form also
    // disabled the button itself, enabling the box would not be enough.
    EXPECT_TRUE(ui.pbUndoCurvePoint->isEnabled());
}

TEST_F(FaceMaskPage, GridCellsAndCreationOrder) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageFaceMaskPositioner), 19);
    QWidget* const page = ui.pageFaceMaskPositioner;
    QGridLayout* const grid = ui.gridLayout_16;
    // The grid has three columns. Labels cover the first two and their fields take the third, the
    // line and the slot box cover all three, and the sensor positions take one each. The indexes
    // of the buttons below skip 3, because a spacer stands there, and start at 1, because the grid
    // is item 0.
    expectWidgetRows(page,
                     {
                         {nullptr, "label_23", "QLabel", page, {grid, 0, 0, 1, 2}},
                         {nullptr, "dsbFaceOffset", "QDoubleSpinBox", page, {grid, 0, 2}},
                         {nullptr, "label_26", "QLabel", page, {grid, 1, 0, 1, 2}},
                         {nullptr, "dsbMaskFrontTickness", "QDoubleSpinBox", page, {grid, 1, 2}},
                         {nullptr, "label_29", "QLabel", page, {grid, 2, 0, 1, 2}},
                         {nullptr, "dsbMaskChinTickness", "QDoubleSpinBox", page, {grid, 2, 2}},
                         {nullptr, "line_49", "QFrame", page, {grid, 3, 0, 1, 3}},
                         {nullptr, "cbFaceSensorSlot", "QCheckBox", page, {grid, 4, 0, 1, 3}},
                         {nullptr, "cbSensorOnLeft", "QCheckBox", page, {grid, 5, 0}},
                         {nullptr, "cbSensorOnCenter", "QCheckBox", page, {grid, 5, 1}},
                         {nullptr, "cbSensorOnRight", "QCheckBox", page, {grid, 5, 2}},
                         {nullptr, "label_30", "QLabel", page, {grid, 6, 0, 1, 2}},
                         {nullptr, "dsbSensorOffset", "QDoubleSpinBox", page, {grid, 6, 2}},
                         {nullptr, "pbResetMask", "QPushButton", page, {ui.verticalLayout_32, 1}},
                         {nullptr, "pbRedefineMask", "QPushButton", page, {ui.verticalLayout_32, 2}},
                         {nullptr, "pbMakeMask", "QPushButton", page, {ui.verticalLayout_32, 4}},
                         {nullptr, "pbExportMaskModels", "QPushButton", page, {ui.verticalLayout_32, 5}},
                     });
    // An empty alignment lets a widget fill its cell. With one set, it would shrink to its
    // preferred size and the fields would no longer line up in width.
    for (int i = 0; i < grid->count(); ++i)
        EXPECT_EQ(grid->itemAt(i)->alignment(), Qt::Alignment()) << i;
    EXPECT_EQ(ui.line_49->frameShape(), QFrame::HLine);
    EXPECT_EQ(ui.line_49->frameShadow(), QFrame::Sunken);

    // The creation order, which is the keyboard focus order, is not the order of the cells.
    QStringList created;
    // children() also returns the page's layout, so only widgets are kept. It lists them in the
    // order they were added to the page.
    for (QObject* child : page->children())
        if (child->isWidgetType()) created << child->objectName();
    EXPECT_EQ(created,
              QStringList({"label_29", "dsbSensorOffset", "cbFaceSensorSlot", "dsbFaceOffset", "label_23",
                           "cbSensorOnLeft", "dsbMaskFrontTickness", "label_30", "cbSensorOnCenter",
                           "label_26", "dsbMaskChinTickness", "cbSensorOnRight", "line_49", "pbResetMask",
                           "pbRedefineMask", "pbMakeMask", "pbExportMaskModels"}));
    QStringList chain;
    // Starts at the first widget created and follows Qt's focus chain, labels included, until as
    // many names are collected as there are children.
    for (QWidget* w = ui.label_29; chain.size() < created.size(); w = w->nextInFocusChain()) {
        // The chain also runs through the line edits inside the number fields and through widgets
        // of other pages, which the parent test leaves out.
        if (w->parentWidget() == page) chain << w->objectName();
        // The chain is a ring, so a page with too few names would otherwise loop forever. Coming
        // back to label_29 adds it a second time and ends the walk, and the comparison below then
        // fails. The size test keeps the first visit from ending it.
        if (chain.size() > 1 && w == ui.label_29) break;
    }
    EXPECT_EQ(chain, created);
    // The search reaches all levels, so the line edits inside the number fields must meet these
    // conditions as well.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->styleSheet().isEmpty());
        EXPECT_EQ(w->minimumSize(), QSize(0, 0));
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(FaceMaskPage, RowsStandTwelveApartAndColumnsSix) {
    QGridLayout* const grid = ui.gridLayout_16;
    // A nested layout has the outer layout as its parent, not the page.
    EXPECT_EQ(grid->parent(), ui.verticalLayout_32);
    EXPECT_EQ(grid->horizontalSpacing(), 6);
    EXPECT_EQ(grid->verticalSpacing(), 12);
    EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    QObject* const spacer = nullptr;
    // Both spacers can expand, but only the last has a stretch of 1. A box layout gives spare room
    // to items with a stretch first, and the measurements at the end of this test depend on that.
    const BoxLayoutRow page{
        ui.verticalLayout_32,
        "verticalLayout_32",
        ui.pageFaceMaskPositioner,
        6,
        {11, 11, 11, 11},
        {grid, ui.pbResetMask, ui.pbRedefineMask, spacer, ui.pbMakeMask, ui.pbExportMaskModels, spacer},
        {0, 0, 0, 0, 0, 0, 1}};
    expectBoxLayout(page);
    QSpacerItem* middle = expectExpandingSpacer(ui.verticalLayout_32, 3, {20, 40});
    QSpacerItem* bottom = expectExpandingSpacer(ui.verticalLayout_32, 6, {20, 40});
    ASSERT_TRUE(middle && bottom);

    // Laid out, neighbouring rows are 12 pixels apart and neighbouring columns 6, with no top margin.
    showPage(ui.pageFaceMaskPositioner);
    // Cell rectangles exist only once the grid has been laid out, so the page has to be shown
    // first. Column 2 is used because its cells in these two rows hold one field each.
    const QRect offset = grid->cellRect(0, 2), front = grid->cellRect(1, 2);
    // QRect::bottom() is the last pixel inside the rectangle, hence the extra 1. If one row covers
    // pixels 0 to 19 and the next starts at 32, the gap is 32 - 19 - 1 = 12.
    EXPECT_EQ(front.top() - offset.bottom() - 1, 12);
    const QRect left = grid->cellRect(5, 0), centre = grid->cellRect(5, 1);
    EXPECT_EQ(centre.left() - left.right() - 1, 6);
    // contentsRect() already leaves out the page layout's own margin of 11, so equal tops mean
    // that the grid adds none.
    EXPECT_EQ(grid->geometry().top(), ui.verticalLayout_32->contentsRect().top());
    // The spare height goes to the last spacer; the first keeps its 40 pixels.
    const int tall = ui.verticalLayout_32->sizeHint().height() + 150;
    ui.verticalLayout_32->setGeometry(QRect(0, 0, 300, tall));
    // Of the 150 extra pixels the middle spacer gets none and the bottom one all, 40 + 150 = 190.
    // The make and export buttons therefore stay close to the two above them on a tall page.
    EXPECT_EQ(middle->geometry().height(), 40);
    EXPECT_EQ(bottom->geometry().height(), 40 + 150);
}

TEST_F(FaceMaskPage, FieldsKeepTheirRangesStepsAndStartValues) {
    // Each row gives the range, step and start value, then the value expected after one and after
    // two steps up. Those are written out rather than computed, so that a step cut short by the
    // maximum shows in the table.
    const struct {
        QDoubleSpinBox* box;
        double minimum, maximum, step, value, oneUp, twoUp;
    } rows[] = {
        {ui.dsbFaceOffset, 0.0, 1.0, 0.1, 0.5, 0.6, 0.7},
        {ui.dsbMaskFrontTickness, 4.0, 6.0, 0.1, 4.5, 4.6, 4.7},
        // No step of its own: the field's default of 1.0 reaches the maximum in two steps.
        {ui.dsbMaskChinTickness, 3.0, 6.0, 1.0, 4.5, 5.5, 6.0},
        {ui.dsbSensorOffset, 0.0, 3.0, 0.1, 1.0, 1.1, 1.2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        EXPECT_EQ(r.box->decimals(), 2);
        // Compares with a newly made field instead of a fixed constant, so the check means
        // "unchanged from the default".
        EXPECT_EQ(r.box->focusPolicy(), QDoubleSpinBox().focusPolicy());
        EXPECT_DOUBLE_EQ(r.box->minimum(), r.minimum);
        EXPECT_DOUBLE_EQ(r.box->maximum(), r.maximum);
        EXPECT_DOUBLE_EQ(r.box->singleStep(), r.step);
        EXPECT_DOUBLE_EQ(r.box->value(), r.value);
        r.box->stepUp();
        EXPECT_NEAR(r.box->value(), r.oneUp, 1e-9);
        r.box->stepUp();
        // The steps are applied one after the other from the start value: dsbFaceOffset goes 0.5,
        // 0.6, 0.7. For dsbMaskChinTickness the second step would give 6.5 and is held at 6.0. The
        // tolerance absorbs rounding, as 0.1 has no exact binary form.
        EXPECT_NEAR(r.box->value(), r.twoUp, 1e-9);
        // One past either end is clamped, not ignored: for dsbFaceOffset 2.0 becomes 1.0 and,
        // further down, -1.0 becomes 0.0. An ignored value would leave the result of the steps
        // above in place.
        r.box->setValue(r.maximum + 1);
        EXPECT_DOUBLE_EQ(r.box->value(), r.maximum);
        r.box->setValue(r.minimum - 1);
        EXPECT_DOUBLE_EQ(r.box->value(), r.minimum);
    }
}

TEST_F(FaceMaskPage, SensorPositionsAreIndependentBoxes) {
    expectButtonRows({
        {ui.cbFaceSensorSlot, true, false, false},
        {ui.cbSensorOnLeft, true, false, false},
        {ui.cbSensorOnCenter, true, false, false},
        {ui.cbSensorOnRight, true, false, false},
    });
    // All three are clicked before any is checked, so a box that cleared an earlier one would be
    // caught in the second loop.
    for (QCheckBox* box : {ui.cbSensorOnLeft, ui.cbSensorOnCenter, ui.cbSensorOnRight})
        box->click();
    for (QCheckBox* box : {ui.cbSensorOnLeft, ui.cbSensorOnCenter, ui.cbSensorOnRight})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Choosing positions does not switch on the slot box. The form keeps the four states apart, so
    // a position can be checked while the slot is off, and whoever reads them must allow for that.
    EXPECT_FALSE(ui.cbFaceSensorSlot->isChecked());
}

// Uses no fixture, because it needs two complete forms at once: one with its plain source texts
// and one whose texts went through the marking translation. Comparing the two shows both the
// wording and where it came from.
TEST(WexaAndFaceMaskTexts, EveryTextComesFromTheTranslationLayer) {
    initMainWindowFormResources();
    QMainWindow plainWindow;
    Ui_MainWindow plain;
    plain.setupUi(&plainWindow);
    MarkedForm markedForm;
    QMainWindow& markedWindow = markedForm.window;
    Ui_MainWindow& marked = markedForm.ui;
    // A row names a widget and its text. The number fields have no caption, so their text is null,
    // the tooltip is empty and the last value is the unit they show.
    expectTextRows(
        &plainWindow, &markedWindow,
        {
            // The translations name these two pbRedefine_wexa and pbReset_wexa; the form's names keep the X.
            {"pbRedefine_weXa", "Redefine template"},
            {"pbReset_weXa", "Reset template"},
            {"gbWexaEditor", "Edit Mode"},
            {"pbWexaTransform", "Transformer"},
            {"pbWexaDeform", "Deformer"},
            {"label_22", "Last change"},
            {"pbUndoWexaChange", "Undo"},
            {"pbRedoWexaChange", "Redo"},
            {"groupBox", "Special Tools"},
            {"pbExportUnloadedModels", "Export unloaded models"},
            {"pbDefineUpperBound", "Upper\nboundary"},
            {"pbDefineLowerBound", "Lower\nboundary"},
            {"gbCurveTools", "Curve edit tools"},
            {"pbUndoCurvePoint", "Undo\nlast point"},
            {"pbResetCurve", "Reset\ncurve"},
            {"pbEditTemplateSurface", "Edit\ntemplate"},
            {"gbTemplateTools", "Template edit tools"},
            {"pbUndoEditPoint", "Undo\nchange"},
            {"pbRedoEditPoint", "Redo\nchange"},
            {"pbResetTemplate", "Reset\ntemplate"},
            {"cbWexaDistances", "Show distances"},
            {"gbExportUnloaded", "Special Tools"},
            {"pbExportUnloadedModels_2", "Export unloaded models"},
            {"label_29", "Chin thickness"},
            {"dsbSensorOffset", nullptr, "", "mm"},
            {"cbFaceSensorSlot", "Add sensor slot on front support at:"},
            {"dsbFaceOffset", nullptr, "", "mm"},
            {"label_23", "Offset from face:"},
            {"cbSensorOnLeft", "Left\nside"},
            {"dsbMaskFrontTickness", nullptr, "", "mm"},
            {"label_30", "Sensor offset"},
            {"cbSensorOnCenter", "Central"},
            {"label_26", "Front thickness"},
            {"dsbMaskChinTickness", nullptr, "", "mm"},
            {"cbSensorOnRight", "Right\nside"},
            {"pbResetMask", "Reset Mask parameters"},
            {"pbRedefineMask", "Redefine"},
            {"pbMakeMask", "Make mask"},
            {"pbExportMaskModels", "Export models"},
        });
    // The table covers only the widgets it names. This pass goes over the three pages as a whole
    // and expects an empty list, so a text added to the form without translation fails here even
    // if nobody adds a row for it.
    for (QWidget* page : {marked.pageWexaEditor, marked.pageWexaEditor2, marked.pageFaceMaskPositioner})
        EXPECT_EQ(unmarkedTexts(page), "") << page->objectName().toStdString();
}
