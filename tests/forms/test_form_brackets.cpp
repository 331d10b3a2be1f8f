// The main window form's page 16: the arch selector and tooth grids, the bracket panel stack with its
// definition panel and the two height tables, the direct-mode buttons and the texts of those parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <vector>

#include "bracket_translator.h"
#include "catalogue/bracketcharts.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Compares the built page with its expected structure: layouts, grid cells, focus order, chart
// values and captions. The fixture adds a cell lookup and a focus helper bound to this page;
// withComma() turns chart numbers into the text the labels should show. Most tests only read the
// form, but the one on the system buttons has to show the window and process events, because it
// clicks and measures real sizes. The caption test does not use the fixture at all and builds its
// own MarkedForm, whose translated texts carry square brackets.
class BracketPage : public FormPageTest {
protected:
    // Row, column and column span of a widget in its parent's grid.
    static std::array<int, 3> cellOf(QWidget* widget) {
        auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // With no grid on the parent, or with the widget outside it, the result stays {-1, -1, 0}.
        // No expected cell looks like that, so a misplaced widget fails the comparison rather than
        // crashing.
        if (grid) grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return {row, column, columnSpan};
    }
    // The widgets of names in the order the keyboard focus reaches them from the page.
    QStringList focusOrder(const QStringList& names) { return ::focusOrder(ui.pageTeethSegmenter, names); }
};

// Three significant digits hide the noise of widening a float: 4.1f becomes 4.0999999 as a double
// but still prints as 4.1, then 4,1. The 'g' format also drops trailing zeros, so 4.0 gives "4".
// QString::number() ignores the locale and writes a point, which is why the replacement works on
// every system.
QString withComma(float h) {
    return QString::number(double(h), 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

TEST_F(BracketPage, IsPageSixteenWithItsColumnAndButtonsUnderTheScrollArea) {
    // The index counts from zero, so inserting a page anywhere before this one shifts it and fails
    // the check.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageTeethSegmenter), 16);
    EXPECT_EQ(ui.scrollAreaTeethSegmenter->widget(), ui.scrollAreaWidgetTeethSegmenter);
    EXPECT_TRUE(ui.scrollAreaTeethSegmenter->widgetResizable());
    EXPECT_EQ(ui.scrollAreaTeethSegmenter->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Each row holds the layout, its name, its parent, spacing, margins, items and, where one is
    // given, the stretch factors. A trailing nullptr stands for an item that is neither widget nor
    // layout, and in both rows that have one it carries the only stretch, so spare height gathers
    // at the bottom and the content stays at the top.
    const std::vector<BoxLayoutRow> rows = {
        {ui.verticalLayout_106,
         "verticalLayout_106",
         ui.pageTeethSegmenter,
         6,
         {0, 0, 0, 0},
         {ui.scrollAreaTeethSegmenter, ui.verticalLayout_133}},
        {ui.verticalLayout_114,
         "verticalLayout_114",
         ui.scrollAreaWidgetTeethSegmenter,
         6,
         {12, 12, 6, 0},
         {ui.lbTeethSelector, ui.frArchSelector_TeethSegmenter, ui.stackedWidgetArches, ui.line_44,
          ui.frTeethSegmenter, ui.frEditTooth, ui.frBrackets, nullptr},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.hlArchSelector,
         "hlArchSelector",
         ui.frArchSelector_TeethSegmenter,
         6,
         {0, 0, 0, 0},
         {ui.pbEditUpperArch, ui.pbEditLowerArch}},
        {ui.verticalLayout_113,
         "verticalLayout_113",
         ui.frBracketsDefinition,
         6,
         {0, 0, 0, 0},
         {ui.frIBGenericExporter, ui.frBracketSystem, ui.frUpperTeeth, ui.line_tables, ui.frLowerTeeth,
          nullptr},
         {0, 0, 0, 0, 0, 1}},
        {ui.verticalLayout_135,
         "verticalLayout_135",
         ui.frIBGenericExporter,
         6,
         {0, 0, 0, 0},
         {ui.pbIBGenericExport, ui.line_61}},
        {ui.verticalLayout_134,
         "verticalLayout_134",
         ui.frBracketSystem,
         6,
         {0, 0, 0, 0},
         {ui.label_43, ui.horizontalLayout_4}},
        {ui.horizontalLayout_4, "horizontalLayout_4", nullptr, 6, {-1, 0, -1, -1}, {ui.pbStrov, ui.pbRoth}},
        {ui.verticalLayout_133,
         "verticalLayout_133",
         nullptr,
         6,
         {12, 0, 12, -1},
         {ui.pbDirectSaveChanges, ui.pbBack}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);

    EXPECT_EQ(ui.frBrackets->count(), 2);
    // The order of the stack matters, since callers choose a panel by index: 0 is the definition
    // panel shown at the start, 1 the editor.
    EXPECT_EQ(ui.frBrackets->widget(0), ui.frBracketsDefinition);
    EXPECT_EQ(ui.frBrackets->widget(1)->objectName(), "frBracketEditor");
    EXPECT_EQ(ui.frBrackets->currentIndex(), 0);
    EXPECT_EQ(ui.frBrackets->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    // Goes with the arch buttons, of which pbEditUpperArch starts checked; the visible grid and
    // the checked button have to agree from the start.
    EXPECT_EQ(ui.stackedWidgetArches->currentWidget(), ui.UpperArchDefinition);
    EXPECT_EQ(ui.line_tables->frameShape(), QFrame::HLine);
    // The button belongs to the page and not to the scroll area's contents, so it stays in view
    // while the column above it scrolls.
    EXPECT_EQ(ui.pbDirectSaveChanges->parentWidget(), ui.pageTeethSegmenter);
    for (QPushButton* b : {ui.pbIBGenericExport, ui.pbDirectSaveChanges, ui.pbBack})
        EXPECT_EQ(b->styleSheet(), "QPushButton{min-height: 2em;}") << b->objectName().toStdString();
}

TEST_F(BracketPage, ToothGridsPlaceFourButtonsPerToothMirroredAboutTheMiddle) {
    // The two columns of each family add up to 7, which is what mirrors the halves: 0 and 7 are
    // the outer edges, 3 and 4 meet in the middle.
    const struct {
        const char* family;
        const char* kind;
        int leftColumn, rightColumn;
    } families[] = {{"tbToothA", "QToolButton", 0, 7},
                    {"pbTooth", "QPushButton", 1, 6},
                    {"tbTooth", "QToolButton", 2, 5},
                    {"tbToothB", "QToolButton", 3, 4}};
    // Covers 4 quadrants of 8 positions with 4 buttons each, 128 in all.
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int position = 1; position <= 8; ++position)
            for (const auto& f : families) {
                // The name is family, quadrant, position. tbToothB23 is quadrant 2, position 3, so
                // it is expected in gridFrameUpper at row 2, column 4.
                const QString name = QStringLiteral("%1%2%3").arg(f.family).arg(quadrant).arg(position);
                SCOPED_TRACE(name.toStdString());
                QAbstractButton* b = w<QAbstractButton>(name);
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->inherits(f.kind));
                EXPECT_EQ(b->parentWidget(), quadrant < 3 ? ui.gridFrameUpper : ui.gridFrameLower);
                // Quadrants 1 and 3 fill the left half of their grids, 2 and 4 the right. The row
                // depends on the position alone, so position 1 is at the top in both arches.
                const bool left = quadrant == 1 || quadrant == 3;
                EXPECT_EQ(cellOf(b),
                          (std::array<int, 3>{position - 1, left ? f.leftColumn : f.rightColumn, 1}));
                EXPECT_TRUE(b->isCheckable());
                EXPECT_FALSE(b->isChecked());
                // Any number of teeth can be marked at once; auto-exclusion would let the buttons
                // of a frame uncheck one another.
                EXPECT_FALSE(b->autoExclusive());
                // Only the push buttons carry a caption here. The tool buttons have a fixed width,
                // which leaves any extra width to the push-button columns.
                if (QString(f.family) == "pbTooth")
                    EXPECT_EQ(b->text(), QStringLiteral("%1.%2").arg(quadrant).arg(position));
                else
                    EXPECT_EQ(b->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
            }
    EXPECT_FALSE(ui.tbTooth11->icon().isNull());
    EXPECT_TRUE(ui.pbEditUpperArch->isChecked());
    // Unlike the tooth buttons, the arch selectors exclude each other, so exactly one arch is
    // chosen at a time.
    EXPECT_TRUE(ui.pbEditUpperArch->autoExclusive());
    EXPECT_FALSE(ui.pbEditLowerArch->isChecked());
}

TEST_F(BracketPage, ToothButtonsTakeTheFocusInTheirCreationOrder) {
    // The order follows construction and not the numbering: all 32 tbToothA and tbToothB buttons
    // of the upper grid come first, and only then does the run of pbTooth and tbTooth begin, of
    // which the first three are listed.
    const QStringList upper = QString(
                                  "tbToothA12 tbToothA14 tbToothB14 tbToothB28 tbToothB13 tbToothB16 "
                                  "tbToothB18 tbToothA17 tbToothA11 tbToothB27 tbToothB12 tbToothB15 "
                                  "tbToothB17 tbToothB25 tbToothA18 tbToothA15 tbToothA16 tbToothB26 "
                                  "tbToothB22 tbToothA13 tbToothB24 tbToothB11 tbToothB21 tbToothB23 "
                                  "tbToothA28 tbToothA27 tbToothA26 tbToothA25 tbToothA24 tbToothA23 "
                                  "tbToothA22 tbToothA21 pbTooth11 tbTooth11 pbTooth12")
                                  .split(' ');
    EXPECT_EQ(focusOrder(upper), upper);
    // The tabs are reached as E, B, D, A, C in the upper table although they stand from A to E on
    // screen, so sorting this list would break the test.
    const QStringList tabs = {"tbTabUE",
                              "tbTabUB",
                              "tbTabUD",
                              "tbTabUA",
                              "tbTabUC",
                              "tbTabLD",
                              "tbTabLB",
                              "tbTabLE",
                              "tbTabLA",
                              "tbTabLC",
                              "pbDirectSaveChanges",
                              "pbBack"};
    // Ends with tbTabUE, the first entry of the list above, which ties the two together: the
    // system buttons are reached before any tab.
    const QStringList system = {"pbIBGenericExport", "pbStrov", "pbRoth", "tbTabUE"};
    EXPECT_EQ(focusOrder(tabs), tabs);
    EXPECT_EQ(focusOrder(system), system);
}

// Digit d of a height label holds tooth position 7 - d; the labels are the chart with a decimal comma.
TEST_F(BracketPage, HeightTablesHoldTheChartInTheirGrids) {
    // Arch 0 is the upper one, in the chart as well as here. The tables mirror each other
    // vertically: the upper has its title in row 0 and its tooth numbers in row 6, the lower the
    // other way round, while rows 1 to 5 hold the values in both.
    for (int arch = 0; arch < 2; ++arch) {
        const bool upper = arch == 0;
        const QChar a = upper ? 'U' : 'L';
        QFrame* frame = upper ? ui.frUpperTeeth : ui.frLowerTeeth;
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->objectName(), upper ? "glUpper" : "glLower");
        EXPECT_EQ(grid->horizontalSpacing(), 6);
        EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        QLabel* jaw = w<QLabel>(upper ? "lbUpperJaw" : "lbLowerJaw");
        // The title spans all 8 columns: one for the tabs and seven for the teeth.
        EXPECT_EQ(cellOf(jaw), (std::array<int, 3>{upper ? 0 : 6, 0, 8}));
        for (int r = 0; r < 5; ++r) {
            auto* tab = w<QToolButton>(QStringLiteral("tbTab%1%2").arg(a).arg(QChar('A' + r)));
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->parentWidget(), frame);
            EXPECT_EQ(cellOf(tab), (std::array<int, 3>{r + 1, 0, 1}));
            EXPECT_EQ(tab->text(), QString(QChar('A' + r)));
            EXPECT_TRUE(tab->isCheckable());
            EXPECT_FALSE(tab->isChecked());
            EXPECT_FALSE(tab->autoExclusive());
            for (int d = 0; d < 7; ++d) {
                auto* value = w<QLabel>(QStringLiteral("lb%1%2%3").arg(a).arg(QChar('A' + r)).arg(d));
                ASSERT_NE(value, nullptr);
                SCOPED_TRACE(value->objectName().toStdString());
                EXPECT_EQ(cellOf(value), (std::array<int, 3>{r + 1, d + 1, 1}));
                // The chart counts positions from 0, so digit d reads index 6 - d. For lbUA3 that
                // is index 3, position 4, shown in row 1, column 4.
                EXPECT_EQ(value->text(), withComma(bracketcharts::kHeights[arch][r][6 - d]));
                EXPECT_EQ(value->alignment(), Qt::AlignCenter);
            }
        }
        for (int n = 1; n <= 7; ++n) {
            auto* header = w<QLabel>(QStringLiteral("lbB%1%2").arg(a).arg(n));
            ASSERT_NE(header, nullptr);
            // Header n stands in column 8 - n, over or under the values of its own tooth: n = 4
            // gives column 4, the same as digit 3 in the value rows. Changing one formula without
            // the other would label the heights with the wrong tooth.
            EXPECT_EQ(cellOf(header), (std::array<int, 3>{upper ? 6 : 0, 8 - n, 1}));
            // Equal minimum and maximum pin the label to 20 by 20, whatever width the column gets.
            EXPECT_EQ(header->minimumSize(), QSize(20, 20));
            EXPECT_EQ(header->maximumSize(), QSize(20, 20));
        }
    }
    // Written out as literals because the loop compares the labels only with the chart; if both
    // were changed together it would still pass, and these two would not. lbLD6 is arch 1, row 3,
    // index 0.
    EXPECT_EQ(ui.lbUA3->text(), "5,5");
    EXPECT_EQ(ui.lbLD6->text(), "3,5");
}

TEST_F(BracketPage, SystemButtonsStartUncheckedAndStayExclusiveOnceOneIsChecked) {
    // The page has to be shown, current and laid out before the last checks mean anything:
    // isVisible() is false for everything on a hidden page, and sizes are settled only when the
    // layout has run.
    window.show();
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageTeethSegmenter);
    QApplication::processEvents();
    EXPECT_FALSE(ui.pbStrov->isChecked());
    EXPECT_FALSE(ui.pbRoth->isChecked());
    ui.pbStrov->click();
    // The second click is the point: an independent checkable button would switch off again, while
    // one in an exclusive set stays checked. After the first choice there is thus no way back to
    // having neither system selected.
    ui.pbStrov->click();
    EXPECT_TRUE(ui.pbStrov->isChecked());
    ui.pbRoth->click();
    EXPECT_TRUE(ui.pbRoth->isChecked());
    EXPECT_FALSE(ui.pbStrov->isChecked());
    // The tabs of a table are neither exclusive nor grouped.
    ui.tbTabUA->click();
    ui.tbTabUB->click();
    EXPECT_TRUE(ui.tbTabUA->isChecked());
    EXPECT_TRUE(ui.tbTabUB->isChecked());
    // Extra width goes to the push-button columns, never sideways scrolling.
    EXPECT_FALSE(ui.scrollAreaTeethSegmenter->horizontalScrollBar()->isVisible());
    // Confirms on the laid-out page that the pinned header size survives the distribution of extra
    // width.
    EXPECT_EQ(ui.lbBU1->size(), QSize(20, 20));
}

TEST(BracketPageTexts, CaptionsComeFromTheTranslationLayerAndHeightsDoNot) {
    struct Row {
        const char* name;
        const char* text;
    };
    // These captions have to come back in square brackets, which shows they were looked up.
    // pbTooth14 is among them although it is only a number.
    const Row translated[] = {
        {"pbIBGenericExport", "Export\nBrackets tray"},
        {"label_43", "Bracket System"},
        {"pbStrov", "Standard"},
        {"pbRoth", "Roth"},
        {"lbUpperJaw", "Upper arch"},
        {"lbLowerJaw", "Lower arch"},
        {"pbDirectSaveChanges", "Save changes"},
        {"pbBack", "Back to annotations"},
        {"lbTeethSelector", "Teeth selector"},
        {"pbEditUpperArch", "Upper\narch"},
        {"pbEditLowerArch", "Lower\narch"},
        {"pbTooth14", "1.4"},
    };
    // These have to stay as written. The heights keep their decimal comma in every language, so
    // code reading them back cannot rely on the current locale.
    const Row fixed[] = {{"pbTooth45", "4.5"}, {"lbUA3", "5,5"}, {"tbTabLC", "C"}, {"tbToothA11", ""}};
    MarkedForm form;
    QMainWindow& window = form.window;
    for (const Row& row : translated) {
        SCOPED_TRACE(row.name);
        QWidget* widget = window.findChild<QWidget*>(row.name);
        ASSERT_NE(widget, nullptr);
        // The text is read as a property because labels and buttons both have one by that name,
        // which avoids a cast for each class.
        EXPECT_EQ(widget->property("text").toString(),
                  QStringLiteral("[%1]").arg(QString::fromUtf8(row.text)));
    }
    for (const Row& row : fixed)
        EXPECT_EQ(window.findChild<QWidget*>(row.name)->property("text").toString(), row.text) << row.name;
}
