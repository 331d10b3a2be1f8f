// Table checks of a form page's widgets: name, class, parent, size limits and style sheet; grid cells;
// spacers; creation order; texts after a marked translation; buttons' check flags. And the two ways the
// page tests build the main window form: on a plain window, and with every translated text marked.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QSize>
#include <QSpacerItem>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "bracket_translator.h"
#include "forms/mainwindowform.h"

class FormPageTest : public testing::Test {
protected:
    void SetUp() override {
        initMainWindowFormResources();
        ui.setupUi(&window);
    }
    QMainWindow window;
    Ui_MainWindow ui;
};

// The form built while a marking translator of its context is installed.
struct MarkedForm {
    MarkedForm() {
        initMainWindowFormResources();
        withMarkedTexts("MainWindow", [&] { ui.setupUi(&window); });
    }
    QMainWindow window;
    Ui_MainWindow ui;
};

// Lays `page` out as if its stack gave it `height` pixels at the command column's width, at once; the
// column itself keeps its pages at their preferred height.
inline void layOutPage(QWidget* page, int height) { page->layout()->setGeometry(QRect(0, 0, 300, height)); }

// The vertical spacer at `index` of `layout`: its size hint, Minimum across and Expanding down.
inline void expectVerticalSpacer(QBoxLayout* layout, int index, QSize hint) {
    SCOPED_TRACE(layout->objectName().toStdString());
    ASSERT_LT(index, layout->count());
    QSpacerItem* item = layout->itemAt(index)->spacerItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sizeHint(), hint);
    EXPECT_EQ(item->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(item->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

struct PageWidgetRow {
    QWidget* widget;
    const char* name;
    const char* kind;
    QWidget* parent;  // a stack's page counts its stack as parent
    QSize minimum = {0, 0};  // a negative height is not checked (a style sheet rule may replace it)
    QSize maximum = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const char* styleSheet = "";
};

inline void expectPageWidgets(QWidget* window, const std::vector<PageWidgetRow>& rows) {
    for (const PageWidgetRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->objectName(), row.name);
        EXPECT_TRUE(row.widget->inherits(row.kind)) << row.widget->metaObject()->className();
        EXPECT_EQ(window->findChildren<QWidget*>(row.name).size(), 1);
        // A stack keeps its pages in an inner container.
        QWidget* parent = row.widget->parentWidget();
        if (parent && parent != row.parent) parent = parent->parentWidget();
        EXPECT_EQ(parent, row.parent);
        EXPECT_EQ(row.widget->minimumWidth(), row.minimum.width());
        if (row.minimum.height() >= 0) {
            EXPECT_EQ(row.widget->minimumHeight(), row.minimum.height());
        }
        EXPECT_EQ(row.widget->maximumSize(), row.maximum);
        EXPECT_EQ(row.widget->styleSheet(), QString::fromUtf8(row.styleSheet));
    }
}

struct GridCell {
    QObject* item;  // a widget or a nested layout
    int row, column, rowSpan, columnSpan;
};

inline void expectGridCells(QGridLayout* grid, const std::vector<GridCell>& cells) {
    ASSERT_EQ(grid->count(), static_cast<int>(cells.size())) << grid->objectName().toStdString();
    for (const GridCell& cell : cells) {
        SCOPED_TRACE(cell.item->objectName().toStdString());
        int index = -1;
        for (int i = 0; i < grid->count(); ++i)
            if (grid->itemAt(i)->widget() == cell.item || grid->itemAt(i)->layout() == cell.item) index = i;
        ASSERT_GE(index, 0);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(rowSpan, cell.rowSpan);
        EXPECT_EQ(columnSpan, cell.columnSpan);
        EXPECT_EQ(grid->itemAt(index)->alignment(), Qt::Alignment());
    }
}

// The object names of the widgets `parent` holds directly, in creation order, limited to `names`.
inline QStringList createdAmong(QWidget* parent, const QStringList& names) {
    QStringList created;
    for (QObject* child : parent->children())
        if (child->isWidgetType() && names.contains(child->objectName())) created << child->objectName();
    return created;
}

// The keyboard focus chain from `start`, limited to `names`, each name once.
inline QStringList focusAmong(QWidget* start, const QStringList& names) {
    QStringList focus;
    for (QWidget* at = start->nextInFocusChain(); at != start; at = at->nextInFocusChain())
        if (names.contains(at->objectName()) && !focus.contains(at->objectName())) focus << at->objectName();
    return focus;
}

struct TextRow {
    QWidget* widget;
    const char* text;  // caption, or title of a group box
    const char* toolTip = "";
};

inline QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return {};
}

inline void expectTexts(const std::vector<TextRow>& rows) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        EXPECT_EQ(captionOf(row.widget), QString::fromUtf8(row.text));
        EXPECT_EQ(row.widget->toolTip(), QString::fromUtf8(row.toolTip));
    }
}

struct ButtonFlags {
    QAbstractButton* button;
    bool checkable, checked, autoExclusive;
};

inline void expectButtonFlags(const std::vector<ButtonFlags>& rows) {
    for (const ButtonFlags& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        EXPECT_EQ(row.button->isCheckable(), row.checkable);
        EXPECT_EQ(row.button->isChecked(), row.checked);
        EXPECT_EQ(row.button->autoExclusive(), row.autoExclusive);
        EXPECT_TRUE(row.button->isEnabled());
        EXPECT_TRUE(row.button->icon().isNull());
    }
}
