/*
 * Remembers the current context with its surface, switches to the view's context when that
 * differs, and undoes only a switch it made itself.
 */
#include "3DObjects/ViewContextScope.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

ViewContextScope::ViewContextScope(QOpenGLWidget* view_) : view(view_) {
    previous = QOpenGLContext::currentContext();
    previousSurface = previous ? previous->surface() : nullptr;
    if (!view || !view->context() || view->context() == previous) return;
    view->makeCurrent();
    switched = true;
}

ViewContextScope::~ViewContextScope() {
    if (!switched) return;
    // With no earlier context to return to, doneCurrent leaves none current.
    if (previous)
        previous->makeCurrent(previousSurface);
    else if (view)
        view->doneCurrent();
}

QOpenGLContext* ViewContextScope::context() const {
    return QOpenGLContext::currentContext();
}
