// The main window form's bracket editor panel (page 1 of the bracket panel stack): its widgets and their
// cells, its layouts, creation and focus order, the two step fields and the texts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Checks the finished form as built rather than any editing behaviour: each test compares live
// widgets with a table of expected values. The class adds nothing to its base and only gives the
// tests a suite name, so ui, window and the lookup w() all come from FormPageTest. Placement,
// layouts, creation order, step fields and captions are tested apart, yet they name the same
// widgets, so adding, moving or renaming one usually means editing several tables. The tests that
// change values or texts read everything they need from the form within their own body and do not
// depend on one another.
class BracketEditorPanel : public FormPageTest {};

TEST_F(BracketEditorPanel, WidgetsStandInTheirCellsWithTheirProperties) {
    EXPECT_EQ(ui.frBrackets->widget(1), ui.frBracketEditor);
    // Style sheets are compared as whole strings, so even a change of spacing inside one of these
    // fails the rows that use it.
    const char* const step = "QPushButton{min-height: 1.8em;}";
    const char* const big = "QPushButton{min-height: 2em;}";
    // One row per widget. For a grid, pbDistal's 1, 4, 3 means row 1, starting at column 4 and
    // covering columns 4 to 6. For a box layout, line_45's -1, 3 means item 3 of
    // verticalLayout_115, where nested layouts and spacers count as items too.
    const struct {
        const char* name;
        const char* cls;
        QLayout* layout;
        int row, column, span;  // row -1: a box layout, column is the item index
        const char* styleSheet;
    } rows[] = {
        {"label_3", "QLabel", ui.verticalLayout_115, -1, 0, 1, ""},
        {"pbIncisal", "QPushButton", ui.gridLayout_32, 0, 2, 3, step},
        {"pbDistal", "QPushButton", ui.gridLayout_32, 1, 4, 3, step},
        {"label_48", "QLabel", ui.gridLayout_32, 1, 3, 1, ""},
        {"pbMarginal", "QPushButton", ui.gridLayout_32, 2, 2, 3, step},
        {"pbMesial", "QPushButton", ui.gridLayout_32, 1, 0, 3, step},
        {"label_13", "QLabel", ui.gridLayout_32, 0, 5, 1, ""},
        {"label_18", "QLabel", ui.horizontalLayout_89, -1, 0, 1, ""},
        {"dsbLinearStep", "QDoubleSpinBox", ui.horizontalLayout_89, -1, 1, 1, ""},
        {"line_45", "QFrame", ui.verticalLayout_115, -1, 3, 1, ""},
        {"pbTipMinus", "QPushButton", ui.gridLayout_31, 0, 0, 1, step},
        {"pbTipPlus", "QPushButton", ui.gridLayout_31, 0, 1, 1, step},
        {"pbTorquePlus", "QPushButton", ui.gridLayout_31, 1, 1, 1, step},
        {"pbTorqueMinus", "QPushButton", ui.gridLayout_31, 1, 0, 1, step},
        {"pbRotationMinus", "QPushButton", ui.gridLayout_31, 2, 0, 1, step},
        {"pbRotationPlus", "QPushButton", ui.gridLayout_31, 2, 1, 1, step},
        {"label_47", "QLabel", ui.horizontalLayout_90, -1, 0, 1, ""},
        {"dsbAngularStep", "QDoubleSpinBox", ui.horizontalLayout_90, -1, 1, 1, ""},
        {"line_46", "QFrame", ui.verticalLayout_115, -1, 6, 1, ""},
        {"pbUndoPosition", "QPushButton", ui.horizontalLayout_76, -1, 0, 1, big},
        {"pbResetPosition", "QPushButton", ui.horizontalLayout_76, -1, 1, 1, big},
        {"line_47", "QFrame", ui.verticalLayout_115, -1, 8, 1, ""},
        {"cbAdaptToSuface", "QCheckBox", ui.verticalLayout_115, -1, 9, 1, ""},
        {"cbBracketPosition", "QCheckBox", ui.verticalLayout_115, -1, 10, 1, ""},
        {"line_48", "QFrame", ui.verticalLayout_115, -1, 11, 1, ""},
        {"pbAdjustBracketsHeigh", "QPushButton", ui.verticalLayout_115, -1, 12, 1, big},
        {"pbCloseEditor", "QPushButton", ui.verticalLayout_115, -1, 13, 1, big},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* widget = w(r.name);
        // A missing widget ends the whole test here, since the lines below dereference the
        // pointer; the remaining rows are then not checked.
        ASSERT_NE(widget, nullptr);
        // className() gives the exact class, so a subclass of QPushButton put in the form would
        // fail although every cast below would still work.
        EXPECT_STREQ(widget->metaObject()->className(), r.cls);
        // Holds for widgets in nested layouts as well: a layout is no widget, so what it arranges
        // becomes a child of the widget that carries the outermost layout.
        EXPECT_EQ(widget->parentWidget(), ui.frBracketEditor);
        EXPECT_EQ(widget->styleSheet(), r.styleSheet);
        if (r.row >= 0) {
            // The cast is unchecked, so a row may have a row number of 0 or more only if its
            // layout really is a grid; box layouts have to keep -1.
            auto* grid = static_cast<QGridLayout*>(r.layout);
            // For a widget that is not in this grid indexOf() gives -1 and getItemPosition()
            // leaves its outputs alone. The starting values of -1 and 0 match no table row, so
            // such a widget fails the comparisons instead of passing by chance.
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(row, r.row);
            EXPECT_EQ(column, r.column);
            EXPECT_EQ(rowSpan, 1);
            EXPECT_EQ(columnSpan, r.span);
        } else {
            // A widget absent from the box layout gives -1, which no row expects.
            EXPECT_EQ(r.layout->indexOf(widget), r.column);
        }
        if (auto* b = qobject_cast<QPushButton*>(widget)) {
            EXPECT_FALSE(b->isCheckable());
            EXPECT_FALSE(b->isFlat());
        }
        // QLabel derives from QFrame, so the cast alone would also pick up the labels; the class
        // name keeps the check to the separator lines. QByteArray makes the comparison one of
        // characters, not of pointers.
        if (auto* line = qobject_cast<QFrame*>(widget); line && QByteArray(r.cls) == "QFrame") {
            EXPECT_EQ(line->frameShape(), QFrame::HLine);
            EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
        }
    }
    EXPECT_EQ(ui.gridLayout_32->rowCount(), 3);
    // Seven columns follow from the spans: pbDistal starts at column 4 and is three wide, so it
    // ends in column 6.
    EXPECT_EQ(ui.gridLayout_32->columnCount(), 7);
    EXPECT_FALSE(ui.cbAdaptToSuface->isChecked());
    EXPECT_FALSE(ui.cbBracketPosition->isChecked());
    // With auto-exclusion, check boxes sharing a parent would uncheck each other; this option has
    // to toggle independently of cbBracketPosition below it.
    EXPECT_FALSE(ui.cbAdaptToSuface->autoExclusive());
}

TEST_F(BracketEditorPanel, LayoutsAndSpacers) {
    QWidget* panel = ui.frBracketEditor;
    // The item list has to agree with the item indexes in the placement test, for example line_46
    // at 6 and pbCloseEditor at 13. The two nullptr entries are the spacers, examined further
    // down. The last list holds one stretch factor per item, and only item 15 has one above zero.
    expectBoxLayout(
        {ui.verticalLayout_115,
         "verticalLayout_115",
         panel,
         6,
         QMargins(0, 0, 0, 0),
         {w("label_3"), ui.gridLayout_32, ui.horizontalLayout_89, w("line_45"), ui.gridLayout_31,
          ui.horizontalLayout_90, w("line_46"), ui.horizontalLayout_76, w("line_47"), ui.cbAdaptToSuface,
          ui.cbBracketPosition, w("line_48"), ui.pbAdjustBracketsHeigh, ui.pbCloseEditor, nullptr, nullptr},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});
    // The nested rows give nullptr where the outer layout gives the panel. A margin of -1 is Qt's
    // mark for a side left at its default, so here only the top margin is set explicitly.
    expectBoxLayout({ui.horizontalLayout_89,
                     "horizontalLayout_89",
                     nullptr,
                     6,
                     QMargins(-1, 0, -1, -1),
                     {w("label_18"), ui.dsbLinearStep},
                     {}});
    expectBoxLayout({ui.horizontalLayout_90,
                     "horizontalLayout_90",
                     nullptr,
                     6,
                     QMargins(-1, 0, -1, -1),
                     {w("label_47"), ui.dsbAngularStep},
                     {}});
    expectBoxLayout({ui.horizontalLayout_76,
                     "horizontalLayout_76",
                     nullptr,
                     6,
                     QMargins(5, 0, 5, -1),
                     {ui.pbUndoPosition, ui.pbResetPosition},
                     {}});
    // QGridLayout::spacing() returns a value only when horizontal and vertical spacing are equal
    // and -1 otherwise, so one comparison covers both directions.
    EXPECT_EQ(ui.gridLayout_32->spacing(), 6);
    EXPECT_EQ(ui.gridLayout_31->spacing(), 6);
    // Items 14 and 15 close the column after pbCloseEditor. The first asks for 40 pixels of
    // height, the second for none, but the second is the one with the stretch factor.
    const struct {
        int item;
        QSize hint;
    } spacers[] = {{14, QSize(20, 40)}, {15, QSize(0, 0)}};
    for (const auto& s : spacers) {
        QSpacerItem* spacer = ui.verticalLayout_115->itemAt(s.item)->spacerItem();
        // spacerItem() gives null for an item that is a widget or a layout, so a widget inserted
        // ahead of the spacers stops the test here.
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->sizeHint(), s.hint);
        EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }
}

TEST_F(BracketEditorPanel, CreationAndFocusOrder) {
    // This is the order of construction, not of position: pbTorquePlus comes before pbTorqueMinus
    // although it stands to its right, in column 1 against column 0.
    const QStringList order = {"label_3",         "pbIncisal",
                               "pbDistal",        "label_48",
                               "pbMarginal",      "pbMesial",
                               "label_13",        "label_18",
                               "dsbLinearStep",   "line_45",
                               "pbTipMinus",      "pbTipPlus",
                               "pbTorquePlus",    "pbTorqueMinus",
                               "pbRotationMinus", "pbRotationPlus",
                               "label_47",        "dsbAngularStep",
                               "line_46",         "pbUndoPosition",
                               "pbResetPosition", "line_47",
                               "cbAdaptToSuface", "cbBracketPosition",
                               "line_48",         "pbAdjustBracketsHeigh",
                               "pbCloseEditor"};
    QStringList created;
    // children() lists objects in the order they were added, and it includes the panel's layout,
    // which is no widget and has to be skipped. Raising or lowering a widget also reorders this
    // list, so the form must be read as built.
    for (QObject* child : ui.frBracketEditor->children())
        if (child->isWidgetType()) created << child->objectName();
    // The lists are compared whole, so a new widget in the panel fails here until its name is
    // added at the right place.
    EXPECT_EQ(created, order);
    // The form sets no tab order, so the keyboard follows the creation order.
    EXPECT_EQ(focusOrder(ui.frBracketEditor, order), order);
}

TEST_F(BracketEditorPanel, StepFieldsKeepTheirRanges) {
    const struct {
        QDoubleSpinBox* box;
        double min, max, step, start;
        const char* suffix;
    } rows[] = {
        {ui.dsbLinearStep, 0.1, 1.0, 0.1, 0.1, "mm"},
        {ui.dsbAngularStep, 0.1, 5.0, 0.1, 0.5, "°"},
    };
    // The starting state is read before setValue() is called, because the last lines of the loop
    // overwrite it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        EXPECT_DOUBLE_EQ(r.box->minimum(), r.min);
        EXPECT_DOUBLE_EQ(r.box->maximum(), r.max);
        EXPECT_DOUBLE_EQ(r.box->singleStep(), r.step);
        EXPECT_DOUBLE_EQ(r.box->value(), r.start);
        // The spin box rounds to this many decimals, so 0.1 and 0.5 are kept exactly as shown and
        // steps as fine as 0.01 can be typed.
        EXPECT_EQ(r.box->decimals(), 2);
        EXPECT_EQ(r.box->suffix(), QString::fromUtf8(r.suffix));
        // QDoubleSpinBox clamps instead of refusing: the linear field given 4.0 goes to 1.0, the
        // angular one given 8.0 goes to 5.0.
        r.box->setValue(r.max + 3);
        EXPECT_DOUBLE_EQ(r.box->value(), r.max);
        // Zero lies below both minimums and becomes 0.1, so neither field can hold a step that
        // would move nothing.
        r.box->setValue(0);
        EXPECT_DOUBLE_EQ(r.box->value(), r.min);
    }
}

TEST_F(BracketEditorPanel, TextsGoThroughTheTranslation) {
    BracketTranslator translator("MainWindow");
    // The translator has to be installed before retranslateUi(), which looks the texts up at that
    // moment. The widgets keep the resulting strings, so it can be removed before the checks and
    // does not affect texts looked up later.
    QCoreApplication::installTranslator(&translator);
    ui.retranslateUi(&window);
    QCoreApplication::removeTranslator(&translator);
    // The square brackets mark a string that went through the lookup; a caption set directly would
    // appear without them. The spin boxes are left out because they have a suffix and no caption.
    const struct {
        const char* name;
        const char* text;
        const char* toolTip;
    } rows[] = {
        {"label_3", "[Bracket's movements]", ""},
        {"pbIncisal", "[Incisal]", ""},
        {"pbDistal", "[Distal]", ""},
        {"label_48", "", ""},
        {"pbMarginal", "[Marginal]", ""},
        {"pbMesial", "[Mesial]", ""},
        {"label_13", "", ""},
        {"label_18", "[Linear step]", ""},
        {"pbTipMinus", "[Tip -]", ""},
        {"pbTipPlus", "[Tip +]", ""},
        {"pbTorquePlus", "[Torque +]", ""},
        {"pbTorqueMinus", "[Torque -]", ""},
        {"pbRotationMinus", "[Rot -]", ""},
        {"pbRotationPlus", "[Rot +]", ""},
        {"label_47", "[Angular step]", ""},
        {"pbUndoPosition", "[Undo\nmovements]", "[Undo movements applied]"},
        {"pbResetPosition", "[Reset\nposition]", "[Reset position to default]"},
        {"cbAdaptToSuface", "[Orient bracket with\nthe tooth surface]", ""},
        {"cbBracketPosition", "[Show bracket position]", ""},
        {"pbAdjustBracketsHeigh", "[Adjusts brackets height]", ""},
        {"pbCloseEditor", "[Close editor]", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* widget = w(r.name);
        ASSERT_NE(widget, nullptr);
        // QLabel and QAbstractButton have no common text() method, so the class picks the cast.
        // Anything that is not a label is taken for a button, which limits the table to these two
        // kinds.
        const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                           : qobject_cast<QAbstractButton*>(widget)->text();
        EXPECT_EQ(text, QString::fromUtf8(r.text));
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(r.toolTip));
    }
    EXPECT_EQ(ui.dsbLinearStep->suffix(), "[mm]");
    EXPECT_EQ(ui.dsbAngularStep->suffix(), QString::fromUtf8("[°]"));
}

}  // namespace
