// The fixtures of the main window form's page tests: the form set up on a plain window (no main window
// behind it) with its objects found by name and its pages shown as their tools show them, and the form
// set up with every translated text marked.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QStackedWidget>
#include <QString>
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
    template <class T = QWidget>
    T* w(const QString& name) {
        return window.findChild<T*>(name);
    }
    // Shows the page in the window as its tool does; a valid size is given to the window first.
    void showPage(QWidget* page, QSize size = {}) {
        if (size.isValid()) window.resize(size);
        window.show();
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        QApplication::processEvents();
    }
    // Runs the form's translation step again with a translator that marks every text it translates.
    void retranslateMarked() {
        BracketTranslator translator("MainWindow");
        QCoreApplication::installTranslator(&translator);
        ui.retranslateUi(&window);
        QCoreApplication::removeTranslator(&translator);
    }
    // Shows the page in the window with the command column at the given height.
    void showInColumn(QWidget* page, int height) {
        window.resize(1200, height + 500);
        ui.stackedWidgetCommandUI->setFixedHeight(height);
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        window.show();
        QApplication::processEvents();
    }
    // Grows the column from `low` to `high`: every item of the page's column keeps its place but the
    // last (the bottom spacer), which takes the whole difference.
    void expectOnlyTheBottomSpacerGrows(QWidget* page, QBoxLayout* column, int low, int high) {
        SCOPED_TRACE(page->objectName().toStdString());
        auto geometries = [&](int height) {
            showInColumn(page, height);
            std::vector<QRect> rects;
            for (int i = 0; i < column->count(); ++i)
                rects.push_back(column->itemAt(i)->geometry());
            return rects;
        };
        const std::vector<QRect> before = geometries(low);
        const std::vector<QRect> after = geometries(high);
        ASSERT_EQ(before.size(), after.size());
        ASSERT_NE(column->itemAt(column->count() - 1)->spacerItem(), nullptr);
        const size_t last = before.size() - 1;
        for (size_t i = 0; i < last; ++i)
            EXPECT_EQ(before[i], after[i]) << "item " << i;
        EXPECT_EQ(after[last].height(), before[last].height() + high - low);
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
