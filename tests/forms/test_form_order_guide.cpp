// The main window form's order page and TAD guide page: widgets and cells in creation order, the label
// style sheets, the order type items and the typing tube selector, the guide's groups, brush slider and
// radius buttons, and the texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>

#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/autoselectcombobox.h"
#include "forms/mainwindowform.h"

namespace {

// Compares two stack pages of the main window form with tables of literal values, so a change in
// the form shows up as a differing row. Tests on the OrderAndGuidePages fixture read its `ui` and
// `window` and pass rows to the shared page checks: parents and styles first, then creation and
// focus order, then layouts. Tests that measure sizes show the window, select the page and run the
// event loop before reading any geometry. The text test stands apart from the fixture and builds a
// MarkedForm, in which translated captions appear in square brackets.
constexpr int kUnlimited = QWIDGETSIZE_MAX;
// QWIDGETSIZE_MAX is Qt's own default maximum, so a row with this size says that nothing has
// capped the widget.
const QSize kFree(kUnlimited, kUnlimited);
// The trailing line break belongs to the value. QWidget::styleSheet() returns the text exactly as
// it was set, so the same rule without the break would not compare equal.
const char* const kBigWithBreak = "QLabel { font-size: 14pt; }\n";
const QSize kLine(kUnlimited, 1);  // the main window's separator rule caps lines at 1 pixel

using OrderAndGuidePages = FormPageTest;

}  // namespace

TEST_F(OrderAndGuidePages, OrderPageHoldsItsWidgetsInTheirCells) {
    // indexOf() returns -1 for a widget the stack does not hold, so this checks both membership
    // and position. Inserting a page before this one shifts the number.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageFrolix), 24);
    QWidget* const page = ui.pageFrolix;
    // A row gives the field, its object name, its class and its parent; rows that differ from the
    // defaults add sizes and a style sheet. The submit button's minimum height is left open with
    // -1 because 2em follows the font and has no fixed pixel value.
    expectPageWidgets(
        &window,
        {
            {page, "pageFrolix", "QWidget", ui.stackedWidgetCommandUI},
            // Its own "min-height" rule sets the button's minimum height when polished.
            {ui.pbFrolixSubmitOrder,
             "pbFrolixSubmitOrder",
             "QPushButton",
             page,
             {0, -1},
             kFree,
             "QPushButton { min-height: 2em; }"},
            {ui.line_57, "line_57", "QFrame", page, {0, 0}, kLine},
            {ui.lbFrolixStatusLabel, "lbFrolixStatusLabel", "QLabel", page, {0, 0}, kFree, kBigWithBreak},
            {ui.lbFrolixPrice, "lbFrolixPrice", "QLabel", page, {0, 0}, kFree, kBigWithBreak},
            {ui.cbFrolixTubeSelector, "cbFrolixTubeSelector", "AutoSelectComboBox", page},
            {ui.lbFrolixOrderConfig, "lbFrolixOrderConfig", "QLabel", page},
            {ui.line_59, "line_59", "QFrame", page, {0, 0}, kLine},
            {ui.lbFrolixProject, "lbFrolixProject", "QLabel", page},
            {ui.lbFrolixOrderType, "lbFrolixOrderType", "QLabel", page},
            {ui.cbFrolixOrderType, "cbFrolixOrderType", "QComboBox", page},
            {ui.lbFrolixOrderTitle, "lbFrolixOrderTitle", "QLabel", page},
            {ui.lbFrolixPriceLabel, "lbFrolixPriceLabel", "QLabel", page, {0, 0}, kFree, kBigWithBreak},
            // The status label's rule alone has no line break after it.
            {ui.lbFrolixStatus,
             "lbFrolixStatus",
             "QLabel",
             page,
             {0, 0},
             kFree,
             "QLabel { font-size: 14pt; }"},
            {ui.lbFrolixProjectName, "lbFrolixProjectName", "QLabel", page},
            {ui.lbFrolixTubes, "lbFrolixTubes", "QLabel", page},
            {ui.line_60, "line_60", "QFrame", page, {0, 0}, kLine},
            {ui.leFrolixOrderName, "leFrolixOrderName", "QLineEdit", page},
            {ui.line_58, "line_58", "QFrame", page, {0, 0}, kLine},
            {ui.lbFrolixOrderIdLabel, "lbFrolixOrderIdLabel", "QLabel", page},
            {ui.lbFrolixOrderId, "lbFrolixOrderId", "QLabel", page},
        });
    // Creation order is not the order on screen: line_57 is created second but sits in grid row 6,
    // and the submit button is created first but sits in row 9. Comparing whole lists makes a
    // missing name fail as well as a swapped one.
    const QStringList order = {"pbFrolixSubmitOrder",
                               "line_57",
                               "lbFrolixStatusLabel",
                               "lbFrolixPrice",
                               "cbFrolixTubeSelector",
                               "lbFrolixOrderConfig",
                               "line_59",
                               "lbFrolixProject",
                               "lbFrolixOrderType",
                               "cbFrolixOrderType",
                               "lbFrolixOrderTitle",
                               "lbFrolixPriceLabel",
                               "lbFrolixStatus",
                               "lbFrolixProjectName",
                               "lbFrolixTubes",
                               "line_60",
                               "leFrolixOrderName",
                               "line_58",
                               "lbFrolixOrderIdLabel",
                               "lbFrolixOrderId"};
    EXPECT_EQ(createdAmong(page, order), order);
    // The focus chain follows creation here, so the submit button comes first although its cell
    // lies below the three input controls in rows 3, 4 and 5. Moving a widget's creation therefore
    // also moves its place in the tab order.
    const QStringList focusable = {"pbFrolixSubmitOrder", "cbFrolixTubeSelector", "cbFrolixOrderType",
                                   "leFrolixOrderName"};
    EXPECT_EQ(focusOrder(page, focusable), focusable);

    // The page's outer layout holds the grid and one more item. The null entry stands for the
    // spacer, which is neither a widget nor a layout.
    expectBoxLayout({ui.verticalLayout_132,
                     "verticalLayout_132",
                     page,
                     6,
                     {11, 11, 11, 11},
                     {ui.gridLayout_36, nullptr},
                     {}});
    // Item 1 is that spacer. It takes up the spare height below the grid, so the rows stay
    // together at the top of a tall page.
    expectExpandingSpacer(ui.verticalLayout_132, 1, {20, 40});
    // QGridLayout::spacing() gives a number only when the horizontal and vertical spacing agree,
    // and -1 otherwise, so this one check covers both directions.
    EXPECT_EQ(ui.gridLayout_36->spacing(), 6);
    // The grid is nested in the outer layout, whose 11 pixel margins already surround it. Margins
    // here would be added to those.
    EXPECT_EQ(ui.gridLayout_36->contentsMargins(), QMargins(0, 0, 0, 0));
    // The numbers are row, column, row span and column span. Captions and their controls share a
    // row: lbFrolixOrderConfig at (5, 0) stands beside cbFrolixOrderType at (5, 1). Titles,
    // separators, the button and the status labels span both columns. The separators' numbers do
    // not follow the rows: line_59 is in row 1, line_57 in 6, line_60 in 8 and line_58 in 13.
    expectGridCells(ui.gridLayout_36, {{ui.lbFrolixOrderTitle, 0, 0, 1, 2},
                                       {ui.line_59, 1, 0, 1, 2},
                                       {ui.lbFrolixProject, 2, 0, 1, 1},
                                       {ui.lbFrolixOrderType, 2, 1, 1, 1},
                                       {ui.lbFrolixProjectName, 3, 0, 1, 1},
                                       {ui.leFrolixOrderName, 3, 1, 1, 1},
                                       {ui.lbFrolixTubes, 4, 0, 1, 1},
                                       {ui.cbFrolixTubeSelector, 4, 1, 1, 1},
                                       {ui.lbFrolixOrderConfig, 5, 0, 1, 1},
                                       {ui.cbFrolixOrderType, 5, 1, 1, 1},
                                       {ui.line_57, 6, 0, 1, 2},
                                       {ui.lbFrolixPriceLabel, 7, 0, 1, 1},
                                       {ui.lbFrolixPrice, 7, 1, 1, 1},
                                       {ui.line_60, 8, 0, 1, 2},
                                       {ui.pbFrolixSubmitOrder, 9, 0, 1, 2},
                                       {ui.lbFrolixStatusLabel, 10, 0, 1, 2},
                                       {ui.lbFrolixOrderIdLabel, 11, 0, 1, 1},
                                       {ui.lbFrolixOrderId, 11, 1, 1, 1},
                                       {ui.lbFrolixStatus, 12, 0, 1, 2},
                                       {ui.line_58, 13, 0, 1, 2}});
    // A QFrame has no frame shape by default and would draw nothing; the HLine shape is what turns
    // these four into separators.
    for (QFrame* line : {ui.line_57, ui.line_58, ui.line_59, ui.line_60}) {
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    }
}

TEST_F(OrderAndGuidePages, OrderPageStartsWithItsPlaceholdersAndTheFirstOrderType) {
    EXPECT_EQ(ui.lbFrolixOrderType->text(), "ptype");
    EXPECT_EQ(ui.lbFrolixPrice->text(), "0");
    EXPECT_EQ(ui.lbFrolixStatus->text(), "status");
    EXPECT_TRUE(ui.lbFrolixOrderId->text().isEmpty());
    EXPECT_TRUE(ui.leFrolixOrderName->text().isEmpty());
    // A mask would filter what setText() stores, so the free text checks below depend on there
    // being none.
    EXPECT_TRUE(ui.leFrolixOrderName->inputMask().isEmpty());
    EXPECT_EQ(ui.lbFrolixStatusLabel->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.lbFrolixStatus->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(ui.lbFrolixStatus->wordWrap());
    EXPECT_FALSE(ui.pbFrolixSubmitOrder->isCheckable());

    // The count has to be asserted first. For an index out of range QComboBox returns a null icon
    // and invalid data, so the loop below would also pass on a box with too few items.
    ASSERT_EQ(ui.cbFrolixOrderType->count(), 3);
    // Nothing selects an item explicitly in this test; a combo box makes its first item current
    // when it is added to an empty box.
    EXPECT_EQ(ui.cbFrolixOrderType->currentIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ui.cbFrolixOrderType->itemIcon(i).isNull()) << i;
        // The items carry no user data, so an order type can be told only by its index or its
        // text.
        EXPECT_FALSE(ui.cbFrolixOrderType->itemData(i).isValid()) << i;
    }
    // The form itself supplies no tubes: the selector stays empty until code adds items to it.
    EXPECT_EQ(ui.cbFrolixTubeSelector->count(), 0);
    EXPECT_TRUE(ui.cbFrolixTubeSelector->currentText().isEmpty());

    // Without a mask the name takes any text, an empty one too.
    for (const char* name : {"Order 7/B – ü", "", "  "}) {
        // The first name holds a dash and an umlaut outside ASCII, hence the UTF-8 conversion. The
        // name of two spaces shows that blanks are not trimmed.
        ui.leFrolixOrderName->setText(QString::fromUtf8(name));
        EXPECT_EQ(ui.leFrolixOrderName->text(), QString::fromUtf8(name));
        EXPECT_TRUE(ui.leFrolixOrderName->hasAcceptableInput());
    }
    // Only direct children are visited, which leaves out the inner parts of the combo boxes, such
    // as a popup that is hidden until opened. isHidden() is used because isVisible() is false for
    // every widget of a page that is not on screen.
    for (QWidget* w : ui.pageFrolix->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w->isEnabled() && !w->isHidden()) << w->objectName().toStdString();
}

TEST_F(OrderAndGuidePages, TubeSelectorIsTheTypingComboBox) {
    // The cast yields null for a plain QComboBox, and the assertion then ends the test before the
    // pointer is used.
    auto* box = qobject_cast<AutoSelectComboBox*>(ui.cbFrolixTubeSelector);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEditable());
    // With NoInsert, pressing Enter on an unknown text does not add it to the list, so typing
    // cannot extend the tube codes.
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
    ASSERT_NE(box->completer(), nullptr);
    // The tool fills the tube codes; a typed text that none contains marks the box invalid.
    box->addItems({"MBT 022", "Roth 018"});
    box->lineEdit()->setText("zz");
    // setText() emits textChanged but not textEdited, which Qt reserves for edits by the user. The
    // signal is emitted by hand to stand in for typing.
    emit box->lineEdit()->textEdited("zz");
    // Neither "MBT 022" nor "Roth 018" contains "zz". A property that was never set would read as
    // an empty string, so it cannot pass for "false".
    EXPECT_EQ(box->property("valid").toString(), "false");
    // The lower case "roth" has to match "Roth 018", so the match must ignore case, and the mark
    // must return to valid after a failed entry.
    box->lineEdit()->setText("roth");
    emit box->lineEdit()->textEdited("roth");
    EXPECT_EQ(box->property("valid").toString(), "true");
}

TEST_F(OrderAndGuidePages, ShownOrderPageWrapsTheStatusAndKeepsTheSubmitButtonTall) {
    window.show();
    // The page gets its real size once it is the stack's current page and the pending layout
    // events have run. Heights read earlier would be leftovers from construction.
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageFrolix);
    QApplication::processEvents();
    // The bound is taken from the button's own font, so it holds at any font size. It is a lower
    // bound because the style may add padding and a border.
    EXPECT_GE(ui.pbFrolixSubmitOrder->height(), 2 * ui.pbFrolixSubmitOrder->fontMetrics().height());
    // Measured while the label still holds the single word "status", as the height to compare the
    // long text with.
    const int oneLine = ui.lbFrolixStatus->height();
    ui.lbFrolixStatus->setText("The order was received and waits for the production service to confirm it");
    // setText() only schedules a new layout. Without this call the label would still have its old
    // geometry.
    QApplication::processEvents();
    EXPECT_GT(ui.lbFrolixStatus->height(), oneLine);
    // The two checks belong together: a taller label shows that the text wrapped, and the width
    // limit shows that it did not stretch past the page instead.
    EXPECT_LE(ui.lbFrolixStatus->width(), ui.pageFrolix->width());
    // The 14 point rule reaches the labels that carry it.
    EXPECT_GT(ui.lbFrolixPrice->font().pointSizeF(), ui.lbFrolixProject->font().pointSizeF());
}

TEST_F(OrderAndGuidePages, GuidePageHoldsItsThreeGroups) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageTADSGuide), 25);
    // With 26 pages, index 25 is the last one. A page appended to the stack leaves the index right
    // but breaks this count.
    EXPECT_EQ(ui.stackedWidgetCommandUI->count(), 26);
    QWidget* const page = ui.pageTADSGuide;
    QFrame* const bands = ui.frTGBandsEditor;
    // The parent column records the nesting: the page holds the groups, gbGuideBands holds the
    // frame, and the frame holds the brush label, slider and radius buttons.
    expectPageWidgets(&window,
                      {
                          {page, "pageTADSGuide", "QWidget", ui.stackedWidgetCommandUI},
                          {ui.gbGuideBands, "gbGuideBands", "QGroupBox", page},
                          {ui.pbSelectBandsGuide, "pbSelectBandsGuide", "QPushButton", ui.gbGuideBands},
                          {bands, "frTGBandsEditor", "QFrame", ui.gbGuideBands},
                          {ui.lbTG_Bands, "lbTG_Bands", "QLabel", bands},
                          {ui.hsTGLocalSelectionRadius, "hsTGLocalSelectionRadius", "QSlider", bands},
                          {ui.pbTGDefaultRadius_Bands, "pbTGDefaultRadius_Bands", "QPushButton", bands},
                          {ui.pbTGPrefRadius1_Bands, "pbTGPrefRadius1_Bands", "QPushButton", bands},
                          {ui.pbTGPrefRadius2_Bands, "pbTGPrefRadius2_Bands", "QPushButton", bands},
                          {ui.pbCleanBandsGuide, "pbCleanBandsGuide", "QPushButton", ui.gbGuideBands},
                          {ui.line_63, "line_63", "QFrame", page, {0, 0}, kLine},
                          {ui.gbGuideSupport, "gbGuideSupport", "QGroupBox", page},
                          {ui.pbDefineArmGuide, "pbDefineArmGuide", "QPushButton", ui.gbGuideSupport},
                          {ui.pbEditArmGuide, "pbEditArmGuide", "QPushButton", ui.gbGuideSupport},
                          {ui.pbDeleteArmGuide, "pbDeleteArmGuide", "QPushButton", ui.gbGuideSupport},
                          {ui.line_62, "line_62", "QFrame", page, {0, 0}, kLine},
                          {ui.gbGuideTools, "gbGuideTools", "QGroupBox", page},
                          {ui.pbPreviewGuide, "pbPreviewGuide", "QPushButton", ui.gbGuideTools},
                          {ui.pbExportGuide, "pbExportGuide", "QPushButton", ui.gbGuideTools},
                      });
    // Only the page's direct children are listed. Here, unlike on the order page, creation order
    // is also the order from top to bottom.
    const QStringList order = {"gbGuideBands", "line_63", "gbGuideSupport", "line_62", "gbGuideTools"};
    EXPECT_EQ(createdAmong(page, order), order);
    // The list includes the slider. Focus runs down the groups and passes through the brush frame
    // between the edit and the clean button.
    const QStringList buttons = {"pbSelectBandsGuide",
                                 "hsTGLocalSelectionRadius",
                                 "pbTGDefaultRadius_Bands",
                                 "pbTGPrefRadius1_Bands",
                                 "pbTGPrefRadius2_Bands",
                                 "pbCleanBandsGuide",
                                 "pbDefineArmGuide",
                                 "pbEditArmGuide",
                                 "pbDeleteArmGuide",
                                 "pbPreviewGuide",
                                 "pbExportGuide"};
    EXPECT_EQ(focusOrder(page, buttons), buttons);
    EXPECT_EQ(bands->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(bands->frameShadow(), QFrame::Plain);

    // A spacer item is not a QObject, so a typed null pointer marks its place among the widgets
    // and layouts below.
    QObject* const spacer = nullptr;
    // The layouts run from the page inwards. The two horizontal ones are nested in
    // verticalLayout_142 instead of being installed on a widget, so their widget entry is null.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_137,
         "verticalLayout_137",
         page,
         6,
         {11, 11, 11, 11},
         {ui.gbGuideBands, ui.line_63, ui.gbGuideSupport, ui.line_62, ui.gbGuideTools, spacer},
         {}},
        {ui.verticalLayout_138,
         "verticalLayout_138",
         ui.gbGuideBands,
         6,
         {11, 11, 11, 11},
         {ui.pbSelectBandsGuide, bands, ui.pbCleanBandsGuide},
         {}},
        // The brush frame adds no margin: its rows line up with the group's other controls.
        {ui.verticalLayout_142,
         "verticalLayout_142",
         bands,
         6,
         {0, 0, 0, 0},
         {ui.horizontalLayout_93, ui.horizontalLayout_94},
         {}},
        {ui.horizontalLayout_93,
         "horizontalLayout_93",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lbTG_Bands, ui.hsTGLocalSelectionRadius},
         {}},
        {ui.horizontalLayout_94,
         "horizontalLayout_94",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbTGDefaultRadius_Bands, ui.pbTGPrefRadius1_Bands, ui.pbTGPrefRadius2_Bands},
         {}},
        {ui.verticalLayout_139,
         "verticalLayout_139",
         ui.gbGuideSupport,
         6,
         {11, 11, 11, 11},
         {ui.pbDefineArmGuide, ui.pbEditArmGuide, ui.pbDeleteArmGuide},
         {}},
        {ui.verticalLayout_140,
         "verticalLayout_140",
         ui.gbGuideTools,
         6,
         {11, 11, 11, 11},
         {ui.pbPreviewGuide, ui.pbExportGuide},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // The spacer is the last of six items, at index 5, below the tools group.
    expectExpandingSpacer(ui.verticalLayout_137, 5, {20, 40});
}

TEST_F(OrderAndGuidePages, GuideControlsStartEnabledWithTheSliderAtItsMinimum) {
    QSlider* slider = ui.hsTGLocalSelectionRadius;
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 1000);
    // A new slider has the value 0; raising the minimum to 10 pulls it up to 10.
    EXPECT_EQ(slider->value(), 10);
    // Values outside the range are clamped, not refused: 5000 becomes 1000.
    slider->setValue(5000);
    EXPECT_EQ(slider->value(), 1000);

    // The edit button is entered by hand because its first flag differs from the others'. The loop
    // then adds the remaining buttons of the page, including those nested in groups and the frame.
    std::vector<ButtonRow> flags = {{ui.pbSelectBandsGuide, true, false, false}};
    for (QPushButton* button : ui.pageTADSGuide->findChildren<QPushButton*>())
        if (button != ui.pbSelectBandsGuide) flags.push_back({button, false, false, false});
    // One button from the first row and nine from the loop. A button added to the page fails here
    // until the number is raised with it.
    EXPECT_EQ(flags.size(), 10u);
    expectButtonFlags(flags);
    // click() has an effect only on an enabled button, and it toggles only a checkable one, so the
    // next check confirms both.
    ui.pbSelectBandsGuide->click();
    EXPECT_TRUE(ui.pbSelectBandsGuide->isChecked());
    for (QWidget* group : {static_cast<QWidget*>(ui.gbGuideBands), static_cast<QWidget*>(ui.gbGuideSupport),
                           static_cast<QWidget*>(ui.gbGuideTools), static_cast<QWidget*>(ui.frTGBandsEditor)})
        EXPECT_TRUE(group->isEnabled());
    // A checkable group box disables its contents when unchecked, which would give the group a
    // second way to lock its controls.
    EXPECT_FALSE(ui.gbGuideBands->isCheckable());
}

TEST_F(OrderAndGuidePages, TallerGuidePageOnlyGrowsTheSpacer) {
    window.show();
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageTADSGuide);
    QApplication::processEvents();
    // The size hint is read after showing because polishing applies style rules that can change
    // fonts and minimum heights.
    const int preferred = ui.pageTADSGuide->sizeHint().height();
    QLayoutItem* spacer = ui.verticalLayout_137->itemAt(5);
    layOutPage(ui.pageTADSGuide, preferred);
    const QRect bands = ui.gbGuideBands->geometry();
    const QRect tools = ui.gbGuideTools->geometry();
    // The spacer may already have some height at the preferred size, so the later check compares
    // the gain, not an absolute height.
    const int spare = spacer->geometry().height();
    layOutPage(ui.pageTADSGuide, preferred + 200);
    EXPECT_EQ(ui.gbGuideBands->geometry(), bands);
    EXPECT_EQ(ui.gbGuideTools->geometry(), tools);
    // All 200 extra pixels must land in the spacer. This also covers the support group and the
    // separators, which are not compared themselves: had one of them grown, the spacer would have
    // gained less.
    EXPECT_EQ(spacer->geometry().height(), spare + 200);
    // The brush row starts where the group's buttons start.
    EXPECT_EQ(ui.frTGBandsEditor->x(), ui.pbSelectBandsGuide->x());
    // Positions are relative to the parent. The frame and the edit button share gbGuideBands, so
    // their x values compare directly, while the label's 0 is measured inside the frame and shows
    // that it has no left margin.
    EXPECT_EQ(ui.lbTG_Bands->x(), 0);
}

TEST(OrderAndGuidePageTexts, CaptionsItemsAndTitlesComeFromTheTranslationLayer) {
    MarkedForm form;
    Ui_MainWindow& ui = form.ui;
    // Brackets show that a text went through translation, and a bare text that it did not. The two
    // preferred radius buttons have no caption, only the longer marked text, and the tools group
    // has no title.
    expectTexts(&form.window,
                {
                    {"pbFrolixSubmitOrder", "[Submit order]"},
                    {"lbFrolixStatusLabel", "[Frolix Order status]"},
                    {"lbFrolixOrderConfig", "[Order\nconfiguration]"},
                    {"lbFrolixProject", "[Project type]"},
                    {"lbFrolixOrderTitle", "[Frolix order definitions]"},
                    {"lbFrolixPriceLabel", "[Price]"},
                    {"lbFrolixProjectName", "[Project Name]"},
                    {"lbFrolixTubes", "[Tubes]"},
                    {"lbFrolixOrderIdLabel", "[Order ID]"},
                    // The form's own placeholders stay as they are.
                    {"lbFrolixOrderType", "ptype"},
                    {"lbFrolixPrice", "0"},
                    {"lbFrolixStatus", "status"},
                    {"lbFrolixOrderId", ""},
                    {"gbGuideBands", "[Guide bands]"},
                    {"pbSelectBandsGuide", "[Edit bands definition]"},
                    {"lbTG_Bands", "[Brush radius]"},
                    {"pbTGDefaultRadius_Bands", "[Default]", "[Set the radius to default value]"},
                    {"pbTGPrefRadius1_Bands", "", "[Set the radius to the first preferred value]"},
                    {"pbTGPrefRadius2_Bands", "", "[Set the radius to the second preferred value]"},
                    {"pbCleanBandsGuide", "[Clean bands]"},
                    {"gbGuideSupport", "[Guide Supports]"},
                    {"pbDefineArmGuide", "[Define support arm]"},
                    {"pbEditArmGuide", "[Edit support]"},
                    {"pbDeleteArmGuide", "[Delete support]"},
                    {"gbGuideTools", ""},
                    {"pbPreviewGuide", "[Preview]"},
                    {"pbExportGuide", "[Export guide]"},
                });
    // The order matters: with no data on the items, index 0 means the unpolished structure, 1 the
    // polished one and 2 the complete device.
    const char* const items[] = {"[Unpolished Structure]", "[Polished Structure]", "[Complete Device]"};
    // This also keeps the loop's fixed bound honest, since itemText() returns an empty string for
    // a missing index.
    ASSERT_EQ(ui.cbFrolixOrderType->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui.cbFrolixOrderType->itemText(i), items[i]) << i;
    EXPECT_EQ(ui.cbFrolixTubeSelector->count(), 0);
    EXPECT_TRUE(ui.leFrolixOrderName->placeholderText().isEmpty());
}
