// Helpers of the OpenGL test programs: bringing a GL widget up under Xvfb and comparing pixels.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <cstdlib>

// Shows the widget and waits (at most 20 s) until its context exists; true when it does.
inline bool showWithContext(QOpenGLWidget& widget) {
    widget.show();
    QElapsedTimer timer;
    timer.start();
    while (!widget.isValid() && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    return widget.isValid();
}

// Channel-wise closeness of a pixel to a colour.
inline ::testing::AssertionResult near(const QColor& got, const QColor& want, int tolerance) {
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.red() << ", " << got.green() << ", " << got.blue() << "), want (" << want.red()
           << ", " << want.green() << ", " << want.blue() << ")";
}
