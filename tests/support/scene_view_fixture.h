// A shown CustomGraphicsView of 800 x 600 with its scene, a log of the scene's signals, and synthetic
// mouse events sent to the view's viewport. For the xcb platform under Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "gl_test_support.h"
#include "scene_input_support.h"

class SceneViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<CustomGraphicsView>();
        view->resize(800, 600);
        view->show();
        ASSERT_TRUE(waitUntilValid(viewport())) << "no OpenGL context";
        QCoreApplication::processEvents();
        log = std::make_unique<SignalLog>(scene());
    }
    void TearDown() override {
        log.reset();
        view.reset();
    }

    CustomOpenGLScene* scene() { return static_cast<CustomOpenGLScene*>(view->scene()); }
    glWidget* viewport() { return static_cast<glWidget*>(view->viewport()); }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(p), QPointF(viewport()->mapToGlobal(p)), button, buttons, modifiers);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // The scene repainted and the frame read back.
    QImage drawnFrame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    }
    // Where a model point shows in the last drawn frame.
    QPoint pixelOf(meshkernel::point p) {
        const meshkernel::point s = scene()->projectToScreen(p);
        return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
    }

    std::unique_ptr<CustomGraphicsView> view;
    std::unique_ptr<SignalLog> log;
};
