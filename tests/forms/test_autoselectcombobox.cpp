// The typing combo box: validity while typing, the entry it settles on when the field is left or the
// pop-up closes, and a pick from the pop-up.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QHideEvent>
#include <QLineEdit>

#include "forms/autoselectcombobox.h"

namespace {

void type(AutoSelectComboBox& box, const QString& text) {
    box.lineEdit()->setText(text);
    emit box.lineEdit()->textEdited(text);
}

void leave(AutoSelectComboBox& box) {
    emit box.lineEdit()->editingFinished();
}

void hidePopup(AutoSelectComboBox& box) {
    QHideEvent event;
    QApplication::sendEvent(box.completer()->popup(), &event);
}

}  // namespace

TEST(AutoSelectComboBoxTest, TypingAndLeavingSettleOnAnEntry) {
    struct Case {
        const char* typed;
        bool validWhileTyping;
        int selected;  // after leaving; the box starts on entry 2
    };
    const Case cases[] = {
        {"   ", true, 2},    {"tube", true, 0},  {"zzz", false, 2}, {"tube a ", false, 0},
        {"Tube A", true, 1}, {"OTHER", true, 2}, {"long", true, 0},
    };
    for (const Case& c : cases) {
        AutoSelectComboBox box;
        box.addItems({"Tube AB long", "Tube A", "Other"});
        box.setCurrentIndex(2);
        type(box, c.typed);
        EXPECT_EQ(box.property("valid").toString(), c.validWhileTyping ? "true" : "false") << c.typed;
        leave(box);
        EXPECT_EQ(box.currentIndex(), c.selected) << c.typed;
        EXPECT_EQ(box.property("valid").toString(), "true") << c.typed;
        EXPECT_EQ(box.count(), 3) << "typed text never becomes an entry";
    }
}

TEST(AutoSelectComboBoxTest, FailedSelectionFallsBackToTheFirstEntryOrNothing) {
    AutoSelectComboBox box;
    type(box, "abc");
    leave(box);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.property("valid").toString(), "true");

    AutoSelectComboBox filled;
    filled.addItems({"one", "two"});
    type(filled, "zzz");
    leave(filled);
    EXPECT_EQ(filled.currentIndex(), 0);
}

TEST(AutoSelectComboBoxTest, ClosingThePopupSelectsLaterUnlessAnEntryWasPicked) {
    AutoSelectComboBox box;
    box.addItems({"Tube AB", "Tube A", "Other"});
    box.setCurrentIndex(2);
    box.lineEdit()->setText("tube");
    hidePopup(box);
    EXPECT_EQ(box.currentIndex(), 2) << "queued, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(box.currentIndex(), 0);

    // "Tube AB" also contains "Tube A": a second auto-selection would move away from the pick.
    emit box.completer()->activated(QString("Tube A"));
    EXPECT_EQ(box.currentIndex(), 1);
    hidePopup(box);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.currentIndex(), 1);

    // The flag lasts for one closing only.
    box.lineEdit()->setText("other");
    hidePopup(box);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.currentIndex(), 2);
}

// The selection a closing pop-up queues belongs to its box. A second box is made where the first one
// lay, so that a call that outlived the first would land on a live box and show there (instead of
// touching freed memory): it must not reach it.
TEST(AutoSelectComboBoxTest, QueuedSelectionDiesWithTheBox) {
    alignas(AutoSelectComboBox) unsigned char place[sizeof(AutoSelectComboBox)];
    auto* first = new (place) AutoSelectComboBox;
    first->addItems({"a", "b"});
    first->lineEdit()->setText("b");
    hidePopup(*first);
    first->~AutoSelectComboBox();

    auto* second = new (place) AutoSelectComboBox;
    second->addItems({"one", "two", "three"});
    second->setCurrentIndex(2);
    second->lineEdit()->setText("o");
    QCoreApplication::processEvents();
    EXPECT_EQ(second->currentIndex(), 2) << "the first box's selection ran on the second";
    EXPECT_EQ(second->lineEdit()->text(), "o");

    // The second box's own queued selection still runs: "o" is first found in "one".
    hidePopup(*second);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->currentIndex(), 0);
    second->~AutoSelectComboBox();
}
