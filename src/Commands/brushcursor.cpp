/*
 * Keeps one sphere marker in the scene as the brush's cursor. Every call looks it up again by
 * name, and both show methods go through ensure, which makes a missing marker hidden, then set
 * place and size before turning it visible.
 */
#include "Commands/brushcursor.h"

#include <QColor>

#include "3DObjects/Marker3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"

Marker3D* BrushCursor::marker(const CustomOpenGLScene* scene) const {
    return scene ? scene->getMarker3D(name_) : nullptr;
}

Marker3D* BrushCursor::ensure(CustomOpenGLScene* scene, float radius) {
    if (!scene) return nullptr;
    // A marker already there is returned as it is, whatever the radius asked for; the show methods
    // set the radius themselves.
    if (Marker3D* existing = marker(scene)) return existing;
    Marker3D* made = scene->addMarker3D(meshkernel::point(0, 0, 0), radius, QColor(Qt::blue), name_,
                                        QString(), QString(), 0.5f);
    made->setFixedScreenSize(false);
    made->setPickable(false);
    made->setVisible(false);
    return made;
}

void BrushCursor::showAt(CustomOpenGLScene* scene, const meshkernel::point& p, float radius, bool select) {
    Marker3D* m = ensure(scene, radius);
    if (!m) return;
    m->setColor(select ? QColor(Qt::blue) : QColor(Qt::green));
    m->setPositionAndRadius(p, radius);
    m->setVisible(true);
}

// Sets no colour: the marker keeps that of the last showAt, or the blue it was made with.
void BrushCursor::showOnViewAxis(CustomOpenGLScene* scene, meshkernel::Mesh& mesh, float radius) {
    Marker3D* m = ensure(scene, radius);
    if (!m) return;
    mesh.need_bounding_sphere();
    const meshkernel::BoundingSphere& sphere = mesh.bounding_sphere;
    m->setPositionAndRadius(scene->pointOnViewAxis(sphere.center, sphere.r), radius);
    m->setVisible(true);
}

void BrushCursor::hide(const CustomOpenGLScene* scene) {
    if (Marker3D* m = marker(scene)) m->setVisible(false);
}
