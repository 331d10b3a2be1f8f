#include "3DTools/Tools3d.h"

#include "3DView/customopenglscene.h"

using meshkernel::point;

namespace {

// The scene turns a direction into angles with the two-argument arc tangent, which tells -0 from +0: the
// signed zeros below choose the stored angles (the orientation is the same either way).
constexpr float n0 = -0.0f;
constexpr float zoomStep = 1.03f;

}  // namespace

Tools3D::Tools3D(CustomOpenGLScene* scene, UndoRedoObject3DStack* undoStack)
    : scene(scene), undoStack(undoStack) {}

Tools3D::~Tools3D() {
    scene = nullptr;
}

void Tools3D::setView(const point& a, const point& b, const point& direction) {
    scene->setViewDirection(a, b, direction);
}

void Tools3D::topView() {
    setView(point(1, 0, 0), point(0, 0, 1), point(n0, -1, n0));
}

void Tools3D::bottomView() {
    setView(point(1, 0, 0), point(n0, n0, -1), point(0, 1, 0));
}

void Tools3D::frontView() {
    setView(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
}

void Tools3D::backView() {
    setView(point(-1, n0, n0), point(0, 1, 0), point(n0, n0, -1));
}

void Tools3D::leftView() {
    setView(point(0, 0, 1), point(0, 1, 0), point(-1, n0, n0));
}

void Tools3D::rightView() {
    setView(point(n0, n0, -1), point(0, 1, 0), point(1, 0, 0));
}

void Tools3D::fitView() {
    scene->fitAllView(false);
}

void Tools3D::workingView(bool upper) {
    const point a = upper ? point(1, 0, 0) : point(-1, n0, n0);
    setView(a, point(n0, n0, -1), point(0, 1, 0));
    scene->fitAllView(false);
}

void Tools3D::zoomIn() {
    scene->setZoomIn(zoomStep);
}

void Tools3D::zoomOut() {
    scene->setZoomOut(zoomStep);
}
