// The local changes command of a shown main window (so that its elements have vertex buffers, which the
// dabs write and the stroke end reads), opened for a refinement of the distalizer bands "DDBands": a flat
// pad of 32 x 16 cells of 0.5 over x in [-8, 8], z in [-4, 4] at y = 0, facing +y, refined into cells of
// 0.25. Strokes are the scene's picking signals, emitted as the scene would.
#pragma once

#include <QPushButton>
#include <QSlider>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "manual_selection_fixture.h"

namespace localbrush {

constexpr float kOffset = 0.25f;

inline meshkernel::Mesh* pad(float y = 0.0f) {
    meshkernel::Mesh* m = gridPad(-8.0f, -4.0f, 32, 16, 0.5f);
    if (y != 0.0f) meshkernel::apply_xform(m, meshkernel::xform::trans(0, y, 0), false, true);
    return m;
}

}  // namespace localbrush

class LocalBrushTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (QObject* c : window->getCommands())
            if (auto* l = qobject_cast<CmdLocalChanges*>(c); l && l->mode() == 0) command = l;
        ASSERT_NE(command, nullptr) << "the window creates the local changes";
        ui = window->getUi();
    }

    Object3D* add(const QString& name, meshkernel::Mesh* mesh) {
        return scene()->addObject3D(mesh, name, false, false);
    }
    // Opens the refinement of a pad "DDBands" (added here unless the test added one).
    void open(float offset = localbrush::kOffset) {
        if (!scene()->getObject3D("DDBands")) add("DDBands", localbrush::pad());
        window->startLocalChanges(offset, true);
        settle();
    }
    void stroke(const std::vector<meshkernel::point>& picks) {
        for (const meshkernel::point& p : picks)
            emit scene()->pointPicked(p);
        emit scene()->pickContinuoslyEnd();
        settle();
    }
    // The vertex of the edited mesh nearest to p.
    int vertexNear(const meshkernel::point& p) const {
        const meshkernel::Mesh& m = *command->edited()->mesh;
        int best = -1;
        float bestD2 = 3e38f;
        for (int i = 0; i < int(m.vertices.size()); ++i)
            if (const float d2 = meshkernel::dist2(m.vertices[i], p); d2 < bestD2) {
                best = i;
                bestD2 = d2;
            }
        return best;
    }
    void setSlider(QSlider* slider, int value) {
        slider->setValue(value);
        settle();
    }
    void press(QPushButton* b) {
        b->click();
        settle();
    }

    CmdLocalChanges* command = nullptr;
    Ui_MainWindow* ui = nullptr;
};
