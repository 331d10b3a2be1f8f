// The support bars command on a shown main window (scheme 0 unless a test sets another), driven by emitting
// the scene's pick signals. Two small bands "band_0" at x = -20 and "band_1" at x = +20; an expander body
// when a test asks for one: a flat square grid of 0.25 cells over x, z in [-5, 5] at y = 0, whose
// surface distance is exact for points above it. Questions go through the command's answerer: `answers`
// in order (Ok when it runs out), each recorded in `asked` as "text | information".
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "manual_selection_fixture.h"
#include "scene_test_support.h"

class SupportsTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(0);
        wizard->loadLocalPrefs(true);
        scene()->addObject3D(octahedron({-20, 0, 0}, 1), "band_0", false, false);
        scene()->addObject3D(octahedron({20, 0, 0}, 1), "band_1", false, false);
    }
    void TearDown() override {
        endStep(command);
        AnsweredStepTest::TearDown();
    }
    void start() { startCommand(command, createSupports(window.get())); }
    void addExpander(const QString& name = "expander_K2710_08D") {
        scene()->addObject3D(gridPad(-5.0f, -5.0f, 40, 40, 0.25f), name, false, false);
    }
    void pick(const meshkernel::point& p, const QString& on) { emit scene()->pointPickedOnObject(p, 0, on); }
    // Support `support` picked from band 0 to band 1 at height y.
    void pickSupport(int support, float y = 0.0f) {
        (support == 0 ? ui->pbSupport0 : ui->pbSupport1)->click();
        pick({-20, y, 0}, "band_0");
        pick({20, y, 0}, "band_1");
    }
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    bool navigationLocked() {
        return ui->frameNavigation->isHidden() && !ui->wizardframe->isEnabled() && window->isCommandRunning();
    }
    bool navigationReleased() {
        return ui->wizardframe->isEnabled() && !window->isCommandRunning() &&
               !ui->frameNavigation->sizePolicy().retainSizeWhenHidden() && !ui->frameNavigation->isHidden();
    }
    std::vector<meshkernel::point> definition(int support) {
        Object3D* d = scene()->getObject3D(QStringLiteral("bar_def_%1").arg(support));
        return d && d->mesh ? d->mesh->vertices : std::vector<meshkernel::point>{};
    }
    // A built framework as the framework step leaves it.
    void addFramework() {
        scene()->addObject3D(octahedron({0, 5, 0}, 2), "frameWork", false, false);
        scene()->addObject3D(octahedron({0, 6, 0}, 1), "supports", false, false);
    }
    bool has(const char* name) { return scene()->getObject3D(name) != nullptr; }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<CmdSupports> command;
};
