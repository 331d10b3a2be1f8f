// The real scene with an editable curve named "editor": its handles in name order, the drawn curves,
// flat square patches of model surface facing +z, and the point lists the tests start from.
#pragma once

#include <algorithm>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "MeshKernel/Mesh.h"
#include "scene_view_fixture.h"

class EditableCurveFixture : public SceneViewFixture {
protected:
    struct SceneAccess : CustomOpenGLScene {
        static constexpr auto handlers = &SceneAccess::handlers3D;
    };
    using point = meshkernel::point;

    void TearDown() override {
        editor.reset();
        SceneViewFixture::TearDown();
    }

    scEditableCurve* make(const QString& curveName, const std::vector<point>& points,
                          Object3D* target = nullptr, const std::vector<Object3D*>& obstacles = {},
                          bool fillet = false, float obstacleDistance = 0.5f, float minDistance = 0.5f,
                          float cornerRadius = 1.0f) {
        editor.reset();
        editor = std::make_unique<scEditableCurve>("editor", fillet, points, curveName, QColor(Qt::green),
                                                   cornerRadius, minDistance, obstacleDistance, target,
                                                   obstacles, scene(), false);
        return editor.get();
    }

    std::vector<Handler3D*> handles() {
        std::vector<Handler3D*> out = scene()->*SceneAccess::handlers;
        std::sort(out.begin(), out.end(), [](Handler3D* a, Handler3D* b) { return a->name < b->name; });
        return out;
    }
    QStringList handleNames() {
        QStringList out;
        for (Handler3D* h : handles())
            out << h->name;
        return out;
    }
    Curve3D* curve(const QString& name) { return scene()->getCurve3D(name); }
    static int redSamples(Curve3D* c) {
        int red = 0;
        for (int i = 0; i < c->getPointCount(); ++i) {
            Curve3D::RGB rgb{0, 0, 0};
            c->getPointColor(i, rgb);
            if (rgb[0] == 1 && rgb[1] == 0 && rgb[2] == 0) ++red;
        }
        return red;
    }

    // A square patch of side 2 half about centre at the centre's height, n x n cells.
    Object3D* addPatch(const QString& name, const point& centre, float half = 0.2f, int n = 8) {
        auto* m = new meshkernel::Mesh;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                m->vertices.push_back(centre + point(-half + 2 * half * i / n, -half + 2 * half * j / n, 0));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
                m->faces.push_back({a, b, d});
                m->faces.push_back({a, d, c});
            }
        return scene()->addObject3D(m, name, false, false);
    }

    static std::vector<point> fivePoints() {
        return {{0, 0, 2}, {2.5f, 0, 2}, {5, 0, 2}, {7.5f, 0, 2}, {10, 0, 2}};
    }
    // One straight stretch of 10 along x: sampled every 0.1 (a short stretch is sampled more coarsely).
    static std::vector<point> straightArm(float z) { return {{0, 0, z}, {10, 0, z}}; }

    std::unique_ptr<scEditableCurve> editor;
};
