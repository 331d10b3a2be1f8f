// Helpers of the OpenGL tests of the view: waiting for a widget's context and reading back what a widget
// shows. Pixel comparisons are in gl_test_view.h.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>

// Runs the event loop until the widget has its context (at most 20 s); false when it never came.
inline bool waitUntilValid(QOpenGLWidget* widget) {
    QElapsedTimer timer;
    timer.start();
    while (!widget->isValid() && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    return widget->isValid();
}

// The widget's framebuffer as it stands, resolved from its samples into a plain buffer and read from
// there (the widget's own grab paints the widget again first, which a graphics view's viewport does not
// do through paintGL).
inline QImage readFramebuffer(QOpenGLWidget* widget) {
    widget->makeCurrent();
    QOpenGLExtraFunctions* f = widget->context()->extraFunctions();
    const int w = widget->width() * widget->devicePixelRatio(),
              h = widget->height() * widget->devicePixelRatio();
    GLuint fbo = 0, colour = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glGenRenderbuffers(1, &colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    f->glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, widget->defaultFramebufferObject());
    f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    QImage image(w, h, QImage::Format_RGBA8888);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    f->glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
    f->glDeleteFramebuffers(1, &fbo);
    f->glDeleteRenderbuffers(1, &colour);
    return image.mirrored();
}
