// The distalizer's transfer-bite step on the real main window, over the distalizer that the design step
// builds on the synthetic upper arch on its first entry, with "upper_undercut" a copy of the arch.
#pragma once

#include "Commands/distalizer/cmddistalizertransferbite.h"
#include "distalizer_command_fixture.h"

class DDTransferBiteTest : public DistalizerCommandTest {
protected:
    using Mesh = meshkernel::Mesh;
    using point = meshkernel::point;

    void SetUp() override {
        DistalizerCommandTest::SetUp();
        loadArch();
        DistalizerCommandTest::start();  // designs both sides on entry
        ASSERT_TRUE(command->isCompleted());
        endStepKeepingScene();
        scene()->addObject3D(new Mesh(*object("upperArch")->mesh), "upper_undercut", false, true);
    }
    void TearDown() override {
        if (bite) bite->leaveCommand();
        bite.reset();
        DistalizerCommandTest::TearDown();
    }
    void endStepKeepingScene() {
        command->leaveCommand();
        command.reset();
    }
    void startBite() {
        startCommand(bite, createDistalizerTransferBite(window.get()));
        ASSERT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDDTransferBite);
    }
    bool finished() {
        return waitUntil([&] { return !bite->isBuilding(); }, 240000);
    }
    void addPlaceholder(const QString& name) {
        auto* m = new Mesh;
        m->vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)};
        m->faces = {{0, 1, 2}};
        scene()->removeObject3DNamed(name, false);
        scene()->addObject3D(m, name, false, false);
    }
    bool previewOn() { return ui()->pbPreviewDDTransferBite->isEnabled(); }
    bool exportsOn() { return ui()->pbExportDD->isEnabled() && ui()->pbExportDDWebGL->isEnabled(); }

    std::unique_ptr<CmdDDTransferBite> bite;
    FileDialogAnswerer dialogs;
};
