// The segmentation commands of the main window form's page 16: the separator, the start and step panel
// and the tooth editing panel with their cells, properties and texts, and the remove buttons' trash
// picture following their check state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Checks the tooth segmentation page against literal rows, then measures and draws it once it is
// on screen. The fixture adds a lookup of a widget's grid cell to the form page base, and the
// property test compares that cell with its table. Sizes and grabbed pictures are read only after
// the window is shown, the page selected and events processed. The caption test does without the
// fixture and builds a MarkedForm, in which translated texts stand in brackets.
class SegmentationPanels : public FormPageTest {
protected:
    // Row, column, row span and column span of a widget in its parent's grid.
    static std::array<int, 4> cellOf(QWidget* widget) {
        // The cast gives null when the parent has no layout or one that is not a grid; the result
        // is then {-1, -1, 0, 0}.
        auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // getItemPosition() writes through its pointers. For pbEditClose it yields {1, 0, 1, 2}:
        // second row, first column, one row high, two columns wide.
        if (grid) grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return {row, column, rowSpan, columnSpan};
    }
};

}  // namespace

TEST_F(SegmentationPanels, ButtonsSitInTheirPanelsWithTheirProperties) {
    // Style sheets are compared as plain text, so spacing counts as well as meaning.
    const char* tall = "QPushButton{min-height: 2em;}";
    const struct Row {
        QPushButton* button;
        QWidget* parent;
        std::array<int, 4> cell;  // -1 row: a box layout item
        bool checkable;
        const char* styleSheet;
    } rows[] = {
        {ui.pbStartSegmentation, ui.frTeethSegmenter, {-1, -1, 0, 0}, true, tall},
        {ui.pbBackToothDefinition, ui.frSkipToothDefinition, {1, 0, 1, 1}, false, ""},
        {ui.pbSkipToothDefinition, ui.frSkipToothDefinition, {1, 1, 1, 1}, false, ""},
        {ui.pbEditWCS, ui.frEditTooth, {0, 0, 1, 1}, true, tall},
        {ui.pbEditMarginLine, ui.frEditTooth, {0, 1, 1, 1}, true, tall},
        {ui.pbEditClose, ui.frEditTooth, {1, 0, 1, 2}, false, "QPushButton{min-height: 1.8em;}"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button->objectName().toStdString());
        EXPECT_EQ(r.button->parentWidget(), r.parent);
        // The start button sits in a box layout and has no cell; its place is checked through
        // verticalLayout_111 below.
        if (r.cell[0] >= 0) {
            EXPECT_EQ(cellOf(r.button), r.cell);
        }
        EXPECT_EQ(r.button->isCheckable(), r.checkable);
        EXPECT_FALSE(r.button->isChecked());
        // The form does not make the axis and margin line buttons exclude each other: checking one
        // leaves the other as it is.
        EXPECT_FALSE(r.button->autoExclusive());
        EXPECT_TRUE(r.button->isEnabled());
        EXPECT_EQ(r.button->styleSheet(), r.styleSheet);
        EXPECT_TRUE(r.button->icon().isNull());
    }
    expectBoxLayout({ui.verticalLayout_111,
                     "verticalLayout_111",
                     ui.frTeethSegmenter,
                     6,
                     {0, 0, 0, 0},
                     {ui.pbStartSegmentation, ui.frSkipToothDefinition},
                     {}});
    // The rule is set on the frame and reaches the back and skip buttons inside it, which is why
    // their own style sheets are expected to be empty.
    EXPECT_EQ(ui.frSkipToothDefinition->styleSheet(), tall);
    const struct Grid {
        QGridLayout* grid;
        QWidget* on;
        int margin;
    } grids[] = {{ui.gridLayout_27, ui.frSkipToothDefinition, 6}, {ui.gridLayout_29, ui.frEditTooth, 0}};
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        // Equality here means the grid is installed directly on the frame and not nested in
        // another layout.
        EXPECT_EQ(g.on->layout(), g.grid);
        EXPECT_EQ(g.grid->horizontalSpacing(), 6);
        EXPECT_EQ(g.grid->verticalSpacing(), 6);
        EXPECT_EQ(g.grid->contentsMargins(), QMargins(g.margin, g.margin, g.margin, g.margin));
    }
    EXPECT_EQ(ui.line_44->frameShape(), QFrame::HLine);
    EXPECT_EQ(ui.line_44->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(ui.frTeethSegmenter->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.frTeethSegmenter->frameShadow(), QFrame::Plain);
    EXPECT_EQ(ui.frEditTooth->frameShape(), QFrame::NoFrame);

    // The close button spans both editing buttons and the space between them.
    window.resize(400, 900);
    window.show();
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageTeethSegmenter);
    QApplication::processEvents();
    // The 6 is the grid's horizontal spacing. If the two editing buttons were 150 pixels wide
    // each, the close button would have to be 306.
    EXPECT_EQ(ui.pbEditClose->width(), ui.pbEditWCS->width() + ui.pbEditMarginLine->width() + 6);
}

TEST(SegmentationPanelTexts, CaptionsAndTipsComeFromTheTranslationLayer) {
    struct Row {
        const char* name;
        const char* text;
        const char* tip;
    };
    const Row rows[] = {
        {"pbStartSegmentation", "Start teeth's\nsegmentation", "Start or stop identification process"},
        {"pbBackToothDefinition", "Back to previous", "Skip back to a previous undefined tooth"},
        {"pbSkipToothDefinition", "Skip to next tooth", "Skip tooth as absent or unused"},
        {"pbEditWCS", "Edit axis\ndefinition", ""},
        {"pbEditMarginLine", "Edit\nmargin line", ""},
        {"pbEditClose", "Close editor", ""},
        {"pbTooth27", "2.7", ""},
    };
    MarkedForm form;
    QMainWindow& window = form.window;
    Ui_MainWindow& ui = form.ui;
    // An empty text stays empty and gets no brackets: "2.7" becomes "[2.7]", while a missing tip
    // is compared with an empty string.
    auto marked = [](const char* s) {
        return *s ? QStringLiteral("[%1]").arg(QString::fromUtf8(s)) : QString();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // QAbstractButton is the common base of push and tool buttons, so one lookup by object
        // name serves both kinds.
        auto* b = window.findChild<QAbstractButton*>(row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), marked(row.text));
        EXPECT_EQ(b->toolTip(), marked(row.tip));
    }
    // Lower captions are fixed texts; no tooth tool button has a tip.
    EXPECT_EQ(ui.pbTooth36->text(), "3.6");
    for (QToolButton* b : {ui.tbTooth11, ui.tbToothA24, ui.tbToothB31, ui.tbTooth48})
        EXPECT_TRUE(b->toolTip().isEmpty()) << b->objectName().toStdString();
}

TEST_F(SegmentationPanels, TrashPictureFollowsTheCheckState) {
    const QIcon icon = ui.tbTooth16->icon();
    const QSize size = ui.tbTooth16->iconSize();
    // An icon can hold a separate picture for each check state. Both are requested at the button's
    // own icon size.
    const QImage off = icon.pixmap(size, QIcon::Normal, QIcon::Off).toImage();
    const QImage on = icon.pixmap(size, QIcon::Normal, QIcon::On).toImage();
    auto fromFile = [&](const char* file) {
        // Loading the file through QIcon at the same size scales it the same way. The conversion
        // is needed because images of different formats never compare equal.
        return QIcon(QString::fromLatin1(file)).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(off.convertToFormat(QImage::Format_ARGB32),
              fromFile(":/icons/Resources/Icons/trash1_normal.png"));
    EXPECT_EQ(on.convertToFormat(QImage::Format_ARGB32),
              fromFile(":/icons/Resources/Icons/trash1_pressed.png"));
    // If the resources failed to load, all these images would be null and equal to each other, and
    // the two checks above would pass. This one would then fail.
    EXPECT_NE(off, on);

    window.show();
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageTeethSegmenter);
    QApplication::processEvents();
    const QImage unchecked = ui.tbTooth16->grab().toImage();
    // setChecked() is ignored on a button that is not checkable, so the two pictures can differ
    // only if the button accepts the state. grab() renders the widget anew, so no events need to
    // run in between.
    ui.tbTooth16->setChecked(true);
    const QImage checked = ui.tbTooth16->grab().toImage();
    EXPECT_NE(unchecked, checked);
}
