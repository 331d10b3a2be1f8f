// The retainer steps on a shown main window, scheme 10 (the upper-arch retainer), driven by emitting the
// scene's pick signals. Questions go through the command's answerer: `answers` in order (Ok when it runs
// out), each recorded in `asked` as "text | information". addRetainerDesign() puts the small retainer of
// retainer_design.h into the scene under the names the retainer build collects.
#pragma once

#include <QMenuBar>
#include <QPushButton>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/command.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "retainer_design.h"
#include "scene_test_support.h"

template <class C>
class RetainerStepTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(10);
        wizard->loadLocalPrefs(true);
    }
    void TearDown() override {
        endStep(command);
        AnsweredStepTest::TearDown();
    }
    void start(Command* (*create)(MainWindow*)) { startCommand(command, create(window.get())); }
    void pick(const meshkernel::point& p, const QString& on, int face = 0) {
        emit scene()->pointPickedOnObject(p, face, on);
    }
    bool navigationLocked() {
        return ui->frameNavigation->isHidden() && !ui->wizardframe->isEnabled() &&
               !window->findChild<QMenuBar*>()->isEnabled();
    }
    bool navigationReleased() {
        return ui->wizardframe->isEnabled() && window->findChild<QMenuBar*>()->isEnabled() &&
               !ui->frameNavigation->sizePolicy().retainSizeWhenHidden() && !ui->frameNavigation->isHidden();
    }
    bool picking() { return scene()->isPickPointMode() || scene()->isPickObjectMode(); }
    // The design's model (as the arch, the undercut and the refined model), its areas and their bands.
    void addRetainerDesign() {
        using namespace retainerdesign;
        const meshkernel::point lo(-8, -3, -2), hi(8, 3, 0);
        for (const char* name : {"upperArch", "upper_undercut", "upper_refined"})
            scene()->addObject3D(boxModel(lo, hi, kStep), name, false, false);
        for (const Area& a : kAreas) {
            scene()->addObject3D(flatArea(a.x0, a.x1, a.y0, a.y1, kStep), a.name, false, true);
            const QString band = QString::fromLatin1(a.name).replace("selection", "band");
            scene()->addObject3D(flatArea(a.x0, a.x1, a.y0, a.y1, kStep), band, false, false);
        }
    }

    // Clicks the preview button, waits for the build and gives the preview's mesh; null, with the
    // failure recorded, when a message box came up or no preview was shown.
    const meshkernel::Mesh* previewAfter(QPushButton* button) {
        button->click();
        if (!waitUntil([&] { return !command->isJobRunning(); }, 240000)) {
            ADD_FAILURE() << "the preview build did not end";
            return nullptr;
        }
        settle();
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        const Object3D* preview = scene()->getObject3D("frameWork_preview");
        EXPECT_TRUE(preview && preview->mesh) << "no preview";
        if (!preview || !preview->mesh) return nullptr;
        EXPECT_FALSE(preview->persistent) << "left out of the project";
        EXPECT_FLOAT_EQ(preview->getAlpha(), 0.6f);
        return preview->mesh;
    }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<C> command;
};
