// The standard views of the 3-D view: the six axis views, the working view of an arch, fit and zoom. The
// main window creates one Tools3D with its scene and hands it to the menus and the commands; the View
// menu connects its actions to the slots by signature.
//
// Every slot acts on the scene's camera at once and returns; the object keeps nothing but its two
// pointers, neither of them owned. GUI thread only.
#pragma once

#include <QObject>

#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class UndoRedoObject3DStack;

class Tools3D : public QObject {
    Q_OBJECT

public:
    Tools3D(CustomOpenGLScene* scene, UndoRedoObject3DStack* undoStack);
    ~Tools3D() override;

    // Turns the camera so that model x, y and z appear along a, b and direction in eye space; the scale
    // stays and nothing is fitted.
    void setView(const meshkernel::point& a, const meshkernel::point& b, const meshkernel::point& direction);

public slots:
    void topView();
    void bottomView();
    void frontView();
    void backView();
    void leftView();
    void rightView();
    // Fits the visible scene, keeping the direction.
    void fitView();
    // Looks at the occlusal side of the upper (true) or lower arch and fits.
    void workingView(bool upper);
    void zoomIn();
    void zoomOut();

private:
    CustomOpenGLScene* scene;
    UndoRedoObject3DStack* undoStack;
};
