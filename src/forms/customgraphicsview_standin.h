// The 3-D view as the form places it (OGLWidget): the real view once it exists, otherwise the stand-in.
#pragma once

#if __has_include("3DView/customgraphicsview.h")
#include "3DView/customgraphicsview.h"
#else
#include <QGraphicsView>

// Stand-in for the 3-D view of 3DView/customgraphicsview.h: a plain, empty graphics view; no scene, no
// OpenGL.
class CustomGraphicsView : public QGraphicsView {
public:
    explicit CustomGraphicsView(QWidget* parent = nullptr);
};
#endif
