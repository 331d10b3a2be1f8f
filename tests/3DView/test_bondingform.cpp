// The bracket positions table: its widget tree, its fixed texts against the height chart, the
// translation of its three captions, the row marking and the visibility of its tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "3DView/glwidget.h"
#include "3DView/overlays/bondingform.h"
#include "bonding_form_checks.h"
#include "bracket_translator.h"
#include "catalogue/bracketcharts.h"
#include "scene_test_support.h"

namespace {

// Expected text of a value in a marked row, with %1 standing for the plain value. The tests
// compare whole strings, so a change to the form's markup, even in spacing or quotes, has to be
// repeated here.
const char kMarkup[] = "<P><b><font color='#606060'>%1</font></b></P></br>";

// A chart height as the form writes it: decimal comma, no trailing zero.
QString withComma(float h) {
    // Format 'g' with three significant digits drops the zeros: 5.0 gives "5", and 5.5 gives
    // "5.5", then "5,5". QString::number ignores the system locale, so the point to replace is
    // there on any machine.
    return QString::number(double(h), 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Builds the object name the form gives a value label: arch letter, row letter counted from A,
// digit. Upper row 0, digit 3 gives "lbUA3".
QString valueName(bool upper, int row, int digit) {
    return QStringLiteral("lb%1%2%3").arg(upper ? 'U' : 'L').arg(QChar('A' + row)).arg(digit);
}

// Googletest builds a new fixture for each test, so every test starts with an unmarked, never
// shown form and no state carries over from the test before.
class BondingFormTest : public ::testing::Test {
protected:
    // The lookup goes by object name through all levels of the tree and gives null when nothing
    // matches. The text helper below dereferences the result at once, so it may only be asked for
    // names the form has.
    QLabel* label(const QString& name) { return form.findChild<QLabel*>(name); }
    QString text(bool upper, int row, int digit) { return label(valueName(upper, row, digit))->text(); }
    QFrame* frame(const char* name) { return form.findChild<QFrame*>(name); }

    BondingForm form{nullptr};
};

}  // namespace

TEST_F(BondingFormTest, WidgetTreeFollowsTheForm) {
    EXPECT_EQ(form.size(), QSize(255, 340));
    EXPECT_EQ(form.windowTitle(), "tableForm");
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(form.parentWidget(), nullptr);
    auto* top = qobject_cast<QVBoxLayout*>(form.layout());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->objectName(), "verticalLayout");
    EXPECT_EQ(top->spacing(), 6);
    EXPECT_EQ(top->contentsMargins(), QMargins(6, 6, 6, 6));
    // Fatal on purpose: the lines after it take items 0 to 2 and dereference them, which needs all
    // three to exist.
    ASSERT_EQ(top->count(), 3);
    EXPECT_EQ(top->itemAt(0)->layout()->objectName(), "horizontalLayout");
    EXPECT_EQ(top->itemAt(1)->widget(), frame("frTable"));
    ASSERT_NE(top->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(top->itemAt(2)->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    auto* row = top->itemAt(0)->layout();
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(1)->widget(), form.findChild<QCheckBox*>("cbPositionsTable"));
    EXPECT_EQ(frame("frTable")->minimumSize(), QSize(10, 0));

    auto* inner = qobject_cast<QVBoxLayout*>(frame("frTable")->layout());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->spacing(), 5);
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->itemAt(0)->widget(), frame("frUpperTable"));
    EXPECT_EQ(inner->itemAt(1)->widget(), frame("line"));
    EXPECT_EQ(frame("line")->frameShape(), QFrame::HLine);
    EXPECT_EQ(inner->itemAt(2)->widget(), frame("frLowerTable"));

    // The two arch tables share their spacings and differ in the vertical margins: the outer side
    // of each frame gets its own value, 1 above the upper table and 5 below the lower one.
    struct Grid {
        const char* frame;
        const char* layout;
        int left, top, bottom;
    };
    for (const Grid& g :
         {Grid{"frUpperTable", "gridLayout_28", 5, 1, 0}, Grid{"frLowerTable", "gridLayout", 5, 0, 5}}) {
        SCOPED_TRACE(g.layout);
        auto* grid = qobject_cast<QGridLayout*>(frame(g.frame)->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->objectName(), g.layout);
        EXPECT_EQ(grid->horizontalSpacing(), 5);
        EXPECT_EQ(grid->verticalSpacing(), 2);
        EXPECT_EQ(grid->contentsMargins().left(), g.left);
        EXPECT_EQ(grid->contentsMargins().top(), g.top);
        EXPECT_EQ(grid->contentsMargins().bottom(), g.bottom);
    }
    // The right margin is checked for the lower table only, which is why it stands outside the
    // loop.
    EXPECT_EQ(qobject_cast<QGridLayout*>(frame("frLowerTable")->layout())->contentsMargins().right(), 12);

    // Cells: (name, upper, row, column, column span).
    struct Cell {
        QString name;
        bool upper;
        int row, column, span;
    };
    // The arches mirror each other about the separator. The upper table has its caption in row 0
    // and its tooth pictures in row 6; the lower has the pictures in row 0 and the caption in row
    // 6. Both keep the values in rows 1 to 5.
    std::vector<Cell> cells = {{"lbUpperJaw", true, 0, 0, 8}, {"lbLowerJaw", false, 6, 0, 8}};
    for (bool upper : {true, false})
        for (int r = 0; r < 5; ++r) {
            // Column 0 belongs to the row letter, so the value with digit d sits in column d + 1.
            cells.push_back(
                {QStringLiteral("tbTab%1%2").arg(upper ? 'U' : 'L').arg(QChar('A' + r)), upper, r + 1, 0, 1});
            for (int d = 0; d < 7; ++d)
                cells.push_back({valueName(upper, r, d), upper, r + 1, d + 1, 1});
        }
    for (int n = 1; n <= 7; ++n) {
        // Tooth numbers run against the columns: n = 7 lands in column 1 and n = 1 in column 7.
        // The value with digit d therefore stands in the column of tooth 7 - d, for example digit
        // 3 (column 4) with tooth 4.
        cells.push_back({QStringLiteral("lbBU%1").arg(n), true, 6, 8 - n, 1});
        cells.push_back({QStringLiteral("lbBL%1").arg(n), false, 0, 8 - n, 1});
    }
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name.toStdString());
        QLabel* l = label(c.name);
        ASSERT_NE(l, nullptr);
        QFrame* parent = frame(c.upper ? "frUpperTable" : "frLowerTable");
        EXPECT_EQ(l->parentWidget(), parent);
        auto* grid = qobject_cast<QGridLayout*>(parent->layout());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(l), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(rowSpan, 1);
        EXPECT_EQ(columnSpan, c.span);
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
        // Only the tooth picture labels start with "lbB"; captions and values go on with U or L.
        // The pictures come from the style sheet, so these labels have a fixed size and no text.
        if (c.name.startsWith("lbB")) {
            EXPECT_EQ(l->minimumSize(), QSize(20, 20));
            EXPECT_EQ(l->maximumSize(), QSize(20, 20));
            EXPECT_EQ(l->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
            EXPECT_EQ(l->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            EXPECT_TRUE(l->hasScaledContents());
            EXPECT_TRUE(l->text().isEmpty());
        }
    }
}

// Digit d of a row holds tooth position 7 - d (d = 0 the second molar): the heights of the chart written
// with a decimal comma.
TEST_F(BondingFormTest, ValueLabelsHoldTheChartWithADecimalComma) {
    // Arch 0 of the chart is the upper one. Index 6 - d turns the digit into a zero-based tooth
    // position: digit 6 reads element 0, tooth 1.
    for (int arch = 0; arch < 2; ++arch)
        for (int r = 0; r < bracketcharts::kSizeClasses; ++r)
            for (int d = 0; d < 7; ++d) {
                SCOPED_TRACE(valueName(arch == 0, r, d).toStdString());
                EXPECT_EQ(text(arch == 0, r, d), withComma(bracketcharts::kHeights[arch][r][6 - d]));
            }
    // Written out by hand so that the test does not rest on the chart and withComma alone; a wrong
    // separator made by both sides would still fail here.
    EXPECT_EQ(text(true, 0, 3), "5,5");
    EXPECT_EQ(text(false, 3, 6), "3,5");
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(label(QStringLiteral("tbTabU%1").arg(QChar('A' + r)))->text(), QString(QChar('A' + r)));
}

// Uses no fixture, because the form has to be constructed while the translator is installed. The
// translator is removed before the texts are read, so the brackets prove that the captions were
// translated during construction.
TEST(BondingFormTexts, CaptionsAreTranslatedInTheirContextAndTheValuesAreNot) {
    BracketTranslator translator("BondingForm");
    QCoreApplication::installTranslator(&translator);
    BondingForm form(nullptr);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(form.findChild<QCheckBox*>("cbPositionsTable")->text(), "[Brackets positions table]");
    EXPECT_EQ(form.findChild<QLabel*>("lbUpperJaw")->text(), "[Upper arch]");
    EXPECT_EQ(form.findChild<QLabel*>("lbLowerJaw")->text(), "[Lower arch]");
    EXPECT_EQ(form.findChild<QLabel*>("lbUA3")->text(), "5,5");
    EXPECT_EQ(form.findChild<QLabel*>("tbTabLE")->text(), "E");
}

// Marks a row in each arch first, then changes one arch at a time, to show that the two selections
// are independent.
TEST_F(BondingFormTest, SelectTabMarksOneRowOfOneArch) {
    form.selectTab(false, 1);
    form.selectTab(true, 2);
    EXPECT_EQ(markedRow(&form, true), 2);
    EXPECT_EQ(text(true, 2, 4), QString(kMarkup).arg("5"));
    EXPECT_EQ(label("tbTabUC")->styleSheet(), "border: 2px solid rgb(0, 100, 172); border-radius: 10px;");

    // Row -1 clears the mark of the named arch: border and markup go, and the lower arch keeps its
    // row 1.
    form.selectTab(true, -1);
    EXPECT_EQ(markedRow(&form, true), -1);
    EXPECT_EQ(label("tbTabUC")->styleSheet(), "border: none;");
    EXPECT_EQ(text(true, 2, 4), "5");
    EXPECT_EQ(markedRow(&form, false), 1);
    EXPECT_EQ(text(false, 1, 0), QString(kMarkup).arg("3"));

    // Selecting the same row twice must not wrap the markup around text that already has it. The
    // move from row 1 to row 0 must also give row 1 its plain "3" back.
    form.selectTab(false, 0);
    form.selectTab(false, 0);
    EXPECT_EQ(text(false, 0, 0), QString(kMarkup).arg("3,5"));
    EXPECT_EQ(text(false, 1, 0), "3");

    // Above 4 is no row: none is marked and the values are plain.
    form.selectTab(false, 7);
    EXPECT_EQ(markedRow(&form, false), -1);
    EXPECT_EQ(text(false, 0, 0), "3,5");
}

TEST_F(BondingFormTest, TablesFollowTheCheckBoxAndTheSeparatorBothArches) {
    // isVisible is true only when all ancestors are shown too, so the form itself has to be on
    // screen. isHidden looks at the widget's own state.
    form.show();
    auto* box = form.findChild<QCheckBox*>("cbPositionsTable");
    // Counts signals to show that setting the state the box already has emits nothing.
    int toggled = 0;
    QObject::connect(box, &QCheckBox::toggled, [&toggled] { ++toggled; });
    EXPECT_TRUE(frame("frTable")->isHidden());
    form.setPositionsTableChecked(false);
    form.setPositionsTableChecked(false);
    EXPECT_EQ(toggled, 0);
    EXPECT_TRUE(frame("frTable")->isHidden());

    form.setPositionsTableChecked(true);
    EXPECT_TRUE(frame("frTable")->isVisible());
    EXPECT_TRUE(frame("line")->isVisible());

    // The first argument names the arch, true for upper. With one arch gone there is nothing to
    // separate, so the line goes too.
    form.setArchTableVisible(false, false);
    EXPECT_TRUE(frame("frLowerTable")->isHidden());
    EXPECT_TRUE(frame("line")->isHidden());
    EXPECT_TRUE(frame("frUpperTable")->isVisible());

    box->click();  // by hand: all of it hidden
    EXPECT_FALSE(frame("frUpperTable")->isVisible());
    // Showing everything again must not forget the choice made per arch: the lower table stays
    // hidden after two clicks.
    box->click();
    EXPECT_TRUE(frame("frUpperTable")->isVisible());
    EXPECT_TRUE(frame("frLowerTable")->isHidden());

    form.setArchTableVisible(false, true);
    EXPECT_TRUE(frame("frLowerTable")->isVisible());
    EXPECT_TRUE(frame("line")->isVisible());
    // Hides the other arch this time, since the separator needs both tables.
    form.setArchTableVisible(true, false);
    EXPECT_TRUE(frame("line")->isHidden());
}

TEST_F(BondingFormTest, StyleSheetAndToothPicturesAreLoaded) {
    EXPECT_TRUE(form.styleSheet().contains("QWidget#frTable"));
    // Four quadrants of seven teeth make 28 pictures. A null image means that the resource is
    // absent or cannot be decoded, which a style sheet would not report as a failure.
    for (int q : {1, 2, 3, 4})
        for (int n = 1; n <= 7; ++n) {
            const QString path = QStringLiteral(":/Teeth/Resources/teeth/%1%2.png").arg(q).arg(n);
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
    EXPECT_TRUE(form.styleSheet().contains("lbBL7 { image: url(:/Teeth/Resources/teeth/47.png)"));
}
