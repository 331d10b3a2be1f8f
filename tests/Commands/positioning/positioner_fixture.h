// The expander positioner's test fixture: the real main window (not shown: no GPU data) with the synthetic
// upper arch and a palate (synthetic, not clinical; the arch union cached in the build folder), the
// command of a scheme with its questions answered in code, the reference point and screws.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStackedWidget>
#include <memory>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/box_query.h"
#include "MeshKernel/filter.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "catalogue/expandermodels.h"
#include "command_test_support.h"
#include "mainwindow_test_support.h"
#include "signal_record.h"
#include "synthetic_arch.h"
#include "synthetic_palate.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace positionertest {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// The command's state, for the checks.
class Positioner : public CmdRPEPositioner {
public:
    using CmdRPEPositioner::CmdRPEPositioner;
    using CmdRPEPositioner::expanderPosition;
    using CmdRPEPositioner::handleRotXY;
    using CmdRPEPositioner::handleRotYZ;
    using CmdRPEPositioner::handleRotZX;
    using CmdRPEPositioner::handleTrnX;
    using CmdRPEPositioner::handleTrnY;
    using CmdRPEPositioner::handleTrnZ;
    using CmdRPEPositioner::handleViewPan;
    using CmdRPEPositioner::readouts;
};

// The marker under the palate, between the first molars.
inline const point kMarker(0, -9, -22);

// The synthetic upper arch with a palate, a vertex every 0.5 mm; null when the union fails.
inline std::unique_ptr<Mesh> archWithPalate() {
    const synthetic::ArchParams params;
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    if (arch) synthetic::appendPalate(*arch, true, 0.5f);
    return arch;
}

class RPEPositionerTest : public CommandTest {
protected:
    void SetUp() override {
        std::unique_ptr<Mesh> arch = archWithPalate();
        ASSERT_NE(arch, nullptr) << "the synthetic arch union failed";
        archMesh = *arch;
        scene.addObject3D(arch.release(), "upperArch", false, false);
    }
    void TearDown() override { command.reset(); }

    // The command of the scheme, with questions answered by `answer`.
    Positioner& make(int scheme, bool answer = false) {
        wizard.setScheme(scheme);
        command = std::make_unique<Positioner>(nullptr, nullptr, false, 0, 0, &window);
        command->setConfirmation([this, answer](const QString& text, const QString& info) {
            questions << text + " | " + info;
            return answer;
        });
        return *command;
    }
    void addMarker(const point& at = kMarker) {
        Marker3D* m = scene.addMarker3D(at, 0.2f, Qt::darkMagenta, "expRefPts", "", "", 1.0f);
        m->setVisible(false);
    }
    void addScrew(int n, const point& origin) {
        Mesh* m = octahedron(origin, 0.5f);
        m->setFrame(origin, origin, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        scene.addObject3D(m, QString("screw_%1").arg(n), false, false);
    }
    // The marker and screws for every scheme's rules: the front pair at z -15, the back pair at z -30.
    void addMarkerAndScrews() {
        addMarker();
        const point screws[4] = {{-10, -9, -15}, {10, -9, -15}, {10, -9, -30}, {-10, -9, -30}};
        for (int n = 0; n < 4; ++n)
            if (!scene.getObject3D(QString("screw_%1").arg(n))) addScrew(n, screws[n]);
    }
    Object3D* expander() { return scene.getObject3D("Expander"); }
    // The scene's notice while it shows, else empty.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene.items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }

    // Brute force over the arch: some vertex within the search's reach lies inside some box of the
    // edited expander, moved by offset.
    bool boxesHoldArchVertex(Object3D* e, const point& offset) {
        const Mesh& body = *e->mesh;
        const point axes[3] = {body.getFrameAxisX(), body.getFrameAxisY(), body.getFrameAxisZ()};
        const point centre = body.bounding_sphere.center + offset;
        const float reach = expanderplacement::kQueryReach * body.bounding_sphere.r;
        for (const point& v : archMesh.vertices)
            if (meshkernel::dist2(v, centre) < reach * reach)
                for (const Object3D::CollisionBox& b : e->collisionBoxes)
                    if (meshkernel::pointInBox(v, b.centre + offset, b.halfExtents, axes)) return true;
        return false;
    }

    Mesh archMesh;
    std::unique_ptr<Positioner> command;
    QStringList questions;
};

inline void expectNear(const point& a, const point& b, const char* what, float tol = 1e-3f) {
    EXPECT_LT(meshkernel::dist(a, b), tol) << what << ": (" << a[0] << ", " << a[1] << ", " << a[2]
                                           << ") against (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
}

}  // namespace positionertest
