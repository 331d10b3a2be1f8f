// The curve editor on the real scene: straight definitions built in code (points along x, sections in the
// y-z plane), the body's closedness and volume, and scripted drags (the handle moved as the controller
// moves it, then the slots in the controller's order).
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <map>
#include <memory>
#include <utility>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/sccurve.h"
#include "MeshKernel/XForm.h"
#include "scene_view_fixture.h"

namespace sccurvetest {

using meshkernel::point;
using meshkernel::xform;

struct Section {
    float a = 1, b = 1, c = 1, d = 1, r = 0.2f;  // +Y, +Z, -Y, -Z half-sizes and corner radius
};

// n points at x = 0, step, 2 step, ...; every section the same unless given per point.
inline std::vector<point> straightDefinition(int n, float step, const Section& s,
                                             const std::vector<float>& radii = {}) {
    std::vector<point> def;
    for (int i = 0; i < n; ++i)
        def.emplace_back(i * step, 0, 0);
    for (int i = 0; i < n; ++i)
        def.emplace_back(1, 0, 0);
    for (int i = 0; i < n; ++i)
        def.emplace_back(0, s.a, 0);
    for (int i = 0; i < n; ++i)
        def.emplace_back(0, 0, s.b);
    for (int i = 0; i < n; ++i)
        def.emplace_back(0, -s.c, 0);
    for (int i = 0; i < n; ++i)
        def.emplace_back(0, 0, -s.d);
    for (int i = 0; i < n; ++i)
        def.emplace_back(radii.empty() ? s.r : radii[std::size_t(i)], 0, 0);
    return def;
}

// Row r (0 centres ... 6 radii) of point i in a definition of n points.
inline point row(const std::vector<point>& def, int r, int i) {
    return def[std::size_t(r * int(def.size() / 7) + i)];
}

inline bool facesNameVertices(const meshkernel::Mesh& m) {
    for (const auto& f : m.faces)
        for (int k = 0; k < 3; ++k)
            if (f[k] < 0 || std::size_t(f[k]) >= m.vertices.size()) return false;
    return true;
}

struct Closure {
    int boundaryEdges = 0;
    double volume = 0;
};

// Edges used by one face only, and the enclosed volume (positive when the faces point outwards).
inline Closure closure(const meshkernel::Mesh& m) {
    std::map<std::pair<int, int>, int> edges;
    Closure c;
    for (const auto& f : m.faces) {
        for (int k = 0; k < 3; ++k) {
            const int a = f[k], b = f[(k + 1) % 3];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
        if (f[0] < 0 || f[1] < 0 || f[2] < 0) continue;
        const point& p = m.vertices[std::size_t(f[0])];
        c.volume += meshkernel::dot(
                        p, meshkernel::cross(m.vertices[std::size_t(f[1])], m.vertices[std::size_t(f[2])])) /
                    6.0;
    }
    for (const auto& [edge, count] : edges)
        if (count == 1) ++c.boundaryEdges;
    return c;
}

// The editor's three signals: how often the body was rebuilt, and every undo and redo state announced.
struct Spy {
    explicit Spy(scCurve* e) {
        QObject::connect(e, &scCurve::curveChanged, &context, [this] { ++changed; });
        QObject::connect(e, &scCurve::undoEnabled, &context, [this](bool on) { undo.push_back(on); });
        QObject::connect(e, &scCurve::redoEnabled, &context, [this](bool on) { redo.push_back(on); });
    }
    int changed = 0;
    std::vector<bool> undo, redo;
    QObject context;
};

struct Flags {
    bool rotYZ = false, rotZX = false, rotXY = false, planar = false, fillet = false, visible = true;
};

class CurveEditorTest : public SceneViewFixture {
protected:
    void TearDown() override {
        editor.reset();
        SceneViewFixture::TearDown();
    }
    scCurve* make(const std::vector<point>& def, Flags f = {}, const QString& name = "curve") {
        editor.reset();
        editor = std::make_unique<scCurve>(name, def, "arch", QColor(Qt::cyan), scene(), f.rotYZ, f.rotZX,
                                           f.rotXY, f.planar, f.fillet, f.visible);
        return editor.get();
    }
    Object3D* body() { return scene()->getObject3D("arch"); }
    // One drag step: the handle moved as the controller moves it, then the editor's step slots.
    void drag(Handler3D* h, const xform& step) {
        h->transform(step, false);
        const QString name = h->name;
        editor->updateHandler(HandlerOwner::handlerNumber(name));
        editor->updateHandler(name);
    }
    void release(Handler3D* h) {
        editor->transformHandlerCompleted(HandlerOwner::handlerNumber(h->name));
        editor->transformHandlerCompleted(h->name);
    }
    void moveBy(Handler3D* h, const point& d) { drag(h, xform::trans(d[0], d[1], d[2])); }

    std::unique_ptr<scCurve> editor;
};

}  // namespace sccurvetest
