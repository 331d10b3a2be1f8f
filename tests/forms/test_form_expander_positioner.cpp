// The main window form's empty viewer page (7) and expander positioning page (8): widgets, cells and
// properties, layouts and spacers, creation order, the fields' ranges, the selector buttons that only
// the tool makes exclusive, where extra height goes, the texts and the signals the tool connects to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

using ExpanderPositionerPage = FormPageTest;

}  // namespace

// The page is checked from two sides: its layout has to list one item, a spacer, and a search for
// child widgets at every depth has to come back empty. A widget added to the page without being
// put in the layout would pass the first check and fail the second.
TEST_F(ExpanderPositionerPage, ViewerPageHoldsOnlyASpacer) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageViewer), 7);
    // A null in the item list stands for a spacer, since a QSpacerItem is no QObject and has no
    // such pointer to compare. The empty braces at the end mean that no stretch factors are
    // listed.
    expectBoxLayout(
        {ui.verticalLayout_9, "verticalLayout_9", ui.pageViewer, 6, QMargins(11, 11, 11, 11), {nullptr}, {}});
    expectSpacer(ui.verticalLayout_9, 0, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
    EXPECT_TRUE(ui.pageViewer->findChildren<QWidget*>().isEmpty());
}

// Each row ties a member pointer to its object name, class, parent widget and place, which is an
// index in a box layout or a row and column in a grid. Parent and layout are separate facts:
// pbRefOcclusal sits in horizontalLayout_20, yet its parent is the page, because a nested layout
// owns no widgets.
TEST_F(ExpanderPositionerPage, WidgetsStandInTheirPlacesWithTheirProperties) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageRPEPositioner), 8);
    QWidget* const page = ui.pageRPEPositioner;
    QWidget* const selector = ui.frRPESelector;
    QWidget* const arms = ui.frParametersRPE;
    // The indexes given for verticalLayout_50 run from 0 to 14 with gaps: 2, 5 and 9 are nested
    // layouts and 13 is a spacer, with a second spacer following at 15. Inserting an item near the
    // top therefore shifts the number in every later row of that layout.
    const WidgetRow rows[] = {
        {ui.l0_RPE, "l0_RPE", "QLabel", page, {ui.verticalLayout_50, 0}},
        {ui.frRPESelector, "frRPESelector", "QFrame", page, {ui.verticalLayout_50, 1}},
        {ui.pbRightRPE, "pbRightRPE", "QPushButton", selector, {ui.horizontalLayout_6, 0}},
        {ui.pbAnteriorRPE, "pbAnteriorRPE", "QPushButton", selector, {ui.horizontalLayout_6, 1}},
        {ui.pbPosteriorRPE, "pbPosteriorRPE", "QPushButton", selector, {ui.horizontalLayout_6, 2}},
        {ui.pbLeftRPE, "pbLeftRPE", "QPushButton", selector, {ui.horizontalLayout_6, 3}},
        {ui.l1_RPE, "l1_RPE", "QLabel", page, {ui.gridLayout_35, 0, 0}},
        {ui.cbExpanderSelector, "cbExpanderSelector", "QComboBox", page, {ui.gridLayout_35, 0, 1}},
        {ui.lbPreactivationL_RPE, "lbPreactivationL_RPE", "QLabel", page, {ui.gridLayout_35, 1, 0}},
        {ui.lbPreactivation_RPE, "lbPreactivation_RPE", "QLabel", page, {ui.gridLayout_35, 1, 1}},
        {ui.line_52, "line_52", "QFrame", page, {ui.verticalLayout_50, 3}},
        {ui.l2_RPE, "l2_RPE", "QLabel", page, {ui.verticalLayout_50, 4}},
        {ui.lbTransf0_RPE, "lbTransf0_RPE", "QLabel", page, {ui.gridLayout_39, 0, 0}},
        {ui.dsbTransf0_RPE, "dsbTransf0_RPE", "QDoubleSpinBox", page, {ui.gridLayout_39, 0, 1}},
        {ui.lbTransf1_RPE, "lbTransf1_RPE", "QLabel", page, {ui.gridLayout_39, 1, 0}},
        {ui.dsbTransf1_RPE, "dsbTransf1_RPE", "QDoubleSpinBox", page, {ui.gridLayout_39, 1, 1}},
        {ui.lbTransf2_RPE, "lbTransf2_RPE", "QLabel", page, {ui.gridLayout_39, 2, 0}},
        {ui.dsbTransf2_RPE, "dsbTransf2_RPE", "QDoubleSpinBox", page, {ui.gridLayout_39, 2, 1}},
        {ui.pbResetExpanderPosition,
         "pbResetExpanderPosition",
         "QPushButton",
         page,
         {ui.verticalLayout_50, 6}},
        {ui.line_9, "line_9", "QFrame", page, {ui.verticalLayout_50, 7}},
        {ui.cbRefGrid, "cbRefGrid", "QCheckBox", page, {ui.verticalLayout_50, 8}},
        {ui.pbRefOcclusal, "pbRefOcclusal", "QPushButton", page, {ui.horizontalLayout_20, 0}},
        {ui.pbRefSagittal, "pbRefSagittal", "QPushButton", page, {ui.horizontalLayout_20, 1}},
        {ui.pbRefCoronal, "pbRefCoronal", "QPushButton", page, {ui.horizontalLayout_20, 2}},
        {ui.frParametersRPE, "frParametersRPE", "QFrame", page, {ui.verticalLayout_50, 10}},
        {ui.line_18, "line_18", "QFrame", arms, {ui.verticalLayout_22, 0}},
        {ui.l3_RPE, "l3_RPE", "QLabel", arms, {ui.verticalLayout_22, 1}},
        {ui.l4_RPE, "l4_RPE", "QLabel", arms, {ui.gridLayout_8, 0, 0}},
        {ui.dsbArmsDiameter_RPE, "dsbArmsDiameter_RPE", "QDoubleSpinBox", arms, {ui.gridLayout_8, 0, 1}},
        {ui.l5_RPE, "l5_RPE", "QLabel", arms, {ui.gridLayout_8, 1, 0}},
        {ui.dsbMinDistance_RPE, "dsbMinDistance_RPE", "QDoubleSpinBox", arms, {ui.gridLayout_8, 1, 1}},
        {ui.l6_RPE, "l6_RPE", "QLabel", arms, {ui.gridLayout_8, 2, 0}},
        {ui.dsbTArmsWidth_RPE, "dsbTArmsWidth_RPE", "QDoubleSpinBox", arms, {ui.gridLayout_8, 2, 1}},
        {ui.pbSavePrefs_RPE, "pbSavePrefs_RPE", "QPushButton", arms, {ui.horizontalLayout_8, 0}},
        {ui.pbResetPrefs_RPE, "pbResetPrefs_RPE", "QPushButton", arms, {ui.horizontalLayout_8, 1}},
        {ui.line_17, "line_17", "QFrame", page, {ui.verticalLayout_50, 11}},
        {ui.cbDisableSecurityChecks,
         "cbDisableSecurityChecks",
         "QCheckBox",
         page,
         {ui.verticalLayout_50, 12}},
        {ui.pbRedefineExpander, "pbRedefineExpander", "QPushButton", page, {ui.verticalLayout_50, 14}},
    };
    for (const WidgetRow& r : rows) {
        SCOPED_TRACE(r.name);
        expectWidget(&window, r);
        // Nothing on the page has size limits, a policy or a style sheet of its own, and all starts
        // enabled and unchecked.
        EXPECT_EQ(r.widget->minimumSize(), QSize(0, 0));
        // QLabel derives from QFrame, so the first test alone would skip the labels as well; the
        // second brings them back. l0_RPE and the buttons are compared with QWIDGETSIZE_MAX, the
        // value of a widget without a limit, while line_52 and the two container frames are passed
        // over.
        if (!r.widget->inherits("QFrame") || r.widget->inherits("QLabel")) {  // lines take the style's limit
            EXPECT_EQ(r.widget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        }
        EXPECT_TRUE(r.widget->styleSheet().isEmpty());
        EXPECT_TRUE(r.widget->isEnabled());
        if (auto* b = qobject_cast<QAbstractButton*>(r.widget)) {
            EXPECT_FALSE(b->isChecked());
            EXPECT_FALSE(b->autoExclusive());
            // Three kinds are checkable: check boxes, the selector's push buttons, and those in
            // horizontalLayout_20. The last have the page as parent, as pbResetExpanderPosition
            // does, so they are told apart by their layout. For pbResetExpanderPosition all three
            // conditions are false and it must be a plain button.
            const bool checkable = QByteArray(r.cls) != "QPushButton" || r.parent == selector ||
                                   r.place.layout == ui.horizontalLayout_20;
            EXPECT_EQ(b->isCheckable(), checkable);
        }
    }
    expectFrames({{ui.line_52, QFrame::HLine, QFrame::Sunken},
                  {ui.line_9, QFrame::HLine, QFrame::Sunken},
                  {ui.line_18, QFrame::HLine, QFrame::Sunken},
                  {ui.line_17, QFrame::HLine, QFrame::Sunken},
                  {ui.frRPESelector, QFrame::NoFrame, QFrame::Plain},
                  {ui.frParametersRPE, QFrame::NoFrame, QFrame::Raised}});
    EXPECT_EQ(ui.lbPreactivation_RPE->alignment(), Qt::AlignCenter);
    // The tool fills the model list.
    EXPECT_EQ(ui.cbExpanderSelector->count(), 0);
    // An empty combo box reports -1. Once the first model is added, Qt makes it current and emits
    // currentIndexChanged(0), so a tool that connects before it fills the list gets a call during
    // filling.
    EXPECT_EQ(ui.cbExpanderSelector->currentIndex(), -1);
}

// The same structure is read here from the layouts' side, which brings in what the widget table
// cannot show: the spacers, the nested layouts and the stretch factors.
TEST_F(ExpanderPositionerPage, LayoutsAndSpacers) {
    QObject* const spacer = nullptr;
    // Sixteen items go with sixteen stretch factors, matched by position. Just item 15, the last
    // spacer, has a factor above zero, so it takes the surplus height; an item added to the list
    // needs a factor at the same position, or the 1 lands on another item.
    expectBoxLayout(
        {ui.verticalLayout_50,
         "verticalLayout_50",
         ui.pageRPEPositioner,
         6,
         QMargins(11, 11, 11, 11),
         {ui.l0_RPE, ui.frRPESelector, ui.gridLayout_35, ui.line_52, ui.l2_RPE, ui.gridLayout_39,
          ui.pbResetExpanderPosition, ui.line_9, ui.cbRefGrid, ui.horizontalLayout_20, ui.frParametersRPE,
          ui.line_17, ui.cbDisableSecurityChecks, spacer, ui.pbRedefineExpander, spacer},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});
    // To a Qt layout -1 is no width but leaves the side at its default, so the top margin of 1 is
    // the one value the selector strip sets for itself.
    expectBoxLayout({ui.horizontalLayout_6,
                     "horizontalLayout_6",
                     ui.frRPESelector,
                     6,
                     QMargins(-1, 1, -1, -1),
                     {ui.pbRightRPE, ui.pbAnteriorRPE, ui.pbPosteriorRPE, ui.pbLeftRPE},
                     {}});
    // A null in the third field marks a layout that is nested in another one instead of installed
    // on a widget; this one is item 9 of verticalLayout_50.
    expectBoxLayout({ui.horizontalLayout_20,
                     "horizontalLayout_20",
                     nullptr,
                     6,
                     QMargins(-1, 0, -1, -1),
                     {ui.pbRefOcclusal, ui.pbRefSagittal, ui.pbRefCoronal},
                     {}});
    expectBoxLayout({ui.verticalLayout_22,
                     "verticalLayout_22",
                     ui.frParametersRPE,
                     6,
                     QMargins(0, 0, 0, 0),
                     {ui.line_18, ui.l3_RPE, ui.gridLayout_8, ui.horizontalLayout_8},
                     {}});
    expectBoxLayout({ui.horizontalLayout_8,
                     "horizontalLayout_8",
                     nullptr,
                     6,
                     QMargins(0, 0, 0, 0),
                     {ui.pbSavePrefs_RPE, ui.pbResetPrefs_RPE},
                     {}});
    // columnStretch1 is the factor of the second column. With 0 and 1 in gridLayout_35, spare
    // width goes to the combo box column and the captions keep to the width they ask for; the
    // other two grids have 0 in both columns and leave the split to size hints and policies.
    const struct {
        QGridLayout* grid;
        const char* name;
        QMargins margins;
        int columnStretch1;
    } grids[] = {
        {ui.gridLayout_35, "gridLayout_35", {0, 0, 0, 0}, 1},
        {ui.gridLayout_39, "gridLayout_39", {0, 0, 0, 0}, 0},
        {ui.gridLayout_8, "gridLayout_8", {0, 0, 0, 0}, 0},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.grid->objectName(), g.name);
        EXPECT_EQ(g.grid->spacing(), 6);
        // Nested layouts: a side left at its default has none.
        EXPECT_EQ(g.grid->contentsMargins(), g.margins);
        EXPECT_EQ(g.grid->columnStretch(0), 0);
        EXPECT_EQ(g.grid->columnStretch(1), g.columnStretch1);
        EXPECT_EQ(g.grid->rowCount(), g.grid == ui.gridLayout_35 ? 2 : 3);
        EXPECT_EQ(g.grid->columnCount(), 2);
    }
    for (int item : {13, 15})
        expectSpacer(ui.verticalLayout_50, item, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// Qt keeps child widgets in the order they were given to their parent and threads them into the
// focus chain as they are created. Reordering the creation code therefore moves the Tab key's path
// even when the picture on screen stays the same.
TEST_F(ExpanderPositionerPage, CreationAndFocusOrderFollowTheTwoGridsOwnOrder) {
    // The choice grid is built combo box first, the arm grid from its middle row.
    const QStringList onPage = {"l0_RPE",
                                "frRPESelector",
                                "cbExpanderSelector",
                                "l1_RPE",
                                "lbPreactivationL_RPE",
                                "lbPreactivation_RPE",
                                "line_52",
                                "l2_RPE",
                                "lbTransf0_RPE",
                                "dsbTransf0_RPE",
                                "lbTransf1_RPE",
                                "dsbTransf1_RPE",
                                "lbTransf2_RPE",
                                "dsbTransf2_RPE",
                                "pbResetExpanderPosition",
                                "line_9",
                                "cbRefGrid",
                                "pbRefOcclusal",
                                "pbRefSagittal",
                                "pbRefCoronal",
                                "frParametersRPE",
                                "line_17",
                                "cbDisableSecurityChecks",
                                "pbRedefineExpander"};
    // The distance, row 1 of the grid, comes first, then the diameter of row 0, then the width of
    // row 2, so the keyboard reaches the distance before the diameter shown above it.
    const QStringList inArms = {"line_18",
                                "l3_RPE",
                                "dsbMinDistance_RPE",
                                "l5_RPE",
                                "l4_RPE",
                                "dsbArmsDiameter_RPE",
                                "dsbTArmsWidth_RPE",
                                "l6_RPE",
                                "pbSavePrefs_RPE",
                                "pbResetPrefs_RPE"};
    EXPECT_EQ(childWidgetNames(ui.pageRPEPositioner), onPage);
    EXPECT_EQ(childWidgetNames(ui.frParametersRPE), inArms);
    // No tab order is set: the keyboard goes through the fields in that order.
    QStringList focus;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // page. Widgets of other pages are dropped by isAncestorOf(), and the "dsb" prefix drops
    // buttons, check boxes and the line edits inside the spin boxes.
    for (QWidget* at = ui.pageRPEPositioner->nextInFocusChain(); at != ui.pageRPEPositioner;
         at = at->nextInFocusChain())
        if (ui.pageRPEPositioner->isAncestorOf(at) && at->objectName().startsWith("dsb"))
            focus << at->objectName();
    EXPECT_EQ(focus, (QStringList{"dsbTransf0_RPE", "dsbTransf1_RPE", "dsbTransf2_RPE", "dsbMinDistance_RPE",
                                  "dsbArmsDiameter_RPE", "dsbTArmsWidth_RPE"}));
}

TEST_F(ExpanderPositionerPage, FieldsKeepTheirRangesAndTheMovementsTheSpinBoxDefault) {
    // After the widget come minimum, maximum, step and starting value. A QDoubleSpinBox clamps
    // what it is given, so until the tool widens the range, setValue(-1.5) on a movement field
    // ends at 0. The arm width starts at its own minimum of 2.2, and a lower value would be raised
    // to that.
    const SpinRow rows[] = {
        // The movements get their signed range from the tool.
        {ui.dsbTransf0_RPE, 0.0, 99.99, 1.0, 0.0},   {ui.dsbTransf1_RPE, 0.0, 99.99, 1.0, 0.0},
        {ui.dsbTransf2_RPE, 0.0, 99.99, 1.0, 0.0},   {ui.dsbArmsDiameter_RPE, 0.8, 3.0, 0.1, 1.6},
        {ui.dsbMinDistance_RPE, 0.0, 2.0, 0.1, 1.0}, {ui.dsbTArmsWidth_RPE, 2.2, 3.2, 0.1, 2.2},
    };
    for (const SpinRow& row : rows)
        expectSpinBox(row);
    for (QDoubleSpinBox* box : {ui.dsbTransf0_RPE, ui.dsbTransf1_RPE, ui.dsbTransf2_RPE})
        EXPECT_TRUE(box->suffix().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(ui.dsbArmsDiameter_RPE->suffix(), "mm");
}

// Each set is clicked through completely before the first check. Exclusive buttons would leave
// just the last one checked, while a check right after each click would pass with them too.
TEST_F(ExpanderPositionerPage, SelectorAndPlaneButtonsDoNotExcludeEachOther) {
    const std::initializer_list<QPushButton*> sets[] = {
        {ui.pbRightRPE, ui.pbAnteriorRPE, ui.pbPosteriorRPE, ui.pbLeftRPE},
        {ui.pbRefOcclusal, ui.pbRefSagittal, ui.pbRefCoronal},
    };
    for (const auto& set : sets) {
        for (QPushButton* b : set)
            b->click();
        for (QPushButton* b : set)
            EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
        // A second click has to release the button, which an exclusive group would refuse for its
        // checked member, and the neighbour has to stay as it was.
        set.begin()[0]->click();
        EXPECT_FALSE(set.begin()[0]->isChecked());
        EXPECT_TRUE(set.begin()[1]->isChecked());
    }
    ui.cbRefGrid->click();
    EXPECT_TRUE(ui.cbRefGrid->isChecked());
    EXPECT_FALSE(ui.cbDisableSecurityChecks->isChecked());
}

// Both spacers have an Expanding policy, yet when an item in a box layout has a stretch above
// zero, the items with factor 0 stay at the size they ask for. Of the 200 pixels between the two
// heights, item 15 gets all and item 13 none.
TEST_F(ExpanderPositionerPage, ExtraHeightGoesBelowTheRedefineButton) {
    expectOnlyTheBottomSpacerGrows(ui.pageRPEPositioner, ui.verticalLayout_50, 900, 1100);
    // The spacer between the safety check box and the redefine button keeps its 40 pixels.
    EXPECT_EQ(ui.verticalLayout_50->itemAt(13)->geometry().height(), 40);
}

// Each row gives object name, source text and tool tip; for the spin boxes the text is the suffix.
// pbPosteriorRPE is the one selector button without a tip. Qt looks a translation up by its source
// text, line breaks included, so changing a caption such as "Right\nRPE" loses the translations
// already made for it.
TEST_F(ExpanderPositionerPage, EveryCaptionAndTipComesFromTheTranslationLayer) {
    retranslateMarked();
    expectMarkedTexts(&window, {ui.pageViewer, ui.pageRPEPositioner},
                      {
                          {"l0_RPE", "Palatal expander model definition", ""},
                          {"pbRightRPE", "Right\nRPE", "Edit right RPE position"},
                          {"pbAnteriorRPE", "Anterior\nRPE", "Edit anterior RPE position"},
                          {"pbPosteriorRPE", "Posterior\nRPE", ""},
                          {"pbLeftRPE", "Left\nRPE", "Edit left RPE position"},
                          {"l1_RPE", "Model", ""},
                          {"lbPreactivationL_RPE", "(P) Preactivation", ""},
                          {"lbPreactivation_RPE", "None", ""},
                          {"l2_RPE", "Movements", ""},
                          {"lbTransf0_RPE", "Transversal", ""},
                          {"lbTransf1_RPE", "Longitudinal", ""},
                          {"lbTransf2_RPE", "Sagittal", ""},
                          {"pbResetExpanderPosition", "Reset position", ""},
                          {"cbRefGrid", "Show reference grid", ""},
                          {"pbRefOcclusal", "Occlusal", ""},
                          {"pbRefSagittal", "Sagittal", ""},
                          {"pbRefCoronal", "Coronal", ""},
                          {"l3_RPE", "Arm parameters", ""},
                          {"dsbMinDistance_RPE", "mm", ""},
                          {"l5_RPE", "Distance from model", ""},
                          {"l4_RPE", "Diameter", ""},
                          {"dsbArmsDiameter_RPE", "mm", ""},
                          {"dsbTArmsWidth_RPE", "mm", ""},
                          {"l6_RPE", "Width TAD arm's", ""},
                          {"pbSavePrefs_RPE", "Save preference", ""},
                          {"pbResetPrefs_RPE", "Reset preferences", ""},
                          {"cbDisableSecurityChecks", "Disable security checks", ""},
                          {"pbRedefineExpander", "Redefine expander", ""},
                      });
    // The translation gives the model list no items.
    EXPECT_EQ(ui.cbExpanderSelector->count(), 0);
}

// Controls with a state are listed with toggled, valueChanged or currentIndexChanged, which also
// fire when code changes that state; the plain buttons use clicked, which answers a click alone. A
// tool that loads values into these controls after connecting has to expect calls caused by its
// own changes.
TEST_F(ExpanderPositionerPage, ControlsOfferTheToolsSignalsAndTheFormConnectsNone) {
    expectToolSignalsUnconnected({
        {ui.pbRightRPE, "toggled(bool)"},
        {ui.pbAnteriorRPE, "toggled(bool)"},
        {ui.pbPosteriorRPE, "toggled(bool)"},
        {ui.pbLeftRPE, "toggled(bool)"},
        {ui.cbExpanderSelector, "currentIndexChanged(int)"},
        {ui.dsbTransf0_RPE, "valueChanged(double)"},
        {ui.dsbTransf1_RPE, "valueChanged(double)"},
        {ui.dsbTransf2_RPE, "valueChanged(double)"},
        {ui.pbResetExpanderPosition, "clicked()"},
        {ui.cbRefGrid, "toggled(bool)"},
        {ui.pbRefOcclusal, "toggled(bool)"},
        {ui.pbRefSagittal, "toggled(bool)"},
        {ui.pbRefCoronal, "toggled(bool)"},
        {ui.dsbArmsDiameter_RPE, "valueChanged(double)"},
        {ui.dsbMinDistance_RPE, "valueChanged(double)"},
        {ui.dsbTArmsWidth_RPE, "valueChanged(double)"},
        {ui.pbSavePrefs_RPE, "clicked()"},
        {ui.pbResetPrefs_RPE, "clicked()"},
        {ui.cbDisableSecurityChecks, "toggled(bool)"},
        {ui.pbRedefineExpander, "clicked()"},
    });
}
