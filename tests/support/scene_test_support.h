// Helpers of the scene tests: a scene that shows its element lists and runs a frame on demand, meshes of a
// known bounding sphere, and a counter of repaint requests.
#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QString>
#include <memory>

#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"

class TestScene : public CustomOpenGLScene {
public:
    using CustomOpenGLScene::axes3D;
    using CustomOpenGLScene::curves3D;
    using CustomOpenGLScene::CustomOpenGLScene;
    using CustomOpenGLScene::disks3D;
    using CustomOpenGLScene::handlers3D;
    using CustomOpenGLScene::labels3D;
    using CustomOpenGLScene::markers3D;
    using CustomOpenGLScene::measures3D;
    using CustomOpenGLScene::objects3D;
    using CustomOpenGLScene::planes3D;
    using CustomOpenGLScene::selectedMarker;
    using CustomOpenGLScene::translucentDrawOrder;

    // The matrices of a frame (and, with a valid view, the frame itself).
    void frame() { drawBackground(nullptr, QRectF()); }
    // What the view does on a resize.
    void resize(int w, int h) {
        setSceneRect(0, 0, w, h);
        resizeView(w, h);
    }
};

// The octahedron with corners centre +- radius along the axes: its bounding sphere is (centre, radius).
inline meshkernel::Mesh* octahedron(meshkernel::point centre, float radius) {
    auto* m = new meshkernel::Mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            meshkernel::point p = centre;
            p[axis] += sign * radius;
            m->vertices.push_back(p);
        }
    // Corners 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; faces wound outwards.
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                             {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto& f : faces)
        m->faces.push_back({f[0], f[1], f[2]});
    return m;
}

// Counts the repaints a scene has been asked for; requests show once the event loop has run, and several
// before that count once.
class RepaintCounter {
public:
    explicit RepaintCounter(QGraphicsScene* scene) {
        // New overlay widgets settle their layouts over a few rounds of the event loop.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        connection = QObject::connect(scene, &QGraphicsScene::changed, [this] { ++count; });
    }
    ~RepaintCounter() { QObject::disconnect(connection); }
    RepaintCounter(const RepaintCounter&) = delete;
    RepaintCounter& operator=(const RepaintCounter&) = delete;

    // Whether a repaint was requested since the last call.
    bool requested() {
        QCoreApplication::processEvents();
        const bool any = count > 0;
        count = 0;
        return any;
    }

private:
    QMetaObject::Connection connection;
    int count = 0;
};
