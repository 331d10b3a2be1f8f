// The band areas command on a shown main window, painted by emitting the scene's picking signals. The
// working arch is a flat pad of 48 x 64 cells of 0.5 over x in [-12, 12], z in [-16, 16] at y = 0, whose
// bounding sphere has the radius 20 (a slider value v gives a brush of v / 200). Questions are answered
// by `answers` in order (Ok when it runs out) and recorded in `asked`.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QSlider>
#include <QStringList>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "grid_pad.h"
#include "held_keys.h"
#include "settings/preferences.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

// The keys of the painting brushes: the erasing key is Control with the three-button mouse, else Shift.
struct BrushKeyCase {
    bool threeButtons;
    Qt::Key key;
    Qt::KeyboardModifier held;
    bool selects;
};
inline constexpr BrushKeyCase kBrushKeyCases[] = {{false, Qt::Key_Shift, Qt::ShiftModifier, false},
                                                  {false, Qt::Key_Control, Qt::ControlModifier, true},
                                                  {true, Qt::Key_Control, Qt::ControlModifier, false},
                                                  {true, Qt::Key_Shift, Qt::ShiftModifier, true}};

// For each key case: `restart` gives a fresh command painting on a fresh arch, a first stroke paints the
// vertex at the origin, and a dab there with the key held paints or erases it (`painted` reads the vertex)
// with the cursor (`cursor`) blue or green; the end of the stroke hides the cursor.
template <class Restart, class Painted, class Cursor>
void checkBrushKeys(QWidget* window, CustomOpenGLScene* scene, Preferences& preferences, Restart restart,
                    Painted painted, Cursor cursor) {
    const meshkernel::point origin(0, 0, 0);
    for (const BrushKeyCase& c : kBrushKeyCases) {
        SCOPED_TRACE(QString("three buttons %1, key %2").arg(c.threeButtons).arg(c.key).toStdString());
        preferences.setThreeButtonsMouse(c.threeButtons);
        restart();
        emit scene->pointPicked(origin);
        emit scene->pickContinuoslyEnd();
        ASSERT_TRUE(painted(origin));

        holdKeys(window, c.key, c.held, true);
        emit scene->pointPicked(origin);
        EXPECT_EQ(painted(origin), c.selects);
        EXPECT_EQ(cursor()->getColor(), c.selects ? QColor(Qt::blue) : QColor(Qt::green));
        EXPECT_TRUE(cursor()->isVisible());
        emit scene->pickContinuoslyEnd();
        holdKeys(window, c.key, Qt::NoModifier, false);
        EXPECT_FALSE(cursor()->isVisible());
    }
}

inline meshkernel::Mesh* bandPad() {
    return gridPad(-12.0f, -16.0f, 48, 64, 0.5f);
}

class ManualSelectionTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(0);
    }
    void TearDown() override {
        command.reset();
        if (window) window->resetDocument();
        AnsweredStepTest::TearDown();
    }

    Object3D* addArch(meshkernel::Mesh* mesh = bandPad(), const QString& name = "upperArch") {
        return scene()->addObject3D(mesh, name, false, false);
    }
    // A new command, started as the workflow starts a step.
    void start() { startCommand(command, createManualSelection(window.get())); }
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
};

// The jobs on the synthetic upper arch (synthetic_arch.h; synthetic, not clinical): bands painted on its
// first molars.
class ManualSelectionJobTest : public ManualSelectionTest {
protected:
    // A fresh settings store holds no build parameters: the factory values, as a new installation has.
    void SetUp() override {
        ManualSelectionTest::SetUp();
        wizard->loadLocalPrefs(true);
    }
    // The synthetic upper arch as the arch, its undercut-free model and its refined model (copies: the
    // preview only needs them to exist and to lie on the arch).
    void addSyntheticArch() {
        static std::shared_ptr<meshkernel::Mesh> arch = [] {
            synthetic::ArchParams params;
            return std::shared_ptr<meshkernel::Mesh>(
                synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE));
        }();
        ASSERT_NE(arch, nullptr);
        addArch(new meshkernel::Mesh(*arch));
        scene()->addObject3D(new meshkernel::Mesh(*arch), "upper_undercut", false, true);
        scene()->addObject3D(new meshkernel::Mesh(*arch), "upper_refined", false, true)->persistent = false;
    }
    // The arch vertex nearest to the first molar's crown centre.
    meshkernel::point molar(const char* tooth) {
        synthetic::ArchParams params;
        for (const synthetic::Tooth& t : synthetic::teeth(params))
            if (t.number == tooth) {
                const meshkernel::Mesh& m = archMesh();
                const meshkernel::KDtree tree(m.vertices);
                return m.vertices[std::size_t(tree.nearest_index(t.origin.data(), 100.0f))];
            }
        return meshkernel::point(0, 0, 0);
    }
    // A brush of about 3 mm.
    void paintMolars() {
        archMesh().need_bounding_sphere();
        setRadiusSlider(int(std::lround(3.0f * 4000.0f / archMesh().bounding_sphere.r)));
        stroke({molar("16"), molar("26")});
    }
    // The synthetic arch with both molar bands painted and made elements, as the later steps start from.
    void paintMolarBands() {
        addSyntheticArch();
        start();
        paintMolars();
        command->leaveCommand();  // the painted bands become their elements
        ASSERT_TRUE(has("band_0") && has("band_1"));
    }
    // Runs the event loop until the job has ended; the limit only keeps a hang from blocking the suite.
    bool jobEnded() {
        QElapsedTimer clock;
        clock.start();
        while (command->isJobRunning() && clock.elapsed() < 240000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return !command->isJobRunning();
    }
};

inline const QStringList kAllAreaElements = {"selection_0", "selection_1", "selection_2", "selection_3",
                                             "band_0",      "band_1",      "band_2",      "band_3"};
