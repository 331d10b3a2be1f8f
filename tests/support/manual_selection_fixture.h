// The band areas command on a shown main window, painted by emitting the scene's picking signals. The
// working arch is a flat pad of 48 x 64 cells of 0.5 over x in [-12, 12], z in [-16, 16] at y = 0, whose
// bounding sphere has the radius 20 (a slider value v gives a brush of v / 200). Questions are answered
// by `answers` in order (Ok when it runs out) and recorded in `asked`.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QSlider>
#include <QStringList>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "signal_record.h"

// Key events from a test reach the application's keyboard state only when they count as coming from the
// window system, as Qt's own test library makes them.
class QSpontaneKeyEvent {
public:
    static void setSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

inline void holdKeys(QWidget* target, Qt::Key key, Qt::KeyboardModifiers held, bool press) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, held);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

inline meshkernel::Mesh* bandPad() {
    auto* m = new meshkernel::Mesh;
    const int nx = 48, nz = 64;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            m->vertices.emplace_back(-12.0f + 0.5f * float(i), 0.0f, -16.0f + 0.5f * float(j));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            m->faces.push_back({a, d, b});
            m->faces.push_back({a, c, d});
        }
    return m;
}

class ManualSelectionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(0);
    }
    void TearDown() override {
        command.reset();
        if (window) window->resetDocument();
        MainWindowTest::TearDown();
    }

    Object3D* addArch(meshkernel::Mesh* mesh = bandPad(), const QString& name = "upperArch") {
        return scene()->addObject3D(mesh, name, false, false);
    }
    // A new command, started as the workflow starts a step.
    void start() {
        command.reset(qobject_cast<CmdManualSelection*>(createManualSelection(window.get())));
        ASSERT_NE(command, nullptr);
        command->setConfirmation([this](const QString& text, const QString& info) {
            asked << text + " | " + info;
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        added = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionAdded);
        changed = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionChanged);
        command->initWithPreselections();
        settle();
    }
    void setRadiusSlider(int value) { ui->hsLocalSelectionRadius->setValue(value); }
    void startPainting(int sliderValue) {
        addArch();
        start();
        setRadiusSlider(sliderValue);
    }
    // One stroke through the points.
    void stroke(const std::vector<meshkernel::point>& picks) {
        for (const meshkernel::point& p : picks)
            emit scene()->pointPicked(p);
        emit scene()->pickContinuoslyEnd();
    }
    // One extension stroke, then back to the bands: the extension becomes its elements.
    void paintExtension(const meshkernel::point& p) {
        ui->pbExtensionsSelection->click();
        stroke({p});
        ui->pbBandsSelection->click();
    }
    meshkernel::Mesh& archMesh() { return *scene()->getObject3D(wizard->workingArchName())->mesh; }
    bool marked(const meshkernel::point& p) {
        meshkernel::Mesh& m = archMesh();
        for (std::size_t v = 0; v < m.vertices.size(); ++v)
            if (meshkernel::dist2(m.vertices[v], p) < 1e-6f) return m.vertex_selection.test(v);
        return false;
    }
    bool has(const char* name) { return scene()->getObject3D(name) != nullptr; }
    QStringList present(const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            if (scene()->getObject3D(n)) out << n;
        return out;
    }
    void markSaved() { window->updateWindowTitle(QString(), true); }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<CmdManualSelection> command;
    std::unique_ptr<SignalRecord<>> added, changed;
    QList<bool> answers;
    QStringList asked;
};

inline const QStringList kAllAreaElements = {"selection_0", "selection_1", "selection_2", "selection_3",
                                             "band_0",      "band_1",      "band_2",      "band_3"};
