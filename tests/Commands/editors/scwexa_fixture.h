// The Wexa editor on the real scene. Test data, synthetic, not clinical: the limit curves are closed arch
// loops (synthetic_wexa.h) in horizontal planes, the lower at y = 0, the upper at y = 10, and the two
// reference arches are small boxes well away from the shape unless a test gives its own.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/scWexaEditor.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "scene_view_fixture.h"
#include "synthetic_wexa.h"

namespace wexatest {

using meshkernel::Mesh;
using meshkernel::point;

using syntheticwexa::archLoop;

inline Mesh* boxMesh(const point& lo, const point& hi) {
    const float b[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    return meshkernel::MeshGenerator().box(b);
}

// The editor's signals: every undo and redo state announced.
struct Spy {
    explicit Spy(scWexaEditor* e) {
        QObject::connect(e, &scWexaEditor::undoEnabled, &context, [this](bool on) { undo.push_back(on); });
        QObject::connect(e, &scWexaEditor::redoEnabled, &context, [this](bool on) { redo.push_back(on); });
    }
    std::vector<bool> undo, redo;
    QObject context;
};

class WexaEditorTest : public SceneViewFixture {
protected:
    static constexpr const char* kName = "wexa_1";

    void SetUp() override {
        SceneViewFixture::SetUp();
        upper = scene()->addObject3D(boxMesh(point(-2, 80, -2), point(2, 82, 2)), "upperArch", false, false);
        lower =
            scene()->addObject3D(boxMesh(point(-2, -82, -2), point(2, -80, 2)), "lowerArch", false, false);
    }
    void TearDown() override {
        editor.reset();
        SceneViewFixture::TearDown();
    }

    void setCurves(const std::vector<point>& lowerLoop, const std::vector<point>& upperLoop) {
        for (const char* suffix : {"_cl", "_cu"})
            if (Curve3D* c = scene()->getCurve3D(QString(kName) + suffix)) scene()->removeCurve3D(c, false);
        scene()->addCurve3D(lowerLoop, QColor(Qt::yellow), QString(kName) + "_cl", true);
        scene()->addCurve3D(upperLoop, QColor(Qt::yellow), QString(kName) + "_cu", true);
    }
    void setDefaultCurves() { setCurves(archLoop(25, 20, 0, 200), archLoop(25, 20, 10, 200)); }

    // Point i of a stored net: point i % 24 of an ellipse of 24 at height 5 (i / 24).
    static point storedPoint(int i) {
        return archLoop(28, 23, 5.0f * float(i / 24), 24)[std::size_t(i % 24)];
    }
    void storeNet(int size) {
        auto* m = new Mesh();
        for (int i = 0; i < size; ++i)
            m->vertices.push_back(storedPoint(i));
        scene()->addObject3D(m, QString(kName) + "_def", false, true);
    }
    Object3D* stored() { return scene()->getObject3D(QString(kName) + "_def"); }
    Object3D* shape() { return scene()->getObject3D(kName); }

    scWexaEditor* make(bool distances = false) {
        editor.reset();
        QString why;
        editor = scWexaEditor::create(kName, 3.0f, upper, lower, distances, scene(), &why);
        EXPECT_TRUE(editor) << why.toStdString();
        return editor.get();
    }
    point net(int i) const { return editor->getRows()[std::size_t(i / 24)][std::size_t(i % 24)]; }
    std::vector<point> flatRows() const {
        std::vector<point> all;
        for (const auto& r : editor->getRows())
            all.insert(all.end(), r.begin(), r.end());
        return all;
    }

    // One drag of handle i by d as the controller runs it: step, then release.
    void drag(int i, const point& d) {
        Handler3D* h = editor->getHandlers()[std::size_t(i)];
        h->transform(meshkernel::xform::trans(d[0], d[1], d[2]), false);
        editor->updateHandler(HandlerOwner::handlerNumber(h->name));
        editor->updateHandler(h->name);
        editor->transformHandlerCompleted(HandlerOwner::handlerNumber(h->name));
        editor->transformHandlerCompleted(h->name);
    }

    Object3D* upper = nullptr;
    Object3D* lower = nullptr;
    std::unique_ptr<scWexaEditor> editor;
};

}  // namespace wexatest
