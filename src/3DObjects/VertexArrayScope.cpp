/*
 * Saves the current vertex array binding, binds the given object and puts the saved one back at
 * scope end. A null bound_ means the constructor bound nothing, so the destructor leaves the
 * binding alone.
 */
#include "3DObjects/VertexArrayScope.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLVertexArrayObject>

#ifndef GL_VERTEX_ARRAY_BINDING
#define GL_VERTEX_ARRAY_BINDING 0x85B5
#endif

VertexArrayScope::VertexArrayScope(QOpenGLVertexArrayObject& vao, QOpenGLContext* owner) {
    QOpenGLContext* current = QOpenGLContext::currentContext();
    // A vertex array object is not shared between contexts: in another one it names nothing.
    if (!vao.isCreated() || !current || current != owner) return;
    GLint previous = 0;
    current->functions()->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    previous_ = unsigned(previous);
    vao.bind();
    bound_ = &vao;
}

// Rebinds by name, since the earlier binding may be 0 or have no Qt wrapper.
VertexArrayScope::~VertexArrayScope() {
    if (!bound_) return;
    if (QOpenGLContext* current = QOpenGLContext::currentContext())
        current->extraFunctions()->glBindVertexArray(previous_);
}
