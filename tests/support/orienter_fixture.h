// The orientation command on a shown main window, driven by emitting the scene's pick signal from a chosen
// viewing direction, with the synthetic arches turned by a known motion (turned_arch.h; synthetic, not
// clinical). The command, made for the window, goes before it.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <algorithm>
#include <cmath>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/wizard.h"
#include "MeshKernel/base/messages.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "turned_arch.h"

// The refinement launcher is the command's own; the tests start each job kind through it.
class OrienterProbe : public CmdOrthoModelsOrienter {
public:
    using CmdOrthoModelsOrienter::CmdOrthoModelsOrienter;
    using CmdOrthoModelsOrienter::launchRefinement;
    using CmdOrthoModelsOrienter::RefineJob;
};

// The camera turned so that the scene reports d as its viewing direction.
inline void lookAlong(CustomOpenGLScene& scene, const meshkernel::point& d) {
    const meshkernel::point u = meshkernel::normalized(d);
    const double beta = std::acos(std::clamp(double(-u[2]), -1.0, 1.0));
    const double gamma = std::atan2(-double(u[1]), double(u[0]));
    scene.setViewAngles(scene.alpha, beta, gamma);
}

// A double-click on the element `on` at p, seen along viewDirection.
inline void pickFrom(CustomOpenGLScene& scene, const meshkernel::point& p,
                     const meshkernel::point& viewDirection, const QString& on) {
    lookAlong(scene, viewDirection);
    emit scene.pointPickedOnObject(p, 0, on);
}

// The arch's five reference points, picked on its model as the prompts ask.
inline void pickReferencePoints(CustomOpenGLScene& scene, const turnedarch::Arch& arch) {
    for (const meshkernel::point& p : arch.picks)
        pickFrom(scene, p, arch.viewDirection, arch.upper ? "upperArch" : "lowerArch");
}

class OrienterTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        meshkernel::enable_messages(false);
        ui = window->getUi();
        wizard = window->getWizard();
        command = std::make_unique<OrienterProbe>(nullptr, nullptr, false, 0, 0, window.get());
    }
    void TearDown() override {
        command.reset();
        if (window) window->resetDocument();
        MainWindowTest::TearDown();
    }

    Object3D* add(meshkernel::Mesh* m, const QString& name) {
        return scene()->addObject3D(m, name, false, false);
    }
    // The arch in the scene under its name; false when the union could not be made.
    bool loadArch(const turnedarch::Arch& arch) {
        if (!arch.turned) return false;
        add(new meshkernel::Mesh(*arch.turned), arch.upper ? "upperArch" : "lowerArch");
        return true;
    }
    void start(int scheme) {
        wizard->setScheme(scheme);
        command->runCommand();
        settle();
    }
    static bool near(const meshkernel::point& a, const meshkernel::point& b) {
        return meshkernel::dist(a, b) < 1e-5f;
    }
    void pick(const meshkernel::point& p, const meshkernel::point& viewDirection, const QString& on) {
        pickFrom(*scene(), p, viewDirection, on);
    }
    void pickAll(const turnedarch::Arch& arch) { pickReferencePoints(*scene(), arch); }
    // Runs the event loop until the jobs have ended; the limit only keeps a hang from blocking the suite.
    bool jobsEnded() {
        QElapsedTimer clock;
        clock.start();
        while ((command->isEvaluating() || command->isRefining()) && clock.elapsed() < 240000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return !command->isEvaluating() && !command->isRefining();
    }
    // The scene's notice while it shows, else empty.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    QStringList markerNames(const QString& part) {
        QStringList names;
        for (Marker3D* m : scene()->getMarkers3DContaining(part))
            names << m->name;
        return names;
    }
    bool navigationLocked() {
        return ui->frameNavigation->isHidden() && !ui->wizardframe->isEnabled() && window->isCommandRunning();
    }
    bool navigationFree() {
        return ui->wizardframe->isEnabled() && !window->isCommandRunning() &&
               !ui->frameNavigation->sizePolicy().retainSizeWhenHidden();
    }
    // Given back after a lock: shown again too.
    bool navigationReleased() { return navigationFree() && !ui->frameNavigation->isHidden(); }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<OrienterProbe> command;
};
