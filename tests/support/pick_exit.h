// The two ways out of a pick that holds the main window, taken as the user takes them: Escape pressed with
// the focus anywhere in the window, or a click on the Cancel shown in the place of the hidden navigation.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <QtTest/QTest>

#include "mainwindow_test_support.h"

enum class PickExit { Escape, Cancel };

inline const char* pickExitName(PickExit way) {
    return way == PickExit::Escape ? "Escape" : "Cancel";
}

inline QPushButton* pickCancelButton(QWidget* window) {
    return window->findChild<QPushButton*>("pbCancelPick");
}

inline bool pickCancelShown(QWidget* window) {
    QPushButton* cancel = pickCancelButton(window);
    return cancel && cancel->isVisible();
}

// Window shortcuts answer only in the active window.
inline bool activateWindow(QWidget* window) {
    window->activateWindow();
    return waitUntil([window] { return window->isActiveWindow(); });
}

// A focus on a widget of the page makes no difference: `focus` takes it first when given.
inline void takePickExit(QWidget* window, PickExit way, QWidget* focus = nullptr) {
    if (way == PickExit::Escape) {
        if (focus) focus->setFocus();
        QTest::keyClick(window, Qt::Key_Escape);
    } else if (QPushButton* cancel = pickCancelButton(window)) {
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    settle();
}
