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
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3DView/glwidget.h"

namespace gltest {

// Every line written to the default log while a test runs.
inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

class LogCapture : public el::LogDispatchCallback {
protected:
    void handle(const el::LogDispatchData* data) override {
        logLines().push_back(data->logMessage()->message());
    }
};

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

    int currentProgram() {
        GLint id = -1;
        view->gl()->glGetIntegerv(GL_CURRENT_PROGRAM, &id);
        return id;
    }

    std::unique_ptr<TestView> view;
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

// An orthographic view of x -1..1 and y -0.75..0.75 (the fixture's 4:3 frame) looking down -z.
inline QMatrix4x4 orthoView() {
    QMatrix4x4 m;
    m.ortho(-1, 1, -0.75f, 0.75f, -10, 10);
    return m;
}

}  // namespace gltest
