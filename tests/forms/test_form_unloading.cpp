// The main window form's unloading areas page (14) and unloading bars page (15): widgets, cells and
// spans, creation order, the slider and the two fields, the exclusive pairs and the bar buttons that
// only the tool makes exclusive, the bar editor's height, where extra height goes, the texts and the
// signals the two tools connect to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

using UnloadingPages = FormPageTest;

}  // namespace

// The table fixes each widget's name, class, parent and place, and the loop then adds the checks
// shared by the whole page. The creation order, frames, slider and offset field follow separately
// because the table has no columns for them.
TEST_F(UnloadingPages, AreaPageWidgetsStandInTheirPlacesWithTheirProperties) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageUnloadingArea), 14);
    QWidget* const page = ui.pageUnloadingArea;
    // The last braces name the layout and the index in it, or for a grid the row and column. The
    // parent is the owning widget, not the layout: lb1_UBands sits in horizontalLayout_75, yet its
    // parent is the page, because a nested layout hands its widgets to the widget that owns the
    // outer layout.
    const WidgetRow rows[] = {
        {ui.label_7, "label_7", "QLabel", page, {ui.verticalLayout_18, 0}},
        {ui.frame_6, "frame_6", "QFrame", page, {ui.verticalLayout_18, 1}},
        {ui.pbUpperActiveBands, "pbUpperActiveBands", "QPushButton", ui.frame_6, {ui.horizontalLayout_41, 0}},
        {ui.pbLowerActiveBands, "pbLowerActiveBands", "QPushButton", ui.frame_6, {ui.horizontalLayout_41, 1}},
        {ui.line_10, "line_10", "QFrame", page, {ui.verticalLayout_18, 2}},
        {ui.lb0_UBands, "lb0_UBands", "QLabel", page, {ui.verticalLayout_18, 3}},
        {ui.frame_1, "frame_1", "QFrame", page, {ui.verticalLayout_18, 4}},
        {ui.pbSecondaryArea, "pbSecondaryArea", "QPushButton", ui.frame_1, {ui.gridLayout_13, 0, 2}},
        {ui.pbPrincipalArea, "pbPrincipalArea", "QPushButton", ui.frame_1, {ui.gridLayout_13, 0, 0}},
        {ui.line_13, "line_13", "QFrame", ui.frame_1, {ui.gridLayout_13, 0, 1}},
        {ui.lb1_UBands, "lb1_UBands", "QLabel", page, {ui.horizontalLayout_75, 0}},
        {ui.hsLocalSelectionRadius_UBands,
         "hsLocalSelectionRadius_UBands",
         "QSlider",
         page,
         {ui.horizontalLayout_75, 1}},
        {ui.pbDefaultRadius_UBands,
         "pbDefaultRadius_UBands",
         "QPushButton",
         page,
         {ui.horizontalLayout_82, 0}},
        {ui.pbPrefRadius1_UBands, "pbPrefRadius1_UBands", "QPushButton", page, {ui.horizontalLayout_82, 1}},
        {ui.pbPrefRadius2_UBands, "pbPrefRadius2_UBands", "QPushButton", page, {ui.horizontalLayout_82, 2}},
        {ui.pbCleanSelection_UBands,
         "pbCleanSelection_UBands",
         "QPushButton",
         page,
         {ui.verticalLayout_18, 7}},
        {ui.lbParameters_UBands, "lbParameters_UBands", "QLabel", page, {ui.verticalLayout_18, 8}},
        {ui.lb5_UBands, "lb5_UBands", "QLabel", page, {ui.horizontalLayout_38, 0}},
        {ui.dsbOffset_UBands, "dsbOffset_UBands", "QDoubleSpinBox", page, {ui.horizontalLayout_38, 1}},
        {ui.pbPreview_UBands, "pbPreview_UBands", "QPushButton", page, {ui.verticalLayout_18, 10}},
        {ui.pbRedefineSelection_UBands,
         "pbRedefineSelection_UBands",
         "QPushButton",
         page,
         {ui.verticalLayout_18, 11}},
    };
    for (const WidgetRow& r : rows) {
        // Adds the widget's name to a failure inside the loop, which would otherwise report the
        // same line for every row.
        SCOPED_TRACE(r.name);
        expectWidget(&window, r);
        EXPECT_EQ(r.widget->minimumSize(), QSize(0, 0));
        EXPECT_TRUE(r.widget->isEnabled());
        // isHidden() tells whether the widget itself was hidden, not whether it can be seen now,
        // so the check holds even while another page of the stack is the current one.
        EXPECT_FALSE(r.widget->isHidden());
        if (auto* b = qobject_cast<QPushButton*>(r.widget)) {
            // Buttons inside frame_6 and frame_1 have a frame as parent and must be exclusive
            // choices. Buttons directly on the page, such as pbPreview_UBands, are plain actions,
            // so both expectations become false for them. Moving a button into or out of a frame
            // changes what is expected here.
            const bool selector = r.parent != page;  // the arch and area pairs
            EXPECT_EQ(b->isCheckable(), selector);
            EXPECT_EQ(b->autoExclusive(), selector);
            // An auto-exclusive pair may start with neither button checked. The form makes no
            // first choice, so code that reads the pair before a click or a setChecked() finds
            // both off.
            EXPECT_FALSE(b->isChecked());
        }
    }
    // The list holds direct children in creation order, so the buttons inside the two frames are
    // absent. Qt's default tab order follows creation, which means that reordering the
    // construction code changes keyboard navigation even when the picture stays the same.
    EXPECT_EQ(
        childWidgetNames(page),
        (QStringList{"label_7", "frame_6", "line_10", "lb0_UBands", "frame_1", "lb1_UBands",
                     "hsLocalSelectionRadius_UBands", "pbDefaultRadius_UBands", "pbPrefRadius1_UBands",
                     "pbPrefRadius2_UBands", "pbCleanSelection_UBands", "lbParameters_UBands", "lb5_UBands",
                     "dsbOffset_UBands", "pbPreview_UBands", "pbRedefineSelection_UBands"}));
    // The area pair is built secondary first.
    EXPECT_EQ(childWidgetNames(ui.frame_1), (QStringList{"pbSecondaryArea", "pbPrincipalArea", "line_13"}));
    // The line widgets are QFrames too, told apart only by their shape, while the two containers
    // must draw no border around their buttons.
    expectFrames({{ui.frame_6, QFrame::NoFrame, QFrame::Plain},
                  {ui.frame_1, QFrame::NoFrame, QFrame::Plain},
                  {ui.line_10, QFrame::HLine, QFrame::Sunken},
                  {ui.line_13, QFrame::VLine, QFrame::Sunken}});
    // Fixed across and Minimum down is what a vertical line needs: it stays thin while the two
    // area buttons share the width, and it can stretch to the height of the row.
    EXPECT_EQ(ui.line_13->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(ui.line_13->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(ui.line_13->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(ui.line_13->sizePolicy().verticalStretch(), 0);

    QSlider* slider = ui.hsLocalSelectionRadius_UBands;
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 1000);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    // The slider clamps instead of refusing: 5000 becomes 1000 and 0 becomes 10. Code that sets a
    // radius beyond the range therefore gets the nearest end back, and must read value() if it
    // needs the number in force.
    slider->setValue(5000);
    EXPECT_EQ(slider->value(), 1000);
    slider->setValue(0);
    EXPECT_EQ(slider->value(), 10);
    // The numbers are the lowest value, the highest value, the step and the start value: 0.4 to
    // 3.0 in steps of 0.1, starting at 1.0.
    expectSpinBox({ui.dsbOffset_UBands, 0.4, 3.0, 0.1, 1.0});
    // The single spacer is the one at the bottom of verticalLayout_18. A second one would share
    // the spare height and loosen the column.
    EXPECT_EQ(formObjectsOf(page).spacers, 1);
}

// Works like the area page's test, with two differences: the bar editor places its widgets in a
// grid, where spans matter, and the bar buttons can be checked without excluding each other.
TEST_F(UnloadingPages, BarsPageWidgetsStandInTheirCellsWithTheirSpans) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageUnloadingBars), 15);
    QWidget* const page = ui.pageUnloadingBars;
    QWidget* const editor = ui.frBarEditor;
    QGridLayout* const grid = ui.gridLayout_12;
    // A grid place gives row and column, then the row span and column span where a widget covers
    // more than one cell. So {grid, 4, 0, 1, 2} is one row high and covers both columns of row 4.
    // The editor's rows are listed in creation order; on screen the fillet radius comes first, in
    // row 0, and the delete button last, in row 6.
    const WidgetRow rows[] = {
        {ui.label_6, "label_6", "QLabel", page, {ui.verticalLayout_38, 0}},
        {ui.frame_5, "frame_5", "QFrame", page, {ui.verticalLayout_38, 1}},
        {ui.pbUpperActiveBars, "pbUpperActiveBars", "QPushButton", ui.frame_5, {ui.horizontalLayout_40, 0}},
        {ui.pbLowerActiveBars, "pbLowerActiveBars", "QPushButton", ui.frame_5, {ui.horizontalLayout_40, 1}},
        {ui.line_12, "line_12", "QFrame", page, {ui.verticalLayout_38, 2}},
        {ui.label_UBars, "label_UBars", "QLabel", page, {ui.verticalLayout_38, 3}},
        {ui.frame_4, "frame_4", "QFrame", page, {ui.verticalLayout_38, 4}},
        {ui.pbUBarLeft, "pbUBarLeft", "QPushButton", ui.frame_4, {ui.gridLayout, 0, 0}},
        {ui.pbUBarRight, "pbUBarRight", "QPushButton", ui.frame_4, {ui.gridLayout, 0, 2}},
        {ui.line_6, "line_6", "QFrame", ui.frame_4, {ui.gridLayout, 0, 1}},
        {ui.label_19, "label_19", "QLabel", page, {ui.verticalLayout_38, 5}},
        {ui.frBarEditor, "frBarEditor", "QFrame", page, {ui.verticalLayout_38, 6}},
        {ui.pbAddSegmentEnd, "pbAddSegmentEnd", "QPushButton", editor, {grid, 5, 1}},
        {ui.line_4, "line_4", "QFrame", editor, {grid, 4, 0, 1, 2}},
        {ui.pbRedoBar, "pbRedoBar", "QPushButton", editor, {grid, 3, 1}},
        {ui.label_25, "label_25", "QLabel", editor, {grid, 2, 0, 1, 2}},
        {ui.pbDeleteCurrentBar, "pbDeleteCurrentBar", "QPushButton", editor, {grid, 6, 0, 1, 2}},
        {ui.pbUndoBar, "pbUndoBar", "QPushButton", editor, {grid, 3, 0}},
        {ui.label_20, "label_20", "QLabel", editor, {ui.horizontalLayout_43, 0}},
        {ui.dsbFilletRadius, "dsbFilletRadius", "QDoubleSpinBox", editor, {ui.horizontalLayout_43, 1}},
        {ui.pbAddSegmentBegin, "pbAddSegmentBegin", "QPushButton", editor, {grid, 5, 0}},
        {ui.line_31, "line_31", "QFrame", editor, {grid, 1, 0, 1, 2}},
    };
    for (const WidgetRow& r : rows) {
        SCOPED_TRACE(r.name);
        expectWidget(&window, r);
        // Only the bar editor has a minimum, 50 high with no minimum width. The other widgets in
        // the table must leave their size to the layout.
        EXPECT_EQ(r.widget->minimumSize(), QSize(0, r.widget == editor ? 50 : 0));
        EXPECT_TRUE(r.widget->isEnabled());
        if (auto* b = qobject_cast<QPushButton*>(r.widget)) {
            const bool arch = r.parent == ui.frame_5;
            const bool bar = r.parent == ui.frame_4;
            // There are three kinds of button here. The arch pair is checkable and exclusive, the
            // bar pair is checkable only, and the editor's buttons are neither. A handler for the
            // bar buttons must therefore cope with both being on, unless the tool prevents it.
            EXPECT_EQ(b->isCheckable(), arch || bar);
            EXPECT_EQ(b->autoExclusive(), arch);
            EXPECT_FALSE(b->isChecked());
        }
    }
    // The fillet radius label and field share a nested layout, so their own rows give places
    // inside that layout. The cell of the layout itself, row 0 across both columns, has to be
    // checked apart from the widgets.
    expectPlace(ui.horizontalLayout_43, {grid, 0, 0, 1, 2});
    // Creation starts with pbAddSegmentEnd, which stands in row 5, so this order cannot be read
    // off the grid. It is checked separately because the cells alone would not reveal a change.
    EXPECT_EQ(childWidgetNames(editor),
              (QStringList{"pbAddSegmentEnd", "line_4", "pbRedoBar", "label_25", "pbDeleteCurrentBar",
                           "pbUndoBar", "label_20", "dsbFilletRadius", "pbAddSegmentBegin", "line_31"}));
    EXPECT_EQ(childWidgetNames(ui.frame_4), (QStringList{"pbUBarLeft", "pbUBarRight", "line_6"}));
    expectFrames({
        {ui.frame_5, QFrame::NoFrame, QFrame::Plain},
        {ui.frame_4, QFrame::NoFrame, QFrame::Plain},
        {ui.frBarEditor, QFrame::NoFrame, QFrame::Plain},
        {ui.line_12, QFrame::HLine, QFrame::Sunken},
        {ui.line_6, QFrame::VLine, QFrame::Sunken},
        {ui.line_4, QFrame::HLine, QFrame::Sunken},
        {ui.line_31, QFrame::HLine, QFrame::Sunken},
    });
    // The counts follow from the furthest cells in use: row 6 makes seven rows and column 1 makes
    // two columns. A widget placed in a new row or column raises them, even if the rest of the
    // table still matches.
    EXPECT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(grid->columnCount(), 2);
    expectSpinBox({ui.dsbFilletRadius, 1.0, 4.0, 0.1, 2.0});
}

// Checks the layouts themselves: names, owners, spacing, margins, the order of their items and the
// stretch factors. The widget tables look at the same places from the widget's side and do not see
// spacers.
TEST_F(UnloadingPages, LayoutsAndSpacers) {
    // A QSpacerItem is not a QObject and has no name to compare, so a null pointer marks its
    // position in the item lists.
    QObject* const spacer = nullptr;
    // A null owner marks a layout nested in another one, such as horizontalLayout_75; those have
    // zero margins, so they add no indent inside the page. Where stretches are listed they run
    // parallel to the items: in verticalLayout_18 the only 1 belongs to the thirteenth item, the
    // spacer.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_18,
         "verticalLayout_18",
         ui.pageUnloadingArea,
         6,
         {11, 11, 11, 11},
         {ui.label_7, ui.frame_6, ui.line_10, ui.lb0_UBands, ui.frame_1, ui.horizontalLayout_75,
          ui.horizontalLayout_82, ui.pbCleanSelection_UBands, ui.lbParameters_UBands, ui.horizontalLayout_38,
          ui.pbPreview_UBands, ui.pbRedefineSelection_UBands, spacer},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_41,
         "horizontalLayout_41",
         ui.frame_6,
         6,
         {-1, 1, -1, -1},
         {ui.pbUpperActiveBands, ui.pbLowerActiveBands},
         {}},
        {ui.horizontalLayout_75,
         "horizontalLayout_75",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lb1_UBands, ui.hsLocalSelectionRadius_UBands},
         {}},
        {ui.horizontalLayout_82,
         "horizontalLayout_82",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbDefaultRadius_UBands, ui.pbPrefRadius1_UBands, ui.pbPrefRadius2_UBands},
         {}},
        {ui.horizontalLayout_38,
         "horizontalLayout_38",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lb5_UBands, ui.dsbOffset_UBands},
         {}},
        {ui.verticalLayout_38,
         "verticalLayout_38",
         ui.pageUnloadingBars,
         6,
         {11, 11, 11, 11},
         {ui.label_6, ui.frame_5, ui.line_12, ui.label_UBars, ui.frame_4, ui.label_19, ui.frBarEditor,
          spacer},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_40,
         "horizontalLayout_40",
         ui.frame_5,
         6,
         {-1, 1, -1, -1},
         {ui.pbUpperActiveBars, ui.pbLowerActiveBars},
         {}},
        {ui.horizontalLayout_43,
         "horizontalLayout_43",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.label_20, ui.dsbFilletRadius},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    const struct {
        QGridLayout* grid;
        const char* name;
        QWidget* on;
        QMargins margins;  // -1: the style's
    } grids[] = {
        {ui.gridLayout_13, "gridLayout_13", ui.frame_1, {-1, 1, -1, -1}},
        {ui.gridLayout, "gridLayout", ui.frame_4, {-1, 1, -1, -1}},
        {ui.gridLayout_12, "gridLayout_12", ui.frBarEditor, {3, 3, 3, 3}},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.grid->objectName(), g.name);
        // A widget's layout() returns only its top-level layout, so this also proves that the grid
        // is not nested inside another one.
        EXPECT_EQ(g.on->layout(), g.grid);
        EXPECT_EQ(g.grid->spacing(), 6);
        // The top margin is compared for all three grids. The full comparison below runs only when
        // the left margin is given, so gridLayout_13 and gridLayout are held to a top of 1 while
        // their other sides follow the style, and gridLayout_12 must have 3 on every side.
        EXPECT_EQ(g.grid->contentsMargins().top(), g.margins.top());
        if (g.margins.left() >= 0) {
            EXPECT_EQ(g.grid->contentsMargins(), g.margins);
        }
    }
    // Indexes count from zero, so the spacer at 12 comes after twelve widgets and nested layouts.
    // It prefers 20 by 273 and expands only downwards.
    expectSpacer(ui.verticalLayout_18, 12, {20, 273}, QSizePolicy::Minimum, QSizePolicy::Expanding);
    expectSpacer(ui.verticalLayout_38, 7, {20, 176}, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

TEST_F(UnloadingPages, ArchAndAreaPairsExcludeWithinTheirFrameAndTheBarButtonsDoNot) {
    struct Pair {
        QPushButton* first;
        QPushButton* second;
    };
    const Pair pairs[] = {
        {ui.pbUpperActiveBands, ui.pbLowerActiveBands},
        {ui.pbPrincipalArea, ui.pbSecondaryArea},
        {ui.pbUpperActiveBars, ui.pbLowerActiveBars},
    };
    // Clicks run the same path as a user's press, including auto-exclusion. Each round ends with
    // the second button checked, and the checks after the loop rely on that state.
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.first->objectName().toStdString());
        p.first->click();
        EXPECT_TRUE(p.first->isChecked());
        EXPECT_FALSE(p.second->isChecked());
        p.second->click();
        EXPECT_FALSE(p.first->isChecked());
        EXPECT_TRUE(p.second->isChecked());
        p.second->click();  // the checked one stays checked
        EXPECT_TRUE(p.second->isChecked());
    }
    // Each pair has a frame of its own, so the choices stand side by side.
    EXPECT_TRUE(ui.pbLowerActiveBands->isChecked());
    // Auto-exclusion works among siblings with the same parent. If the arch and area buttons
    // shared one frame, this choice would have cleared pbLowerActiveBands, which was checked a
    // round earlier.
    EXPECT_TRUE(ui.pbSecondaryArea->isChecked());
    // The form alone lets both bars be checked and either be unchecked.
    ui.pbUBarLeft->click();
    // The second click would clear the left bar if the pair were auto-exclusive. Both staying
    // checked shows that the form itself sets no such rule.
    ui.pbUBarRight->click();
    EXPECT_TRUE(ui.pbUBarLeft->isChecked());
    EXPECT_TRUE(ui.pbUBarRight->isChecked());
    ui.pbUBarLeft->click();
    EXPECT_FALSE(ui.pbUBarLeft->isChecked());
    // The preset buttons are plain buttons without a caption of their own.
    ui.pbPrefRadius1_UBands->click();
    // The button is not checkable, so a click emits its signal but leaves no state behind. The
    // tool has to remember which preset is in use.
    EXPECT_FALSE(ui.pbPrefRadius1_UBands->isChecked());
    EXPECT_TRUE(ui.pbPrefRadius1_UBands->text().isEmpty());
    EXPECT_TRUE(ui.pbPrefRadius2_UBands->text().isEmpty());
}

// Each page is tried at heights of 700 and 900. The 200 extra pixels must all go to the bottom
// spacer, so the controls stay together at the top however tall the column is.
TEST_F(UnloadingPages, ExtraHeightOnlyGrowsTheBottomSpacerAndTheEditorKeepsItsHeight) {
    expectOnlyTheBottomSpacerGrows(ui.pageUnloadingArea, ui.verticalLayout_18, 700, 900);
    expectOnlyTheBottomSpacerGrows(ui.pageUnloadingBars, ui.verticalLayout_38, 700, 900);
    EXPECT_GE(ui.frBarEditor->height(), 50);
    // Even a low column keeps the bar editor at its minimum.
    showInColumn(ui.pageUnloadingBars, 200);
    // At 200 the column has too little room for the page's preferred height. The minimum of 50 is
    // what stops the layout from squeezing the editor further.
    EXPECT_GE(ui.frBarEditor->height(), 50);
}

TEST_F(UnloadingPages, CaptionsAndTipsComeFromTheTranslationLayer) {
    retranslateMarked();
    // Each row holds an object name, its source text and its tooltip, empty where there is none.
    // For the two number fields the text is the unit "mm". Line breaks belong to the source text,
    // so changing one in the form changes the string that translations are looked up by.
    expectMarkedTexts(&window, {ui.pageUnloadingArea, ui.pageUnloadingBars},
                      {
                          {"label_7", "Active arch in edit", ""},
                          {"pbUpperActiveBands", "Upper\narch", ""},
                          {"pbLowerActiveBands", "Lower\narch", ""},
                          {"lb0_UBands", "Unloading area definition", ""},
                          {"pbSecondaryArea", "Secondary\narea", ""},
                          {"pbPrincipalArea", "Principal\narea", ""},
                          {"lb1_UBands", "Brush radius", ""},
                          {"pbDefaultRadius_UBands", "Default", "Set the radius to default value"},
                          {"pbCleanSelection_UBands", "Clean selection", "Clean the current selection"},
                          {"lbParameters_UBands", "Band's parameters", ""},
                          {"lb5_UBands", "Thickness", ""},
                          {"dsbOffset_UBands", "mm", ""},
                          {"pbPreview_UBands", "Framework preview", ""},
                          {"pbRedefineSelection_UBands", "Redefine selection", ""},
                          {"label_6", "Active arch in edit", ""},
                          {"pbUpperActiveBars", "Upper\narch", ""},
                          {"pbLowerActiveBars", "Lower\narch", ""},
                          {"label_UBars", "Unloading bars", ""},
                          {"pbUBarLeft", "Left\nbar", ""},
                          {"pbUBarRight", "Right\nbar", ""},
                          {"label_19", "Current bar edit tools", ""},
                          {"pbAddSegmentEnd", "Add segment\nat end", ""},
                          {"pbRedoBar", "Redo", ""},
                          {"label_25", "Last change", ""},
                          {"pbDeleteCurrentBar", "Delete", ""},
                          {"pbUndoBar", "Undo", ""},
                          {"label_20", "Fillet radius", ""},
                          {"dsbFilletRadius", "mm", ""},
                          {"pbAddSegmentBegin", "Add segment\nat beginning", ""},
                      },
                      // The preset buttons keep the form's empty captions; their tips are translated.
                      {{"pbPrefRadius1_UBands", "", "Set the radius to the first preferred value"},
                       {"pbPrefRadius2_UBands", "", "Set the radius to the second preferred value"}});
}

// The strings are signal signatures with their argument types. In an exclusive pair toggled(bool)
// comes from both buttons when the choice moves, false from one and true from the other, so a
// handler must look at the argument. valueChanged also comes when code sets a new value, not only
// when the user does.
TEST_F(UnloadingPages, ControlsOfferTheToolsSignalsAndTheFormConnectsNone) {
    expectToolSignalsUnconnected({
        {ui.pbUpperActiveBands, "toggled(bool)"},
        {ui.pbLowerActiveBands, "toggled(bool)"},
        {ui.pbPrincipalArea, "toggled(bool)"},
        {ui.pbSecondaryArea, "toggled(bool)"},
        {ui.hsLocalSelectionRadius_UBands, "valueChanged(int)"},
        {ui.hsLocalSelectionRadius_UBands, "sliderPressed()"},
        {ui.hsLocalSelectionRadius_UBands, "sliderReleased()"},
        {ui.pbDefaultRadius_UBands, "clicked()"},
        {ui.pbPrefRadius1_UBands, "clicked()"},
        {ui.pbPrefRadius2_UBands, "clicked()"},
        {ui.pbCleanSelection_UBands, "clicked()"},
        {ui.dsbOffset_UBands, "valueChanged(double)"},
        {ui.pbPreview_UBands, "clicked()"},
        {ui.pbRedefineSelection_UBands, "clicked()"},
        {ui.pbUpperActiveBars, "toggled(bool)"},
        {ui.pbLowerActiveBars, "toggled(bool)"},
        {ui.pbUBarLeft, "toggled(bool)"},
        {ui.pbUBarRight, "toggled(bool)"},
        {ui.dsbFilletRadius, "valueChanged(double)"},
        {ui.pbUndoBar, "clicked()"},
        {ui.pbRedoBar, "clicked()"},
        {ui.pbAddSegmentBegin, "clicked()"},
        {ui.pbAddSegmentEnd, "clicked()"},
        {ui.pbDeleteCurrentBar, "clicked()"},
    });
}
