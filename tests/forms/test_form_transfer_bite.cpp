// The main window form's transfer bite, digital distalizer and distalizer transfer bite pages: their
// widgets, cells and layouts, the part grid's creation order, the exclusive arch pair against the sets
// that stay open, the value fields and the texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMainWindow>

#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// QWIDGETSIZE_MAX is Qt's default maximum for a widget's width and height, so it stands for "no
// limit set".
constexpr int kUnlimited = QWIDGETSIZE_MAX;
// The rule sits either on a container, from where it reaches the buttons inside, or on single
// buttons. The transfer bite page uses the first way, the distalizer page the second, and the
// distalizer transfer bite page mixes both.
const char* const k2em = "QPushButton{min-height: 2em;}";
// Rows that give a style sheet must also fill the maximum size column before it, and this value
// fills it for widgets without a limit.
const QSize kFree(kUnlimited, kUnlimited);

using DistalizerPages = FormPageTest;

}  // namespace

// Page indexes come first, then one table for the widgets of the three pages, then the few
// properties the table has no column for: the look of the frames and the empty configuration list.
TEST_F(DistalizerPages, PagesStandAtTheirIndexesAndHoldTheirWidgets) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageTransferBite), 21);
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageDD), 22);
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageDDTransferBite), 23);
    // The short names are the expected parents in the table. Widgets placed in a nested layout
    // still have the page as parent, since a layout is never a widget's parent: the edit button is
    // in horizontalLayout_73 but belongs to pageTransferBite. Only the buttons inside the two
    // selector frames have a frame as parent.
    QWidget* const tb = ui.pageTransferBite;
    QWidget* const dd = ui.pageDD;
    QWidget* const ddtb = ui.pageDDTransferBite;
    // A "min-height" rule on a button or above it replaces the button's minimum height when polished; the
    // separator rule of the main window caps lines at 1 pixel.
    const QSize styled(0, -1);
    // Width stays free and height is capped at 1, which is what the separator rule leaves on the
    // two lines.
    const QSize line(kUnlimited, 1);
    // Columns are the widget, its object name, its class, its parent, then minimum size, maximum
    // size and style sheet. Rows that end early take the defaults of the row type for the rest.
    // The two conform buttons have no style sheet column, unlike the part buttons beside them; the
    // height test further down relies on that difference.
    expectPageWidgets(
        &window,
        {
            {tb, "pageTransferBite", "QWidget", ui.stackedWidgetCommandUI, {0, 0}, kFree, k2em},
            {ui.frTransferBiteSelector, "frTransferBiteSelector", "QFrame", tb, {0, 0}, kFree, k2em},
            {ui.pbEditUpperTransferBite, "pbEditUpperTransferBite", "QPushButton", ui.frTransferBiteSelector,
             styled},
            {ui.pbEditLowerTransferBite, "pbEditLowerTransferBite", "QPushButton", ui.frTransferBiteSelector,
             styled},
            {ui.pbEditTransferBite, "pbEditTransferBite", "QPushButton", tb, styled},
            {ui.pbResetTransferBite, "pbResetTransferBite", "QPushButton", tb, styled},
            {ui.pbPreviewTransferBite, "pbPreviewTransferBite", "QPushButton", tb, styled},
            {ui.pbSculptTransfeBite, "pbSculptTransfeBite", "QPushButton", tb, styled},
            {ui.pbExportTransferBite, "pbExportTransferBite", "QPushButton", tb, styled},
            {ui.LbHolesOffset, "LbHolesOffset", "QLabel", tb},
            {ui.dsbTransferBiteHolesOffset, "dsbTransferBiteHolesOffset", "QDoubleSpinBox", tb},

            {dd, "pageDD", "QWidget", ui.stackedWidgetCommandUI},
            {ui.lbDigitalDistalizerType, "lbDigitalDistalizerType", "QLabel", dd},
            {ui.cbDigitalDistalizerType, "cbDigitalDistalizerType", "QComboBox", dd},
            {ui.pbCAnteriorRight, "pbCAnteriorRight", "QPushButton", dd, styled, kFree, k2em},
            {ui.pbCAnteriorLeft, "pbCAnteriorLeft", "QPushButton", dd, styled, kFree, k2em},
            {ui.pbCMiddleRight, "pbCMiddleRight", "QPushButton", dd, styled, kFree, k2em},
            {ui.pbCMiddleLeft, "pbCMiddleLeft", "QPushButton", dd, styled, kFree, k2em},
            {ui.pbCPosteriorRight, "pbCPosteriorRight", "QPushButton", dd, styled, kFree, k2em},
            {ui.pbCPosteriorLeft, "pbCPosteriorLeft", "QPushButton", dd, styled, kFree, k2em},
            {ui.lbDDGap, "lbDDGap", "QLabel", dd},
            {ui.dsbDDGap, "dsbDDGap", "QDoubleSpinBox", dd},
            {ui.line_55, "line_55", "QFrame", dd, {0, 0}, line},
            {ui.pbConformRight, "pbConformRight", "QPushButton", dd},
            {ui.pbConformLeft, "pbConformLeft", "QPushButton", dd},
            {ui.lbOffRight, "lbOffRight", "QLabel", dd},
            {ui.dsbOffRight, "dsbOffRight", "QDoubleSpinBox", dd},
            {ui.lbOffLeft, "lbOffLeft", "QLabel", dd},
            {ui.dsbOffLeft, "dsbOffLeft", "QDoubleSpinBox", dd},

            {ddtb, "pageDDTransferBite", "QWidget", ui.stackedWidgetCommandUI},
            {ui.frDDTransferBiteSelector, "frDDTransferBiteSelector", "QFrame", ddtb, {0, 0}, kFree, k2em},
            {ui.pbEditRightTransferBite, "pbEditRightTransferBite", "QPushButton",
             ui.frDDTransferBiteSelector, styled},
            {ui.pbEditLeftTransferBite, "pbEditLeftTransferBite", "QPushButton", ui.frDDTransferBiteSelector,
             styled},
            {ui.pbResetRightTransferBite, "pbResetRightTransferBite", "QPushButton",
             ui.frDDTransferBiteSelector, styled},
            {ui.pbResetLeftTransferBite, "pbResetLeftTransferBite", "QPushButton",
             ui.frDDTransferBiteSelector, styled},
            {ui.lbDDHolesOffset, "lbDDHolesOffset", "QLabel", ddtb},
            {ui.dsbDDTransferBiteHolesOffset, "dsbDDTransferBiteHolesOffset", "QDoubleSpinBox", ddtb},
            {ui.label_33, "label_33", "QLabel", ddtb},
            {ui.cbAnteriorHole, "cbAnteriorHole", "QCheckBox", ddtb},
            {ui.cbPosteriorHole, "cbPosteriorHole", "QCheckBox", ddtb},
            {ui.line_54, "line_54", "QFrame", ddtb, {0, 0}, line},
            {ui.pbPreviewDDTransferBite, "pbPreviewDDTransferBite", "QPushButton", ddtb, styled, kFree, k2em},
            {ui.pbDDSculpture, "pbDDSculpture", "QPushButton", ddtb, styled, kFree, k2em},
            {ui.pbExportDD, "pbExportDD", "QPushButton", ddtb, styled, kFree, k2em},
            {ui.pbExportDDWebGL, "pbExportDDWebGL", "QPushButton", ddtb, styled, kFree, k2em},
        });
    // Inside this loop the name line means the frame and hides the QSize of the same name above.
    for (QFrame* line : {ui.line_55, ui.line_54}) {
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    }
    // The selector frames keep QFrame's own look.
    for (QFrame* frame : {ui.frTransferBiteSelector, ui.frDDTransferBiteSelector})
        EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
    // The configuration list is the tool's to fill.
    EXPECT_EQ(ui.cbDigitalDistalizerType->count(), 0);
    // A combo box without items has index -1. Adding the first item moves it to 0 and emits
    // currentIndexChanged, so a tool that connects before it fills the list gets a call during the
    // filling.
    EXPECT_EQ(ui.cbDigitalDistalizerType->currentIndex(), -1);
}

// Box layouts go through one table, the two grids are checked cell by cell, and the bottom spacers
// are checked last by their position in the page layouts.
TEST_F(DistalizerPages, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    // A QSpacerItem is not a QObject and has no name to compare, so a null pointer marks its place
    // in the item lists. The type is spelled out so that it fits in a list beside widgets and
    // layouts.
    QObject* const spacer = nullptr;
    // Only the top margin is fixed at 0; -1 stands for the sides the form leaves unset. Qt
    // resolves an unset side by where the layout sits: from the style when it is directly on a
    // widget, as in the arch selector frame, and as 0 when it is nested in another layout.
    const QMargins topless(-1, 0, -1, -1);
    const QMargins page(11, 11, 11, 11);
    // Columns are the layout, its name, the widget it is set on, spacing, margins, items in order
    // and stretch factors. A null widget means the layout is nested in another one:
    // horizontalLayout_73 is the second item of verticalLayout_112. Item order is the order on
    // screen, so swapping two entries means moving two controls. Only the first row gives stretch
    // factors, six for six items, with the 1 on the spacer.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_112,
         "verticalLayout_112",
         ui.pageTransferBite,
         6,
         page,
         {ui.frTransferBiteSelector, ui.horizontalLayout_73, ui.pbPreviewTransferBite, ui.horizontalLayout_77,
          ui.horizontalLayout_71, spacer},
         {0, 0, 0, 0, 0, 1}},
        // Where only the top is set, the other sides of a frame's layout fall back to the style's margin.
        {ui.hlArchSelector_2,
         "hlArchSelector_2",
         ui.frTransferBiteSelector,
         6,
         topless,
         {ui.pbEditUpperTransferBite, ui.pbEditLowerTransferBite},
         {}},
        {ui.horizontalLayout_73,
         "horizontalLayout_73",
         nullptr,
         6,
         topless,
         {ui.pbEditTransferBite, ui.pbResetTransferBite},
         {}},
        {ui.horizontalLayout_77,
         "horizontalLayout_77",
         nullptr,
         6,
         topless,
         {ui.pbSculptTransfeBite, ui.pbExportTransferBite},
         {}},
        {ui.horizontalLayout_71,
         "horizontalLayout_71",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.LbHolesOffset, ui.dsbTransferBiteHolesOffset},
         {}},
        {ui.verticalLayout_124,
         "verticalLayout_124",
         ui.pageDD,
         6,
         page,
         {ui.horizontalLayout_91, ui.gridLayout_30, spacer},
         {}},
        {ui.horizontalLayout_91,
         "horizontalLayout_91",
         nullptr,
         6,
         topless,
         {ui.lbDigitalDistalizerType, ui.cbDigitalDistalizerType},
         {}},
        {ui.horizontalLayout_7,
         "horizontalLayout_7",
         nullptr,
         6,
         topless,
         {ui.lbOffRight, ui.dsbOffRight},
         {}},
        {ui.horizontalLayout_88,
         "horizontalLayout_88",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lbOffLeft, ui.dsbOffLeft},
         {}},
        {ui.verticalLayout_125,
         "verticalLayout_125",
         ui.pageDDTransferBite,
         6,
         page,
         {ui.frDDTransferBiteSelector, ui.horizontalLayout_86, ui.label_33, ui.horizontalLayout_96,
          ui.line_54, ui.pbPreviewDDTransferBite, ui.pbDDSculpture, ui.pbExportDD, ui.pbExportDDWebGL,
          spacer},
         {}},
        {ui.horizontalLayout_86,
         "horizontalLayout_86",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lbDDHolesOffset, ui.dsbDDTransferBiteHolesOffset},
         {}},
        {ui.horizontalLayout_96,
         "horizontalLayout_96",
         nullptr,
         6,
         topless,
         {ui.cbAnteriorHole, ui.cbPosteriorHole},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);

    // QGridLayout::spacing() returns -1 when the horizontal and vertical spacing differ, so a
    // single 6 confirms both.
    EXPECT_EQ(ui.gridLayout_30->spacing(), 6);
    EXPECT_EQ(ui.gridLayout_30->contentsMargins(), QMargins(0, 0, 0, 0));
    // Numbers are row, column, row span and column span. Right-hand controls are in column 0 and
    // left-hand ones in column 1; the separator {4, 0, 1, 2} starts in row 4 and covers both
    // columns. Row 6 holds two layouts, each a label with its offset field, not plain widgets.
    expectGridCells(ui.gridLayout_30, {{ui.pbCAnteriorRight, 0, 0, 1, 1},
                                       {ui.pbCAnteriorLeft, 0, 1, 1, 1},
                                       {ui.pbCMiddleRight, 1, 0, 1, 1},
                                       {ui.pbCMiddleLeft, 1, 1, 1, 1},
                                       {ui.pbCPosteriorRight, 2, 0, 1, 1},
                                       {ui.pbCPosteriorLeft, 2, 1, 1, 1},
                                       {ui.lbDDGap, 3, 0, 1, 1},
                                       {ui.dsbDDGap, 3, 1, 1, 1},
                                       {ui.line_55, 4, 0, 1, 2},
                                       {ui.pbConformRight, 5, 0, 1, 1},
                                       {ui.pbConformLeft, 5, 1, 1, 1},
                                       {ui.horizontalLayout_7, 6, 0, 1, 1},
                                       {ui.horizontalLayout_88, 6, 1, 1, 1}});
    // This grid is set directly on the frame, so any margin left unset would come from the style.
    // The zeros checked below line its buttons up with the rest of the page.
    EXPECT_EQ(ui.frDDTransferBiteSelector->layout(), ui.gridLayout_33);
    EXPECT_EQ(ui.gridLayout_33->spacing(), 6);
    EXPECT_EQ(ui.gridLayout_33->contentsMargins(), QMargins(0, 0, 0, 0));
    // Each side keeps one column, with its edit button above its reset button.
    expectGridCells(ui.gridLayout_33, {{ui.pbEditRightTransferBite, 0, 0, 1, 1},
                                       {ui.pbEditLeftTransferBite, 0, 1, 1, 1},
                                       {ui.pbResetRightTransferBite, 1, 0, 1, 1},
                                       {ui.pbResetLeftTransferBite, 1, 1, 1, 1}});

    // The second argument is the spacer's index, the last item in each case: 5 of six, 2 of three
    // and 9 of ten. Adding a control to one of these pages moves its spacer, so the index here has
    // to change together with the item list above. The last argument is the spacer's size hint,
    // width then height.
    expectExpandingSpacer(ui.verticalLayout_112, 5, {20, 619});
    expectExpandingSpacer(ui.verticalLayout_124, 2, {20, 695});
    expectExpandingSpacer(ui.verticalLayout_125, 9, {20, 610});
}

// Qt appends each new widget to the end of the window's focus chain, so without explicit tab
// orders the Tab key follows creation order and not the place in the grid. Reordering the code
// that creates these widgets changes how the keyboard moves.
TEST_F(DistalizerPages, PartGridIsCreatedInItsOwnOrderWhichTheKeyboardFollows) {
    // The order differs from the grid on purpose of this check: line_55 comes first although it is
    // in row 4, and pbCAnteriorRight comes tenth although it is in the top left cell. The same
    // list is handed in and expected back, so page children outside it, such as the configuration
    // label, play no part.
    const QStringList order = {"line_55",        "pbConformLeft",     "lbDDGap",         "pbCMiddleLeft",
                               "pbConformRight", "lbOffLeft",         "dsbOffLeft",      "pbCMiddleRight",
                               "dsbDDGap",       "pbCAnteriorRight",  "pbCAnteriorLeft", "lbOffRight",
                               "dsbOffRight",    "pbCPosteriorRight", "pbCPosteriorLeft"};
    EXPECT_EQ(createdAmong(ui.pageDD, order), order);
    // These are the eight push buttons of the list above in the same order. The other seven
    // entries are labels, a line and spin boxes, and the spin boxes take no focus, as the value
    // field test confirms.
    const QStringList buttons = {"pbConformLeft",     "pbCMiddleLeft",    "pbConformRight",
                                 "pbCMiddleRight",    "pbCAnteriorRight", "pbCAnteriorLeft",
                                 "pbCPosteriorRight", "pbCPosteriorLeft"};
    EXPECT_EQ(focusOrder(ui.pageDD, buttons), buttons);
}

// The start flags are compared first, then clicks show how the buttons behave. Auto-exclusive
// buttons exclude each other only among siblings with the same parent, so the arch pair works
// because both are children of frTransferBiteSelector; moving one out of the frame would break the
// pair.
TEST_F(DistalizerPages, OnlyTheArchPairExcludesItsMembers) {
    // The three flags are checkable, checked at the start and auto-exclusive. The upper arch
    // button is the only one that starts checked, so the pair has a choice from the beginning.
    // Buttons that trigger an action have three times false.
    expectButtonFlags({
        {ui.pbEditUpperTransferBite, true, true, true},
        {ui.pbEditLowerTransferBite, true, false, true},
        {ui.pbEditTransferBite, true, false, false},
        {ui.pbResetTransferBite, false, false, false},
        {ui.pbPreviewTransferBite, false, false, false},
        {ui.pbExportTransferBite, false, false, false},
        {ui.pbCAnteriorRight, true, false, false},
        {ui.pbCAnteriorLeft, true, false, false},
        {ui.pbCMiddleRight, true, false, false},
        {ui.pbCMiddleLeft, true, false, false},
        {ui.pbCPosteriorRight, true, false, false},
        {ui.pbCPosteriorLeft, true, false, false},
        {ui.pbConformRight, true, false, false},
        {ui.pbConformLeft, true, false, false},
        {ui.pbEditRightTransferBite, true, false, false},
        {ui.pbEditLeftTransferBite, true, false, false},
        {ui.pbResetRightTransferBite, false, false, false},
        {ui.pbResetLeftTransferBite, false, false, false},
        {ui.pbPreviewDDTransferBite, false, false, false},
        {ui.pbDDSculpture, false, false, false},
        {ui.pbExportDD, false, false, false},
        {ui.pbExportDDWebGL, false, false, false},
        {ui.cbAnteriorHole, true, false, false},
        {ui.cbPosteriorHole, true, false, false},
    });
    // Sculpting waits for a finalized transfer bite.
    EXPECT_FALSE(ui.pbSculptTransfeBite->isEnabled());
    // The sculpture button has its own checks because the table has no column for the enabled
    // state.
    EXPECT_FALSE(ui.pbSculptTransfeBite->isCheckable());

    // The arch pair: the other one takes the check, the checked one keeps it.
    ui.pbEditUpperTransferBite->click();
    // Upper was already checked before this click. An ordinary checkable button would have been
    // switched off by it; an auto-exclusive one stays on, so the pair can't end up with no arch
    // chosen by clicking.
    EXPECT_TRUE(ui.pbEditUpperTransferBite->isChecked());
    ui.pbEditLowerTransferBite->click();
    EXPECT_TRUE(ui.pbEditLowerTransferBite->isChecked());
    // Nothing clicked the upper button again; it lost its check only because its sibling took it.
    EXPECT_FALSE(ui.pbEditUpperTransferBite->isChecked());

    // The part buttons, the conform pair and the side pair: the tools keep them apart, the form does not.
    const std::vector<std::pair<QAbstractButton*, QAbstractButton*>> open = {
        {ui.pbCAnteriorRight, ui.pbCPosteriorLeft},
        {ui.pbCMiddleRight, ui.pbCMiddleLeft},
        {ui.pbConformRight, ui.pbConformLeft},
        {ui.pbEditRightTransferBite, ui.pbEditLeftTransferBite},
    };
    // Both members must be on together and then both go off with a second click, which an
    // exclusive pair would allow neither of. A tool that needs one choice at a time has to clear
    // the other button itself. The first pair mixes side and row, so it also shows that the part
    // grid is not one exclusive group.
    for (const auto& [first, second] : open) {
        SCOPED_TRACE(first->objectName().toStdString());
        first->click();
        second->click();
        EXPECT_TRUE(first->isChecked() && second->isChecked());
        first->click();
        second->click();
        EXPECT_FALSE(first->isChecked() || second->isChecked());
    }
}

// Each field is checked at rest first, then moved one step and pushed past its maximum, so the
// starting value must be read before stepUp() changes it.
TEST_F(DistalizerPages, ValueFieldsKeepTheirRangesStepsAndTakeNoFocus) {
    // Every field starts at its minimum. The hole offsets go from 0 to 0.2 in 20 steps of 0.01,
    // the gap from 0 to 0.1 in 10 steps, and the arm offsets from 2.0 to 3.5 in 15 steps of 0.1.
    const struct {
        QDoubleSpinBox* box;
        int decimals;
        double minimum, maximum, step, value;
    } rows[] = {
        {ui.dsbTransferBiteHolesOffset, 2, 0.0, 0.2, 0.01, 0.0},
        {ui.dsbDDGap, 2, 0.0, 0.1, 0.01, 0.0},
        {ui.dsbOffRight, 1, 2.0, 3.5, 0.1, 2.0},
        {ui.dsbOffLeft, 1, 2.0, 3.5, 0.1, 2.0},
        {ui.dsbDDTransferBiteHolesOffset, 2, 0.0, 0.2, 0.01, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        // Decimals matter to the limits too: QDoubleSpinBox rounds its minimum, maximum and value
        // to them. With no decimals a maximum of 0.2 would turn into 0 and the field could not be
        // moved.
        EXPECT_EQ(r.box->decimals(), r.decimals);
        EXPECT_DOUBLE_EQ(r.box->minimum(), r.minimum);
        EXPECT_DOUBLE_EQ(r.box->maximum(), r.maximum);
        EXPECT_DOUBLE_EQ(r.box->singleStep(), r.step);
        EXPECT_DOUBLE_EQ(r.box->value(), r.value);
        // With this policy neither Tab nor a click gives the field the keyboard focus, which is
        // why the spin boxes are absent from the focus order of the part grid.
        EXPECT_EQ(r.box->focusPolicy(), Qt::NoFocus);
        // One step up from the start, then held at the top.
        r.box->stepUp();
        // The box rounds its value to its decimals while the sum on the right is plain floating
        // point, so the two may differ in the last bits. The tolerance is far below the smallest
        // step of 0.01.
        EXPECT_NEAR(r.box->value(), r.value + r.step, 1e-9);
        // setValue clamps instead of refusing: for an arm offset 3.5 + 1.0 = 4.5 is asked for and
        // 3.5 is kept.
        r.box->setValue(r.maximum + 1.0);
        EXPECT_DOUBLE_EQ(r.box->value(), r.maximum);
    }
    // The arm offsets show one decimal.
    EXPECT_EQ(ui.dsbOffRight->textFromValue(2.25), "2.3");
    EXPECT_EQ(ui.pageTransferBite->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ui.pageDD->focusPolicy(), Qt::NoFocus);  // a plain page takes none either
}

// Each page is laid out at two heights, and the difference must go to the bottom spacer alone. The
// buttons are measured at the first height and compared at the second.
TEST_F(DistalizerPages, SpacersTakeTheExtraHeightAndButtonsStayTall) {
    // Style sheet rules such as the 2 em height take effect when widgets are polished, which
    // happens at the latest when they are shown, so heights are read only from a window on
    // display.
    window.show();
    for (QWidget* page : {ui.pageTransferBite, ui.pageDD, ui.pageDDTransferBite}) {
        SCOPED_TRACE(page->objectName().toStdString());
        // A stack shows one page at a time, so the page has to be current before its layout is
        // measured; the events then let the change of page take effect.
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        QApplication::processEvents();
        // Heights are relative to the page's own size hint, so the test does not depend on the
        // font or style of the machine. The extra 100 gives the spacer room to spare from the
        // start.
        const int preferred = page->sizeHint().height();
        layOutPage(page, preferred + 100);
        const QList<QPushButton*> buttons = page->findChildren<QPushButton*>();
        std::vector<int> heights;
        for (QPushButton* button : buttons) {
            // The height is stored before the skip below, so that heights[i] still belongs to
            // buttons[i] in the last loop. Storing it after the skip would shift the entries on
            // the distalizer page, where the conform buttons are passed over. On the other pages
            // an empty style sheet is no reason to skip, because the rule can come from the page
            // or the frame.
            heights.push_back(button->height());
            // On the distalizer page only the part buttons carry the 2 em rule.
            if (page == ui.pageDD && button->styleSheet().isEmpty()) continue;
            // The floor comes from the button's own font: a line height of 15 pixels asks for a
            // button at least 30 high. Taller is allowed.
            EXPECT_GE(button->height(), 2 * button->fontMetrics().height())
                << button->objectName().toStdString();
        }
        // A taller page leaves every button as it was: the bottom spacer takes the height.
        QLayoutItem* spacer = page->layout()->itemAt(page->layout()->count() - 1);
        // spacerItem() is null for a widget or a nested layout. Stopping here keeps a control
        // added below the spacer from being measured as if it were the spacer.
        ASSERT_NE(spacer->spacerItem(), nullptr);
        const int spare = spacer->geometry().height();
        layOutPage(page, preferred + 250);
        // The page grew from 100 to 250 above its preferred height, so the spacer must gain
        // exactly 150. A smaller gain means another item took part of the height.
        EXPECT_EQ(spacer->geometry().height(), spare + 150);
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->height(), heights[i]) << buttons[i]->objectName().toStdString();
    }
}

// The expected texts carry square brackets, the mark of a text that came through translation in
// this form. A caption set directly in the code would show up without them and fail. This is a
// plain TEST because it builds its own form instead of using the fixture's.
TEST(DistalizerPageTexts, CaptionsAndSuffixesComeFromTheTranslationLayer) {
    MarkedForm form;
    // The reference keeps the same ui name as in the fixture tests; it points into form and is
    // valid only as long as form is.
    Ui_MainWindow& ui = form.ui;
    // Widgets are found by object name here, so renaming one in the form breaks its row at run
    // time, not at compile time. The line breaks are part of the captions, which is how the
    // two-line buttons get their text, and a translation has to supply its own.
    expectTexts(&form.window, {
                                  {"pbEditUpperTransferBite", "[Upper\ntransfer bite]"},
                                  {"pbEditLowerTransferBite", "[Lower\ntransfer bite]"},
                                  {"pbEditTransferBite", "[Edit\ntransfer bite]"},
                                  {"pbResetTransferBite", "[Reset\ntransfer bite]"},
                                  {"pbPreviewTransferBite", "[Finalize]"},
                                  {"pbSculptTransfeBite", "[Sculpture]"},
                                  {"pbExportTransferBite", "[Export]"},
                                  {"LbHolesOffset", "[Holes offset]"},
                                  {"lbDigitalDistalizerType", "[Configuration:]"},
                                  {"pbConformLeft", "[Conformed]"},
                                  {"lbDDGap", "[Connection gap]"},
                                  {"pbCMiddleLeft", "[Left\narm]"},
                                  {"pbConformRight", "[Conformed]"},
                                  {"lbOffLeft", "[Offset]"},
                                  {"pbCMiddleRight", "[Right\narm]"},
                                  {"pbCAnteriorRight", "[Anterior\nright]"},
                                  {"pbCAnteriorLeft", "[Anterior\nleft]"},
                                  {"lbOffRight", "[Offset]"},
                                  {"pbCPosteriorRight", "[Posterior\nright]"},
                                  {"pbCPosteriorLeft", "[Posterior\nleft]"},
                                  {"pbEditRightTransferBite", "[Edit right\ntransfer bite]"},
                                  {"pbEditLeftTransferBite", "[Edit left\ntransfer bite]"},
                                  {"pbResetRightTransferBite", "[Reset right\ntransfer bite]"},
                                  {"pbResetLeftTransferBite", "[Reset left\ntransfer bite]"},
                                  {"lbDDHolesOffset", "[Holes offset]"},
                                  {"label_33", "[Additional retention]"},
                                  {"cbAnteriorHole", "[Anterior hole]"},
                                  {"cbPosteriorHole", "[Posterior hole]"},
                                  {"pbPreviewDDTransferBite", "[Finalize\ntransfer bites]"},
                                  {"pbDDSculpture", "[Sculpture]"},
                                  {"pbExportDD", "[Export\nfinal models]"},
                                  {"pbExportDDWebGL", "[Export for\nwebGL]"},
                              });
    // The unit is the spin box's suffix and not part of a caption, so it is read separately. The
    // five fields are the same ones as in the range table.
    for (QDoubleSpinBox* box : {ui.dsbTransferBiteHolesOffset, ui.dsbDDGap, ui.dsbOffRight, ui.dsbOffLeft,
                                ui.dsbDDTransferBiteHolesOffset})
        EXPECT_EQ(box->suffix(), "[mm]") << box->objectName().toStdString();
    // The list is empty in the translated form too, so no configuration name comes from the form's
    // own texts.
    EXPECT_EQ(ui.cbDigitalDistalizerType->count(), 0);
}
