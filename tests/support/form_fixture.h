// The fixture of the main window form's page tests: the form built on a plain window (no main window
// behind it), and its objects found by name.
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "forms/mainwindowform.h"

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        initMainWindowFormResources();
        ui.setupUi(&window);
    }
    template <class T = QWidget>
    T* w(const QString& name) {
        return window.findChild<T*>(name);
    }
    // The widgets of names in the order the keyboard focus reaches them from start.
    static QStringList focusOrder(QWidget* start, const QStringList& names) {
        QStringList seen;
        for (QWidget* at = start->nextInFocusChain(); at != start; at = at->nextInFocusChain())
            if (names.contains(at->objectName()) && !seen.contains(at->objectName())) seen << at->objectName();
        return seen;
    }
    QMainWindow window;
    Ui_MainWindow ui;
};
