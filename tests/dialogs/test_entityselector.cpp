// The entity selector: its list, its title and the rows it reports.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <vector>

#include "dialogs/entityselector.h"

// Moves the current row of the selector's list and records each selectionChanged signal, so the
// final vector shows the values, their order and any repeats at once.
TEST(EntitySelectorTest, ReportsEachChangeOfRowOnce) {
    EntitySelector selector(nullptr, "Teeth");
    EXPECT_EQ(selector.groupBox()->title(), "Teeth");
    EXPECT_EQ(selector.listWidget()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(selector.listWidget()->selectionMode(), QAbstractItemView::SingleSelection);
    selector.listWidget()->addItems({"11", "12", "13"});

    std::vector<int> rows;
    QObject::connect(&selector, &EntitySelector::selectionChanged, [&](int row) { rows.push_back(row); });
    selector.listWidget()->setCurrentRow(1);
    // The row is already current, so this must add nothing.
    selector.listWidget()->setCurrentRow(1);
    selector.listWidget()->setCurrentRow(2);
    // An emptied list has no current row, which is reported as -1, once and not for each removed
    // item.
    selector.listWidget()->clear();
    EXPECT_EQ(rows, (std::vector<int>{1, 2, -1}));
}

TEST(EntitySelectorTest, DefaultTitleIsGroup) {
    EntitySelector selector;
    EXPECT_EQ(selector.groupBox()->title(), "Group");
}
