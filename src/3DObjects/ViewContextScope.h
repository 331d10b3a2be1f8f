// Makes the 3-D view's OpenGL context current for the lifetime of a scope and then restores whatever
// context was current before (or none). Scene elements create, refill and free their GPU objects inside
// one, so that their names land in the view's context even when a slot, an undo step or a destructor
// runs while another context, or none, is current.
//
// A null view, one that is gone or one whose context does not exist yet leaves the current context in
// place; context() then tells whether there is one to work in at all.
#pragma once

#include <QPointer>

class QOpenGLContext;
class QOpenGLWidget;
class QSurface;

class ViewContextScope {
public:
    explicit ViewContextScope(QOpenGLWidget* view);
    ~ViewContextScope();
    ViewContextScope(const ViewContextScope&) = delete;
    ViewContextScope& operator=(const ViewContextScope&) = delete;

    // The context current inside the scope, null when there is none.
    QOpenGLContext* context() const;

private:
    QPointer<QOpenGLWidget> view;
    QOpenGLContext* previous = nullptr;
    QSurface* previousSurface = nullptr;
    bool switched = false;
};
