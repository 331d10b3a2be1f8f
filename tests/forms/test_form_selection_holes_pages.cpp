// The main window form's band and extension selection page (2), retainer holes page (4) and retainer
// supports page (13): widgets, creation order, layouts, flags, ranges, how they behave on screen, and
// their texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <cstdlib>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// The page name is checked through the `ui` and `window` members the tests share with the base
// fixture. GoogleTest builds a new fixture object for every TEST_F, so a slider value, list items
// or stretch changed in one test does not reach the next.
class SelectionAndRetainerPages : public FormPageTest {
protected:
    // Hides the base method of the same name to give the tests a default size. The qualified call
    // is needed, since a plain `showPage` here would call itself without end. The default height
    // of 1000 leaves the pages more room than their contents need, which the spacer checks rely
    // on.
    void showPage(QWidget* page, QSize size = {1200, 1000}) { FormPageTest::showPage(page, size); }
};

// A minimum of 0 by 0 is what Qt gives a widget whose minimum size nobody set. In the widget rows
// below it fills the minimum column where only the maximum that follows it matters.
const QSize kNone(0, 0);
const QSize kUnlimited(kUnlimitedSize, kUnlimitedSize);
// The height is given in em, so it follows the button's font instead of a fixed pixel count. The
// on-screen test for page 4 therefore compares it with the font height too.
const QString kTall = "QPushButton{min-height: 2em;}";
// The main window style sheet draws every separator line one pixel thick.
const QSize kHorizontalLine(kUnlimitedSize, 1);
const QSize kVerticalLine(1, kUnlimitedSize);
// Stands for a spacer in the item lists below. Spacer items are layout items but not QObjects, so
// a null pointer marks their place, and their sizes are checked separately through `itemAt`.
QObject* const kSpacer = nullptr;

// ---------------------------------------------------------------- page 2

TEST_F(SelectionAndRetainerPages, SelectionPageHoldsItsWidgetsInCreationOrder) {
    // Ties the page to its position in the stack. A page inserted ahead of it would shift the
    // index and fail here, even though the page itself had not changed.
    EXPECT_EQ(ui.stackedWidgetCommandUI->widget(2), ui.pageSelection);
    QWidget* const page = ui.pageSelection;
    // Each row gives the pointer, object name, class and parent, then a minimum and maximum size
    // where these matter. A frame stands before the widgets inside it, because it must exist
    // before it can be their parent. A null pointer in the parent column would be wrong for every
    // row, as even the page belongs to the stack.
    expectWidgets(
        &window,
        {
            {ui.pageSelection, "pageSelection", "QWidget", ui.stackedWidgetCommandUI},
            {ui.lb0_Bands, "lb0_Bands", "QLabel", page},
            {ui.frBandsSelector, "frBandsSelector", "QFrame", page},
            {ui.pbBandsSelection, "pbBandsSelection", "QPushButton", ui.frBandsSelector},
            {ui.pbExtensionsSelection, "pbExtensionsSelection", "QPushButton", ui.frBandsSelector},
            {ui.lb1_Bands, "lb1_Bands", "QLabel", page},
            {ui.hsLocalSelectionRadius, "hsLocalSelectionRadius", "QSlider", page},
            {ui.pbDefaultRadius_Bands, "pbDefaultRadius_Bands", "QPushButton", page},
            {ui.pbPrefRadius1_Bands, "pbPrefRadius1_Bands", "QPushButton", page},
            {ui.pbPrefRadius2_Bands, "pbPrefRadius2_Bands", "QPushButton", page},
            {ui.pbCleanSelection, "pbCleanSelection", "QPushButton", page},
            {ui.line_11, "line_11", "QFrame", page, kNone, kHorizontalLine},
            {ui.cbShowUndercuts, "cbShowUndercuts", "QCheckBox", page},
            {ui.line_3, "line_3", "QFrame", page, kNone, kHorizontalLine},
            {ui.frBandsParameters, "frBandsParameters", "QFrame", page},
            {ui.lbBandsParameters, "lbBandsParameters", "QLabel", ui.frBandsParameters},
            {ui.lb5_Bands, "lb5_Bands", "QLabel", ui.frBandsParameters},
            {ui.dsbExtOffset_Bands, "dsbExtOffset_Bands", "QDoubleSpinBox", ui.frBandsParameters},
            {ui.lb6_Bands, "lb6_Bands", "QLabel", ui.frBandsParameters},
            {ui.dsbIntOffset_Bands, "dsbIntOffset_Bands", "QDoubleSpinBox", ui.frBandsParameters},
            {ui.frExtensionsParameters, "frExtensionsParameters", "QFrame", page},
            {ui.lbExtensionsParameters, "lbExtensionsParameters", "QLabel", ui.frExtensionsParameters},
            {ui.lb5_Extensions, "lb5_Extensions", "QLabel", ui.frExtensionsParameters},
            {ui.dsbExtOffset_Extensions, "dsbExtOffset_Extensions", "QDoubleSpinBox",
             ui.frExtensionsParameters},
            {ui.lb6_Extensions, "lb6_Extensions", "QLabel", ui.frExtensionsParameters},
            {ui.dsbIntOffset_Extensions, "dsbIntOffset_Extensions", "QDoubleSpinBox",
             ui.frExtensionsParameters},
            {ui.frUndercuts, "frUndercuts", "QFrame", page},
            {ui.line_29, "line_29", "QFrame", ui.frUndercuts, kNone, kHorizontalLine},
            {ui.cbDisableUndercutCorrection, "cbDisableUndercutCorrection", "QCheckBox", ui.frUndercuts},
            {ui.line_30, "line_30", "QFrame", ui.frUndercuts, kNone, kHorizontalLine},
            {ui.pbSavePrefs_Bands, "pbSavePrefs_Bands", "QPushButton", page},
            {ui.pbResetPrefs_Bands, "pbResetPrefs_Bands", "QPushButton", page},
            {ui.pbRedefineSelection, "pbRedefineSelection", "QPushButton", page},
            {ui.pbPreview_Bands, "pbPreview_Bands", "QPushButton", page},
        });
    // Only direct children are listed, so the two mode buttons are absent: their parent is
    // `frBandsSelector`. Qt keeps children in the order they were added, and that order also sets
    // the default tab order and which sibling is drawn on top, so moving a creation line can
    // change behaviour without changing the layout.
    EXPECT_EQ(childWidgetNames(page),
              QStringList({"lb0_Bands", "frBandsSelector", "lb1_Bands", "hsLocalSelectionRadius",
                           "pbDefaultRadius_Bands", "pbPrefRadius1_Bands", "pbPrefRadius2_Bands",
                           "pbCleanSelection", "line_11", "cbShowUndercuts", "line_3", "frBandsParameters",
                           "frExtensionsParameters", "frUndercuts", "pbSavePrefs_Bands", "pbResetPrefs_Bands",
                           "pbRedefineSelection", "pbPreview_Bands"}));
    // The label of each parameter is created just before its spin box, which keeps the default tab
    // order in line with the rows of the grid.
    EXPECT_EQ(childWidgetNames(ui.frBandsParameters),
              QStringList({"lbBandsParameters", "lb5_Bands", "dsbExtOffset_Bands", "lb6_Bands",
                           "dsbIntOffset_Bands"}));
}

TEST_F(SelectionAndRetainerPages, SelectionPageLayouts) {
    // A row holds the layout, its name, the widget it is set on, the spacing, the margins, the
    // items and the stretch factors. A null widget marks a layout nested in another:
    // `horizontalLayout_74`, for instance, is the third item of `verticalLayout_8`. Only the
    // page's outer layout has margins of 11; the inner ones use 0, so that nested contents line up
    // with the page's direct widgets. The sixteen stretch factors match the sixteen items, and
    // only the last is 1.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_8,
         "verticalLayout_8",
         ui.pageSelection,
         6,
         {11, 11, 11, 11},
         {ui.lb0_Bands, ui.frBandsSelector, ui.horizontalLayout_74, ui.horizontalLayout_34,
          ui.pbCleanSelection, ui.line_11, ui.cbShowUndercuts, ui.line_3, ui.frBandsParameters,
          ui.frExtensionsParameters, ui.frUndercuts, ui.horizontalLayout_5, ui.pbRedefineSelection, kSpacer,
          ui.pbPreview_Bands, kSpacer},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_47,
         "horizontalLayout_47",
         ui.frBandsSelector,
         6,
         {0, 0, 0, 0},
         {ui.pbBandsSelection, ui.pbExtensionsSelection},
         {}},
        {ui.horizontalLayout_74,
         "horizontalLayout_74",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lb1_Bands, ui.hsLocalSelectionRadius},
         {}},
        {ui.horizontalLayout_34,
         "horizontalLayout_34",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbDefaultRadius_Bands, ui.pbPrefRadius1_Bands, ui.pbPrefRadius2_Bands},
         {}},
        {ui.verticalLayout_47,
         "verticalLayout_47",
         ui.frBandsParameters,
         6,
         {0, 0, 0, 0},
         {ui.lbBandsParameters, ui.gridLayout_5},
         {}},
        {ui.verticalLayout_46,
         "verticalLayout_46",
         ui.frExtensionsParameters,
         6,
         {0, 0, 0, 0},
         {ui.lbExtensionsParameters, ui.gridLayout_14},
         {}},
        {ui.verticalLayout_45,
         "verticalLayout_45",
         ui.frUndercuts,
         6,
         {0, 0, 0, 0},
         {ui.line_29, ui.cbDisableUndercutCorrection, ui.line_30},
         {}},
        {ui.horizontalLayout_5,
         "horizontalLayout_5",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbSavePrefs_Bands, ui.pbResetPrefs_Bands},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // The grid is nested in `verticalLayout_47`, hence the null widget. The two sixes are its
    // spacings, and each cell gives an item with its row and column: labels in column 0, spin
    // boxes in column 1.
    expectGrid({ui.gridLayout_5,
                "gridLayout_5",
                nullptr,
                6,
                6,
                {0, 0, 0, 0},
                {{ui.lb5_Bands, 0, 0},
                 {ui.dsbExtOffset_Bands, 0, 1},
                 {ui.lb6_Bands, 1, 0},
                 {ui.dsbIntOffset_Bands, 1, 1}}});
    // Same shape as the band grid, so the two parameter frames look alike whichever of them is on
    // screen.
    expectGrid({ui.gridLayout_14,
                "gridLayout_14",
                nullptr,
                6,
                6,
                {0, 0, 0, 0},
                {{ui.lb5_Extensions, 0, 0},
                 {ui.dsbExtOffset_Extensions, 0, 1},
                 {ui.lb6_Extensions, 1, 0},
                 {ui.dsbIntOffset_Extensions, 1, 1}}});
    // Positions 13 and 15 are those of the two `kSpacer` entries in the item list above, counted
    // from 0. Adding or removing an item before them moves both numbers. The two spacers have the
    // same size hint and policy; only the stretch factor of the last one sets them apart.
    for (int at : {13, 15})
        expectSpacer(ui.verticalLayout_8->itemAt(at), {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

TEST_F(SelectionAndRetainerPages, SelectionPageStartsInBandModeWithItsRanges) {
    // The separators are sunken lines, while the containers have no frame of their own, so the
    // grouping they provide is not drawn as a box.
    expectFrames({
        {ui.line_11, QFrame::HLine, QFrame::Sunken},
        {ui.line_3, QFrame::HLine, QFrame::Sunken},
        {ui.line_29, QFrame::HLine, QFrame::Sunken},
        {ui.line_30, QFrame::HLine, QFrame::Sunken},
        {ui.frBandsParameters, QFrame::NoFrame, QFrame::Raised},
        {ui.frExtensionsParameters, QFrame::NoFrame, QFrame::Raised},
        {ui.frUndercuts, QFrame::NoFrame, QFrame::Plain},
        {ui.frBandsSelector, QFrame::NoFrame, QFrame::Plain},
    });
    expectStyleSheets(ui.pageSelection, {});
    // The two rows differ only in the second flag, the checked state: bands start checked and
    // extensions do not. The other flags are on for both, and the clicking test below depends on
    // them.
    expectButtonFlags(ui.pageSelection, {
                                            {ui.pbBandsSelection, true, true, true},
                                            {ui.pbExtensionsSelection, true, false, true},
                                        });
    expectEnabledBut(ui.pageSelection, {});
    // The numbers are minimum, maximum, step and starting value. Thickness goes from 0.4 to 1.5
    // and starts at 0.8, so seven steps up reach the limit. The internal offset uses a step ten
    // times finer and starts at its minimum, so ten steps cross its whole range. Bands and
    // extensions have equal ranges, but separate boxes.
    expectSpinBoxes({
        {ui.dsbExtOffset_Bands, 0.4, 1.5, 0.1, 0.8},
        {ui.dsbIntOffset_Bands, 0.0, 0.1, 0.01, 0.0},
        {ui.dsbExtOffset_Extensions, 0.4, 1.5, 0.1, 0.8},
        {ui.dsbIntOffset_Extensions, 0.0, 0.1, 0.01, 0.0},
    });
    QSlider* radius = ui.hsLocalSelectionRadius;
    EXPECT_EQ(radius->minimum(), 10);
    EXPECT_EQ(radius->maximum(), 1000);
    // The slider starts at its minimum of 10, not at Qt's usual 0, which lies outside the range.
    EXPECT_EQ(radius->value(), 10);
    EXPECT_EQ(radius->orientation(), Qt::Horizontal);
    EXPECT_EQ(radius->tickPosition(), QSlider::NoTicks);
    // Values outside the range are clamped, not refused: 5 becomes 10 here and 2000 becomes 1000
    // below. Code that sets the radius must read the value back if it needs the one in force.
    radius->setValue(5);
    EXPECT_EQ(radius->value(), 10);
    radius->setValue(2000);
    EXPECT_EQ(radius->value(), 1000);
}

// Uses real clicks instead of `setChecked`, so that the buttons' own click handling is what
// switches the mode.
TEST_F(SelectionAndRetainerPages, BandAndExtensionModesExcludeEachOtherByClicking) {
    QPushButton* bands = ui.pbBandsSelection;
    QPushButton* extensions = ui.pbExtensionsSelection;
    // Starts from band mode and includes each button clicked twice in a row. The second click must
    // change nothing: an exclusive button that is already checked stays checked, where an ordinary
    // checkable one would go off and leave no mode selected.
    const struct {
        QPushButton* click;
        bool bandsChecked;
    } steps[] = {{extensions, false}, {extensions, false}, {bands, true}, {bands, true}, {extensions, false}};
    for (const auto& step : steps) {
        step.click->click();
        // Both buttons are compared after each step, so a state with both checked or neither
        // checked would fail.
        EXPECT_EQ(bands->isChecked(), step.bandsChecked);
        EXPECT_EQ(extensions->isChecked(), !step.bandsChecked);
    }
    // The check boxes are independent of the mode and of each other.
    ui.cbShowUndercuts->click();
    ui.cbDisableUndercutCorrection->click();
    EXPECT_TRUE(ui.cbShowUndercuts->isChecked() && ui.cbDisableUndercutCorrection->isChecked());
    // The last step left extensions checked, and the clicks on the two check boxes must not have
    // disturbed that.
    EXPECT_TRUE(extensions->isChecked());
}

TEST_F(SelectionAndRetainerPages, SelectionPageGivesItsFreeHeightToTheLastSpacer) {
    // Layout geometry is only worth reading once the page is on screen, so the page is shown
    // before anything is measured.
    showPage(ui.pageSelection);
    // Stops the test if the page is hidden, since the numbers below would then say nothing about
    // the real layout.
    ASSERT_TRUE(ui.pageSelection->isVisible());
    // Item 13 has stretch 0 and item 15 has stretch 1, so the first keeps its hint of 40 pixels
    // and the other grows. Giving item 13 a stretch would pull the preview button away from the
    // button above it.
    EXPECT_EQ(ui.verticalLayout_8->itemAt(13)->geometry().height(), 40);
    EXPECT_GT(ui.verticalLayout_8->itemAt(15)->geometry().height(), 40);
    // `QRect::bottom()` is the last row inside the rectangle, one less than top plus height. With
    // a page 900 pixels high, the last row is 899, and the bottom margin of 11 puts the spacer's
    // last row at 888.
    EXPECT_EQ(ui.verticalLayout_8->itemAt(15)->geometry().bottom(), ui.pageSelection->height() - 1 - 11);
    // Layouts put no spacing beside a spacer's own room, so one spacing and the 40 pixels part the buttons.
    EXPECT_EQ(ui.pbPreview_Bands->y() - ui.pbRedefineSelection->geometry().bottom() - 1,
              40 + ui.verticalLayout_8->spacing());
}

// ---------------------------------------------------------------- page 4

TEST_F(SelectionAndRetainerPages, RetainerHolesPageHoldsItsWidgetsInCreationOrder) {
    // As with the selection page, the position in the stack is part of what is checked.
    EXPECT_EQ(ui.stackedWidgetCommandUI->widget(4), ui.pageRetainerHoles);
    QWidget* const page = ui.pageRetainerHoles;
    // The list has a maximum height of 250 and no width limit. The separator is the upright kind,
    // limited to one pixel in width. The remove-all button takes its height from a style sheet, so
    // its size on screen is measured in the next test.
    expectWidgets(
        &window,
        {
            {ui.pageRetainerHoles, "pageRetainerHoles", "QWidget", ui.stackedWidgetCommandUI},
            {ui.label_40, "label_40", "QLabel", page},
            {ui.lwRetainerHoles, "lwRetainerHoles", "QListWidget", page, kNone, {kUnlimitedSize, 250}},
            {ui.line_16, "line_16", "QFrame", page, kNone, kVerticalLine},
            {ui.pbAddRetainerHole, "pbAddRetainerHole", "QPushButton", page},
            {ui.frame_2, "frame_2", "QFrame", page},
            {ui.label_38, "label_38", "QLabel", ui.frame_2},
            {ui.label_39, "label_39", "QLabel", ui.frame_2},
            {ui.dsbCurrentRetainerHoleDiameter, "dsbCurrentRetainerHoleDiameter", "QDoubleSpinBox",
             ui.frame_2},
            {ui.pbRedefineRetainerHole, "pbRedefineRetainerHole", "QPushButton", ui.frame_2},
            {ui.pbRemoveRetainerHole, "pbRemoveRetainerHole", "QPushButton", ui.frame_2},
            {ui.pbRemoveAllRetainerHoles, "pbRemoveAllRetainerHoles", "QPushButton", page, {0, -1}},
            {ui.pbPreview_Retainer, "pbPreview_Retainer", "QPushButton", page},
        });
    // The controls for the current hole are missing from this list because they belong to
    // `frame_2`, whose children are compared next.
    EXPECT_EQ(childWidgetNames(page),
              QStringList({"label_40", "lwRetainerHoles", "line_16", "pbAddRetainerHole", "frame_2",
                           "pbRemoveAllRetainerHoles", "pbPreview_Retainer"}));
    EXPECT_EQ(childWidgetNames(ui.frame_2),
              QStringList({"label_38", "label_39", "dsbCurrentRetainerHoleDiameter", "pbRedefineRetainerHole",
                           "pbRemoveRetainerHole"}));

    // The page is split from the outside in. The outer column holds one wide row, the preview
    // button and a spacer; the wide row holds the list column, the separator and the command
    // column. In the command column, a spacer on each side of `frame_2` parts the add button above
    // from the remove-all button below.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_51,
         "verticalLayout_51",
         page,
         6,
         {11, 11, 11, 11},
         {ui.horizontalLayout_24, ui.pbPreview_Retainer, kSpacer},
         {0, 0, 1}},
        {ui.horizontalLayout_24,
         "horizontalLayout_24",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.verticalLayout_26, ui.line_16, ui.verticalLayout_25},
         {}},
        {ui.verticalLayout_26,
         "verticalLayout_26",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.label_40, ui.lwRetainerHoles},
         {}},
        {ui.verticalLayout_25,
         "verticalLayout_25",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbAddRetainerHole, kSpacer, ui.frame_2, kSpacer, ui.pbRemoveAllRetainerHoles},
         {}},
        {ui.verticalLayout_27,
         "verticalLayout_27",
         ui.frame_2,
         6,
         {0, 0, 0, 0},
         {ui.label_38, ui.horizontalLayout_25, ui.pbRedefineRetainerHole, ui.pbRemoveRetainerHole},
         {}},
        {ui.horizontalLayout_25,
         "horizontalLayout_25",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.label_39, ui.dsbCurrentRetainerHoleDiameter},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // The positions follow from the item lists above: 1 and 3 surround `frame_2` in the command
    // column, and 2 is the last item of the page.
    for (QLayoutItem* spacer :
         {ui.verticalLayout_25->itemAt(1), ui.verticalLayout_25->itemAt(3), ui.verticalLayout_51->itemAt(2)})
        expectSpacer(spacer, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);

    expectFrames(
        {{ui.line_16, QFrame::VLine, QFrame::Sunken}, {ui.frame_2, QFrame::NoFrame, QFrame::Raised}});
    // The remove-all button is the one widget listed with a style sheet of its own; the 2em height
    // gives its two-line caption room.
    expectStyleSheets(page, {{ui.pbRemoveAllRetainerHoles, kTall}});
    expectButtonFlags(page, {});
    expectEnabledBut(page, {});
    // The diameter starts three steps of 0.1 above its minimum of 0.6 and can go up to 1.5.
    expectSpinBox({ui.dsbCurrentRetainerHoleDiameter, 0.6, 1.5, 0.1, 0.9});
    // The form itself puts no entries in the list.
    EXPECT_EQ(ui.lwRetainerHoles->count(), 0);
}

TEST_F(SelectionAndRetainerPages, RetainerHolesPageKeepsItsHeightsOnScreen) {
    // Forty rows in 250 pixels would leave about 6 pixels each, too little for a line of text, so
    // the list is sure to need its scroll bar.
    for (int i = 0; i < 40; ++i)
        ui.lwRetainerHoles->addItem(QStringLiteral("Hole %1").arg(i));
    showPage(ui.pageRetainerHoles);
    // The list scrolls what does not fit, and stops at 250 pixels even when its row is given all the
    // page's free height.
    EXPECT_LE(ui.lwRetainerHoles->height(), 250);
    EXPECT_TRUE(ui.lwRetainerHoles->verticalScrollBar()->isVisible());
    // Item 0 is the row that holds the list. Its stretch now equals the last spacer's, so the row
    // grows well past the list's limit and the list must stop at 250 exactly.
    ui.verticalLayout_51->setStretch(0, 1);
    // A changed stretch only marks the layout as outdated. The new geometry is set when the posted
    // layout event is handled, so reading the height without this call could return the old one.
    QApplication::processEvents();
    EXPECT_EQ(ui.lwRetainerHoles->height(), 250);
    // Puts back the form's own stretch, because the spacer checks further down measure the page as
    // the form lays it out.
    ui.verticalLayout_51->setStretch(0, 0);
    QApplication::processEvents();
    // The remove-all button is at least 34 pixels and two font heights high.
    EXPECT_GE(ui.pbRemoveAllRetainerHoles->height(), 34);
    // The bound comes from the font in use, so it still holds where a larger font makes 34 pixels
    // too small.
    EXPECT_GE(ui.pbRemoveAllRetainerHoles->height(), 2 * ui.pbRemoveAllRetainerHoles->fontMetrics().height());
    // The form's caption has two lines, which could make the button tall by themselves. With a
    // one-line caption, the height can only come from the minimum.
    ui.pbRemoveAllRetainerHoles->setText("One");
    QApplication::processEvents();
    EXPECT_GE(ui.pbRemoveAllRetainerHoles->height(), 34);
    // The page's free height goes to the last spacer; the two spacers of the command column share what the
    // list leaves, so the current hole's group stays midway.
    EXPECT_GT(ui.verticalLayout_51->itemAt(2)->geometry().height(), 40);
    // Item 2 of this column is `frame_2`, so items 1 and 3 are the room above and below it.
    const int above = ui.verticalLayout_25->itemAt(1)->geometry().height();
    const int below = ui.verticalLayout_25->itemAt(3)->geometry().height();
    // Both spacers have the same hint and no stretch, so they divide the height evenly. An odd
    // total leaves one pixel over: 61 pixels become 30 and 31, hence the tolerance of 1.
    EXPECT_LE(std::abs(above - below), 1);
    // Without this, two spacers squeezed to 0 would also count as equal.
    EXPECT_GT(above, 0);
}

// ---------------------------------------------------------------- page 13

TEST_F(SelectionAndRetainerPages, RetainerSupportsPageHoldsItsWidgetsInCreationOrder) {
    // The supports page must stand at index 13 of the same stack.
    EXPECT_EQ(ui.stackedWidgetCommandUI->widget(13), ui.pageRetainerSupports);
    QWidget* const page = ui.pageRetainerSupports;
    // Creation order differs from screen order here. The picture is created between the two
    // buttons, and `lbRSupport1` before `lbRSupport0`, although the grid below puts the latter on
    // the left. The texts table further down follows this same order.
    expectWidgets(
        &window,
        {
            {ui.pageRetainerSupports, "pageRetainerSupports", "QWidget", ui.stackedWidgetCommandUI},
            {ui.pbRSupport0, "pbRSupport0", "QPushButton", page},
            {ui.tbRetainerIcon, "tbRetainerIcon", "QToolButton", page},
            {ui.pbRSupport1, "pbRSupport1", "QPushButton", page},
            {ui.lbRSupport1, "lbRSupport1", "QLabel", page},
            {ui.lbRSupport0, "lbRSupport0", "QLabel", page},
            {ui.lbRetainerSupports1, "lbRetainerSupports1", "QLabel", page},
            {ui.lbRSupport3, "lbRSupport3", "QLabel", page},
            {ui.dsbSupportsDiameter_Retainer, "dsbSupportsDiameter_Retainer", "QDoubleSpinBox", page},
            {ui.pbSavePrefs_Retainer, "pbSavePrefs_Retainer", "QPushButton", page},
            {ui.pbResetPrefs_Retainer, "pbResetPrefs_Retainer", "QPushButton", page},
            {ui.pbPreview_Retainer_Support, "pbPreview_Retainer_Support", "QPushButton", page},
        });
    EXPECT_EQ(childWidgetNames(page),
              QStringList({"pbRSupport0", "tbRetainerIcon", "pbRSupport1", "lbRSupport1", "lbRSupport0",
                           "lbRetainerSupports1", "lbRSupport3", "dsbSupportsDiameter_Retainer",
                           "pbSavePrefs_Retainer", "pbResetPrefs_Retainer", "pbPreview_Retainer_Support"}));

    // `horizontalLayout_26` holds nothing but the picture. It is placed as one cell of the grid,
    // not in the page's column, so it does not appear in the item list of `verticalLayout_28`.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_28,
         "verticalLayout_28",
         page,
         6,
         {11, 11, 11, 11},
         {ui.gridLayout_6, ui.lbRetainerSupports1, ui.horizontalLayout_27, ui.horizontalLayout_28,
          ui.pbPreview_Retainer_Support, kSpacer},
         {0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_26, "horizontalLayout_26", nullptr, 6, {0, 0, 0, 0}, {ui.tbRetainerIcon}, {}},
        {ui.horizontalLayout_27,
         "horizontalLayout_27",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lbRSupport3, ui.dsbSupportsDiameter_Retainer},
         {}},
        {ui.horizontalLayout_28,
         "horizontalLayout_28",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbSavePrefs_Retainer, ui.pbResetPrefs_Retainer},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // Cells give row, column, row span and column span. Each support takes two of the four
    // columns, 0 and 1 on the left, 2 and 3 on the right. The picture spans columns 1 and 2 in the
    // row below, half under each support, which is what centres it.
    expectGrid({ui.gridLayout_6,
                "gridLayout_6",
                nullptr,
                6,
                6,
                {0, 0, 0, 0},
                {{ui.pbRSupport0, 1, 0, 1, 2},
                 {ui.horizontalLayout_26, 2, 1, 1, 2},
                 {ui.pbRSupport1, 1, 2, 1, 2},
                 {ui.lbRSupport1, 0, 2, 1, 2},
                 {ui.lbRSupport0, 0, 0, 1, 2}}});
    // Four columns are needed only for the overlap: with one column per support, the picture could
    // not straddle the middle. The count includes columns reached by a span.
    EXPECT_EQ(ui.gridLayout_6->columnCount(), 4);
    EXPECT_EQ(ui.gridLayout_6->rowCount(), 3);
    // Position 5 is the last of the page's six items and the only one with a stretch.
    expectSpacer(ui.verticalLayout_28->itemAt(5), {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);

    EXPECT_EQ(ui.lbRSupport0->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.lbRSupport1->alignment(), Qt::AlignCenter);
    expectStyleSheets(page, {{ui.tbRetainerIcon, "color: rgb(255, 255, 255);"}});
    expectButtonFlags(page, {});
    expectEnabledBut(page, {});
    // The diameter starts at its minimum of 1.0, so it can only be raised, in ten steps, up to
    // 2.0.
    expectSpinBox({ui.dsbSupportsDiameter_Retainer, 1.0, 2.0, 0.1, 1.0});
    EXPECT_EQ(ui.tbRetainerIcon->iconSize(), QSize(90, 90));
    EXPECT_EQ(ui.tbRetainerIcon->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // An icon can be non-null and still have no picture, for instance when its file cannot be
    // read. The first check therefore only guards the second, which asks for a pixmap at the size
    // the button uses.
    ASSERT_FALSE(ui.tbRetainerIcon->icon().isNull());
    EXPECT_FALSE(ui.tbRetainerIcon->icon().pixmap(90, 90, QIcon::Normal, QIcon::Off).isNull());
}

TEST_F(SelectionAndRetainerPages, RetainerPictureShowsNoTextAndTheSpacerTakesTheHeight) {
    // Starts lower than the default height, so that growing the window to 1100 below adds 300
    // pixels to share out.
    showPage(ui.pageRetainerSupports, {1200, 800});
    QToolButton* picture = ui.tbRetainerIcon;
    // Taken before the caption changes. Equal images have equal sizes too, so the comparison also
    // shows that the longer text did not widen the button.
    const QImage shown = picture->grab().toImage();
    picture->setText("A much longer caption");
    QApplication::processEvents();
    EXPECT_EQ(picture->grab().toImage(), shown);

    // The picture stands centred under the two support columns.
    const QRect left = ui.pbRSupport0->geometry();
    const QRect right = ui.pbRSupport1->geometry();
    // Both rectangles are in page coordinates, so the outer edges can be averaged directly. With
    // edges at 11 and 1188 the middle is 599 after integer division; rounding here and in
    // `center()` explains the tolerance of one pixel.
    EXPECT_LE(std::abs(picture->geometry().center().x() - (left.left() + right.right()) / 2), 1);

    // The button's place and the spacer's height are saved before the resize. Afterwards the
    // button must not have moved at all, so the added height went to the spacer below it.
    const QRect preview = ui.pbPreview_Retainer_Support->geometry();
    const int spacer = ui.verticalLayout_28->itemAt(5)->geometry().height();
    window.resize(1200, 1100);
    QApplication::processEvents();
    EXPECT_EQ(ui.pbPreview_Retainer_Support->geometry(), preview);
    EXPECT_GT(ui.verticalLayout_28->itemAt(5)->geometry().height(), spacer);
}

// ---------------------------------------------------------------- texts

const std::vector<TextRow> kSelectionTexts = {
    {"lb0_Bands", "Band definition"},
    {"pbBandsSelection", "Bands\ndefinition"},
    {"pbExtensionsSelection", "Extensions\ndefinition"},
    {"lb1_Bands", "Brush radius"},
    {"pbDefaultRadius_Bands", "Default", "Set the radius to default value"},
    {"pbPrefRadius1_Bands", "", "Set the radius to the first preferred value"},
    {"pbPrefRadius2_Bands", "", "Set the radius to the second preferred value"},
    {"pbCleanSelection", "Clean selection", "Clean the current selection"},
    {"cbShowUndercuts", "Show undercuts"},
    {"lbBandsParameters", "Band parameters"},
    {"lb5_Bands", "Thickness"},
    {"dsbExtOffset_Bands", "", "", "mm"},
    {"lb6_Bands", "Internal offset"},
    {"dsbIntOffset_Bands", "", "", "mm"},
    {"lbExtensionsParameters", "Extension parameters"},
    {"lb5_Extensions", "Thickness"},
    {"dsbExtOffset_Extensions", "", "", "mm"},
    {"lb6_Extensions", "Internal offset"},
    {"dsbIntOffset_Extensions", "", "", "mm"},
    {"cbDisableUndercutCorrection", "Disable undercuts correction",
     "Disables undercut correction.\nWarning: the structure may not fit into position!"},
    {"pbSavePrefs_Bands", "Save preference"},
    {"pbResetPrefs_Bands", "Reset preferences"},
    {"pbRedefineSelection", "Redefine selection"},
    {"pbPreview_Bands", "Framework preview"},
};

// The columns are widget name, caption, tool tip and unit suffix, with trailing ones left out. A
// spin box has no caption here, so empty strings keep "mm" in its column. The order of rows
// matters, because the test below looks for the source texts in this sequence.
const std::vector<TextRow> kRetainerHolesTexts = {
    {"label_40", "Holes"},
    {"pbAddRetainerHole", "Add hole"},
    {"label_38", "Current hole"},
    {"label_39", "Diameter"},
    {"dsbCurrentRetainerHoleDiameter", "", "", "mm"},
    {"pbRedefineRetainerHole", "Redefine hole"},
    {"pbRemoveRetainerHole", "Remove hole"},
    {"pbRemoveAllRetainerHoles", "Remove\nall holes"},
    {"pbPreview_Retainer", "Framework preview"},
};

// Object names count from 0 and captions from 1, so `lbRSupport0` reads "Support 1". The picture
// button has a caption although it shows only its icon, so the text still needs translating.
const std::vector<TextRow> kRetainerSupportsTexts = {
    {"pbRSupport0", "Edit"},
    {"tbRetainerIcon", "Retainer"},
    {"pbRSupport1", "Edit"},
    {"lbRSupport1", "Support 2"},
    {"lbRSupport0", "Support 1"},
    {"lbRetainerSupports1", "Support parameters"},
    {"lbRSupport3", "Diameter"},
    {"dsbSupportsDiameter_Retainer", "", "", "mm"},
    {"pbSavePrefs_Retainer", "Save preference"},
    {"pbResetPrefs_Retainer", "Reset preferences"},
    {"pbPreview_Retainer_Support", "Framework preview"},
};

// Checks the texts from two sides: first what the widgets of a form built with marked translations
// hold, then which source texts `retranslateUi` asks for and in what order.
TEST(SelectionAndRetainerPageTexts, EveryTextComesFromTheTranslationLayerInItsOrder) {
    MarkedForm form;
    QMainWindow& window = form.window;
    Ui_MainWindow& ui = form.ui;
    for (const auto* rows : {&kSelectionTexts, &kRetainerHolesTexts, &kRetainerSupportsTexts})
        expectMarkedTexts(&window, *rows);
    // The preferred-radius buttons keep the empty caption the form gives them itself.
    EXPECT_TRUE(ui.pbPrefRadius1_Bands->text().isEmpty());
    // An empty caption is easy to lose among the marked ones, so the two buttons are checked by
    // themselves; their tool tips are covered by the table.
    EXPECT_TRUE(ui.pbPrefRadius2_Bands->text().isEmpty());

    RecordingTranslator recorder("MainWindow");
    // Qt asks the most recently installed translator first, so the recorder sees each lookup made
    // by `retranslateUi` before any other translator can answer it.
    QCoreApplication::installTranslator(&recorder);
    ui.retranslateUi(&window);
    // Removed before the results are read, so that later lookups cannot add to the recording.
    QCoreApplication::removeTranslator(&recorder);
    // Each table is searched for separately, so texts of other pages may come between the three
    // without failing the test. On failure, the name of the table's first row tells which page is
    // affected.
    for (const auto* rows : {&kSelectionTexts, &kRetainerHolesTexts, &kRetainerSupportsTexts})
        EXPECT_TRUE(containsRun(recorder.sources(), sourcesInOrder(*rows))) << rows->front().name;
    // Lists, slider and lines carry no text of their own.
    for (QWidget* w :
         {static_cast<QWidget*>(ui.lwRetainerHoles), static_cast<QWidget*>(ui.hsLocalSelectionRadius),
          static_cast<QWidget*>(ui.frBandsSelector), static_cast<QWidget*>(ui.frame_2)})
        EXPECT_TRUE(w->toolTip().isEmpty() && w->statusTip().isEmpty()) << w->objectName().toStdString();
}

}  // namespace
