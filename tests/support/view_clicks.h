// Double-clicks on a shown window's 3-D view as a user makes them: at the pixel where a model point shows
// in the frame just drawn, sent as mouse events to the view's viewport. For the xcb platform under Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <cmath>

#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "gl_test_support.h"

namespace viewclicks {

// The scene's viewport, null when it has no view.
inline glWidget* viewportOf(CustomOpenGLScene& scene) {
    const QList<QGraphicsView*> views = scene.views();
    return views.isEmpty() ? nullptr : qobject_cast<glWidget*>(views.first()->viewport());
}

// True once the viewport has its OpenGL context.
inline bool viewReady(CustomOpenGLScene& scene) {
    glWidget* viewport = viewportOf(scene);
    return viewport && waitUntilValid(viewport);
}

// A frame drawn now, so that projectToScreen answers for what the view shows.
inline void drawFrame(CustomOpenGLScene& scene) {
    scene.update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Draws a frame and double-clicks `offset` pixels from where p shows; false (with a failure) when p does not
// show inside the viewport.
inline bool doubleClickOn(CustomOpenGLScene& scene, const meshkernel::point& p, QPoint offset = {}) {
    glWidget* viewport = viewportOf(scene);
    if (!viewport) {
        ADD_FAILURE() << "the scene has no view";
        return false;
    }
    drawFrame(scene);
    const meshkernel::point s = scene.projectToScreen(p);
    const QPoint at = QPoint(int(std::lround(s[0])), int(std::lround(s[1]))) + offset;
    if (!viewport->rect().contains(at)) {
        ADD_FAILURE() << "the point shows at " << at.x() << ", " << at.y() << ", outside the view";
        return false;
    }
    const auto send = [viewport, at](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    return true;
}

}  // namespace viewclicks
