// The transfer bite command on a shown main window: the command, made for the window, goes before it.
#pragma once

#include <QElapsedTimer>
#include <memory>

#include "Commands/bonding/cmdtransferbite.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"

class TransferBiteCommandTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
        command = std::make_unique<CmdTransferBite>(nullptr, nullptr, false, 0, 0, window.get());
    }
    void TearDown() override {
        command.reset();
        if (window) window->resetDocument();
        MainWindowTest::TearDown();
    }
    // Runs the event loop until the build has ended; the limit only keeps a hang from blocking the suite.
    bool finished() {
        QElapsedTimer clock;
        clock.start();
        while (command->isBuilding() && clock.elapsed() < 240000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return !command->isBuilding();
    }
    Object3D* add(meshkernel::Mesh* m, const QString& name) {
        return scene()->addObject3D(m, name, false, false);
    }

    Ui_MainWindow* ui = nullptr;
    std::unique_ptr<CmdTransferBite> command;
};
