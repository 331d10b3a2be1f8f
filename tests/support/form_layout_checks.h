// Checks of a form's box layouts against a table: what each layout manages, its spacing, the margins a
// form sets, its items in order and their stretch factors.
#pragma once

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QMargins>
#include <QWidget>
#include <vector>

struct BoxLayoutRow {
    QBoxLayout* layout;
    const char* name;
    QWidget* manages;  // null for a nested layout
    int spacing;
    QMargins margins;  // -1 where the side keeps the layout's default
    std::vector<QObject*> items;  // the widget or layout each item holds; null stands for a spacer
    std::vector<int> stretch;     // empty: all 0
};

inline void expectBoxLayout(const BoxLayoutRow& row) {
    SCOPED_TRACE(row.name);
    QBoxLayout* layout = row.layout;
    EXPECT_EQ(layout->objectName(), row.name);
    if (row.manages) {
        EXPECT_EQ(row.manages->layout(), layout);
    }
    EXPECT_EQ(layout->spacing(), row.spacing);
    const QMargins m = layout->contentsMargins();
    const int expected[] = {row.margins.left(), row.margins.top(), row.margins.right(), row.margins.bottom()};
    const int actual[] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int side = 0; side < 4; ++side) {
        if (expected[side] >= 0) {
            EXPECT_EQ(actual[side], expected[side]) << "side " << side;
        }
    }
    ASSERT_EQ(layout->count(), static_cast<int>(row.items.size()));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!row.items[i])
            EXPECT_NE(item->spacerItem(), nullptr) << "item " << i;
        else
            EXPECT_TRUE(item->widget() == row.items[i] || item->layout() == row.items[i]) << "item " << i;
        EXPECT_EQ(layout->stretch(i), row.stretch.empty() ? 0 : row.stretch[i]) << "item " << i;
    }
}
