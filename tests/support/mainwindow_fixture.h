// The fixture of the main window tests: a fresh settings store, a shown window and a temporary folder for
// document files.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "3DView/customopenglscene.h"
#include "app/mainwindow.h"
#include "mainwindow_test_support.h"
#include "settings/preferences.h"

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Closing the last window must not end the nested loops of later message boxes.
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setOrganizationDomain("Tavro");
        QCoreApplication::setApplicationName("3DTavroViewer");
        QSettings(QCoreApplication::organizationDomain(), QCoreApplication::applicationName()).clear();
        preferences = std::make_unique<Preferences>();
        window = makeWindow();
    }
    void TearDown() override {
        window.reset();
        preferences.reset();
    }

    std::unique_ptr<MainWindow> makeWindow() {
        auto made = std::make_unique<MainWindow>(preferences.get());
        made->resize(1000, 700);
        made->show();
        waitUntil([&] { return made->isVisible(); });
        settle();
        return made;
    }

    QString file(const QString& name) { return dir.filePath(name); }

    CustomOpenGLScene* scene() { return window->getScene(); }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<MainWindow> window;
    BoxAnswerer boxes;
};
