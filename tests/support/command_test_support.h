// What the command tests share: a real main window (never shown, so its scene has no context and elements
// get no GPU data) with its scene, workflow and form, a command that records how it was started, and the
// debug lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

#include "3DView/glwidget.h"
#include "Commands/command.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "debug_capture.h"
#include "forms/mainwindowform.h"
#include "scene_test_support.h"
#include "settings/preferences.h"

// A command that counts its starts and lets the tests read its state.
class ProbeCommand : public Command {
public:
    using Command::auxIndex;
    using Command::button;
    using Command::codeA;
    using Command::codeB;
    using Command::Command;
    using Command::helpOnScene;
    using Command::postProcessingRequired;
    using Command::pre_runCommand;
    using Command::pre_runCompleted;
    using Command::scene;
    using Command::started;
    using Command::treeViewFrame;
    using Command::ui;
    using Command::wizard;

    int runs = 0;
    QList<bool> starts;

protected:
    void runCommand() override { ++runs; }
    void startCommand(bool mode) override { starts << mode; }
};

// The window is built before any member command of a derived fixture.
struct CommandWindow {
    Preferences preferences;
    MainWindow window{&preferences};
    CustomOpenGLScene& scene = *window.getScene();
    Wizard& wizard = *window.getWizard();
    Ui_MainWindow& ui = *window.getUi();
    QStackedWidget& pages = *ui.stackedWidgetCommandUI;
};

class CommandTest : public testing::Test, protected CommandWindow {
protected:
    Object3D* add(const QString& name, meshkernel::Mesh* mesh = nullptr) {
        return scene.addObject3D(mesh ? mesh : octahedron({0, 0, 0}, 1), name, false, false);
    }
    QStringList objectNames() {
        QStringList names;
        for (Object3D* o : scene.getObjects3D(false))
            names << o->name;
        return names;
    }
};
