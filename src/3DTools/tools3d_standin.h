// Stand-in for Tools3D until the standard views land: the view slots leave the camera alone.
#pragma once

#include <QObject>

class CustomOpenGLScene;
class UndoRedoObject3DStack;

class Tools3D : public QObject {
    Q_OBJECT

public:
    Tools3D(CustomOpenGLScene* scene, UndoRedoObject3DStack* undoStack)
        : scene(scene), undoStack(undoStack) {}

public slots:
    void topView() {}
    void bottomView() {}
    void frontView() {}
    void backView() {}
    void leftView() {}
    void rightView() {}
    void fitView() {}

private:
    CustomOpenGLScene* scene;
    UndoRedoObject3DStack* undoStack;
};
