// Two scopes for code that touches OpenGL objects outside the view's paint.
//
//   ContextScope s(context, surface)  makes `context` current on `surface` unless it already is current;
//                                     a different context that was current comes back when the scope ends.
//                                     s.ok() is false when there is no context (it is gone) or it could not
//                                     be made current; nothing is switched then.
//   VertexArrayScope v(vao)           binds `vao` when it was created in the current context and rebinds
//                                     the previously bound vertex array at the end. A core profile reads
//                                     attribute and index bindings only from a bound vertex array object.
//
// The surface must live as long as the context (QOpenGLWidget deletes its context before its surface).
// GUI thread only.
#pragma once

class QOpenGLContext;
class QOpenGLVertexArrayObject;
class QSurface;

class ContextScope {
public:
    ContextScope(QOpenGLContext* context, QSurface* surface);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

    bool ok() const { return ok_; }

private:
    QOpenGLContext* previous_ = nullptr;
    QSurface* previousSurface_ = nullptr;
    bool switched_ = false;
    bool ok_ = false;
};

class VertexArrayScope {
public:
    VertexArrayScope(QOpenGLVertexArrayObject& vao, QOpenGLContext* owner);
    ~VertexArrayScope();
    VertexArrayScope(const VertexArrayScope&) = delete;
    VertexArrayScope& operator=(const VertexArrayScope&) = delete;

private:
    QOpenGLVertexArrayObject* bound_ = nullptr;
    unsigned previous_ = 0;
};
