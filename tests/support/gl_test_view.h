// What the OpenGL tests share: a glWidget that paints through a test's function, a fixture that shows one
// and waits for its context, frame grabs, pixel and uniform checks, and the log lines written meanwhile.
// For the xcb platform under Xvfb; the test main asks for the context kind.
#pragma once

#include <easylogging++.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3DView/glwidget.h"
#include "log_capture.h"

namespace gltest {

// Every line written to the default log while a test runs.
using logcapture::LogCapture;
using logcapture::logLines;

class TestView : public glWidget {
public:
    using glWidget::initializeGL;
    std::function<void(TestView&)> paint;

    QOpenGLExtraFunctions* gl() { return context()->extraFunctions(); }
    bool modern() const { return context()->format().majorVersion() > 2; }

    QOpenGLShaderProgram* use(int index, const QMatrix4x4& mvp = QMatrix4x4(), bool lit = false,
                              bool material = false, float shininess = 1.0f) {
        return useShader(index, mvp, lit, QMatrix4x4(), QMatrix3x3(), material, QVector3D(), QVector3D(),
                         shininess);
    }

protected:
    void paintGL() override {
        if (paint) paint(*this);
    }
};

class GlWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { el::Helpers::installLogDispatchCallback<LogCapture>("capture"); }

    void SetUp() override {
        logLines().clear();
        view = std::make_unique<TestView>();
        view->resize(200, 150);
        view->show();
        QElapsedTimer timer;
        timer.start();
        while (!view->isValid() && timer.elapsed() < 20000)
            QCoreApplication::processEvents();
        ASSERT_TRUE(view->isValid()) << "no OpenGL context";
        view->makeCurrent();
    }

    void TearDown() override { view.reset(); }

    QImage frame(std::function<void(TestView&)> paint) {
        view->paint = std::move(paint);
        QImage image = view->grabFramebuffer();
        view->paint = nullptr;
        view->makeCurrent();
        return image;
    }

    // One frame cleared to `background` with the depth test on (less or equal), then `draw` with the
    // program of `slot` bound under orthoView(), lit or not; glError keeps the first error OpenGL reported
    // while `draw` ran.
    QImage drawOrtho(int slot, const QColor& background, bool lit,
                     std::function<void(QOpenGLShaderProgram*)> draw);

    int currentProgram() {
        GLint id = -1;
        view->gl()->glGetIntegerv(GL_CURRENT_PROGRAM, &id);
        return id;
    }

    std::unique_ptr<TestView> view;
    GLenum glError = GL_NO_ERROR;
};

// Channel-wise closeness of a pixel to a colour.
inline ::testing::AssertionResult near(const QColor& got, const QColor& want, int tolerance) {
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.red() << ", " << got.green() << ", " << got.blue() << "), want (" << want.red()
           << ", " << want.green() << ", " << want.blue() << ")";
}

inline QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor(int(a.red() * (1 - t) + b.red() * t + 0.5), int(a.green() * (1 - t) + b.green() * t + 0.5),
                  int(a.blue() * (1 - t) + b.blue() * t + 0.5));
}

inline GLint intUniform(QOpenGLExtraFunctions* gl, QOpenGLShaderProgram* p, const char* name) {
    GLint v = -12345;
    gl->glGetUniformiv(p->programId(), p->uniformLocation(name), &v);
    return v;
}

inline std::vector<float> floatUniform(QOpenGLExtraFunctions* gl, QOpenGLShaderProgram* p, const char* name,
                                       int n) {
    std::vector<float> v(16, -1.0f);
    gl->glGetUniformfv(p->programId(), p->uniformLocation(name), v.data());
    v.resize(n);
    return v;
}

// What a buffer of the current context holds, as values of T (float records, 32-bit indices).
template <class T>
std::vector<T> bufferContents(QOpenGLBuffer& buffer) {
    if (!buffer.isCreated() || !buffer.bind()) return {};
    std::vector<T> values(std::size_t(std::max(0, buffer.size())) / sizeof(T));
    EXPECT_TRUE(values.empty() || buffer.read(0, values.data(), int(values.size() * sizeof(T))));
    buffer.release();
    return values;
}

// An orthographic view of x -1..1 and y -0.75..0.75 (the fixture's 4:3 frame) looking down -z.
inline QMatrix4x4 orthoView() {
    QMatrix4x4 m;
    m.ortho(-1, 1, -0.75f, 0.75f, -10, 10);
    return m;
}

// Where a model point lands in that frame of 200 x 150 pixels: 100 pixels per model unit.
inline QPoint pixelOf(float x, float y) {
    return QPoint(int(100 + x * 100), int(75 - y * 100));
}

inline QImage GlWidgetTest::drawOrtho(int slot, const QColor& background, bool lit,
                                      std::function<void(QOpenGLShaderProgram*)> draw) {
    return frame([&](TestView& v) {
        v.gl()->glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        v.gl()->glEnable(GL_DEPTH_TEST);
        v.gl()->glDepthFunc(GL_LEQUAL);
        QOpenGLShaderProgram* p = v.use(slot, orthoView(), lit);
        ASSERT_NE(p, nullptr);
        while (v.gl()->glGetError() != GL_NO_ERROR) {
        }
        draw(p);
        glError = v.gl()->glGetError();
        v.releaseShader(slot);
    });
}

}  // namespace gltest
