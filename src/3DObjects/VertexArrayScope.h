// Binds an element's own vertex array object for the lifetime of a scope and then rebinds the one that
// was bound before. A core profile reads attribute and index bindings only from a bound vertex array
// object; binding one of our own keeps the caller's (the view's) untouched.
//
// Nothing happens when the object was not created (compatibility contexts do without) or the current
// context is not `owner`, the context it was created in: vertex array objects are not shared between
// contexts. GUI thread only.
#pragma once

class QOpenGLContext;
class QOpenGLVertexArrayObject;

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
